#include "imaging/imageroutines.h"

#include <filesystem>

#include "app/fileutils.h"
#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"
#include "imaging/imageresample.h"
#include "app/log.h"
#include "app/textutils.h"
#include "app/numbertext.h"

using albumist::images::Encoder;
using albumist::images::ImageFormat;
using albumist::images::PixelSize;
using albumist::images::QuarterTurns;
using vips::VImage;
namespace fs = std::filesystem;

namespace {

bool fail(std::string* ErrorMsg, const std::string& message) {
  if (ErrorMsg) *ErrorMsg = message;
  return false;
}

// Opens the header of a photo the routines can decode: format and pixel size.
bool inspect(const std::string& path, ImageFormat& format, PixelSize& size, std::string& ErrorMsg) {
  auto sniffed = albumist::images::SniffImageFormat(path);
  if (!sniffed) {
    ErrorMsg = albumist::FileExists(path) ? "not a JPEG, PNG or BMP picture: " + path : "no such picture: " + path;
    return false;
  }
  format = *sniffed;
  return albumist::images::ReadImageSize(path, size, ErrorMsg);
}

bool copyUnchanged(const std::string& source, const std::string& target, std::string* ErrorMsg) {
  if (albumist::CopyFileTo(source, target, true)) return true;
  return fail(ErrorMsg, "cannot copy " + source + " to " + target);
}

}  // namespace

bool CompressImage(const albumist::DayLog& log, const std::string& source, const std::string& target, int maxWidth, int64_t sizeLimit, int quality,
                   bool fixedSize, const std::string& orientation, int maxHeight, double scaleFactor,
                   std::string* ErrorMsg) {
  if (GetFileSizeOf(source) <= sizeLimit || quality >= 95) return copyUnchanged(source, target, ErrorMsg);

  std::string why;
  ImageFormat format;
  PixelSize size;
  if (inspect(source, format, size, why)) {
    QuarterTurns turns = albumist::images::TurnForOrientationValue(orientation);
    PixelSize upright = albumist::images::TurnedSize(size, turns);
    PixelSize copySize = fixedSize ? PixelSize{maxWidth, maxHeight}
                                   : albumist::images::ScaledSize(
                                         upright, albumist::images::CoverFactor(upright, maxWidth, maxHeight, scaleFactor));
    if (albumist::images::SaveResampledCopy(source, format, size, copySize, turns, target,
                                            albumist::images::EncoderForTarget(target), quality, why))
      return true;
  }
  // The export and the upload still need the photo: send it as it is.
  WriteLog(log, "CompressImage: " + why + "; the photo is copied unchanged");
  return copyUnchanged(source, target, ErrorMsg);
}

bool ScaleImage(const std::string& source, const std::string& target, int maxWidth, std::string& scaleText,
                std::string& secondText, int maxHeight, double defaultScale, std::string* ErrorMsg) {
  std::string why;
  ImageFormat format;
  PixelSize size;
  if (!inspect(source, format, size, why)) return fail(ErrorMsg, why);
  double factor = maxWidth != 0 && maxHeight != 0 ? albumist::images::CoverFactor(size, maxWidth, maxHeight, 1.0)
                                                  : defaultScale;
  PixelSize copySize = albumist::images::ScaledSize(size, factor);
  if (!albumist::images::SaveResampledCopy(source, format, size, copySize, QuarterTurns::None, target,
                                           albumist::images::EncoderForTarget(target), 0, why))
    return fail(ErrorMsg, why);
  scaleText = albumist::DoubleToText(factor);  // the designer reads it like any stored number
  secondText = "1";
  return true;
}

bool MakeRotatedCopy(const std::string& path, const std::string& marker, std::string* ErrorMsg) {
  // The marker names a folder; only the three known ones may be created.
  auto turns = albumist::images::TurnForMarker(marker);
  if (!turns) return fail(ErrorMsg, "unknown rotation marker: " + marker);
  std::string photo = albumist::NormalizeSeparators(path);
  fs::path photoPath(photo);
  if (!photoPath.has_filename()) return fail(ErrorMsg, "no photo named in " + path);
  fs::path folder = photoPath.parent_path() / marker;
  if (!albumist::EnsureFolder(folder.string())) return fail(ErrorMsg, "cannot create the folder " + folder.string());
  std::string copy = (folder / photoPath.filename()).string();
  if (albumist::FileExists(copy)) return true;  // rotated copies are made once

  auto format = albumist::images::SniffImageFormat(photo);
  if (!format) return fail(ErrorMsg, "not a JPEG, PNG or BMP picture: " + path);
  std::string why;
  try {
    VImage image = albumist::images::ToEightBitDisplay(albumist::images::OpenImage(photo, *format, false));
    image = albumist::images::Turn(image, *turns);
    if (albumist::images::SaveImage(image, copy, albumist::images::EncoderForTarget(copy), 0, why)) return true;
  } catch (const vips::VError& error) {
    why = "cannot turn " + path + ": " + albumist::images::DescribeImageError(error);
  }
  return fail(ErrorMsg, why);
}

std::string StripOrientationMarkers(const std::string& text) {
  std::string result = text;
  for (const char* marker : {"RFLIP1", "RFLIP2", "RFLIP3"}) result = albumist::ReplaceAll(result, marker, "");
  return result;
}

bool SplitImageHalves(const std::string& source, const std::string& left, const std::string& right,
                      std::string* ErrorMsg) {
  std::string why;
  ImageFormat format;
  PixelSize size;
  if (!inspect(source, format, size, why)) return fail(ErrorMsg, why);
  int half = size.width / 2;
  if (half == 0) return fail(ErrorMsg, "the picture is too narrow to split: " + source);
  // One streamed pass per half: twice the decoding, but never the whole picture in memory.
  const std::pair<int, const std::string*> pages[] = {{0, &left}, {half, &right}};
  for (const auto& [x, target] : pages) {
    try {
      VImage image = albumist::images::ToEightBitDisplay(albumist::images::OpenImage(source, format, true));
      image = image.extract_area(x, 0, half, size.height);
      if (!albumist::images::SaveImage(image, *target, Encoder::Jpeg, 0, why)) return fail(ErrorMsg, why);
    } catch (const vips::VError& error) {
      return fail(ErrorMsg, "cannot split " + source + ": " + albumist::images::DescribeImageError(error));
    }
  }
  return true;
}
