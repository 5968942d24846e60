// What the import learns of a photo, on real photographs (scikit-image's public-domain samples):
// near-duplicates group and different photos do not, a blurred copy scores below its original,
// faces are found where they are, and a frame of any shape keeps them whole; capture times come
// from EXIF or the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include <vips/vips8>

#include "foundation/fileutils.h"
#include "imaging/capturetime.h"
#include "imaging/imagecodec.h"
#include "imaging/perceptualhash.h"
#include "imaging/photoanalysis.h"
#include "imaging/photoframing.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;
using images::NormalBox;
using images::PhotoSignals;
using vips::VImage;

// The folder where the Debian python3-skimage package puts its sample photos; every fixture test
// skips when they are absent.
const std::string kSamples = "/usr/lib/python3/dist-packages/skimage/data/";
// The astronaut's face in the 512 x 512 sample, drawn by hand around forehead and chin.
constexpr int kFaceLeft = 175, kFaceTop = 62, kFaceSide = 100;

class PhotoAnalysisTest : public ::testing::Test {
 protected:
  // GTEST_SKIP in SetUp skips the test body as well.
  void SetUp() override {
    if (!FileExists(kSamples + "astronaut.png"))
      GTEST_SKIP() << "the sample photos of python3-skimage are not installed";
    // The image library is initialised before any VImage call in the test.
    images::EnsureImageLibrary();
  }

  // Three bands whatever the sample holds.
  static VImage Sample(const std::string& name) {
    VImage image = VImage::new_from_file((kSamples + name).c_str());
    // A greyscale sample is made three-band by turning its first band into sRGB.
    if (image.bands() < 3) image = image.extract_band(0).colourspace(VIPS_INTERPRETATION_sRGB);
    // Keeps the first three bands, which drops an alpha band if there is one.
    return image.extract_band(0, VImage::option()->set("n", 3));
  }

  // Writes the image into the test's folder, then analyses that file. saveOptions is appended to
  // the path in libvips's bracket syntax, such as "[Q=35]". A failed analysis is recorded without
  // stopping the test, and default signals come back.
  PhotoSignals Analyse(const VImage& image, const std::string& name, const std::string& saveOptions = "") {
    const std::string path = dir.File(name);
    image.write_to_file((path + saveOptions).c_str());
    PhotoSignals signals;
    std::string error;
    EXPECT_TRUE(images::AnalysePhoto(path, signals, error)) << error;
    return signals;
  }

  // Each test gets its own temporary folder for the files Analyse writes.
  TempDir dir;
};

TEST_F(PhotoAnalysisTest, NearDuplicatesGroupTogetherAndDifferentPhotosDoNot) {
  const VImage astronaut = Sample("astronaut.png");
  std::vector<uint64_t> hashes;
  hashes.push_back(Analyse(astronaut, "original.png").hash);
  // Re-encoded hard, a few percent cropped off each side, brightened, then both at once and smaller.
  hashes.push_back(Analyse(astronaut, "reencoded.jpg", "[Q=35]").hash);
  // Crops 20 columns from the left and 15 rows from the top, keeping 472x480 of the 512x512
  // sample.
  hashes.push_back(Analyse(astronaut.extract_area(20, 15, 472, 480), "cropped.png").hash);
  // The cast to unsigned char clamps values that brightening pushed past 255.
  hashes.push_back(Analyse((astronaut * 1.12 + 8).cast(VIPS_FORMAT_UCHAR), "brighter.png").hash);
  hashes.push_back(Analyse((astronaut.extract_area(10, 10, 490, 492) * 0.9).cast(VIPS_FORMAT_UCHAR).resize(0.6),
                           "darker-cropped-smaller.jpg").hash);
  // The first five hashes are the variants of one photo.
  const size_t sameCount = hashes.size();
  for (const char* other : {"coffee.png", "chelsea.png", "camera.png", "rocket.jpg", "motorcycle_left.png"}) {
    hashes.push_back(Analyse(Sample(other), std::string("other-") + other + ".png").hash);
  }
  const std::vector<int> groups = images::GroupNearDuplicates(hashes);
  for (size_t i = 0; i < sameCount; ++i) EXPECT_EQ(groups[i], 1) << "variant " << i;
  // Group numbers follow first appearance: the variants share group 1, and the five other photos
  // get groups 2 to 6 in list order.
  for (size_t i = sameCount; i < hashes.size(); ++i) EXPECT_EQ(groups[i], int(i - sameCount + 2)) << "photo " << i;
}

// Sharpness must fall with each blur step. Only the sigma-3 copy must be flagged as blurred.
TEST_F(PhotoAnalysisTest, ABlurredCopyScoresBelowItsSharpOriginal) {
  for (const char* name : {"astronaut.png", "coffee.png", "rocket.jpg"}) {
    SCOPED_TRACE(name);
    const VImage sharp = Sample(name);
    const PhotoSignals original = Analyse(sharp, std::string("sharp-") + name + ".png");
    const PhotoSignals slightly = Analyse(sharp.gaussblur(1.0), std::string("soft-") + name + ".png");
    const PhotoSignals blurred = Analyse(sharp.gaussblur(3.0), std::string("blurred-") + name + ".png");
    EXPECT_FALSE(original.blurred);
    EXPECT_LT(slightly.sharpness, original.sharpness);
    EXPECT_LT(blurred.sharpness, slightly.sharpness);
    EXPECT_TRUE(blurred.blurred) << blurred.sharpness;
  }
}

// The astronaut pasted into a larger grey canvas at (left, top), scaled by `scale`.
struct Placement {
  const char* what;
  int canvasWidth, canvasHeight;
  // Pixel positions on the canvas; a scaled astronaut keeps the same corner.
  std::vector<std::pair<int, int>> at;  // where each copy's top-left corner lands
  double scale;
};

TEST_F(PhotoAnalysisTest, FacesPlacedOffCentreAreFoundAndStayWholeInNarrowAndWideFrames) {
  const VImage astronaut = Sample("astronaut.png");
  const Placement placements[] = {
      {"right third of a landscape photo", 2000, 1100, {{1450, 520}}, 1.0},
      {"bottom-left of a portrait photo", 1000, 2000, {{30, 1450}}, 1.0},
      {"two people in a wide photo", 2400, 1000, {{200, 450}, {1300, 60}}, 1.0},
      {"smaller, near the top-right corner", 2000, 1500, {{1560, 20}}, 0.8},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.what);
    const VImage person = p.scale == 1.0 ? astronaut : astronaut.resize(p.scale);
    // A three-band canvas of mid grey, 128 in every band.
    VImage canvas = VImage::black(p.canvasWidth, p.canvasHeight, VImage::option()->set("bands", 3)) + 128;
    std::vector<NormalBox> known;
    for (auto [x, y] : p.at) {
      // The canvas becomes float after the +128, so the person is inserted as float too and the
      // result is cast back before saving.
      canvas = canvas.insert(person.cast(VIPS_FORMAT_FLOAT), x, y);
      // The known face box in fractions of the canvas. For the first placement x is
      // (1450+175)/2000 = 0.8125, y is (520+62)/1100 ≈ 0.529, and the sides are 100/2000 and
      // 100/1100.
      known.push_back({(x + kFaceLeft * p.scale) / p.canvasWidth, (y + kFaceTop * p.scale) / p.canvasHeight,
                       kFaceSide * p.scale / p.canvasWidth, kFaceSide * p.scale / p.canvasHeight});
    }
    const PhotoSignals signals = Analyse(canvas.cast(VIPS_FORMAT_UCHAR), std::string(p.what) + ".jpg");
    ASSERT_TRUE(signals.facesSearched);
    // As many faces must be found as were placed, neither more nor fewer.
    ASSERT_EQ(signals.faces.size(), known.size());
    for (const NormalBox& face : known) {
      // Each known face has a found box whose centre lies inside it.
      const bool found = std::any_of(signals.faces.begin(), signals.faces.end(), [&](const NormalBox& f) {
        const double cx = f.x + f.width / 2, cy = f.y + f.height / 2;
        return cx > face.x && cx < face.x + face.width && cy > face.y && cy < face.y + face.height;
      });
      EXPECT_TRUE(found) << "face at " << face.x << "," << face.y;
    }
    const images::PixelSize photo{p.canvasWidth, p.canvasHeight};
    // Frames range from tall and narrow (0.3) to wide (3.5).
    for (double aspect : {0.3, 0.6, 1.0, 2.0, 3.5}) {
      SCOPED_TRACE("frame aspect " + std::to_string(aspect));
      const auto framing = images::ChooseFraming(photo, aspect, signals.faces, signals.salient);
      // The union of all known face boxes, starting from an inverted empty box.
      double left = 1, right = 0, top = 1, bottom = 0;
      for (const NormalBox& face : known) {
        left = std::min(left, face.x), right = std::max(right, face.x + face.width);
        top = std::min(top, face.y), bottom = std::max(bottom, face.y + face.height);
      }
      // The containment check runs only when the union of faces fits within 90% of the crop on
      // both sides; a frame too small to hold all faces is skipped. The crop is in pixels, so the
      // fractions are multiplied by the photo's size.
      const bool fits = (right - left) * photo.width <= framing.crop.width * 0.9 &&
                        (bottom - top) * photo.height <= framing.crop.height * 0.9;
      if (!fits) continue;
      for (const NormalBox& face : known) {
        EXPECT_GE(face.x * photo.width, framing.crop.x);
        EXPECT_LE((face.x + face.width) * photo.width, framing.crop.x + framing.crop.width);
        EXPECT_GE(face.y * photo.height, framing.crop.y);
        EXPECT_LE((face.y + face.height) * photo.height, framing.crop.y + framing.crop.height);
      }
    }
  }
}

TEST_F(PhotoAnalysisTest, WithoutTheFaceCascadeNoFacesAreSearchedAndTheRestStillWorks) {
  // Points the cascade at a file that does not exist. It is unset right after, because Analyse
  // only records failures and does not stop the test, so the variable never reaches later tests.
  setenv("ALBUMIST_FACE_CASCADE", dir.File("missing.xml").c_str(), 1);
  const PhotoSignals signals = Analyse(Sample("astronaut.png"), "astronaut.png");
  unsetenv("ALBUMIST_FACE_CASCADE");
  EXPECT_FALSE(signals.facesSearched);
  EXPECT_TRUE(signals.faces.empty());
  // The salient box and the sharpness are still computed without face search.
  EXPECT_FALSE(signals.salient.Empty());
  EXPECT_GT(signals.sharpness, images::kBlurredBelow);
}

// For each file the date taken comes from DateTimeOriginal first, then from DateTime, and
// otherwise from the file's modification time. An all-zero EXIF date counts as absent.
TEST(CaptureTime, ComesFromDateTimeOriginalElseDateTimeElseTheFileTime) {
  images::EnsureImageLibrary();
  TempDir dir;
  struct Case {
    const char* name;
    const char* original;
    const char* changed;
    const char* expected;
    images::CaptureTimeSource source;
  };
  const Case cases[] = {
      {"both.jpg", "2023:07:14 09:30:05", "2024:01:02 03:04:05", "2023-07-14T09:30:05",
       images::CaptureTimeSource::Original},
      {"changed.jpg", nullptr, "2022:12:31 23:59:59", "2022-12-31T23:59:59", images::CaptureTimeSource::Changed},
      {"zeros.jpg", "0000:00:00 00:00:00", nullptr, "2020-02-29T12:00:00", images::CaptureTimeSource::FileTime},
      {"none.png", nullptr, nullptr, "2020-02-29T12:00:00", images::CaptureTimeSource::FileTime},
      {"phone.heic", "2021:05:06 07:08:09", nullptr, "2021-05-06T07:08:09", images::CaptureTimeSource::Original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // copy() gives an image of its own whose metadata can be set.
    VImage image = VImage::black(64, 48, VImage::option()->set("bands", 3)).cast(VIPS_FORMAT_UCHAR).copy();
    if (c.original) image.set("exif-ifd2-DateTimeOriginal", c.original);
    if (c.changed) image.set("exif-ifd0-DateTime", c.changed);
    const std::string path = dir.File(c.name);
    image.write_to_file(path.c_str());
    // The file's time as a local time stamp, as the customer's clock wrote it.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 29 February 2020 at 12:00 local time;
    // tm_isdst of -1 lets mktime decide daylight saving.
    local.tm_year = 120, local.tm_mon = 1, local.tm_mday = 29, local.tm_hour = 12, local.tm_isdst = -1;
    // The access time and the modification time are both set to the same moment.
    const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    images::CaptureTime time;
    std::string error;
    ASSERT_TRUE(images::ReadCaptureTime(path, time, error)) << error;
    EXPECT_EQ(time.text, c.expected);
    EXPECT_EQ(time.source, c.source);
  }
  images::CaptureTime time;
  std::string error;
  // A missing file is an error, and the error names the file.
  EXPECT_FALSE(images::ReadCaptureTime(dir.File("gone.jpg"), time, error));
  EXPECT_NE(error.find("gone.jpg"), std::string::npos);
}

TEST(CaptureTime, OnlyAWellFormedExifTimeIsTaken) {
  const std::pair<const char*, const char*> cases[] = {
      {"2023:07:14 09:30:05 (2023:07:14 09:30:05, ASCII, 20 components, 20 bytes)", "2023-07-14T09:30:05"},
      {"2023:07:14 09:30:05", "2023-07-14T09:30:05"},
      {"2023-07-14 09:30:05", ""},
      {"2023:13:14 09:30:05", ""},
      {"2023:07:14 25:30:05", ""},
      {"2023:07:1", ""},
      {"    :  :     :  :  ", ""},
      {"", ""},
  };
  // Only a leading "YYYY:MM:DD HH:MM:SS" is taken, even when libvips's description follows in
  // parentheses. A wrong separator, a month of 13, an hour of 25, short text, blanks or empty text
  // all give an empty string.
  for (auto [text, expected] : cases) EXPECT_EQ(images::ExifTimeToText(text), expected) << text;
}

}  // namespace
}  // namespace albumist::test
