// A photo's header is held against the image limits before anything is decoded: a file of a few
// hundred bytes may declare a picture that would take gigabytes and minutes to decode.
#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/noisephoto.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

// Each forged file keeps a real 16x16 photo's data and changes only the size in its header.
// Scaling, splitting and rotating must all refuse it with the same message and write nothing.
TEST(ImageLimits, AHeaderDeclaringTooMuchIsRefusedBeforeDecoding) {
  TempDir dir;
  // The last argument picks a progressive or a baseline encoding, which the limits treat
  // differently.
  WriteNoisePhoto(dir.File("progressive.jpg"), 16, 16, true);
  WriteNoisePhoto(dir.File("baseline.jpg"), 16, 16, false);
  const std::string progressive = FileBytes(dir.File("progressive.jpg"));
  const std::string baseline = FileBytes(dir.File("baseline.jpg"));
  const std::pair<const char*, std::string> forged[] = {
      {"progressive-65000x65000", WithDeclaredJpegSize(progressive, 65000, 65000)},
      // Exactly the pixel limit, but its coefficients alone would take 2.4 GB.
      {"progressive-20000x20000", WithDeclaredJpegSize(progressive, 20000, 20000)},
      {"baseline-30000x20000", WithDeclaredJpegSize(baseline, 30000, 20000)},
  };
  for (const auto& [name, bytes] : forged) {
    SCOPED_TRACE(name);
    // The forged files stay tiny, so the refusal can come only from the declared size, not from
    // the file's length.
    ASSERT_LT(bytes.size(), 2000u);
    TempDir out;
    const std::string source = out.Write("photo.jpg", bytes);
    // The outputs start at known values so the test can tell whether a refused scale wrote to
    // them.
    std::string scale = "s", second = "t", error;
    EXPECT_FALSE(ScaleImage(albumist::DayLog(), source, out.File("scaled.jpg"), {}, scale, second, error));
    EXPECT_NE(error.find("cannot read the picture"), std::string::npos) << error;
    EXPECT_EQ(scale, "s");
    error.clear();
    EXPECT_FALSE(SplitImageHalves(albumist::DayLog(), source, out.File("l.jpg"), out.File("r.jpg"), {}, error));
    EXPECT_NE(error.find("cannot read the picture"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), source, "rflip1", {}, error));
    EXPECT_NE(error.find("cannot read the picture"), std::string::npos) << error;
    EXPECT_EQ(EntriesBelow(out.Path()), std::vector<std::string>{"photo.jpg"}) << "nothing is written";
    // The packed copy takes a photo it cannot decode as it is.
    ASSERT_TRUE(CompressImage(albumist::DayLog(), source, out.File("packed.jpg"), {.sizeLimit = 0, .quality = 80}, error));
    // CompressImage hands back the source bytes unchanged instead of failing.
    EXPECT_EQ(FileBytes(out.File("packed.jpg")), bytes);
    // Names containing ".part-" are temporary files; none may be left behind.
    EXPECT_FALSE(HasPartFiles(out.Path()));
  }
}

// The limits come from ScaleOptions. Each one is checked at its exact boundary, where it must
// decode, and one below, where it must be refused.
TEST(ImageLimits, TheLimitsAreSettingsAndAPictureWithinThemDecodes) {
  TempDir dir;
  WriteNoisePhoto(dir.File("progressive.jpg"), 64, 48, true);
  WriteNoisePhoto(dir.File("baseline.jpg"), 64, 48, false);
  WriteNoisePhoto(dir.File("picture.png"), 64, 48, false);
  // 64 x 48 is 3072 pixels.
  const int64_t pixels = 64 * 48;
  const struct {
    const char* source;
    int64_t maxPixels;
    int64_t maxCoefficientBytes;
    bool decodes;
  } cases[] = {
      {"progressive.jpg", albumist::ImageLimits().maxPixels, albumist::ImageLimits().maxJpegCoefficientBytes, true},
      {"progressive.jpg", pixels, albumist::ImageLimits().maxJpegCoefficientBytes, true},
      {"progressive.jpg", pixels - 1, albumist::ImageLimits().maxJpegCoefficientBytes, false},
      // 8 x 6 blocks of 64 two-byte coefficients in each of three components.
      {"progressive.jpg", pixels, 8 * 6 * 128 * 3, true},
      {"progressive.jpg", pixels, 8 * 6 * 128 * 3 - 1, false},
      {"baseline.jpg", pixels, 1000, true},  // streamed: no coefficient buffer
      {"baseline.jpg", pixels - 1, 1000, false},
      {"picture.png", pixels, 1000, true},
      {"picture.png", pixels - 1, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " within " + std::to_string(c.maxPixels) + " pixels and " +
                 std::to_string(c.maxCoefficientBytes) + " bytes");
    TempDir out;
    albumist::ScaleOptions options;
    options.defaultScale = 0.5;
    // The aggregate order is the pixel limit first, then the coefficient-byte limit.
    options.limits = {c.maxPixels, c.maxCoefficientBytes};
    std::string scale, second, error;
    EXPECT_EQ(ScaleImage(albumist::DayLog(), dir.File(c.source), out.File("copy.jpg"), options, scale, second, error), c.decodes) << error;
    // A copy exists exactly when the scale succeeded.
    EXPECT_EQ(albumist::FileExists(out.File("copy.jpg")), c.decodes);
  }
}

}  // namespace

}  // namespace albumist
