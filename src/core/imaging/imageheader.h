#pragma once
// What a photo declares about itself before a single pixel is decoded, and the limits a photo
// from outside must keep: a header of a few hundred bytes can claim a picture whose decoding
// would take gigabytes of memory and minutes.
#include <cstdint>
#include <string>

#include "foundation/globalinfo.h"
#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"

namespace albumist {

struct ImageLimits {
  // Above the largest camera sensors.
  int64_t maxPixels = 400'000'000;
  // A progressive JPEG is decoded with all its coefficients in memory at once, whatever the
  // reduction asked for.
  int64_t maxJpegCoefficientBytes = int64_t(1) << 30;
};

// The limits the configuration sets ("MaxImagePixels", "MaxJpegDecodeMemory").
ImageLimits ImageLimitsOf(const TGlobalInfo& info);

}  // namespace albumist

namespace albumist::images {

struct DeclaredImage {
  PixelSize size;
  bool progressive = false;
  // The coefficient buffer of a progressive JPEG: 64 two-byte values per 8 x 8 block of every
  // component, the blocks padded to whole units as the decoder pads them.
  int64_t coefficientBytes = 0;
};

// Reads only the header: the JPEG frame header (SOFn), the PNG IHDR chunk, the BMP info header,
// or what libvips reads of a phone format's container before decoding.
bool ReadDeclaredImage(const std::string& path, ImageFormat format, DeclaredImage& declared, std::string& errorMsg);
// False, with the reason why the picture cannot be decoded, when it passes a limit.
bool CheckImageLimits(const std::string& path, const DeclaredImage& declared, const ImageLimits& limits,
                      std::string& errorMsg);

}  // namespace albumist::images
