#pragma once
// Pictures kept in the database and the product dataset: Windows bitmaps (a BMP file image,
// 24 bits a pixel), made from JPEG or PNG files with libvips.
#include <string>

#include "foundation/log.h"
#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"
#include "imaging/imageheader.h"

namespace albumist {

inline constexpr int kThumbnailSide = 140;

// The size of a work's thumbnail: unchanged when both sides are at most 140 pixels, otherwise
// the longer side (the height when the picture is square) becomes 140 and the other is scaled
// and truncated, but never below one pixel.
images::PixelSize ThumbnailSize(images::PixelSize size);

struct BitmapOptions {
  // The picture must be of this format; anything else is refused as the old loaders did.
  images::ImageFormat format = images::ImageFormat::Jpeg;
  // Reduce to the thumbnail size (ThumbnailSize) instead of keeping the size.
  bool thumbnail = false;
  ImageLimits limits;
};

// Loads the picture file and gives it as a 24-bit bitmap. Transparent parts turn black, as
// drawing onto a fresh bitmap did. False with the reason when the file is missing, of another
// format, beyond the limits or cannot be decoded.
bool ImageFileToBitmap(const DayLog& log, const std::string& path, const BitmapOptions& options, std::string& bmp,
                       std::string& errorMsg);

// The pixel size stated by a bitmap's header; false for bytes that are no bitmap.
bool BitmapSize(const std::string& bmp, images::PixelSize& size);

}  // namespace albumist
