// The one executable: the design client, or with first argument "UPLOAD" the upload manager.
#include <QApplication>
#include <QDir>

#include "app/appcontext.h"
#include "app/fileutils.h"
#include "app/messageports.h"
#include "gui/app/guiports.h"
#include "gui/app/modewindow.h"
#include "model/modelclasses.h"

int main(int argc, char** argv) {
  albumist::RegisterModelClasses();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(albumist::kDefaultApplicationTitle));
  QApplication::setApplicationDisplayName(QString::fromUtf8(albumist::kDefaultApplicationTitle));

  const std::string programFolder = albumist::WithTrailingSlash(QCoreApplication::applicationDirPath().toStdString());
  // The program's context: configuration, product kinds, day log and message boxes.
  albumist::AppContext context(programFolder);
  albumist::gui::InstallGuiPorts(app, context);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  albumist::gui::CreateModeWindow(albumist::SelectRunMode(arguments))->show();
  return app.exec();
}
