#pragma once
// Reduction (or enlargement) of a photo to an exact pixel size with bicubic interpolation,
// streamed: the decoder shrinks large JPEG reductions by whole blocks on load, and the rest is
// done strip by strip, so a 50-megapixel photo never sits decoded in memory.
#include <string>

#include <vips/vips8>

#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"

namespace albumist::images {

// The photo at `path` (of `sourceSize` pixels) resampled to exactly `target`, bicubic. The
// result is rendered lazily, when it is saved. Throws vips::VError.
vips::VImage ResampleBicubic(const std::string& path, ImageFormat format, PixelSize sourceSize, PixelSize target);
// The library's own thumbnail of exactly `target`: the second way when drawing fails.
vips::VImage ResampleByThumbnail(const std::string& path, ImageFormat format, PixelSize target);

// Renders `target` (in the turned orientation) of the photo, turned by `turns`, and saves it by
// `encoder`; falls back to the thumbnail when the bicubic drawing fails. False with a message when
// neither could be written.
bool SaveResampledCopy(const std::string& sourcePath, ImageFormat format, PixelSize sourceSize, PixelSize target,
                       QuarterTurns turns, const std::string& targetPath, Encoder encoder, int jpegQuality,
                       std::string& errorMsg);

}  // namespace albumist::images
