// Files that are no pictures, or broken ones, never crash a routine and never leave half files.
#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

// Each input, from empty bytes through cut headers to a vector file, is written with a .jpg name,
// so only its bytes can show that it is no usable picture.
TEST(ImageRoutinesOnGarbage, EveryRoutineFailsCleanly) {
  TempDir dir;
  MakePhoto(dir.File("good.jpg"), 640, 480, 60 * 1024);
  MakeMarkedPicture(dir.File("good.png"), 64, 48);
  const std::string jpeg = FileBytes(dir.File("good.jpg"));
  const std::string png = FileBytes(dir.File("good.png"));
  const std::pair<const char*, std::string> inputs[] = {
      {"empty", ""},
      {"text", "Hello, this is not a photo at all."},
      {"zeros", std::string(4096, '\0')},
      {"jpeg-signature-only", jpeg.substr(0, 3)},
      {"jpeg-header-cut", jpeg.substr(0, 20)},
      {"png-header-cut", png.substr(0, 40)},
      {"png-body-scrambled", png.substr(0, 60) + std::string(400, '\x5A')},
      {"bmp-signature-only", "BM" + std::string(10, '\0')},
      {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"},
  };
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    TempDir out;
    std::string source = dir.Write(std::string(name) + ".jpg", bytes);
    std::string scale = "s", second = "t", error;
    // ScaleImage refuses and explains why; SplitImageHalves refuses and writes neither half, so
    // out stays empty.
    EXPECT_FALSE(ScaleImage(albumist::DayLog(), source, out.File("scaled.jpg"), {.maxWidth = 100, .maxHeight = 100, .defaultScale = 1.0},
                            scale, second, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SplitImageHalves(albumist::DayLog(), source, out.File("l.jpg"), out.File("r.jpg"), {}, error));
    EXPECT_TRUE(EntriesBelow(out.Path()).empty());
    // MakeRotatedCopy fails first on a file that is absent, then on the copied garbage, and in
    // neither case creates the copy in its rflip1 subfolder.
    EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), out.File("p.jpg"), "rflip1", {}, error));  // no photo there
    albumist::CopyFileTo(source, out.File("p.jpg"), true);
    EXPECT_FALSE(MakeRotatedCopy(albumist::DayLog(), out.File("p.jpg"), "rflip1", {}, error));
    EXPECT_FALSE(albumist::FileExists(out.File("rflip1/p.jpg")));
    // The packed copy falls back to the file as it is.
    EXPECT_TRUE(CompressImage(albumist::DayLog(), source, out.File("packed.jpg"),
                              {.maxWidth = 100, .maxHeight = 100, .sizeLimit = -1, .quality = 80, .orientation = "6"},
                              error));
    // Even with sizeLimit -1, which puts every file over the limit, the undecodable input comes
    // back byte for byte.
    EXPECT_EQ(FileBytes(out.File("packed.jpg")), bytes);
    EXPECT_FALSE(HasPartFiles(out.Path()));
  }
}

TEST(ImageRoutinesOnGarbage, ATruncatedPhotoStillGivesAWholeCopy) {
  std::string error;
  // The decoder fills what the file lacks, as photo viewers do; the copy has the full size.
  TempDir dir;
  MakePhoto(dir.File("good.jpg"), 640, 480, 60 * 1024);
  const std::string jpeg = FileBytes(dir.File("good.jpg"));
  dir.Write("cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  std::string scale, second;
  // A zero box leaves defaultScale alone to decide: 640 x 480 times 0.5 gives 320 x 240, the full
  // frame even though half the bytes are missing.
  ASSERT_TRUE(ScaleImage(albumist::DayLog(), dir.File("cut.jpg"), dir.File("copy.jpg"),
                         {.maxWidth = 0, .maxHeight = 0, .defaultScale = 0.5}, scale, second, error));
  PictureInfo info = ReadPicture(dir.File("copy.jpg"));
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
}

}  // namespace

}  // namespace albumist
