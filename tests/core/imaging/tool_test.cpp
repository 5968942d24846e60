// The support tool's photo commands, run as their own process on real pictures.
#include <gtest/gtest.h>

#include <vips/vips8>

#include "foundation/fileutils.h"
#include "imaging/imagecodec.h"
#include "photofixtures.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

// Skipping in SetUp skips each test body when the tool binary has not been built.
class ImageTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  }
  TempDir dir;
};

TEST_F(ImageTool, ScaleImagePrintsTheFactorAndWritesTheReducedCopy) {
  MakePhoto(dir.File("p.jpg"), 2000, 1500, 400000);
  // 2000x1500 in a 500x300 box gives ratios 0.25 and 0.2, so the larger 0.25 is printed on stdout,
  // followed by a newline.
  auto r = RunTool({"scale-image", dir.File("p.jpg"), dir.File("s.jpg"), "500", "300", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "0.25\n");
  PictureInfo info = ReadPicture(dir.File("s.jpg"));
  EXPECT_EQ(info.width, 500);
  EXPECT_EQ(info.height, 375);
}

TEST_F(ImageTool, CompressRotateAndSplit) {
  MakeMarkedPicture(dir.File("m.jpg"), 400, 300);
  auto packed = RunTool({"compress-image", dir.File("m.jpg"), dir.File("c.jpg"), "200", "200", "0", "80", "6"});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_EQ(RedQuarter(dir.File("c.jpg")), Quarter::TopRight);  // a quarter turn clockwise

  // rotate-copy takes a source and a marker, and writes into a folder of that name beside the
  // source.
  ASSERT_EQ(RunTool({"rotate-copy", dir.File("m.jpg"), "rflip2"}).exitCode, 0);
  EXPECT_EQ(RedQuarter(dir.File("rflip2/m.jpg")), Quarter::BottomRight);

  // 101 columns give halves of 50 each, the last column dropped.
  MakeTwoColourPicture(dir.File("d.png"), 101, 20, 50);
  ASSERT_EQ(RunTool({"split-halves", dir.File("d.png"), dir.File("l.jpg"), dir.File("r.jpg")}).exitCode, 0);
  EXPECT_EQ(ReadPicture(dir.File("l.jpg")).width, 50);
  EXPECT_EQ(ReadPicture(dir.File("r.jpg")).width, 50);
}

// Each command here fails for its own reason: a source that is not a picture, a size of "ten", a
// marker leaving the folder, and an unreadable split source. Each must exit 1 with text on stderr,
// and the final listing shows that none wrote anything.
TEST_F(ImageTool, FailuresExitWithAReason) {
  dir.Write("garbage.jpg", "not a picture");
  MakeMarkedPicture(dir.File("m.jpg"), 40, 30);
  const std::vector<std::vector<std::string>> failing = {
      {"scale-image", dir.File("garbage.jpg"), dir.File("o.jpg"), "10", "10", "1"},
      {"scale-image", dir.File("m.jpg"), dir.File("o.jpg"), "ten", "10", "1"},
      {"rotate-copy", dir.File("m.jpg"), "../evil"},
      {"split-halves", dir.File("garbage.jpg"), dir.File("l.jpg"), dir.File("r.jpg")},
  };
  for (const auto& args : failing) {
    auto r = RunTool(args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_FALSE(r.err.empty()) << args[0];
  }
  EXPECT_EQ(EntriesBelow(dir.Path()), (std::vector<std::string>{"garbage.jpg", "m.jpg"}));
}

// The pixel limit is the program folder's setting: the same picture is refused below it.
TEST_F(ImageTool, ThePixelLimitComesFromTheConfiguration) {
  // An empty program folder gives the limit of the setting's absence, which allows the 400 x 300 =
  // 120000 pixels. Writing MaxImagePixels=100000 then puts the same picture over the limit.
  TempDir program;
  MakeMarkedPicture(dir.File("m.jpg"), 400, 300);
  auto within = RunTool({"--program-folder", program.Path(), "scale-image", dir.File("m.jpg"), dir.File("a.jpg"), "0", "0", "0.5"});
  EXPECT_EQ(within.exitCode, 0) << within.err;
  program.Write("AlbumistConfig.INI", "[Manage]\r\nMaxImagePixels=100000\r\n");
  auto refused = RunTool({"--program-folder", program.Path(), "scale-image", dir.File("m.jpg"), dir.File("b.jpg"), "0", "0", "0.5"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_FALSE(FileExists(dir.File("b.jpg")));
}

TEST_F(ImageTool, AnalysePhotosReportsAFolderAsJsonAndNamesWhatItCannotRead) {
  dir.Write("photos/notes.txt", "not a picture");  // passed over: not a photo by its content
  MakePhoto(dir.File("photos/a.jpg"), 800, 600, 60000);
  ASSERT_TRUE(CopyFileTo(dir.File("photos/a.jpg"), dir.File("photos/b-same.jpg"), false));
  // Darkening towards the right where the photo above brightens: every bit of the hash differs.
  images::EnsureImageLibrary();
  ((vips::VImage::xyz(300, 200).extract_band(0) * -0.8) + 250).cast(VIPS_FORMAT_UCHAR).write_to_file(dir.File("photos/c.png").c_str());
  dir.Write("broken.jpg", std::string("\xFF\xD8\xFF\xE0 cut off", 12));

  // The folder and one broken file are analysed together. The run still exits 0, the broken file
  // is named on stderr and gets an "error" entry in the report.
  auto r = RunTool({"analyse-photos", dir.File("photos"), dir.File("broken.jpg"), "--json", dir.File("report.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("broken.jpg"), std::string::npos);
  const std::string json = FileBytes(dir.File("report.json"));
  for (const char* expected :
       {"\"path\":\"" , "a.jpg\",\"width\":800,\"height\":600,", "\"group\":1,", "c.png\",\"width\":300,\"height\":200,",
        "\"group\":2,", "\"capturedFrom\":\"file\"", "\"salient\":{\"x\":", "broken.jpg\",\"error\":"})
    EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
  // A file that is not a picture by its content is left out of the report entirely, not listed as
  // an error.
  EXPECT_EQ(json.find("notes.txt"), std::string::npos);
  // The copy of a.jpg is in a's group.
  const size_t copy = json.find("b-same.jpg");
  ASSERT_NE(copy, std::string::npos);
  // Ten characters is the length of "\"group\":1,". The first group field after b-same.jpg's path
  // must be group 1, the one a.jpg is in.
  EXPECT_EQ(json.compare(json.find("\"group\":", copy), 10, "\"group\":1,"), 0);

  // A run where nothing could be read exits 1, and so does "--json" with no file after it.
  auto none = RunTool({"analyse-photos", dir.File("broken.jpg")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(RunTool({"analyse-photos", "--json"}).exitCode, 1);
}

}  // namespace
}  // namespace albumist::test
