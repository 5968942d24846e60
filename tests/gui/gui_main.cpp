// One QApplication for every GUI test of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <string_view>
#include <vector>

#include "gui/web/localfilescheme.h"
#include "journalchild.h"
#include "windowkillchild.h"
#include "model/modelclasses.h"

int main(int argc, char** argv) {
  // Offscreen unless a display is asked for (a look at a window under Xvfb).
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  albumist::gui::RegisterLocalFileScheme();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  albumist::RegisterModelClasses();
  if (argc == 4 && std::string_view(argv[1]) == albumist::test::kJournalChildFlag)
    return albumist::test::RunJournalChild(argv[2], argv[3]);
  if (argc > 1 && std::string_view(argv[1]) == albumist::test::kWindowKillChildFlag)
    return albumist::test::RunWindowKillChild(std::vector<std::string>(argv + 2, argv + argc));
  return RUN_ALL_TESTS();
}
