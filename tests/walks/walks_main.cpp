// One application for every walk, set up as the client's main sets up its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "gui/app/clientstart.h"
#include "gui/web/websandbox.h"
#include "gui/web/localfilescheme.h"
#include "model/modelclasses.h"

int main(int argc, char** argv) {
  // The client starts its upload manager from its program folder's executable; should it ever
  // start this program instead, the walks must not run a second time.
  if (argc > 1 && std::strcmp(argv[1], "UPLOAD") == 0) return 1;
  // Offscreen unless a display is asked for (a look at the walks under Xvfb).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  albumist::RegisterModelClasses();
  albumist::gui::TurnOffWebSandboxForRoot();
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  albumist::gui::RegisterLocalFileScheme();
  QApplication app(argc, argv);
  // Walks close the main window and start it again; the process goes on.
  QApplication::setQuitOnLastWindowClosed(false);
  albumist::gui::SetUpClientApplication(app, ALBUMIST_BIN_DIR "/");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
