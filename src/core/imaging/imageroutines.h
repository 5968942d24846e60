#pragma once
// The copies the client makes of a user's photo: the packed copy for export and upload, the
// reduced copy the designer shows, the turned copy of a photo the user rotated, and the two
// halves of a double-page picture.
//
// The encoder follows the target's extension: ".png" (any letter case) writes PNG, every other
// extension JPEG. Every photo is checked against the image limits by its header before it is
// decoded; one that passes them cannot be decoded. Each routine reports success, with the reason
// of a failure in errorMsg. All of them may run on any thread; what libvips has to say about a
// photo goes to the day log, one line per photo and routine.
#include <cstdint>
#include <string>

#include "foundation/log.h"
#include "imaging/imageheader.h"

namespace albumist {

struct CompressOptions {
  int maxWidth = 0;
  int maxHeight = 0;
  // Files up to this many bytes are copied unchanged.
  int64_t sizeLimit = 1048576;
  // JPEG quality; 0 is the encoder's default, 95 or more copies unchanged.
  int quality = 0;
  // Exactly maxWidth x maxHeight instead of a factor.
  bool fixedSize = false;
  // Camera orientation value: "3", "6" or "8" turn the photo, anything else leaves it.
  std::string orientation;
  double scaleFactor = 1.0;
  ImageLimits limits;
};

struct ScaleOptions {
  int maxWidth = 0;
  int maxHeight = 0;
  // The factor when either maximum is 0.
  double defaultScale = 1.0;
  ImageLimits limits;
};

// The copy packed for export and upload. Copies the source unchanged (overwriting the target)
// when it is not larger than the size limit, when the quality is 95 or more, and whenever it
// cannot be re-encoded. Otherwise turns it by the camera orientation value, scales it (to
// maxWidth x maxHeight when fixedSize, else by scaleFactor, or by the larger ratio when the photo
// is wider and higher than a box of non-zero maxima, so that it covers the box) and encodes it.
// True when the target was written, either way; a copy made unchanged says why in `log`.
bool CompressImage(const albumist::DayLog& log, const std::string& source, const std::string& target, const albumist::CompressOptions& options,
                   std::string& errorMsg);

// The reduced copy made at photo import. With both maxima non-zero the factor is 1, or the larger
// ratio when the photo is wider and higher than the box; with either maximum 0 it is the default
// scale. Sizes are truncated; the encoder's default quality; the photo's own orientation tag is
// not applied to JPEG, PNG and BMP (the designer turns those itself), but a phone format is set
// upright, the box and factor then holding for the upright size. `scaleText` receives the factor in shortest general form ("1", "0.5"),
// `secondText` "1". On failure nothing is written and both texts stay as they were.
bool ScaleImage(const albumist::DayLog& log, const std::string& source, const std::string& target, const albumist::ScaleOptions& options,
                std::string& scaleText, std::string& secondText, std::string& errorMsg);

// The full-size JPEG the work keeps of a phone-format photo (HEIC, AVIF, WebP, TIFF), set upright
// by its orientation tag, at `quality` (0: the encoder's default). The original is only read.
bool MakeUprightJpeg(const albumist::DayLog& log, const std::string& source, const std::string& target, int quality,
                     const albumist::ImageLimits& limits, std::string& errorMsg);

// The copy of a photo the user turned in the designer: "<photo's folder>/<marker>/<file name>",
// the marker in the letter case passed, turned a quarter ("rflip1"), a half ("rflip2") or three
// quarters ("rflip3") clockwise in any letter case, unturned for any other marker. Made once, an
// existing copy is kept. A marker that is no bare folder name (empty, "..", a path) is refused
// and nothing is created.
bool MakeRotatedCopy(const albumist::DayLog& log, const std::string& path, const std::string& marker, const albumist::ImageLimits& limits,
                     std::string& errorMsg);

// Removes every "RFLIP1", "RFLIP2" and "RFLIP3" (exact upper case) from the text.
std::string StripOrientationMarkers(const std::string& text);

// Cuts a double-page picture into two JPEG pages of width / 2 pixels (an odd last column is
// dropped), the left one from x = 0, the right one from x = width / 2.
bool SplitImageHalves(const albumist::DayLog& log, const std::string& source, const std::string& left, const std::string& right,
                      const albumist::ImageLimits& limits, std::string& errorMsg);

}  // namespace albumist
