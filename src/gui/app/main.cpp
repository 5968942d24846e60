// The one executable: the design client, or with first argument "UPLOAD" the upload manager.
#include <QApplication>
#include <QDir>

#include "app/appcontext.h"
#include "app/fileutils.h"
#include "app/messageports.h"
#include "gui/app/guiports.h"
#include "gui/app/modewindow.h"
#include "gui/upload/uploadtaskform.h"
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

  const albumist::RunMode mode = albumist::SelectRunMode(arguments);
  if (mode == albumist::RunMode::UploadManager) {
    // A command line the manager cannot read ends the process without a word.
    auto* form = albumist::gui::CreateUploadTaskForm(context, arguments);
    if (!form) return 0;
    form->show();
    return app.exec();
  }
  albumist::gui::CreateModeWindow(mode)->show();
  return app.exec();
}
