// The check before a design: a program folder with the designer page and its library passes;
// without the library it warns once, under "提示", and logs why.
#include <gtest/gtest.h>

#include "app/appcontext.h"
#include "gui/designer/designercheck.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

TEST(DesignerCheck, PassesWithTheDesignerFilesAndWarnsWhenItsLibraryIsGone) {
  TempDir dir;
  AppContext app(dir.Path());
  std::vector<std::pair<std::string, std::string>> warnings;
  app.ports.warning = [&](const std::string& text, const std::string& caption) { warnings.emplace_back(text, caption); };
  const QString program = QString::fromStdString(dir.File("program"));

  dir.Write("program/movies/editor/index.html", "<!DOCTYPE html>");
  EXPECT_FALSE(gui::CheckFlashPlayer(app, program));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].first, gui::kDesignerMissingWarning);
  EXPECT_EQ(warnings[0].second, "提示");

  dir.Write("program/movies/editor/vendor/konva.min.js", "/* library */");
  EXPECT_TRUE(gui::CheckFlashPlayer(app, program));
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace albumist::test
