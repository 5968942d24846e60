// The check before a design: a program folder with the designer page and its library passes;
// without the library it warns once, under "提示", and logs why.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>

#include "foundation/appcontext.h"
#include "gui/web/designercheck.h"
#include "foundation/fileutils.h"
#include "support/daylogread.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

TEST(DesignerCheck, PassesWithTheDesignerFilesAndWarnsWhenItsLibraryIsGoneOrBroken) {
  TempDir dir;
  AppContext app(dir.Path());
  std::vector<std::pair<std::string, std::string>> warnings;
  // Warnings are collected instead of shown, so each case can check that exactly one went out and
  // under which caption.
  app.ports.warning = [&](const std::string& text, const std::string& caption) { warnings.emplace_back(text, caption); };
  const QString program = QString::fromStdString(dir.File("program"));
  const std::string installed =
      (QCoreApplication::applicationDirPath() + QStringLiteral("/movies/editor/vendor/konva.min.js")).toStdString();
  std::string library;
  // The real library bytes let the final check pass with a genuine copy, and the "cut short" case
  // uses their first 40 bytes.
  ASSERT_TRUE(ReadFileBytes(installed, library)) << "the build installs the page's library beside the tests";

  dir.Write("program/movies/editor/index.html", "<!DOCTYPE html>");
  struct Case {
    const char* what;
    std::optional<std::string> libraryText;
  };
  // The first case writes nothing, so the file is absent. Each later case overwrites the same path
  // with an empty, a truncated, then an unrelated script.
  for (const Case& c : {Case{"no library", std::nullopt}, Case{"an empty library", ""},
                        Case{"a library cut short", library.substr(0, 40)}, Case{"another script", "/* library */"}}) {
    warnings.clear();
    if (c.libraryText) dir.Write("program/movies/editor/vendor/konva.min.js", *c.libraryText);
    EXPECT_FALSE(gui::CheckFlashPlayer(app, program)) << c.what;
    EXPECT_EQ(warnings, (std::vector<std::pair<std::string, std::string>>{
                            {"您电脑没有安装设计器组件，请重新安装本软件后再进行制作.", "提示"}}))
        << c.what;
  }
  // The last line comes from the last failed check and must name konva.min.js after "missing".
  const std::vector<std::string> lines = DayLogLines(dir.Path());
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("电脑没有安装设计器组件，出错提示：missing "), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("konva.min.js"), std::string::npos) << lines.back();

  warnings.clear();
  // Restoring the installed bytes at the same path makes the check pass with no warning.
  dir.Write("program/movies/editor/vendor/konva.min.js", library);
  EXPECT_TRUE(gui::CheckFlashPlayer(app, program));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace albumist::test
