// Photos from phones (HEIC, AVIF, WebP, TIFF) through the designers' import: a JPEG reduced copy
// set upright, a full-size upright JPEG in "Default/" for the save and the upload, the original
// untouched; a damaged one is named in the warning while the rest imports; and what the import
// learns of each photo is kept in its own side file beside the unchanged photo lists.
#include <gtest/gtest.h>

#include <filesystem>

#include <vips/vips8>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "imaging/imagecodec.h"
#include "store/photoimport.h"
#include "store/photoinfo.h"
#include "store/workfiles.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;
using vips::VImage;

// 120 x 80, the top-left quarter red and the rest blue, with a camera orientation tag.
void WriteMarkedPhoto(const std::string& path, int orientation) {
  images::EnsureImageLibrary();
  VImage blue = (VImage::black(120, 80, VImage::option()->set("bands", 3)) + std::vector<double>{0, 0, 255});
  VImage red = VImage::black(60, 40, VImage::option()->set("bands", 3)) + std::vector<double>{255, 0, 0};
  VImage photo = blue.insert(red, 0, 0).cast(VIPS_FORMAT_UCHAR).copy();
  photo.set("orientation", orientation);
  photo.write_to_file(path.c_str());
}

bool IsRed(const VImage& image, int x, int y) {
  const std::vector<double> p = image.getpoint(x, y);
  return p[0] > 180 && p[2] < 80;
}

// Where the red quarter sits: "top-left", "top-right", "bottom-right" or "bottom-left".
std::string RedCorner(const std::string& path) {
  VImage image = VImage::new_from_file(path.c_str());
  const int w = image.width(), h = image.height();
  if (IsRed(image, w / 4, h / 4)) return "top-left";
  if (IsRed(image, 3 * w / 4, h / 4)) return "top-right";
  if (IsRed(image, 3 * w / 4, 3 * h / 4)) return "bottom-right";
  if (IsRed(image, w / 4, 3 * h / 4)) return "bottom-left";
  return "none";
}

images::PixelSize SizeOf(const std::string& path) {
  images::PixelSize size;
  std::string error;
  EXPECT_TRUE(images::ReadImageSize(path, size, error)) << error;
  return size;
}

class PhoneFormatImportTest : public ::testing::Test {
 protected:
  PhoneFormatImportTest() {
    messages.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
  }
  PhotoImportOptions Options() const {
    PhotoImportOptions options;
    options.workFolder = work;
    options.scale = 0.5;  // the photo-print designer's way: no box, half size
    return options;
  }
  TempDir dir;
  std::string work = dir.File("UserData/Work/W/");
  MessagePorts messages;
  std::vector<std::string> warnings;
};

TEST_F(PhoneFormatImportTest, EachFormatBecomesAnUprightJpegAndTheOriginalStaysAsItWas) {
  struct Case {
    const char* name;
    int orientation;
    images::PixelSize upright;
    const char* redCorner;
  };
  const Case cases[] = {
      // libheif applies the container's own turn on reading and leaves no tag to apply again.
      {"phone.heic", 6, {120, 80}, "top-left"},
      {"phone.avif", 1, {120, 80}, "top-left"},
      // Turned a quarter clockwise by the tag: the red quarter moves to the top right.
      {"phone.webp", 6, {80, 120}, "top-right"},
      {"scan.tif", 8, {80, 120}, "bottom-left"},
      {"upside.tiff", 3, {120, 80}, "bottom-right"},
  };
  std::vector<std::string> chosen;
  std::vector<std::string> originals;
  for (const Case& c : cases) {
    chosen.push_back(dir.File(c.name));
    WriteMarkedPhoto(chosen.back(), c.orientation);
    originals.push_back(FileBytes(chosen.back()));
  }
  PhotoLists lists;
  ImportPhotosAndWait(Options(), chosen, lists, messages);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(lists.localFiles, chosen);
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string copy = lists.imported[i];
    const std::string name = fs::path(copy).filename().string();
    EXPECT_EQ(name.substr(32), fs::path(c.name).extension().string() + ".jpg");
    EXPECT_EQ(images::SniffImageFormat(copy), images::ImageFormat::Jpeg);
    EXPECT_EQ(SizeOf(copy), (images::PixelSize{c.upright.width / 2, c.upright.height / 2}));
    EXPECT_EQ(RedCorner(copy), c.redCorner);
    // The full-size copy the save and the upload take: JPEG, upright, full size.
    const std::string fullSize = work + "Default/" + name;
    EXPECT_EQ(images::SniffImageFormat(fullSize), images::ImageFormat::Jpeg);
    EXPECT_EQ(SizeOf(fullSize), c.upright);
    EXPECT_EQ(RedCorner(fullSize), c.redCorner);
    EXPECT_EQ(FileBytes(chosen[i]), originals[i]) << "the customer's file is never changed";
    const PhotoInfo* info = FindPhotoInfo(lists.info, name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->size, c.upright);
    ASSERT_TRUE(info->signals.has_value());
  }
  // The copier that follows the import keeps the converted copies: it never replaces a file.
  CopyImportedPhotosToDefault(work, lists, {});
  EXPECT_EQ(images::SniffImageFormat(work + "Default/" + fs::path(lists.imported[0]).filename().string()),
            images::ImageFormat::Jpeg);
}

TEST_F(PhoneFormatImportTest, ADamagedPhoneFormatIsNamedInTheWarningAndTheRestImports) {
  const std::string good = dir.File("good.heic"), truncated = dir.File("truncated.heic"),
                    garbage = dir.File("garbage.webp"), after = dir.File("after.webp");
  WriteMarkedPhoto(good, 1);
  WriteMarkedPhoto(after, 1);
  const std::string whole = FileBytes(good);
  dir.Write("truncated.heic", whole.substr(0, whole.size() / 2));
  dir.Write("garbage.webp", "RIFF\x10\0\0\0WEBPVP8 garbage, not a picture");
  PhotoLists lists;
  ImportPhotosAndWait(Options(), {good, truncated, garbage, after}, lists, messages);
  EXPECT_EQ(lists.localFiles, (std::vector<std::string>{good, after}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], std::string(kImportFailedIntro) + "\n" + truncated + "\n" + garbage);
  // No copy of the damaged ones is left behind under any name.
  size_t copies = 0;
  for (const auto& entry : fs::recursive_directory_iterator(work))
    if (entry.is_regular_file()) ++copies;
  EXPECT_EQ(copies, 4u) << "two reduced copies and two full-size copies";
}

TEST_F(PhoneFormatImportTest, ThePhotoInfoSideFileComesBackAsWrittenAndLeavesTheListsAsTheyWere) {
  const std::string jpeg = dir.File("a.jpg"), heic = dir.File("b.heic");
  VImage photo = (VImage::black(90, 60, VImage::option()->set("bands", 3)) + 90).cast(VIPS_FORMAT_UCHAR).copy();
  photo.set("exif-ifd2-DateTimeOriginal", "2024:03:05 06:07:08");
  photo.write_to_file(jpeg.c_str());
  WriteMarkedPhoto(heic, 1);
  PhotoLists lists;
  ImportPhotosAndWait(Options(), {jpeg, heic}, lists, messages);
  ASSERT_EQ(lists.info.size(), 2u);
  std::string error;
  ASSERT_TRUE(WritePhotoLists(work, lists, error)) << error;

  // The four lists are written exactly as before there was a side file.
  EXPECT_EQ(FileBytes(work + kLocalFileListName), FormatListText(lists.localFiles));
  EXPECT_EQ(FileBytes(work + kImportedListName), FormatListText(lists.imported));
  EXPECT_EQ(FileBytes(work + kScaleListName), FormatListText(lists.scale));

  PhotoLists read;
  ASSERT_TRUE(ReadPhotoLists(work, read));
  ASSERT_EQ(read.info.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(FormatPhotoInfoLine(read.info[i]), FormatPhotoInfoLine(lists.info[i]));
    EXPECT_EQ(read.info[i].copyName, fs::path(lists.imported[i]).filename().string());
  }
  EXPECT_EQ(read.info[0].captured.text, "2024-03-05T06:07:08");
  EXPECT_EQ(read.info[0].captured.source, images::CaptureTimeSource::Original);
  EXPECT_EQ(read.info[1].captured.source, images::CaptureTimeSource::FileTime);

  // A damaged line is passed over; the lists still read.
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadListFile(work + kPhotoInfoFileName, lines));
  lines[1] = "broken\tline";
  ASSERT_TRUE(WriteListFile(work + kPhotoInfoFileName, lines));
  ASSERT_TRUE(ReadPhotoLists(work, read));
  EXPECT_EQ(read.localFiles, lists.localFiles);
  ASSERT_EQ(read.info.size(), 1u);
  EXPECT_EQ(read.info[0].copyName, lists.info[1].copyName);
}

TEST_F(PhoneFormatImportTest, TheDesignerHearsWhatTheImportLearntWithNearDuplicatesInOneGroup) {
  const std::string first = dir.File("first.webp"), again = dir.File("again.tif"), other = dir.File("other.heic");
  WriteMarkedPhoto(first, 1);
  WriteMarkedPhoto(again, 1);  // the same picture in another format
  images::EnsureImageLibrary();
  VImage stripes = VImage::xyz(120, 80).extract_band(0) % 20;
  ((stripes < 10).ifthenelse(std::vector<double>{250, 250, 0}, std::vector<double>{0, 90, 0}))
      .cast(VIPS_FORMAT_UCHAR)
      .write_to_file(other.c_str());
  PhotoLists lists;
  ImportPhotosAndWait(Options(), {first, again, other}, lists, messages);
  ASSERT_EQ(lists.localFiles.size(), 3u);
  TImagesList images;
  BuildImagesList({other, first, again}, lists, false, images);
  ASSERT_EQ(images.Images.Count(), 3u);
  const P_Images& o = images.Images[0];
  const P_Images& f = images.Images[1];
  const P_Images& a = images.Images[2];
  EXPECT_EQ(f.Group, a.Group);
  EXPECT_NE(f.Group, o.Group);
  EXPECT_EQ(f.PixelWidth, 120);
  EXPECT_EQ(f.PixelHeight, 80);
  EXPECT_FALSE(f.CaptureTime.empty());
  EXPECT_EQ(f.Hash.size(), 16u);
  EXPECT_FALSE(f.Salient.empty());
  EXPECT_EQ(f.Blurred, "0");
  EXPECT_TRUE(f.Faces.empty());
}

TEST_F(PhoneFormatImportTest, ImportWithoutAnalysisKeepsTimeAndSizeOnly) {
  const std::string photo = dir.File("c.webp");
  WriteMarkedPhoto(photo, 6);
  PhotoImportOptions options = Options();
  options.analyse = false;
  PhotoLists lists;
  ImportPhotosAndWait(options, {photo}, lists, messages);
  ASSERT_EQ(lists.info.size(), 1u);
  EXPECT_FALSE(lists.info[0].signals.has_value());
  EXPECT_EQ(lists.info[0].size, (images::PixelSize{80, 120}));
  const auto parsed = ParsePhotoInfoLine(FormatPhotoInfoLine(lists.info[0]));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_FALSE(parsed->signals.has_value());
}

}  // namespace
}  // namespace albumist::test
