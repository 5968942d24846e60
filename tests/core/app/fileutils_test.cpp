/*
 * Exercises the file helpers against real temporary folders: name search, folder deletion with and
 * without recursion, size lookup, UTF-8 saving, atomic replacement, text decoding by byte order
 * mark, and list files. Each test makes its own TempDir, so no test depends on what another left
 * on disk.
 */
#include "app/fileutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include "app/listfile.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using albumist::test::TempDir;

namespace {

TEST(FindFilesContaining, MatchesNamesIgnoringCaseOnlyDirectlyInFolder) {
  TempDir dir;
  dir.write("A.JPG", "a");
  dir.write("x.jpg.bak", "b");
  dir.write("notes.txt", "c");
  dir.write("sub/deep.jpg", "d");
  fs::create_directory(dir.file("folder.jpg"));
  // The vector starts with an entry so the test shows that results are appended after what it
  // already held, not written over it.
  std::vector<std::string> found{"kept"};
  FindFilesContaining(dir.path(), "jpg", found);
  // Only the appended part is sorted, because directory iteration order is not fixed; the seed
  // entry stays first.
  std::sort(found.begin() + 1, found.end());
  // dir.path() ends with a separator; cutting it off and adding "/" checks that found paths carry
  // exactly one separator between folder and name.
  std::string base = dir.path().substr(0, dir.path().size() - 1);
  // A.JPG matches despite its case, and x.jpg.bak matches because the text may sit anywhere in the
  // name; the folder named folder.jpg and the file inside sub are left out.
  EXPECT_EQ(found, (std::vector<std::string>{"kept", base + "/A.JPG", base + "/x.jpg.bak"}));
}

TEST(DeleteFolder, NonRecursiveKeepsSubfoldersAndTheFolder) {
  TempDir dir;
  dir.write("w/a.txt", "a");
  dir.write("w/b.txt", "b");
  dir.write("w/sub/c.txt", "c");
  // With recursion off, only the files directly in w are removed; w itself and its sub folder
  // stay.
  DeleteFolder(dir.file("w"), false);
  EXPECT_FALSE(fs::exists(dir.file("w/a.txt")));
  EXPECT_FALSE(fs::exists(dir.file("w/b.txt")));
  EXPECT_TRUE(fs::exists(dir.file("w/sub/c.txt")));
}

TEST(DeleteFolder, RecursiveRemovesEverythingButNeverFollowsLinks) {
  TempDir outside;
  outside.write("precious.txt", "keep me");
  TempDir dir;
  dir.write("w/a.txt", "a");
  dir.write("w/sub/deeper/c.txt", "c");
  // The file is made read-only so the recursive delete must remove it anyway.
  fs::permissions(dir.file("w/a.txt"), fs::perms::owner_read);
  // The link points at a folder outside the tree: the delete must remove the link itself and leave
  // precious.txt in the other folder untouched.
  fs::create_directory_symlink(outside.path(), dir.file("w/sub/link"));
  DeleteFolder(dir.file("w"), true);
  EXPECT_FALSE(fs::exists(dir.file("w")));
  EXPECT_EQ(outside.read("precious.txt"), "keep me");
  // A folder that does not exist is not an error and throws nothing.
  EXPECT_NO_THROW(DeleteFolder(dir.file("missing"), true));
}

TEST(FileRoutines, SizeSaveAndAtomicWrite) {
  TempDir dir;
  // -1 marks a file that cannot be found.
  EXPECT_EQ(GetFileSizeOf(dir.file("none")), -1);
  SaveTextUtf8("héllo", dir.file("t.txt"));
  EXPECT_EQ(dir.read("t.txt"), "héllo");
  // The size is 6 bytes because é takes two bytes in UTF-8, so sizes count bytes, not characters.
  EXPECT_EQ(GetFileSizeOf(dir.file("t.txt")), 6);
  SaveTextUtf8("ignored", dir.path());  // no file-name part: nothing happens
  EXPECT_TRUE(fs::is_directory(dir.path()));

  // The folder deep does not exist yet and is created on the way.
  ASSERT_TRUE(albumist::WriteFileAtomically(dir.file("deep/book.xml"), "new"));
  ASSERT_TRUE(albumist::WriteFileAtomically(dir.file("deep/book.xml"), "newer"));
  EXPECT_EQ(dir.read("deep/book.xml"), "newer");
  // The second write replaces the first, and deep holds exactly one entry afterwards, so no
  // temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("deep")), fs::directory_iterator()), 1);

  fs::create_directory(dir.file("ro"));
  // Without write permission on ro, no file can be created inside it.
  fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {  // root ignores permissions
    std::string error;
    EXPECT_FALSE(albumist::WriteFileAtomically(dir.file("ro/x"), "x", &error));
    // A failed write fills the optional error text.
    EXPECT_FALSE(error.empty());
  }
}

TEST(TextFiles, ByteOrderMarksAndUtf16AreRead) {
  TempDir dir;
  struct Case {
    std::string bytes, text;
  };
  // Each case pairs raw file bytes with the expected UTF-8 text: a UTF-8 byte order mark is
  // dropped, unmarked text passes through, and the two UTF-16 cases give the same text.
  for (const Case& c : {Case{"\xEF\xBB\xBFplain", "plain"}, Case{"plain", "plain"},
                        Case{std::string("\xFF\xFE\x2D\x4E\x87\x65", 6), "中文"},
                        Case{std::string("\xFE\xFF\x4E\x2D\x65\x87", 6), "中文"}}) {
    std::string text;
    // dir.write returns the path of the file it wrote, which is read straight back; each round
    // overwrites the same f.txt.
    ASSERT_TRUE(albumist::ReadTextFile(dir.write("f.txt", c.bytes), text));
    EXPECT_EQ(text, c.text);
  }
  std::string text;
  EXPECT_FALSE(albumist::ReadTextFile(dir.file("missing.txt"), text));
}

TEST(ListFiles, WrittenWithMarkAndCrLfAndReadWithEitherLineEnd) {
  TempDir dir;
  // The empty middle entry must survive as an empty line.
  ASSERT_TRUE(albumist::WriteListFile(dir.file("localfile.txt"), {"C:\\照片\\a.jpg", "", "b.jpg"}));
  // The file is written as UTF-8 with a byte order mark and a CR LF after every line, the last one
  // included.
  EXPECT_EQ(dir.read("localfile.txt"), "\xEF\xBB\xBF" "C:\\照片\\a.jpg\r\n\r\nb.jpg\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(albumist::ReadListFile(dir.file("localfile.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\照片\\a.jpg", "", "b.jpg"}));
  // This file has no mark, mixes LF and CR LF, and has no final line end, yet gives three lines;
  // lines is reused, so a read replaces its contents.
  dir.write("lf.txt", "a\nb\r\nc");
  ASSERT_TRUE(albumist::ReadListFile(dir.file("lf.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
