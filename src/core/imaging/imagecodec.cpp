/*
 * Wraps libvips for photos. It detects the format from a file's first bytes, opens the file with
 * that format's loader, reads sizes and orientation, converts pixels to 8-bit display form, turns
 * them by quarter turns, and saves JPEG or PNG. Saving writes a temporary file that is then
 * renamed into place. Every decode goes through EnsureImageLibrary, which starts libvips once per
 * process and throws VError when it cannot start. ReadSize and SaveImage catch VError and turn it
 * into a message through DescribeImageError.
 */
#include "imaging/imagecodec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "imaging/imagemessages.h"

namespace fs = std::filesystem;
using vips::VImage;

namespace albumist::images {

namespace {

// False when libvips could not start; every decode then fails with a message instead of the
// process ending.
bool StartImageLibrary() {
  // Concurrent first calls start the library once. A failed start is remembered and never retried.
  static std::once_flag started;
  static bool running = false;
  std::call_once(started, [] {
    // Message routing is set up before the library starts, so that messages printed during startup
    // are routed too.
    RouteImageLibraryMessages();
    running = VIPS_INIT("albumist") == 0;
    // Each photo is opened once; libvips' operation cache would only keep decoded pixels and
    // open files alive, and could hand back an old picture for a file replaced under the same name.
    if (running) vips_cache_set_max(0);
  });
  return running;
}

}  // namespace

void EnsureImageLibrary() {
  // Throwing VError lets callers that already catch decode errors handle a library that failed to
  // start the same way.
  if (!StartImageLibrary()) throw vips::VError("the image library cannot start");
}

std::optional<ImageFormat> SniffImageFormat(const std::string& path) {
  std::ifstream in(fs::path(NormalizeSeparators(path)), std::ios::binary);
  unsigned char head[12] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // Fewer than 8 bytes, which includes a file that cannot be opened, identify no format.
  if (in.gcount() < 8) return std::nullopt;
  const bool twelve = in.gcount() == 12;
  if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return ImageFormat::Jpeg;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::equal(head, head + 8, kPng)) return ImageFormat::Png;
  if (head[0] == 'B' && head[1] == 'M') return ImageFormat::Bmp;
  if ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
      (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42))
    return ImageFormat::Tiff;
  // The WebP and ISO media checks read bytes 8 to 11, so they need all 12 bytes.
  if (!twelve) return std::nullopt;
  if (std::equal(head, head + 4, "RIFF") && std::equal(head + 8, head + 12, "WEBP")) return ImageFormat::WebP;
  // An ISO media file: the brand says whether libheif can read it.
  if (std::equal(head + 4, head + 8, "ftyp")) {
    // The brand sits in bytes 8 to 11, right after "ftyp".
    static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"};
    for (const char* brand : kBrands)
      if (std::equal(head + 8, head + 12, brand)) return ImageFormat::Heif;
  }
  return std::nullopt;
}

Encoder EncoderForTarget(const std::string& targetPath) {
  std::string name = NormalizeSeparators(targetPath);
  auto slash = name.rfind('/');
  // The folder part is removed first, so that a dot in a folder name is not read as an extension:
  // "out.d/photo" gives JPEG.
  if (slash != std::string::npos) name.erase(0, slash + 1);
  auto dot = name.rfind('.');
  // ".PNG" in any case selects PNG. Any other extension, or none, selects JPEG.
  if (dot != std::string::npos && ToLowerAscii(name.substr(dot)) == ".png") return Encoder::Png;
  return Encoder::Jpeg;
}

bool IsPhoneFormat(ImageFormat format) {
  return format == ImageFormat::Heif || format == ImageFormat::WebP || format == ImageFormat::Tiff;
}

VImage OpenImage(const std::string& path, ImageFormat format, bool sequential, int jpegShrink) {
  EnsureImageLibrary();
  std::string file = NormalizeSeparators(path);
  auto options = VImage::option()->set("access", sequential ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM);
  switch (format) {
    case ImageFormat::Jpeg:
      // The shrink option applies only to JPEG and only above 1. It asks the decoder to scale down
      // by that factor while it reads.
      if (jpegShrink > 1) options->set("shrink", jpegShrink);
      return VImage::jpegload(file.c_str(), options);
    case ImageFormat::Png:
      return VImage::pngload(file.c_str(), options);
    case ImageFormat::Heif:
      return VImage::heifload(file.c_str(), options);
    case ImageFormat::WebP:
      return VImage::webpload(file.c_str(), options);
    case ImageFormat::Tiff:
      return VImage::tiffload(file.c_str(), options);
    case ImageFormat::Bmp:
      // Only ImageMagick reads BMP for libvips; it decodes the whole file at once anyway.
      delete options;
      return VImage::magickload(file.c_str());
  }
  delete options;
  // Reached only for a value outside the enumeration.
  throw vips::VError("unknown image format");
}

namespace {

// The picture's size from its header, turned upright for a phone format when `upright`.
bool ReadSize(const std::string& path, bool upright, PixelSize& size, std::string& errorMsg) {
  auto format = SniffImageFormat(path);
  if (!format) {
    errorMsg = std::string("not a ") + kReadableFormats + " picture: " + path;
    return false;
  }
  try {
    VImage image = OpenImage(path, *format, true);
    size = {image.width(), image.height()};
    // Only the phone formats are turned upright; other formats report the size as stored.
    if (upright && IsPhoneFormat(*format)) size = TurnedSize(size, UprightTurn(image));
    return true;
  } catch (const vips::VError& error) {
    errorMsg = "cannot read the picture " + path + ": " + DescribeImageError(error);
    return false;
  }
}

}  // namespace

bool ReadImageSize(const std::string& path, PixelSize& size, std::string& errorMsg) {
  return ReadSize(path, false, size, errorMsg);
}

bool ReadUprightSize(const std::string& path, PixelSize& size, std::string& errorMsg) {
  return ReadSize(path, true, size, errorMsg);
}

VImage ToEightBitDisplay(VImage image) {
  VipsInterpretation interpretation = image.interpretation();
  // Pixels that are already 8-bit sRGB or black-and-white are returned untouched.
  if (image.format() == VIPS_FORMAT_UCHAR &&
      (interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_B_W))
    return image;
  // A multiband image with one or two bands is treated as grey, possibly with alpha.
  bool grey = interpretation == VIPS_INTERPRETATION_B_W || interpretation == VIPS_INTERPRETATION_GREY16 ||
              (interpretation == VIPS_INTERPRETATION_MULTIBAND && image.bands() <= 2);
  image = image.colourspace(grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB);
  // The colour conversion can leave a wider sample format, so the cast brings the samples to 8
  // bits.
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
  return image;
}

QuarterTurns UprightTurn(const VImage& image) {
  if (image.get_typeof(VIPS_META_ORIENTATION) == 0) return QuarterTurns::None;
  // The orientation number is passed to TurnForOrientationValue as its decimal text.
  return TurnForOrientationValue(std::to_string(image.get_int(VIPS_META_ORIENTATION)));
}

VImage Turn(VImage image, QuarterTurns turns) {
  switch (turns) {
    case QuarterTurns::None: return image;
    case QuarterTurns::Quarter: return image.rot(VIPS_ANGLE_D90);
    case QuarterTurns::Half: return image.rot(VIPS_ANGLE_D180);
    case QuarterTurns::ThreeQuarters: return image.rot(VIPS_ANGLE_D270);
  }
  return image;
}

bool SaveImage(const VImage& image, const std::string& targetPath, Encoder encoder, int jpegQuality,
               std::string& errorMsg) {
  // libvips would only warn and use its default; the encoder refuses such a quality.
  if (encoder == Encoder::Jpeg && jpegQuality != 0 && (jpegQuality < 1 || jpegQuality > 100)) {
    errorMsg = "the JPEG encoder takes no quality " + std::to_string(jpegQuality);
    return false;
  }
  fs::path target(NormalizeSeparators(targetPath));
  std::error_code ec;
  fs::path folder = target.parent_path();
  // An empty parent path means the current folder and is not checked.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    errorMsg = "the folder of " + targetPath + " does not exist";
    return false;
  }
  // Not WriteFileAtomically: the encoder streams strips straight into the file, and these copies
  // can always be made again, so no flush to disc per photo.
  std::string part = target.string() + ".part-XXXXXX";
  // mkstemp replaces the X characters of `part` in place and creates the file. This gives
  // concurrent saves to the same target distinct temporary files.
  int fd = ::mkstemp(part.data());
  if (fd < 0) {
    errorMsg = "cannot create a file beside " + targetPath;
    return false;
  }
  ::close(fd);
  try {
    // strip leaves the photo's metadata out of the copy.
    auto options = VImage::option()->set("strip", true);
    if (encoder == Encoder::Png) {
      image.pngsave(part.c_str(), options);
    } else {
      if (jpegQuality != 0) options->set("Q", jpegQuality);
      image.jpegsave(part.c_str(), options);
    }
  } catch (const vips::VError& error) {
    fs::remove(part, ec);
    errorMsg = "cannot write " + targetPath + ": " + DescribeImageError(error);
    return false;
  }
  ::chmod(part.c_str(), 0644);
  // The rename replaces the target in one step, so the target is never seen half-written.
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    errorMsg = "cannot write " + targetPath;
    return false;
  }
  return true;
}

std::string DescribeImageError(const vips::VError& error) {
  // The library's message may span several lines; it is trimmed and joined into one line for error
  // text.
  std::string text = Trim(error.what());
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace albumist::images
