// The fonts of this machine as fontconfig knows them: a face counts as installed under each of
// its family names, and a family name leads to a file only when an installed face has it.
#include "foundation/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/fileutils.h"

namespace albumist {
namespace {

// Installed by the project's dependencies; fontconfig lists its Latin name first.
constexpr const char* kZenHeiFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

TEST(InstalledFonts, AFaceIsInstalledUnderEveryOneOfItsFamilyNames) {
  if (!FileExists(kZenHeiFile)) GTEST_SKIP() << kZenHeiFile << " is not installed";
  const std::vector<std::string> families = InstalledFontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end()) << "a name twice";
  for (const char* name : {"WenQuanYi Zen Hei Mono", "文泉驛等寬正黑", "文泉驿等宽正黑", "WenQuanYi Zen Hei"}) {
    EXPECT_TRUE(std::binary_search(families.begin(), families.end(), std::string(name))) << name;
    EXPECT_EQ(FontFileForFamily(name), kZenHeiFile) << name;
  }
}

TEST(InstalledFonts, ANameNoInstalledFaceHasLeadsToNoFile) {
  // fontconfig would offer its default face for any name; that face is not the family asked for.
  for (const char* name : {"No Such Face 7", "文泉驿不存在体", "DejaVu Sans:bold", ""})
    EXPECT_EQ(FontFileForFamily(name), "") << name;
}

}  // namespace
}  // namespace albumist
