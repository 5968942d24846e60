// A work id is made fresh or parsed from outside text; only a real one can name a folder.
#include "foundation/workid.h"

#include <gtest/gtest.h>

#include <set>

#include "support/tempdir.h"

namespace albumist {
namespace {

// Parse accepts exactly 32 hex digits of either case and nothing else, so a slash, a brace, a dash
// or a dot-dot path can never reach a folder name.
TEST(WorkId, ParseTakesExactly32HexDigitsAndNothingThatCouldLeaveAFolder) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"0123456789ABCDEF0123456789abcdef", true},  // either case, as older files spell it
      {"0123456789ABCDEF0123456789ABCDE", false},  // 31
      {"0123456789ABCDEF0123456789ABCDEF0", false},
      {"", false},
      {"../../../outside", false},
      {"0123456789ABCDEF0123456789ABCDE/", false},
      {"0123456789ABCDEF0123456789ABCDEG", false},
      {"{0123456789ABCDEF0123456789ABCD}", false},  // a GUID's braces
      {"-", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto id = WorkId::Parse(c.text);
    ASSERT_EQ(id.has_value(), c.valid);
    // A valid id keeps the spelling it was parsed from, mixed case included.
    if (id) {
      EXPECT_EQ(id->Text(), c.text) << "the spelling is kept: folders and rows are named by it";
    }
  }
  // The view holds 32 characters including a NUL at index 16; the NUL is not a hex digit, so the
  // whole view is refused.
  EXPECT_FALSE(WorkId::Parse(std::string_view("0123456789ABCDEF\0" "123456789ABCDEF", 32)));
}

TEST(WorkId, FreshIdsAreDistinctAndParseBack) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const WorkId id = WorkId::New();
    // Fresh ids use uppercase digits only; parsing the text back must give an equal id, and all 50
    // ids must differ.
    EXPECT_EQ(id.Text().find_first_not_of("0123456789ABCDEF"), std::string::npos) << id.Text();
    ASSERT_EQ(WorkId::Parse(id.Text()), id);
    seen.insert(id.Text());
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(WorkId, ItsFoldersLieBelowTheDataFolderUnderItsOwnName) {
  test::TempDir dir;
  const TGlobalInfo info(dir.Path());
  const WorkId id = *WorkId::Parse("00112233445566778899AABBCCDDEEFF");
  // Each folder is a fixed subpath of the data folder followed by the id's own text; CartFolder
  // adds the given extra segment beneath it.
  EXPECT_EQ(id.Folder(info), dir.Path() + "UserData/Work/00112233445566778899AABBCCDDEEFF/");
  EXPECT_EQ(id.CartFolder(info, "3001"), dir.Path() + "UserData/Card/00112233445566778899AABBCCDDEEFF/3001/");
  EXPECT_EQ(id.ExportFolder(info), dir.Path() + "UserData/Export/00112233445566778899AABBCCDDEEFF/");
}

}  // namespace
}  // namespace albumist
