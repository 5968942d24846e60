#pragma once
// Decoding and encoding of photos on libvips: the formats the client accepts, the encoder a
// target's extension selects, and a file written whole or not at all.
#include <optional>
#include <string>

#include <vips/vips8>

#include "imaging/imagegeometry.h"

namespace albumist::images {

// Starts libvips once per process (any thread may call it first); throws vips::VError when it
// cannot start.
void EnsureImageLibrary();

// Heif covers both HEIC and AVIF (one container, two codecs); Heif, WebP and Tiff are the phone
// formats, which the designer and the shop cannot take as they are.
enum class ImageFormat { Jpeg, Png, Bmp, Heif, WebP, Tiff };
enum class Encoder { Jpeg, Png };

// The format by the file's first bytes; nullopt for anything else (garbage, other formats).
std::optional<ImageFormat> SniffImageFormat(const std::string& path);
// ".png" in any letter case selects PNG; every other extension (or none) selects JPEG.
Encoder EncoderForTarget(const std::string& targetPath);
// HEIC/AVIF, WebP and TIFF: imported as a JPEG copy turned upright.
bool IsPhoneFormat(ImageFormat format);
// The customer-facing wording of what the client reads.
inline constexpr const char* kReadableFormats = "JPEG, PNG, BMP, HEIC, AVIF, WebP or TIFF";

// Opens a photo. Sequential access streams it through the pipeline in strips (bounded memory
// for one pass); `jpegShrink` > 1 lets the JPEG decoder reduce by that block factor. Pixels are
// decoded lazily, so decoding faults surface when the image is rendered. Throws vips::VError.
vips::VImage OpenImage(const std::string& path, ImageFormat format, bool sequential, int jpegShrink = 1);
// The photo's pixel size from its header; false with a message when it cannot be read.
bool ReadImageSize(const std::string& path, PixelSize& size, std::string& errorMsg);

// The pixel size as the photo is shown: a phone format's orientation tag applied (the import sets
// those upright), the stored size for the others.
bool ReadUprightSize(const std::string& path, PixelSize& size, std::string& errorMsg);

// 8-bit sRGB or grey, keeping an alpha band: what the encoders and the resampler expect from
// CMYK, 16-bit or other sources.
vips::VImage ToEightBitDisplay(vips::VImage image);
// The turn that sets upright a photo whose header carries a camera orientation ("3", "6", "8");
// none for any other value, mirrored ones included, and for a photo without the tag.
QuarterTurns UprightTurn(const vips::VImage& image);
// Turns clockwise by quarter turns. The image must allow random access.
vips::VImage Turn(vips::VImage image, QuarterTurns turns);

// Renders the image and encodes it into the target file, a JPEG quality of 0 meaning the
// encoder's own default. The pixels go to a temporary file beside the target that is renamed over
// it when complete, so a failure leaves no half picture under the target's name. The target's
// folder must exist. Metadata is left out: the pixels are already upright, and a copied
// orientation tag would turn them again.
bool SaveImage(const vips::VImage& image, const std::string& targetPath, Encoder encoder, int jpegQuality,
               std::string& errorMsg);

// The text of a libvips failure, in one line.
std::string DescribeImageError(const vips::VError& error);

}  // namespace albumist::images
