#include "imaging/imageresample.h"

#include <algorithm>

using vips::VImage;

namespace albumist::images {
namespace {

// The resampler rounds its output size; the copy must have the size asked for to the pixel.
VImage FitExactly(VImage image, PixelSize target) {
  if (image.width() > target.width || image.height() > target.height)
    image = image.crop(0, 0, std::min(image.width(), target.width), std::min(image.height(), target.height));
  if (image.width() < target.width || image.height() < target.height)
    image = image.embed(0, 0, target.width, target.height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
  return image;
}

void RequireDrawable(PixelSize target) {
  if (target.width <= 0 || target.height <= 0)
    throw vips::VError("the copy would have no pixels (" + std::to_string(target.width) + " x " +
                       std::to_string(target.height) + ")");
}

// Renders into memory so that the turn can read it in any order (the decoder streams top down).
VImage Turned(VImage image, QuarterTurns turns) {
  if (turns == QuarterTurns::None) return image;
  return Turn(image.copy_memory(), turns);
}

}  // namespace

VImage ResampleBicubic(const std::string& path, ImageFormat format, PixelSize sourceSize, PixelSize target) {
  RequireDrawable(target);
  int shrink = format == ImageFormat::Jpeg ? JpegShrinkFor(sourceSize, target) : 1;
  VImage image = ToEightBitDisplay(OpenImage(path, format, true, shrink));
  if (image.width() == target.width && image.height() == target.height) return image;
  // Premultiplied, so that transparent pixels do not bleed their colour into the edges.
  bool alpha = image.has_alpha();
  if (alpha) image = image.premultiply();
  double horizontal = double(target.width) / image.width();
  double vertical = double(target.height) / image.height();
  image = image.resize(horizontal, VImage::option()->set("vscale", vertical)->set("kernel", VIPS_KERNEL_CUBIC));
  if (alpha) image = image.unpremultiply().cast(VIPS_FORMAT_UCHAR);
  return FitExactly(image, target);
}

VImage ResampleByThumbnail(const std::string& path, ImageFormat format, PixelSize target) {
  RequireDrawable(target);
  VImage image = ToEightBitDisplay(OpenImage(path, format, false));
  image = image.thumbnail_image(target.width, VImage::option()
                                                  ->set("height", target.height)
                                                  ->set("size", VIPS_SIZE_FORCE)
                                                  ->set("no_rotate", true));
  return FitExactly(image, target);
}

bool SaveResampledCopy(const std::string& sourcePath, ImageFormat format, PixelSize sourceSize, PixelSize target,
                       QuarterTurns turns, const std::string& targetPath, Encoder encoder, int jpegQuality,
                       std::string& errorMsg) {
  // Reduce first and turn the small copy: the same pixels as turning first, at a fraction of the
  // memory, and the decoder can keep streaming.
  PixelSize unturned = TurnedSize(target, turns);
  try {
    VImage image = Turned(ResampleBicubic(sourcePath, format, sourceSize, unturned), turns);
    if (SaveImage(image, targetPath, encoder, jpegQuality, errorMsg)) return true;
  } catch (const vips::VError& error) {
    errorMsg = "cannot draw " + sourcePath + ": " + DescribeImageError(error);
  }
  std::string firstError = errorMsg;
  try {
    VImage image = Turned(ResampleByThumbnail(sourcePath, format, unturned), turns);
    if (SaveImage(image, targetPath, encoder, jpegQuality, errorMsg)) return true;
  } catch (const vips::VError& error) {
    errorMsg = "cannot draw " + sourcePath + ": " + DescribeImageError(error);
  }
  if (errorMsg != firstError) errorMsg = firstError + "; " + errorMsg;
  return false;
}

}  // namespace albumist::images
