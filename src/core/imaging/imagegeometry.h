#pragma once
// The arithmetic of photo copies: how far a photo is reduced, which way it is turned and how
// much of the reduction the JPEG decoder can do for free. No pixels are touched here.
#include <optional>
#include <string>

namespace albumist::images {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Clockwise quarter turns; the values are the number of quarter turns.
enum class QuarterTurns { None = 0, Quarter = 1, Half = 2, ThreeQuarters = 3 };

// Camera orientation values: "3" a half turn, "6" a quarter turn clockwise, "8" three quarters;
// any other text (empty, not a number, other numbers) means no turn.
QuarterTurns TurnForOrientationValue(const std::string& value);
// "rflip1", "rflip2", "rflip3" in any letter case; nullopt for any other marker.
std::optional<QuarterTurns> TurnForMarker(const std::string& marker);
// The size after turning: quarter and three-quarter turns swap width and height.
PixelSize TurnedSize(PixelSize size, QuarterTurns turns);

// Starts from `factor`; when both maxima are set and the photo is wider than maxWidth and also
// higher than maxHeight, takes the larger of the two ratios, so the copy covers the box.
double CoverFactor(PixelSize image, int maxWidth, int maxHeight, double factor);
// Width and height times the factor, each truncated towards zero.
PixelSize ScaledSize(PixelSize image, double factor);

// The JPEG decoder's block shrink (1, 2, 4 or 8) to use before a high-quality reduction from
// `source` to `target`: it always leaves at least a factor of two to the bicubic pass, which keeps
// the copy as sharp as a full decode would give.
int JpegShrinkFor(PixelSize source, PixelSize target);

}  // namespace albumist::images
