// The packed copy for export and upload.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/fileutils.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

// One mebibyte, the limit most tests pass; in these tests a file at or below it is copied rather
// than re-encoded.
constexpr int64_t kDefaultLimit = 1048576;

// Photos are costly to make: the suite makes each once.
class CompressImageTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The sizes MakePhoto returns are kept so tests can check which
  // side of the limit each photo lies on. Tests write only into their own out folder, leaving the
  // shared photos untouched.
  static void SetUpTestSuite() {
    photos = std::make_unique<TempDir>();
    wideSize = MakePhoto(photos->File("wide.jpg"), 4000, 3000, 3 * 1024 * 1024);
    tallSize = MakePhoto(photos->File("tall.jpg"), 800, 3000, 3 * 1024 * 1024);
    smallSize = MakePhoto(photos->File("small.jpg"), 1600, 1200, 900 * 1024);
  }
  // Deleting the folder after the last test removes the shared photos.
  static void TearDownTestSuite() { photos.reset(); }
  static std::string Photo(const char* name) { return photos->File(name); }

  TempDir out;
  std::string error;
  static std::unique_ptr<TempDir> photos;
  static int64_t wideSize, tallSize, smallSize;
};
// Static data members need these definitions outside the class.
std::unique_ptr<TempDir> CompressImageTest::photos;
int64_t CompressImageTest::wideSize, CompressImageTest::tallSize, CompressImageTest::smallSize;

TEST_F(CompressImageTest, ALargePhotoIsReducedToCoverTheBox) {
  // The photo must exceed the limit, or it would be copied unchanged and the size check below
  // would mean nothing.
  ASSERT_GT(wideSize, 2 * kDefaultLimit);
  std::string target = out.File("wide.jpg");
  std::string error;
  ASSERT_TRUE(CompressImage(albumist::DayLog(), 
      Photo("wide.jpg"), target,
      {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80, .orientation = "1"}, error))
      << error;
  // The box is covered, not fitted: scale = max(1000/4000, 1000/3000) = 1/3, so 4000 x 3000
  // becomes 1333 x 1000, with the shorter side meeting the box.
  PictureInfo info = ReadPicture(target);
  EXPECT_EQ(info.width, 1333);
  EXPECT_EQ(info.height, 1000);
  // The result must decode as JPEG, matching the .jpg extension of the target.
  EXPECT_EQ(info.loader, "jpegload");
  EXPECT_LT(FileBytes(target).size(), size_t(wideSize / 3));
}

TEST_F(CompressImageTest, APhotoOnlyHigherThanTheBoxIsReencodedAtItsOwnSize) {
  ASSERT_GT(tallSize, 2 * kDefaultLimit);
  std::string target = out.File("tall.jpg");
  // Width 800 is already inside the 1000 box, so the photo is not reduced although its height
  // exceeds the box; being over the size limit, it is still re-encoded.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), Photo("tall.jpg"), target,
                            {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 60}, error));
  PictureInfo info = ReadPicture(target);
  EXPECT_EQ(info.width, 800);
  EXPECT_EQ(info.height, 3000);
  EXPECT_LT(FileBytes(target).size(), size_t(tallSize));  // re-encoded at quality 60, not copied
}

TEST_F(CompressImageTest, TheFixedSizeAndTheScaleFactorAreHonoured) {
  std::string fixed = out.File("fixed.jpg");
  // fixedSize forces exactly the box size, 640 x 480, instead of scaling to cover it.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), 
      Photo("wide.jpg"), fixed,
      {.maxWidth = 640, .maxHeight = 480, .sizeLimit = kDefaultLimit, .quality = 80, .fixedSize = true}, error));
  EXPECT_EQ(ReadPicture(fixed).width, 640);
  EXPECT_EQ(ReadPicture(fixed).height, 480);
  // The box wins over the factor only when the photo exceeds it both ways.
  std::string scaled = out.File("scaled.jpg");
  // With a zero box the scale factor alone applies: 4000 x 3000 times 0.1 is 400 x 300.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), 
      Photo("wide.jpg"), scaled,
      {.maxWidth = 0, .maxHeight = 0, .sizeLimit = kDefaultLimit, .quality = 80, .scaleFactor = 0.1}, error));
  EXPECT_EQ(ReadPicture(scaled).width, 400);
  EXPECT_EQ(ReadPicture(scaled).height, 300);
  // Turned first: the box applies to the upright photo, 3000 x 4000 into 1000 x 1000.
  std::string turned = out.File("turned.jpg");
  // Orientation 6 turns the photo upright to 3000 x 4000 before scaling; max(1000/3000, 1000/4000)
  // = 1/3 gives 1000 x 1333.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), 
      Photo("wide.jpg"), turned,
      {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80, .orientation = "6"}, error));
  EXPECT_EQ(ReadPicture(turned).width, 1000);
  EXPECT_EQ(ReadPicture(turned).height, 1333);
}

TEST_F(CompressImageTest, SmallFilesAndHighQualitiesAreCopiedByteForByte) {
  ASSERT_LT(smallSize, kDefaultLimit);
  const std::string original = FileBytes(Photo("small.jpg"));
  // Under the limit the file is copied byte for byte whatever the orientation, so its pixels are
  // not turned either.
  for (const char* orientation : {"", "1", "3", "6", "8"}) {
    std::string target = out.File(std::string("small-") + orientation + ".jpg");
    ASSERT_TRUE(CompressImage(albumist::DayLog(), 
        Photo("small.jpg"), target,
        {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80, .orientation = orientation},
        error));
    EXPECT_EQ(FileBytes(target), original) << "orientation " << orientation;
  }
  const std::string wide = FileBytes(Photo("wide.jpg"));
  // Qualities of 95 and above also skip re-encoding, even for the large photo with orientation 6.
  for (int quality : {95, 100}) {
    std::string target = out.File("q" + std::to_string(quality) + ".jpg");
    ASSERT_TRUE(CompressImage(albumist::DayLog(), 
        Photo("wide.jpg"), target,
        {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = quality, .orientation = "6"},
        error));
    EXPECT_EQ(FileBytes(target), wide) << "quality " << quality;
  }
  // A file exactly at the limit is still small enough.
  std::string atLimit = out.File("at-limit.jpg");
  // sizeLimit equals the file's own size and the box is far smaller than the photo, yet the file
  // is copied, so a size equal to the limit still counts as small enough.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), Photo("small.jpg"), atLimit,
                            {.maxWidth = 100, .maxHeight = 100, .sizeLimit = smallSize, .quality = 80}, error));
  EXPECT_EQ(FileBytes(atLimit), original);
  // The unchanged copy replaces an older target.
  out.Write("old.jpg", "older content");
  // The copy overwrites an existing target rather than failing.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), Photo("small.jpg"), out.File("old.jpg"),
                            {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80}, error));
  EXPECT_EQ(FileBytes(out.File("old.jpg")), original);
}

TEST_F(CompressImageTest, TheTargetsExtensionChoosesTheEncoder) {
  // The extension decides the format, ignoring case: .png gives PNG, and any other extension, or
  // none, gives JPEG.
  const std::pair<const char*, bool> targets[] = {{"a.PNG", true}, {"b.png", true}, {"c.jpeg", false},
                                                  {"d.bmp", false}, {"e", false}};
  for (const auto& [name, png] : targets) {
    std::string target = out.File(name);
    ASSERT_TRUE(CompressImage(albumist::DayLog(), Photo("wide.jpg"), target,
                              {.maxWidth = 400, .maxHeight = 300, .sizeLimit = kDefaultLimit, .quality = 80}, error))
        << name;
    std::string bytes = FileBytes(target);
    EXPECT_EQ(IsPngData(bytes), png) << name;
    EXPECT_EQ(IsJpegData(bytes), !png) << name;
    EXPECT_EQ(ReadPicture(target).width, 400) << name;
  }
}

TEST_F(CompressImageTest, OrientationValuesTurnThePixels) {
  std::string source = out.File("marked.jpg");
  // The red quarter sits at the top left before any turn, so where it ends up shows which way the
  // pixels moved.
  MakeMarkedPicture(source, 400, 200);
  const struct {
    const char* orientation;
    Quarter red;
    int width, height;
  } cases[] = {
      {"6", Quarter::TopRight, 200, 400},     // a quarter turn clockwise
      {"3", Quarter::BottomRight, 400, 200},  // a half turn
      {"8", Quarter::BottomLeft, 200, 400},   // three quarters clockwise
      {"1", Quarter::TopLeft, 400, 200},
      {"x", Quarter::TopLeft, 400, 200},
  };
  // Orientation 1 and an unknown value such as x leave the pixels as they are; 6, 3 and 8 turn
  // them, and the quarter turns swap width and height.
  for (const auto& c : cases) {
    std::string target = out.File(std::string("turned-") + c.orientation + ".png");
    // A limit of 0 makes even this small picture go through the encoder.
    ASSERT_TRUE(CompressImage(albumist::DayLog(), 
        source, target, {.maxWidth = 0, .maxHeight = 0, .sizeLimit = 0, .quality = 90, .orientation = c.orientation},
        error));
    PictureInfo info = ReadPicture(target);
    EXPECT_EQ(info.width, c.width) << c.orientation;
    EXPECT_EQ(info.height, c.height) << c.orientation;
    EXPECT_EQ(RedQuarter(target), c.red) << c.orientation;
  }
}

TEST_F(CompressImageTest, WhatCannotBeReencodedIsCopiedUnchanged) {
  // Not a picture at all, larger than the limit.
  std::string garbage = out.Write("garbage.jpg", std::string(5000, 'x'));
  // A file that cannot be decoded is copied unchanged and the call still reports success, even
  // though the file is over the limit and an orientation is given.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), garbage, out.File("g.jpg"),
                            {.maxWidth = 100, .maxHeight = 100, .sizeLimit = 1000, .quality = 80, .orientation = "6"},
                            error));
  EXPECT_EQ(FileBytes(out.File("g.jpg")), std::string(5000, 'x'));
  // A quality the encoder refuses is a write failure.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), Photo("wide.jpg"), out.File("neg.jpg"),
                            {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = -5}, error));
  // The failed encode likewise falls back to copying the source unchanged.
  EXPECT_EQ(FileBytes(out.File("neg.jpg")), FileBytes(Photo("wide.jpg")));
  // A copy that would have no pixels.
  ASSERT_TRUE(CompressImage(albumist::DayLog(), 
      Photo("wide.jpg"), out.File("zero.jpg"),
      {.maxWidth = 0, .maxHeight = 0, .sizeLimit = kDefaultLimit, .quality = 80, .scaleFactor = 0.0}, error));
  // Scale factor 0 with a zero box gives no pixels, so the source is copied instead.
  EXPECT_EQ(FileBytes(out.File("zero.jpg")), FileBytes(Photo("wide.jpg")));
  // No temporary part files remain after any of these fallbacks.
  EXPECT_FALSE(HasPartFiles(out.Path()));
}

TEST_F(CompressImageTest, WorkerThreadsCompressAtTheSameTime) {
  // Export and upload run on their own threads, possibly together.
  std::vector<std::thread> workers;
  std::atomic<int> written{0};
  // Four threads compress the same source at once with different boxes, orientations and formats;
  // the atomic counter counts each call that succeeded and gave a readable picture.
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&, i] {
      std::string target = out.File("w" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
      if (CompressImage(albumist::DayLog(), Photo("wide.jpg"), target,
                        {.maxWidth = 300 + i,
                         .maxHeight = 200,
                         .sizeLimit = kDefaultLimit,
                         .quality = 80,
                         .orientation = std::to_string(3 + i)},
                        error) &&
          ReadPicture(target).width > 0)
        ++written;
    });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(written, 4);
  // Box 300 x 200 on the unturned 4000 x 3000: scale = max(0.075, 0.0667) = 0.075, which gives
  // width 300.
  EXPECT_EQ(ReadPicture(out.File("w0.jpg")).width, 300);  // "3": a half turn
  // Thread 3: box 303 x 200 on 3000 x 4000 gives scale = max(0.101, 0.05) = 0.101 and width 303.
  EXPECT_EQ(ReadPicture(out.File("w3.png")).width, 303);  // "6": upright 3000 x 4000, box 303 x 200
}

TEST_F(CompressImageTest, AMissingSourceLeavesNoTarget) {
  std::string error;
  // A missing source fails with a message and creates no target.
  EXPECT_FALSE(CompressImage(albumist::DayLog(), out.File("none.jpg"), out.File("t.jpg"),
                             {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(albumist::FileExists(out.File("t.jpg")));
  // Into a folder that does not exist: neither the copy nor the picture can be written.
  EXPECT_FALSE(CompressImage(albumist::DayLog(), Photo("wide.jpg"), out.File("no/such/t.jpg"),
                             {.maxWidth = 1000, .maxHeight = 1000, .sizeLimit = kDefaultLimit, .quality = 80}, error));
  // A target folder that does not exist is not created, and the call fails.
  EXPECT_FALSE(albumist::FolderExists(out.File("no")));
}

}  // namespace

}  // namespace albumist
