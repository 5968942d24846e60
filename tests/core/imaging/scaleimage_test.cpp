// The reduced copy made at photo import.
#include <gtest/gtest.h>

#include <memory>

#include <vips/vips8>

#include "foundation/fileutils.h"
#include "imaging/imagecodec.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

// The 4000x3000 source photo is shared by the whole suite. It is made once because encoding a
// picture that size towards 2 MiB is slow, while each test gets its own output folder and error
// text.
class ScaleImageTest : public ::testing::Test {
 protected:
  // This runs once before the suite's first test. The folder is held through a static pointer so
  // that it outlives the fixture objects, which are rebuilt for every test.
  static void SetUpTestSuite() {
    photos = std::make_unique<TempDir>();
    MakePhoto(photos->File("wide.jpg"), 4000, 3000, 2 * 1024 * 1024);
  }
  static void TearDownTestSuite() { photos.reset(); }
  static std::string Wide() { return photos->File("wide.jpg"); }

  // Google Test builds a new fixture for each test, so `out` is a fresh folder every time.
  TempDir out;
  std::string error;
  static std::unique_ptr<TempDir> photos;
};
// The static member needs this definition outside the class.
std::unique_ptr<TempDir> ScaleImageTest::photos;

// For 4000x3000 in a 1000x600 box the ratios are 0.25 and 0.2; the larger one wins, giving
// 1000x750, which is taller than the box. In a 5000x600 box the ratios are 1.25 and 0.2, and the
// result is capped at 1. If either side of the box is 0, the default factor is used instead, and
// it may exceed 1. The factor text has 15 significant digits.
TEST_F(ScaleImageTest, TheFactorFollowsTheBoxOrTheDefault) {
  const struct {
    int maxWidth, maxHeight;
    double defaultScale;
    const char* scale;
    int width, height;
  } cases[] = {
      {1000, 600, 0.7, "0.25", 1000, 750},              // wider and higher: the larger ratio
      {1000, 1000, 0.7, "0.333333333333333", 1333, 1000},
      {5000, 600, 0.7, "1", 4000, 3000},                // only higher: full size
      {0, 600, 0.5, "0.5", 2000, 1500},                 // no box: the default factor
      {1000, 0, 0.125, "0.125", 500, 375},
      {0, 0, 1.5, "1.5", 6000, 4500},                   // enlarging works as well
  };
  for (const auto& c : cases) {
    std::string target = out.File("copy.jpg");
    // The "unset" presets show that both output texts are written when the call succeeds.
    std::string scale = "unset", second = "unset", error;
    ASSERT_TRUE(ScaleImage(albumist::DayLog(), Wide(), target,
                           {.maxWidth = c.maxWidth, .maxHeight = c.maxHeight, .defaultScale = c.defaultScale}, scale,
                           second, error))
        << error;
    EXPECT_EQ(scale, c.scale);
    EXPECT_EQ(second, "1");
    PictureInfo info = ReadPicture(target);
    EXPECT_EQ(info.width, c.width) << c.scale;
    EXPECT_EQ(info.height, c.height) << c.scale;
    // A ".jpg" target gives a JPEG whatever the factor.
    EXPECT_EQ(info.loader, "jpegload");
  }
}

TEST_F(ScaleImageTest, TheReductionKeepsThePicture) {
  // The colour gradient survives the block shrink on load and the bicubic pass: corners keep their
  // colours (red grows to the right, green downwards).
  std::string target = out.File("small.png");
  std::string scale, second;
  ASSERT_TRUE(
      ScaleImage(albumist::DayLog(), Wide(), target, {.maxWidth = 400, .maxHeight = 300, .defaultScale = 1.0}, scale, second, error));
  // 400/4000 and 300/3000 are both 0.1, so either ratio gives the same factor. The ".png" target
  // makes the copy PNG.
  EXPECT_EQ(scale, "0.1");
  // These points lie five pixels in from the top-left and bottom-right corners of the 400x300
  // copy.
  auto topLeft = PixelAt(target, 5, 5), bottomRight = PixelAt(target, 394, 294);
  EXPECT_LT(topLeft[0], 40);
  EXPECT_LT(topLeft[1], 40);
  EXPECT_GT(bottomRight[0], 215);
  EXPECT_GT(bottomRight[1], 215);
  EXPECT_TRUE(IsPngData(FileBytes(target)));
}

TEST_F(ScaleImageTest, TheCameraOrientationTagIsNeitherAppliedNorPassedOn) {
  // This is called before the test's own libvips calls.
  albumist::images::EnsureImageLibrary();
  std::string tagged = out.File("tagged.jpg");
  MakeMarkedPicture(out.File("marked.png"), 400, 200);
  // copy() gives an image of the test's own, so its metadata can be set without touching the
  // loaded file's image.
  vips::VImage picture = vips::VImage::new_from_file(out.File("marked.png").c_str()).copy();
  picture.set("orientation", 6);
  picture.jpegsave(tagged.c_str(), vips::VImage::option()->set("Q", 95));
  // This check makes sure the tag really was written, so that the checks below test something.
  ASSERT_EQ(vips::VImage::new_from_file(tagged.c_str()).get_int("orientation"), 6);

  std::string target = out.File("copy.jpg");
  std::string scale, second;
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), tagged, target, {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.5}, scale, second, error));
  PictureInfo info = ReadPicture(target);
  EXPECT_EQ(info.width, 200);
  EXPECT_EQ(info.height, 100);
  // The scaled copy is 200x100, not 100x200, and red stays at top-left, so the tag was not used to
  // turn the picture.
  EXPECT_EQ(RedQuarter(target), Quarter::TopLeft);
  vips::VImage copy = vips::VImage::new_from_file(target.c_str());
  EXPECT_TRUE(copy.get_typeof("orientation") == 0 || copy.get_int("orientation") == 1);
}

TEST_F(ScaleImageTest, TransparencyAndOtherSourceFormatsSurvive) {
  albumist::images::EnsureImageLibrary();
  // A transparent PNG with a red disc: the PNG copy keeps its alpha, and the transparent
  // surroundings do not darken the disc's edge colour.
  vips::VImage centred = vips::VImage::xyz(400, 400) - std::vector<double>{200, 200};
  // The comparison gives 255 within radius 150 of the centre (200, 200) and 0 outside it.
  vips::VImage disc = (centred[0] * centred[0] + centred[1] * centred[1]) < 150.0 * 150.0;  // 255 inside
  // A constant red image with the disc mask joined on as a fourth band, the alpha.
  vips::VImage rgba = vips::VImage::black(400, 400).new_from_image({255, 0, 0}).cast(VIPS_FORMAT_UCHAR).bandjoin(disc.cast(VIPS_FORMAT_UCHAR));
  rgba.pngsave(out.File("disc.png").c_str());
  std::string scale, second;
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), out.File("disc.png"), out.File("disc-small.png"),
                         {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.25}, scale, second, error));
  PictureInfo info = ReadPicture(out.File("disc-small.png"));
  EXPECT_EQ(info.bands, 4);
  EXPECT_EQ(info.width, 100);
  // At factor 0.25 the disc's centre moves to (50, 50) and its radius to 37.5. Point (50, 13) is
  // 37 above the centre, just inside the rim. Red above 240 there shows the colour was not pulled
  // towards the black of the transparent pixels.
  auto edge = PixelAt(out.File("disc-small.png"), 50, 13);  // on the disc's rim
  EXPECT_GT(edge[3], 0);
  EXPECT_GT(edge[0], 240);
  auto outside = PixelAt(out.File("disc-small.png"), 2, 2);
  EXPECT_EQ(outside[3], 0);

  // A 16-bit grey PNG and a BMP become ordinary 8-bit copies.
  vips::VImage grey = (vips::VImage::xyz(300, 200)[0] * 200.0).cast(VIPS_FORMAT_USHORT);
  // The GREY16 interpretation makes pngsave write a 16-bit grey PNG. It is 300 wide, so the copy
  // at factor 0.5 should be 150.
  grey = grey.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
  grey.pngsave(out.File("grey16.png").c_str());
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), out.File("grey16.png"), out.File("grey.jpg"),
                         {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.5}, scale, second, error));
  EXPECT_EQ(ReadPicture(out.File("grey.jpg")).width, 150);

  // A CMYK JPEG (as print shops' tools write them) becomes an RGB copy.
  MakeMarkedPicture(out.File("marked.png"), 300, 200);
  vips::VImage::new_from_file(out.File("marked.png").c_str()).icc_transform("cmyk").jpegsave(out.File("cmyk.jpg").c_str());
  // Four bands confirm that the source really is CMYK before the conversion is tested.
  ASSERT_EQ(ReadPicture(out.File("cmyk.jpg")).bands, 4);
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), out.File("cmyk.jpg"), out.File("from-cmyk.jpg"),
                         {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.5}, scale, second, error));
  EXPECT_EQ(ReadPicture(out.File("from-cmyk.jpg")).bands, 3);
  // Pure blue lies outside the CMYK gamut and comes back duller; red survives.
  EXPECT_TRUE(LooksRed(PixelAt(out.File("from-cmyk.jpg"), 30, 20)));
  // The copy is 150x100, so its red quarter is x < 75, y < 50. (30, 20) lies in it, and (120, 80)
  // lies in the blue bottom-right.
  EXPECT_FALSE(LooksRed(PixelAt(out.File("from-cmyk.jpg"), 120, 80)));

  vips::VImage::new_from_file(out.File("marked.png").c_str()).magicksave(out.File("marked.bmp").c_str(),
                                                                           vips::VImage::option()->set("format", "bmp"));
  // The "BM" signature confirms that a BMP file was written and not some other format.
  ASSERT_EQ(FileBytes(out.File("marked.bmp")).substr(0, 2), "BM");
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), out.File("marked.bmp"), out.File("from-bmp.jpg"),
                         {.maxWidth = 200, .maxHeight = 100, .defaultScale = 1.0}, scale, second, error));
  // 300x200 in a 200x100 box gives ratios 0.667 and 0.5, and the larger one makes the copy 200
  // wide.
  EXPECT_EQ(scale, "0.666666666666667");
  EXPECT_EQ(ReadPicture(out.File("from-bmp.jpg")).width, 200);
  EXPECT_EQ(RedQuarter(out.File("from-bmp.jpg")), Quarter::TopLeft);
}

// A failed call must leave both output texts as they were and write an error.
TEST_F(ScaleImageTest, AFailureWritesNothingAndLeavesTheTextsAlone) {
  out.Write("garbage.jpg", "this is not a photo");
  std::string scale = "before", second = "before", error;
  EXPECT_FALSE(ScaleImage(albumist::DayLog(), out.File("garbage.jpg"), out.File("copy.jpg"),
                          {.maxWidth = 100, .maxHeight = 100, .defaultScale = 1.0}, scale, second, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(scale, "before");
  EXPECT_EQ(second, "before");
  // A factor that leaves no pixels.
  EXPECT_FALSE(ScaleImage(albumist::DayLog(), Wide(), out.File("copy.jpg"), {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.0}, scale,
                          second, error));
  EXPECT_EQ(scale, "before");
  // A factor of 0 leaves no output file at all, not even a partial one, so only the garbage source
  // remains.
  EXPECT_EQ(albumist::test::EntriesBelow(out.Path()), std::vector<std::string>{"garbage.jpg"});
}

}  // namespace

}  // namespace albumist
