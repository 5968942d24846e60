// The one executable: the design client, or with first argument "UPLOAD" the upload manager.
#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/messageports.h"
#include "foundation/runmode.h"
#include "model/modelclasses.h"

#include <QApplication>
#include <cstdlib>
#include <QTimer>

#include "gui/app/guiports.h"
#include "gui/web/localfilescheme.h"
#include "gui/app/clientstart.h"
#include "gui/web/websandbox.h"
#include "gui/upload/uploadtaskform.h"

namespace {

// With ALBUMIST_EXIT_AFTER_SHOW=1 the client ends right after its window was first painted,
// without tearing anything down: the start-up benchmark measures the way to a window the user
// can see, not the way out (its reference ends the same way).
class ExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done) {
      done = true;
      QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done = false;
};

}  // namespace

int main(int argc, char** argv) {
  albumist::RegisterModelClasses();
  const bool webSandboxOff = albumist::gui::TurnOffWebSandboxForRoot();
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // The designer page's way to its local pictures must be known before the web engine starts.
  albumist::gui::RegisterLocalFileScheme();
  QApplication app(argc, argv);

  const std::string programFolder = albumist::WithTrailingSlash(QCoreApplication::applicationDirPath().toStdString());
  albumist::gui::SetUpClientApplication(app, programFolder);
  // The program's context: configuration, product kinds, day log and message boxes.
  albumist::AppContext context(programFolder);
  if (webSandboxOff) albumist::WriteLog(context.log, albumist::gui::kWebSandboxOffLogLine);
  albumist::gui::InstallGuiPorts(app, context);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  if (albumist::SelectRunMode(arguments) == albumist::RunMode::UploadManager) {
    // A command line the manager cannot read ends the process without a word.
    auto* form = albumist::gui::CreateUploadTaskForm(context, arguments);
    if (!form) return 0;
    form->show();
    return app.exec();
  }

  // The data module first of all windows: it opens the local database.
  albumist::gui::DesignClient client(context);
  ExitAfterFirstPaint exitAfterShow;
  if (qEnvironmentVariable("ALBUMIST_EXIT_AFTER_SHOW") == QLatin1String("1")) client.mainForm.installEventFilter(&exitAfterShow);
  client.mainForm.show();
  return app.exec();
}
