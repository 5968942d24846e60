// Turned copies of photos the user rotated, orientation markers in photo paths, and the two
// halves of a double-page picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/fileutils.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

// A 400x200 picture with red at top-left gives, for each marker, a copy in a folder of that name
// beside the photo. Rflip1 swaps the sides and moves red to top-right, so it is one clockwise
// quarter turn; 2 is a half turn and 3 three quarters. The markers are matched whatever their
// case, and the folder keeps the spelling it was given.
TEST(MakeRotatedCopy, EachMarkerTurnsThePhotoIntoItsOwnFolder) {
  TempDir dir;
  std::string photo = dir.File("work/scale/p1.jpg");
  albumist::EnsureFolder(dir.File("work/scale"));
  MakeMarkedPicture(photo, 400, 200);
  const struct {
    const char* marker;
    Quarter red;
    int width, height;
  } cases[] = {
      {"rflip1", Quarter::TopRight, 200, 400},
      {"RFLIP2", Quarter::BottomRight, 400, 200},
      {"Rflip3", Quarter::BottomLeft, 200, 400},
  };
  for (const auto& c : cases) {
    std::string error;
    // On failure the call returns false and fills `error`, which the stream message then shows.
    ASSERT_TRUE(MakeRotatedCopy(albumist::DayLog(), photo, c.marker, {}, error)) << error;
    std::string copy = dir.File(std::string("work/scale/") + c.marker + "/p1.jpg");
    PictureInfo info = ReadPicture(copy);
    EXPECT_EQ(info.width, c.width) << c.marker;
    EXPECT_EQ(info.height, c.height) << c.marker;
    EXPECT_EQ(RedQuarter(copy), c.red) << c.marker;
  }
  // In byte order upper-case names sort before lower-case ones, hence "RFLIP2" before "p1.jpg".
  // The list also shows that the original stays in place and that nothing else, such as a
  // temporary file, is left behind.
  EXPECT_EQ(EntriesBelow(dir.File("work/scale")),
            (std::vector<std::string>{"RFLIP2", "RFLIP2/p1.jpg", "Rflip3", "Rflip3/p1.jpg", "p1.jpg", "rflip1",
                                      "rflip1/p1.jpg"}));
}

// "sub\..\p.png" names p.png itself, so the copy must land in dir/rflip2 and not below "sub". A
// second call on an existing copy must succeed without making the copy again.
TEST(MakeRotatedCopy, ACopyIsMadeOnceAndBackslashPathsWork) {
  std::string error;
  TempDir dir;
  MakeMarkedPicture(dir.File("p.png"), 300, 200);
  std::string windowsStyle = dir.Path() + "sub\\..\\p.png";  // as the designer passes it
  // The "sub" folder is made so that every folder the backslash path walks through exists.
  albumist::EnsureFolder(dir.File("sub"));
  ASSERT_TRUE(MakeRotatedCopy(albumist::DayLog(), windowsStyle, "rflip2", {}, error));
  std::string copy = dir.File("rflip2/p.png");
  // The copy keeps the source's PNG encoding rather than switching to JPEG.
  ASSERT_TRUE(IsPngData(FileBytes(copy)));
  EXPECT_EQ(RedQuarter(copy), Quarter::BottomRight);
  // The copy is replaced with text that no picture encoder would write, so the next check can tell
  // whether the copy was made again.
  dir.Write("rflip2/p.png", "kept");
  EXPECT_TRUE(MakeRotatedCopy(albumist::DayLog(), dir.File("p.png"), "rflip2", {}, error));
  EXPECT_EQ(FileBytes(copy), "kept");
}

// A path with no folder part must resolve against the current folder and not be joined onto an
// empty parent as "/rflip3".
TEST(MakeRotatedCopy, ABareFileNameStaysInTheCurrentFolder) {
  std::string error;
  TempDir dir;
  MakeMarkedPicture(dir.File("p.jpg"), 40, 20);
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  bool made = MakeRotatedCopy(albumist::DayLog(), "p.jpg", "rflip3", {}, error);
  // The folder is restored before any ASSERT, since a failing ASSERT returns early and would leave
  // later tests running in the temporary folder.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(made);
  EXPECT_EQ(RedQuarter(dir.File("rflip3/p.jpg")), Quarter::BottomLeft);
  EXPECT_FALSE(std::filesystem::exists("/rflip3/p.jpg"));
}

// Only rflip1 to rflip3 turn the picture. Near misses such as rflip4, rflip0, flip1 or a name with
// a space still get a copy in a folder of that name, but it stays 40 wide with red at top-left.
TEST(MakeRotatedCopy, AnyOtherFolderNameGetsAnUnturnedCopy) {
  TempDir dir;
  albumist::EnsureFolder(dir.File("work/scale"));
  const std::string photo = dir.File("work/scale/p.jpg");
  MakeMarkedPicture(photo, 40, 20);
  for (const char* marker : {"rflip4", "flip1", "rflip0", "Turned copies"}) {
    std::string error;
    ASSERT_TRUE(MakeRotatedCopy(albumist::DayLog(), photo, marker, {}, error)) << marker << ": " << error;
    const std::string copy = dir.File(std::string("work/scale/") + marker + "/p.jpg");
    EXPECT_EQ(ReadPicture(copy).width, 40) << marker;
    EXPECT_EQ(RedQuarter(copy), Quarter::TopLeft) << marker;
  }
}

// Markers that are empty, "." or "..", contain either kind of slash, are absolute, or carry a
// drive-style colon are refused with an error. The listings taken before and after must match, so
// not even an empty folder is created.
TEST(MakeRotatedCopy, AMarkerThatWouldLeaveThePhotosFolderWritesNothingAnywhere) {
  TempDir dir;
  albumist::EnsureFolder(dir.File("work/scale"));
  MakeMarkedPicture(dir.File("work/scale/p.jpg"), 40, 20);
  const auto before = EntriesBelow(dir.Path());
  for (const char* marker : {"", ".", "..", "../../escape", "rflip1/../../x", "/tmp/rflip1", "a\\b", "C:x"}) {
    std::string error;
    EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), dir.File("work/scale/p.jpg"), marker, {}, error)) << marker;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(EntriesBelow(dir.Path()), before);
}

// A JPEG start marker followed by garbage, and a file that does not exist, both fail. Neither
// leaves a copy or a temporary ".part-" file.
TEST(MakeRotatedCopy, AnUnreadablePhotoLeavesNoCopy) {
  std::string error;
  TempDir dir;
  dir.Write("p.jpg", "\xFF\xD8\xFF garbage");
  EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), dir.File("p.jpg"), "rflip1", {}, error));
  EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), dir.File("missing.jpg"), "rflip1", {}, error));
  EXPECT_FALSE(albumist::FileExists(dir.File("rflip1/p.jpg")));
  EXPECT_FALSE(HasPartFiles(dir.Path()));
}

// Only the exact upper-case RFLIP1 to RFLIP3 are removed, wherever they stand, including in the
// middle of a word. RFLIP4 and a bare RFLIP stay.
TEST(StripOrientationMarkers, OnlyTheUpperCaseMarkersGo) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/p1.jpgRFLIP1", "a/b/p1.jpg"},
      {"RFLIP2x RFLIP3y RFLIP1", "x y "},
      {"p1.jpgrflip1", "p1.jpgrflip1"},
      {"p1.jpgRflip1", "p1.jpgRflip1"},
      {"RFLIP4RFLIP", "RFLIP4RFLIP"},
      {"RFRFLIP1LIP1", "RFLIP1"},  // one pass, as a plain replacement does
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripOrientationMarkers(text), expected) << text;
}

// 1001 / 2 = 500 in integer division, so both halves are 500 wide and one column of the 501 blue
// ones is dropped. The outputs are JPEG even though the names end in ".png".
TEST(SplitImageHalves, AnOddWidthGivesTwoEqualHalvesAndDropsTheLastColumn) {
  TempDir dir;
  // 500 red columns, then 501 blue ones.
  MakeTwoColourPicture(dir.File("spread.png"), 1001, 300, 500);
  std::string error;
  ASSERT_TRUE(SplitImageHalves(albumist::DayLog(), dir.File("spread.png"), dir.File("left.png"), dir.File("right.png"), {}, error))
      << error;
  for (const char* name : {"left.png", "right.png"}) {
    PictureInfo info = ReadPicture(dir.File(name));
    EXPECT_EQ(info.width, 500) << name;
    EXPECT_EQ(info.height, 300) << name;
    EXPECT_TRUE(IsJpegData(FileBytes(dir.File(name)))) << "halves are always JPEG";
  }
  EXPECT_TRUE(LooksRed(PixelAt(dir.File("left.png"), 0, 150)));
  // Sampling at column 495 rather than 499 keeps the check off the red/blue boundary, where JPEG
  // compression mixes the two colours.
  EXPECT_TRUE(LooksRed(PixelAt(dir.File("left.png"), 495, 150)));
  EXPECT_TRUE(LooksBlue(PixelAt(dir.File("right.png"), 4, 150)));
  EXPECT_TRUE(LooksBlue(PixelAt(dir.File("right.png"), 499, 150)));
}

// A picture one column wide gives halves of 1 / 2 = 0 columns. Besides that, 100 zero bytes are
// not a picture, and the third file does not exist. In every case neither half may be written.
TEST(SplitImageHalves, PicturesThatCannotBeSplitFailCleanly) {
  TempDir dir;
  MakeTwoColourPicture(dir.File("one.png"), 1, 10, 1);
  dir.Write("garbage.jpg", std::string(100, '\0'));
  for (const char* source : {"one.png", "garbage.jpg", "missing.png"}) {
    std::string error;
    EXPECT_FALSE(SplitImageHalves(albumist::DayLog(), dir.File(source), dir.File("l.jpg"), dir.File("r.jpg"), {}, error)) << source;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(albumist::FileExists(dir.File("l.jpg")));
  EXPECT_FALSE(albumist::FileExists(dir.File("r.jpg")));
}

}  // namespace

}  // namespace albumist
