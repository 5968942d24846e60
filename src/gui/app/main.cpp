// The one executable: the design client, or with first argument "UPLOAD" the upload manager.
#include <QApplication>
#include <QDir>

#include "app/fileutils.h"
#include "app/log.h"
#include "app/messageports.h"
#include "gui/app/guiports.h"
#include "gui/app/placeholderwindow.h"
#include "gui/app/runmode.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  albumist::SetApplicationTitle(albumist::kDefaultApplicationTitle);
  QApplication::setApplicationName(QString::fromUtf8(albumist::kDefaultApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(albumist::kDefaultApplicationTitle));

  const std::string programFolder = albumist::WithTrailingSlash(QCoreApplication::applicationDirPath().toStdString());
  albumist::SetLogProgramFolder(programFolder);
  albumist::gui::InstallGuiPorts(app);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  const auto mode = albumist::gui::SelectRunMode(arguments);
  const QString title = QString::fromUtf8(albumist::kDefaultApplicationTitle);
  auto* window = mode == albumist::gui::RunMode::UploadManager
                     ? new albumist::gui::PlaceholderWindow(title, QStringLiteral("上传管理器"))
                     : new albumist::gui::PlaceholderWindow(title, QStringLiteral("设计客户端"));
  window->show();
  return app.exec();
}
