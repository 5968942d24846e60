/*
 * Tests file helpers: taking a name from a path, finding files by part of their name, deleting
 * folders, file size, saving text, atomic writes, and reading and writing text and list files.
 * Each test builds its files in a fresh TempDir, whose Path() ends with the delimiter. The
 * list-file test reads back what WriteListFile wrote, so the writer's format and the reader's line
 * splitting are checked against each other.
 */
#include "foundation/fileutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include "foundation/listfile.h"
#include "support/tempdir.h"

namespace albumist {

namespace fs = std::filesystem;
using albumist::test::TempDir;

namespace {

TEST(FileNameOf, TheLastPartAfterEitherSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.jpg", "a.jpg"}, {"/w/Default/a.jpg", "a.jpg"}, {"C:\\w\\a.jpg", "a.jpg"},
      {"w/sub\\a.jpg", "a.jpg"}, {"w/Default/", ""}, {"", ""},
  };
  // Either "/" or "\" ends the folder part, so a path ending in a separator yields an empty name.
  for (const auto& [path, name] : cases) EXPECT_EQ(FileNameOf(path), name) << path;
}

TEST(FindFilesContaining, MatchesNamesIgnoringCaseOnlyDirectlyInFolder) {
  TempDir dir;
  dir.Write("A.JPG", "a");
  dir.Write("x.jpg.bak", "b");
  dir.Write("notes.txt", "c");
  dir.Write("sub/deep.jpg", "d");
  fs::create_directory(dir.File("folder.jpg"));
  // The vector is seeded with "kept" to show that matches are appended, not assigned; the sort
  // starts after it for that reason.
  std::vector<std::string> found{"kept"};
  FindFilesContaining(dir.Path(), "jpg", found);
  std::sort(found.begin() + 1, found.end());
  // dir.Path() ends with the delimiter, while results join the folder and name with one "/", so
  // the expected paths use the folder without it.
  std::string base = dir.Path().substr(0, dir.Path().size() - 1);
  // Only A.JPG (case ignored) and x.jpg.bak (match anywhere in the name) are found; the
  // subfolder's file and the folder named folder.jpg are not.
  EXPECT_EQ(found, (std::vector<std::string>{"kept", base + "/A.JPG", base + "/x.jpg.bak"}));
}

TEST(DeleteFolder, NonRecursiveKeepsSubfoldersAndTheFolder) {
  TempDir dir;
  dir.Write("w/a.txt", "a");
  dir.Write("w/b.txt", "b");
  dir.Write("w/sub/c.txt", "c");
  DeleteFolder(dir.File("w"), false);
  EXPECT_FALSE(fs::exists(dir.File("w/a.txt")));
  EXPECT_FALSE(fs::exists(dir.File("w/b.txt")));
  // Non-recursive deletion removes only the files directly inside, leaving sub and its contents.
  EXPECT_TRUE(fs::exists(dir.File("w/sub/c.txt")));
}

TEST(DeleteFolder, RecursiveRemovesEverythingButNeverFollowsLinks) {
  TempDir outside;
  outside.Write("precious.txt", "keep me");
  TempDir dir;
  dir.Write("w/a.txt", "a");
  dir.Write("w/sub/deeper/c.txt", "c");
  // A read-only file must still be removed by the recursive delete.
  fs::permissions(dir.File("w/a.txt"), fs::perms::owner_read);
  // The link points into another folder; deleting must remove the link itself and leave the
  // target's files as they were.
  fs::create_directory_symlink(outside.Path(), dir.File("w/sub/link"));
  DeleteFolder(dir.File("w"), true);
  EXPECT_FALSE(fs::exists(dir.File("w")));
  EXPECT_EQ(outside.Read("precious.txt"), "keep me");
  EXPECT_NO_THROW(DeleteFolder(dir.File("missing"), true));
}

TEST(FileRoutines, SizeSaveAndAtomicWrite) {
  TempDir dir;
  EXPECT_EQ(GetFileSizeOf(dir.File("none")), -1);
  SaveTextUtf8("héllo", dir.File("t.txt"));
  EXPECT_EQ(dir.Read("t.txt"), "héllo");
  // 6 bytes, because é takes two bytes in UTF-8.
  EXPECT_EQ(GetFileSizeOf(dir.File("t.txt")), 6);
  SaveTextUtf8("ignored", dir.Path());  // no file-name part: nothing happens
  EXPECT_TRUE(fs::is_directory(dir.Path()));

  std::string writeError;
  ASSERT_TRUE(albumist::WriteFileAtomically(dir.File("deep/book.xml"), "new", writeError)) << writeError;
  ASSERT_TRUE(albumist::WriteFileAtomically(dir.File("deep/book.xml"), "newer", writeError)) << writeError;
  EXPECT_EQ(dir.Read("deep/book.xml"), "newer");
  // One entry after two writes: each write leaves no temporary file beside the target, and the
  // first write created the missing folder deep.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("deep")), fs::directory_iterator()), 1);

  fs::create_directory(dir.File("ro"));
  // Read and execute only, so creating a file inside must fail and report an error.
  fs::permissions(dir.File("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {  // root ignores permissions
    std::string error;
    EXPECT_FALSE(albumist::WriteFileAtomically(dir.File("ro/x"), "x", error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(TextFiles, ByteOrderMarksAndUtf16AreRead) {
  TempDir dir;
  struct Case {
    std::string bytes, text;
  };
  // Cases: a UTF-8 mark that is stripped, plain text, and UTF-16 in little- and big-endian order,
  // each turned into UTF-8.
  for (const Case& c : {Case{"\xEF\xBB\xBFplain", "plain"}, Case{"plain", "plain"},
                        Case{std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), "中文"},
                        Case{std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), "中文"}}) {
    std::string text;
    ASSERT_TRUE(albumist::ReadTextFile(dir.Write("f.txt", c.bytes), text));
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_FALSE(albumist::ReadTextFile(dir.File("missing.txt"), text));
}

TEST(ListFiles, WrittenWithMarkAndCrLfAndReadWithEitherLineEnd) {
  TempDir dir;
  ASSERT_TRUE(albumist::WriteListFile(dir.File("localfile.txt"), {"C:\\照片\\a.jpg", "", "b.jpg"}));
  // The file starts with the UTF-8 mark, and every line, including the empty one and the last,
  // ends in CRLF.
  EXPECT_EQ(dir.Read("localfile.txt"), "\xEF\xBB\xBF" "C:\\照片\\a.jpg\r\n\r\nb.jpg\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(albumist::ReadListFile(dir.File("localfile.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\照片\\a.jpg", "", "b.jpg"}));
  dir.Write("lf.txt", "a\nb\r\nc");
  // Mixed LF and CRLF endings and no final line end still give three lines, and they replace the
  // lines read before rather than being appended.
  ASSERT_TRUE(albumist::ReadListFile(dir.File("lf.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace

}  // namespace albumist
