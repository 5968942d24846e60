// The check before a design: the designer beside the program passes; a program folder whose
// designer files are gone warns once, under "提示", and logs why.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "app/appcontext.h"
#include "gui/designer/designercheck.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

TEST(DesignerCheck, PassesBesideTheProgramAndWarnsWhenTheLibraryIsGone) {
  TempDir dir;
  AppContext app(dir.Path());
  std::vector<std::pair<std::string, std::string>> warnings;
  app.ports.warning = [&](const std::string& text, const std::string& caption) { warnings.emplace_back(text, caption); };
  ASSERT_TRUE(gui::CheckFlashPlayer(app));
  EXPECT_TRUE(warnings.empty());

  // The same program without its drawing library.
  const QString library = QCoreApplication::applicationDirPath() + "/movies/editor/vendor/konva.min.js";
  const QString aside = library + ".aside";
  ASSERT_TRUE(QFile::rename(library, aside));
  const bool passed = gui::CheckFlashPlayer(app);
  QFile::rename(aside, library);
  EXPECT_FALSE(passed);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].first, gui::kDesignerMissingWarning);
  EXPECT_EQ(warnings[0].second, "提示");
}

}  // namespace
}  // namespace albumist::test
