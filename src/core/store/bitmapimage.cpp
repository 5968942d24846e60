/*
 * Decodes a picture file with libvips, scaled to thumbnail size when asked, and encodes it as an
 * uncompressed 24-bit BMP held in a string. ImageFileToBitmap checks the sniffed format, the
 * declared size and the limits before decoding. It then chooses a plain open or a bicubic resample
 * by comparing the target size with the declared one, and passes the image to EncodeBitmap.
 * BitmapSize reads the size back from such bytes.
 */
#include "store/bitmapimage.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/fileutils.h"
#include "imaging/imagemessages.h"
#include "imaging/imageresample.h"

namespace albumist {
namespace {

void PutLe(std::string& out, size_t at, uint32_t value, int bytes) {
  // Least significant byte first: 2835 (0xB13) in four bytes becomes 13 0B 00 00.
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLe(const std::string& in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Renders the image as 8-bit RGB and writes it bottom-up in BGR order, each row padded to
// four bytes.
std::string EncodeBitmap(vips::VImage image) {
  image = images::ToEightBitDisplay(image);
  // Alpha is flattened against black; a single grey band is then copied into three, and any bands
  // past the third are dropped.
  if (image.has_alpha()) image = image.flatten(vips::VImage::option()->set("background", std::vector<double>{0.0}));
  if (image.bands() == 1) image = image.bandjoin(image).bandjoin(image);
  if (image.bands() > 3) image = image.extract_band(0, vips::VImage::option()->set("n", 3));
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  size_t size = 0;
  std::unique_ptr<void, decltype(&g_free)> pixels(image.write_to_memory(&size), &g_free);
  const int width = image.width(), height = image.height();
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 pixel bytes and a row of
  // 16.
  const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
  const size_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::string bmp(offset + rowBytes * height, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  // File header: the total size goes at 2 and the pixel data offset at 10; the info header follows
  // at 14, and the fields not set here, such as compression at 30, stay zero.
  PutLe(bmp, 2, uint32_t(bmp.size()), 4);
  PutLe(bmp, 10, uint32_t(offset), 4);
  PutLe(bmp, 14, uint32_t(kInfoHeaderSize), 4);
  PutLe(bmp, 18, uint32_t(width), 4);
  PutLe(bmp, 22, uint32_t(height), 4);
  PutLe(bmp, 26, 1, 2);   // planes
  PutLe(bmp, 28, 24, 2);  // bits a pixel
  PutLe(bmp, 34, uint32_t(rowBytes * height), 4);
  PutLe(bmp, 38, 2835, 4);  // 72 dpi
  PutLe(bmp, 42, 2835, 4);
  const auto* source = static_cast<const unsigned char*>(pixels.get());
  for (int y = 0; y < height; ++y) {
    // libvips gives top-down rows packed without padding; row y goes to bitmap row height-1-y with
    // red and blue swapped, and the padding bytes keep the zero the string was filled with.
    const unsigned char* row = source + size_t(y) * width * 3;
    char* target = bmp.data() + offset + size_t(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      target[x * 3] = static_cast<char>(row[x * 3 + 2]);
      target[x * 3 + 1] = static_cast<char>(row[x * 3 + 1]);
      target[x * 3 + 2] = static_cast<char>(row[x * 3]);
    }
  }
  return bmp;
}

const char* FormatName(images::ImageFormat format) {
  switch (format) {
    case images::ImageFormat::Jpeg: return "JPEG";
    case images::ImageFormat::Png: return "PNG";
    case images::ImageFormat::Bmp: return "BMP";
    case images::ImageFormat::Heif: return "HEIF";
    case images::ImageFormat::WebP: return "WebP";
    case images::ImageFormat::Tiff: return "TIFF";
  }
  return "";
}

}  // namespace

images::PixelSize ThumbnailSize(images::PixelSize size) {
  if (size.width <= kThumbnailSide && size.height <= kThumbnailSide) return size;
  // A sliver of a picture keeps one pixel rather than becoming a bitmap no one can draw.
  auto scaled = [](int side, int longer) {
    // Example: 1000 by 400 gives 140 by floor(140/1000*400) = 56; 10000 by 10 would give
    // floor(0.14) = 0 and so keeps 1.
    return std::max(1, static_cast<int>(std::floor(double(kThumbnailSide) / longer * side)));
  };
  if (size.height >= size.width) return {scaled(size.width, size.height), kThumbnailSide};
  return {kThumbnailSide, scaled(size.height, size.width)};
}

bool ImageFileToBitmap(const DayLog& log, const std::string& path, const BitmapOptions& options, std::string& bmp,
                       std::string& errorMsg) {
  const auto sniffed = images::SniffImageFormat(path);
  // A file whose content is of another format is refused even if it could be decoded; the message
  // says whether the file is missing or just of the wrong kind.
  if (!sniffed || *sniffed != options.format) {
    errorMsg = (FileExists(path) ? std::string("not a ") + FormatName(options.format) + " picture: "
                                 : std::string("no such picture: ")) + path;
    return false;
  }
  images::DeclaredImage declared;
  // The size is read from the file's header and checked against the limits before any pixels are
  // decoded.
  if (!images::ReadDeclaredImage(path, options.format, declared, errorMsg) ||
      !images::CheckImageLimits(path, declared, options.limits, errorMsg))
    return false;
  try {
    images::EnsureImageLibrary();
    images::ImageMessageScope messages(log, "ImageFileToBitmap", path);
    const images::PixelSize target = options.thumbnail ? ThumbnailSize(declared.size) : declared.size;
    // A picture already at the target size is opened as it is; only a smaller thumbnail target
    // goes through the bicubic resample.
    vips::VImage image = target == declared.size
                             ? images::OpenImage(path, options.format, true)
                             : images::ResampleBicubic(path, options.format, declared.size, target);
    bmp = EncodeBitmap(image);
    return true;
  } catch (const vips::VError& error) {
    errorMsg = images::DescribeImageError(error);
    return false;
  }
}

bool BitmapSize(const std::string& bmp, images::PixelSize& size) {
  if (bmp.size() < kFileHeaderSize + kInfoHeaderSize || bmp[0] != 'B' || bmp[1] != 'M') return false;
  size.width = static_cast<int32_t>(GetLe(bmp, 18, 4));
  // The absolute value covers top-down bitmaps, whose height is stored as a negative number; the
  // width is taken as stored.
  size.height = std::abs(static_cast<int32_t>(GetLe(bmp, 22, 4)));
  return true;
}

}  // namespace albumist
