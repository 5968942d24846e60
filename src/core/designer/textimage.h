#pragma once
// Text pictures for the designer: a text element drawn with an installed font into a
// transparent PNG of the size the movie expects.
#include <cstdint>
#include <string>

#include "model/workmodel.h"

namespace albumist {

// The family that stands in for a font the system lacks; the element keeps this name.
inline constexpr const char* kFallbackFontFamily = "宋体";

// What a text picture may cost, as photos are bounded before they are decoded: the largest
// letters a poster needs, and a picture of at most 64 million pixels (256 MB while drawn).
inline constexpr int32_t kMaxTextImageFontSize = 4096;
inline constexpr int64_t kMaxTextImagePixels = 64'000'000;

// Draws `text` into folder + fileName (replacing the file). Width and height are
// floor(size / 4 + measured extent); colour FontColor - 0x1000000 as ARGB; bold; "left",
// "right" or centred lines; vertical text runs downwards with its lines from right to left.
// A family that is not installed becomes kFallbackFontFamily in `text`, drawn with an installed
// CJK font. With `retry`, a picture that could not be written is tried once more with the
// fallback family. True when the picture was written; false also for a font size or a picture
// beyond the bounds above, before anything is drawn.
bool RenderTextImage(const std::string& fileName, const std::string& folder, PText& text, bool retry);

}  // namespace albumist
