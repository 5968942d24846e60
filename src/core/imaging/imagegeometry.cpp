/*
 * Pure arithmetic on sizes and turns, with no file opened. Orientation values and folder markers
 * become clockwise quarter turns, and TurnedSize swaps the sides for odd turns. CoverFactor and
 * ScaledSize then give a copy's pixel size, and JpegShrinkFor picks how much of that reduction the
 * JPEG decoder does on load.
 */
#include "imaging/imagegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist::images {

// An empty or non-numeric value fails ParseInt32 and gives no turn; codes such as 1, 2 or 5 reach
// the default and give none either.
QuarterTurns TurnForOrientationValue(const std::string& value) {
  auto code = ParseInt32(value);
  if (!code) return QuarterTurns::None;
  switch (*code) {
    case 3: return QuarterTurns::Half;
    case 6: return QuarterTurns::Quarter;
    case 8: return QuarterTurns::ThreeQuarters;
    default: return QuarterTurns::None;
  }
}

std::optional<QuarterTurns> TurnForMarker(const std::string& marker) {
  std::string lower = ToLowerAscii(marker);
  if (lower == "rflip1") return QuarterTurns::Quarter;
  if (lower == "rflip2") return QuarterTurns::Half;
  if (lower == "rflip3") return QuarterTurns::ThreeQuarters;
  return std::nullopt;
}

PixelSize TurnedSize(PixelSize size, QuarterTurns turns) {
  if (turns == QuarterTurns::Quarter || turns == QuarterTurns::ThreeQuarters) return {size.height, size.width};
  return size;
}

double CoverFactor(PixelSize image, int maxWidth, int maxHeight, double factor) {
  // A zero maximum means no box. Example: 4000 x 3000 into 2000 x 1000 gives 0.5 by width and
  // 0.333 by height, so 0.5 and a copy of 2000 x 1500.
  if (maxWidth != 0 && maxHeight != 0 && image.width > maxWidth && image.height > maxHeight) {
    double byWidth = double(maxWidth) / image.width;
    double byHeight = double(maxHeight) / image.height;
    factor = byWidth > byHeight ? byWidth : byHeight;
  }
  return factor;
}

namespace {

// Truncation towards zero, forgiving the last bit of a ratio: 3000 * (1000 / 3000) must give the
// box's 1000, not 999, or the copy would no longer cover the box.
int TruncatedProduct(int length, double factor) {
  double product = double(length) * factor;
  // A NaN or infinite factor yields 0, a size the resampler refuses.
  if (!std::isfinite(product)) return 0;
  double nearest = std::nearbyint(product);
  // The tolerance is relative, so 999.9999999997 snaps to 1000 while 999.6 still truncates to 999.
  if (std::fabs(product - nearest) < 1e-9 * (1.0 + std::fabs(product))) product = nearest;
  product = std::trunc(product);
  if (product > std::numeric_limits<int>::max() || product < std::numeric_limits<int>::min()) return 0;
  return int(product);
}

}  // namespace

PixelSize ScaledSize(PixelSize image, double factor) {
  return {TruncatedProduct(image.width, factor), TruncatedProduct(image.height, factor)};
}

int JpegShrinkFor(PixelSize source, PixelSize target) {
  if (target.width <= 0 || target.height <= 0) return 1;
  // The smaller ratio decides. Example: 6000 x 4000 to 700 x 500 gives 8.57 and 8, so 8 and a
  // shrink of 4, leaving a factor of 2 to the bicubic pass.
  double ratio = std::min(double(source.width) / target.width, double(source.height) / target.height);
  if (ratio >= 16) return 8;
  if (ratio >= 8) return 4;
  if (ratio >= 4) return 2;
  return 1;
}

}  // namespace albumist::images
