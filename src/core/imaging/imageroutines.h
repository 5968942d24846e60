#pragma once
// The copies the client makes of a user's photo: the packed copy for export and upload, the
// reduced copy the designer shows, the turned copy of a photo the user rotated, and the two
// halves of a double-page picture.
//
// The encoder follows the target's extension: ".png" (any letter case) writes PNG, every other
// extension JPEG. Each routine reports success; ErrorMsg (when given) receives the reason of a
// failure. All of them may run on any thread.
#include <cstdint>
#include <string>

#include "app/log.h"

// The copy packed for export and upload. Copies the source unchanged (overwriting the target)
// when it is not larger than `sizeLimit` bytes, when `quality` is 95 or more, and whenever it
// cannot be re-encoded. Otherwise turns it by the camera orientation value ("3", "6", "8"),
// scales it (to maxWidth x maxHeight when `fixedSize`, else by `scaleFactor`, or by the larger
// ratio when the photo is wider and higher than a box of non-zero maxima, so that it covers the
// box) and encodes it, JPEG with `quality` (0: the encoder's default). True when the target was
// written, either way; a copy made unchanged says why in `log`.
bool CompressImage(const albumist::DayLog& log, const std::string& source, const std::string& target, int maxWidth, int64_t sizeLimit, int quality,
                   bool fixedSize, const std::string& orientation, int maxHeight, double scaleFactor,
                   std::string* ErrorMsg = nullptr);

// The reduced copy made at photo import. With both maxima non-zero the factor is 1, or the larger
// ratio when the photo is wider and higher than the box; with either maximum 0 it is
// `defaultScale`. Sizes are truncated; the encoder's default quality; the photo's own orientation
// tag is not applied. `scaleText` receives the factor in shortest general form ("1", "0.5"),
// `secondText` "1". On failure nothing is written and both texts stay as they were.
bool ScaleImage(const std::string& source, const std::string& target, int maxWidth, std::string& scaleText,
                std::string& secondText, int maxHeight, double defaultScale, std::string* ErrorMsg = nullptr);

// The copy of a photo the user turned in the designer: "<photo's folder>/<marker>/<file name>",
// the marker in the letter case passed, turned a quarter ("rflip1"), a half ("rflip2") or three
// quarters ("rflip3") clockwise; made once, an existing copy is kept. Any other marker is refused
// and nothing is created.
bool MakeRotatedCopy(const std::string& path, const std::string& marker, std::string* ErrorMsg = nullptr);

// Removes every "RFLIP1", "RFLIP2" and "RFLIP3" (exact upper case) from the text.
std::string StripOrientationMarkers(const std::string& text);

// Cuts a double-page picture into two JPEG pages of width / 2 pixels (an odd last column is
// dropped), the left one from x = 0, the right one from x = width / 2.
bool SplitImageHalves(const std::string& source, const std::string& left, const std::string& right,
                      std::string* ErrorMsg = nullptr);
