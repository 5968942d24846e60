/*
 * The routines the client calls on photos: compression for export, scaling for the designer,
 * upright JPEG import, rotated copies in marker folders, and splitting into halves. Each decoding
 * routine first runs Inspect, which sniffs the format, checks the header's claimed size against
 * the limits, then reads the size and, for phone formats, the upright turn. Drawing then goes
 * through SaveResampledCopy or a direct libvips pass, inside an ImageMessageScope that gathers
 * libvips' warnings for the day log. Failures return false with errorMsg set.
 */
#include "imaging/imageroutines.h"

#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"
#include "imaging/imagemessages.h"
#include "imaging/imageresample.h"

namespace albumist {

using albumist::images::Encoder;
using albumist::images::ImageFormat;
using albumist::images::PixelSize;
using albumist::images::QuarterTurns;
using vips::VImage;
namespace fs = std::filesystem;

namespace {

// Sets the message and returns false, so that a failure fits in one return statement.
bool Fail(std::string& errorMsg, const std::string& message) {
  errorMsg = message;
  return false;
}

// Opens the header of a photo the routines can decode: format and pixel size, after the header's
// own claims have been held against the limits.
bool Inspect(const std::string& path, const albumist::ImageLimits& limits, ImageFormat& format, PixelSize& size,
             std::string& errorMsg, QuarterTurns* upright = nullptr) {
  auto sniffed = albumist::images::SniffImageFormat(path);
  if (!sniffed) {
    // A file that exists but is not sniffed as a format is reported differently from a missing
    // one.
    errorMsg = albumist::FileExists(path) ? std::string("not a ") + albumist::images::kReadableFormats + " picture: " + path : "no such picture: " + path;
    return false;
  }
  format = *sniffed;
  albumist::images::DeclaredImage declared;
  if (!albumist::images::ReadDeclaredImage(path, format, declared, errorMsg) ||
      !albumist::images::CheckImageLimits(path, declared, limits, errorMsg))
    return false;
  // The drawing size comes from libvips' header read, made only after the raw header has passed
  // the limits.
  if (!albumist::images::ReadImageSize(path, size, errorMsg)) return false;
  if (upright) {
    *upright = QuarterTurns::None;
    // Only phone formats get an upright turn here; the other formats report none.
    if (!albumist::images::IsPhoneFormat(format)) return true;
    try {
      *upright = albumist::images::UprightTurn(albumist::images::OpenImage(path, format, true));
    } catch (const vips::VError& error) {
      return Fail(errorMsg, "cannot read the picture " + path + ": " + albumist::images::DescribeImageError(error));
    }
  }
  return true;
}

bool CopyUnchanged(const std::string& source, const std::string& target, std::string& errorMsg) {
  if (albumist::CopyFileTo(source, target, true)) return true;
  return Fail(errorMsg, "cannot copy " + source + " to " + target);
}

}  // namespace

bool CompressImage(const albumist::DayLog& log, const std::string& source, const std::string& target, const albumist::CompressOptions& options,
                   std::string& errorMsg) {
  // Small files, and any quality of 95 or above, are copied byte for byte without decoding.
  if (GetFileSizeOf(source) <= options.sizeLimit || options.quality >= 95)
    return CopyUnchanged(source, target, errorMsg);

  albumist::images::ImageMessageScope messages(log, "CompressImage", source);
  std::string why;
  ImageFormat format;
  PixelSize size;
  if (Inspect(source, options.limits, format, size, why)) {
    // The turn comes from the caller's orientation value, not from the file; an unparsable value
    // means no turn.
    QuarterTurns turns = albumist::images::TurnForOrientationValue(options.orientation);
    PixelSize upright = albumist::images::TurnedSize(size, turns);
    // A fixed size takes the box as it is, aspect ratio included. Otherwise the cover factor
    // applies to the upright size: 3000 x 4000 into 1000 x 1000 takes 0.333 and gives 1000 x 1333.
    PixelSize copySize = options.fixedSize
                             ? PixelSize{options.maxWidth, options.maxHeight}
                             : albumist::images::ScaledSize(
                                   upright, albumist::images::CoverFactor(upright, options.maxWidth, options.maxHeight,
                                                                          options.scaleFactor));
    // `size` is the stored size, while `copySize` is upright; SaveResampledCopy turns the target
    // back to match the source.
    if (albumist::images::SaveResampledCopy(source, format, size, copySize, turns, target,
                                            albumist::images::EncoderForTarget(target), options.quality, why))
      return true;
  }
  // The export and the upload still need the photo: send it as it is.
  WriteLog(log, "CompressImage: " + why + "; the photo is copied unchanged");
  return CopyUnchanged(source, target, errorMsg);
}

bool ScaleImage(const albumist::DayLog& log, const std::string& source, const std::string& target, const albumist::ScaleOptions& options,
                std::string& scaleText, std::string& secondText, std::string& errorMsg) {
  albumist::images::ImageMessageScope messages(log, "ScaleImage", source);
  std::string why;
  ImageFormat format;
  PixelSize size;
  QuarterTurns turns = QuarterTurns::None;
  if (!Inspect(source, options.limits, format, size, why, &turns)) return Fail(errorMsg, why);
  const PixelSize upright = albumist::images::TurnedSize(size, turns);
  // With both maxima set, the base factor is 1.0, so a photo that fits the box in either direction
  // keeps its full size.
  double factor = options.maxWidth != 0 && options.maxHeight != 0
                      ? albumist::images::CoverFactor(upright, options.maxWidth, options.maxHeight, 1.0)
                      : options.defaultScale;
  PixelSize copySize = albumist::images::ScaledSize(upright, factor);
  // A quality of 0 leaves the JPEG quality to the encoder's default.
  if (!albumist::images::SaveResampledCopy(source, format, size, copySize, turns, target,
                                           albumist::images::EncoderForTarget(target), 0, why))
    return Fail(errorMsg, why);
  scaleText = albumist::DoubleToText(factor);  // the designer reads it like any stored number
  secondText = "1";
  return true;
}

bool MakeUprightJpeg(const albumist::DayLog& log, const std::string& source, const std::string& target, int quality,
                     const albumist::ImageLimits& limits, std::string& errorMsg) {
  albumist::images::ImageMessageScope messages(log, "MakeUprightJpeg", source);
  std::string why;
  ImageFormat format;
  PixelSize size;
  QuarterTurns turns = QuarterTurns::None;
  if (!Inspect(source, limits, format, size, why, &turns)) return Fail(errorMsg, why);
  // The target is the full upright size, so the photo is only turned and re-encoded, never
  // reduced.
  if (!albumist::images::SaveResampledCopy(source, format, size, albumist::images::TurnedSize(size, turns), turns,
                                           target, Encoder::Jpeg, quality, why))
    return Fail(errorMsg, why);
  return true;
}

bool MakeRotatedCopy(const albumist::DayLog& log, const std::string& path, const std::string& marker, const albumist::ImageLimits& limits,
                     std::string& errorMsg) {
  // The marker names a folder beside the photo; it must not lead anywhere else.
  if (!albumist::IsSafeFileName(marker)) return Fail(errorMsg, "the marker is no folder name: " + marker);
  // A safe name that is not an rflip marker gives no turn: the copy is still written, unturned.
  QuarterTurns turns = albumist::images::TurnForMarker(marker).value_or(QuarterTurns::None);
  std::string photo = albumist::NormalizeSeparators(path);
  fs::path photoPath(photo);
  if (!photoPath.has_filename()) return Fail(errorMsg, "no photo named in " + path);
  fs::path folder = photoPath.parent_path() / marker;
  std::string copy = (folder / photoPath.filename()).string();
  // An existing copy counts as success without being opened or checked against the limits.
  if (albumist::FileExists(copy)) return true;  // rotated copies are made once

  albumist::images::ImageMessageScope messages(log, "MakeRotatedCopy", path);
  std::string why;
  ImageFormat format;
  PixelSize size;
  if (!Inspect(photo, limits, format, size, why)) return Fail(errorMsg, why);
  if (!albumist::EnsureFolder(folder.string())) return Fail(errorMsg, "cannot create the folder " + folder.string());
  try {
    // Non-sequential access, because Turn needs to read the image in any order.
    VImage image = albumist::images::ToEightBitDisplay(albumist::images::OpenImage(photo, format, false));
    image = albumist::images::Turn(image, turns);
    if (albumist::images::SaveImage(image, copy, albumist::images::EncoderForTarget(copy), 0, why)) return true;
  } catch (const vips::VError& error) {
    why = "cannot turn " + path + ": " + albumist::images::DescribeImageError(error);
  }
  return Fail(errorMsg, why);
}

std::string StripOrientationMarkers(const std::string& text) {
  std::string result = text;
  // Each of the three upper-case markers is removed wherever it occurs in the text.
  for (const char* marker : {"RFLIP1", "RFLIP2", "RFLIP3"}) result = albumist::ReplaceAll(result, marker, "");
  return result;
}

bool SplitImageHalves(const albumist::DayLog& log, const std::string& source, const std::string& left, const std::string& right,
                      const albumist::ImageLimits& limits, std::string& errorMsg) {
  albumist::images::ImageMessageScope messages(log, "SplitImageHalves", source);
  std::string why;
  ImageFormat format;
  PixelSize size;
  if (!Inspect(source, limits, format, size, why)) return Fail(errorMsg, why);
  // For an odd width the last column falls into neither half: 1001 gives two halves of 500 columns
  // each.
  int half = size.width / 2;
  if (half == 0) return Fail(errorMsg, "the picture is too narrow to split: " + source);
  // One streamed pass per half: twice the decoding, but never the whole picture in memory.
  const std::pair<int, const std::string*> pages[] = {{0, &left}, {half, &right}};
  for (const auto& [x, target] : pages) {
    try {
      VImage image = albumist::images::ToEightBitDisplay(albumist::images::OpenImage(source, format, true));
      image = image.extract_area(x, 0, half, size.height);
      // A failure on the left half returns at once, and the right half is not attempted.
      if (!albumist::images::SaveImage(image, *target, Encoder::Jpeg, 0, why)) return Fail(errorMsg, why);
    } catch (const vips::VError& error) {
      return Fail(errorMsg, "cannot split " + source + ": " + albumist::images::DescribeImageError(error));
    }
  }
  return true;
}

}  // namespace albumist
