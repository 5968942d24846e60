// The arithmetic of photo copies: factors, truncation, turns and the factor's text.
#include <gtest/gtest.h>

#include "imaging/imagecodec.h"
#include "imaging/imagegeometry.h"

namespace albumist {

using namespace albumist::images;

namespace {

struct FactorCase {
  PixelSize image;
  int maxWidth, maxHeight;
  double start;
  PixelSize expected;
};

// Each case runs CoverFactor and then ScaledSize. For 4000x3000 into 1000x1000 the two ratios are
// 0.25 and 0.333, and the larger one gives 1333x1000. Into 1000x600 they are 0.25 and 0.2, which
// gives 1000x750. When either side is no larger than its maximum, or a maximum is 0, the starting
// factor passes through unchanged.
TEST(ImageGeometry, CoverFactorTakesTheLargerRatioOnlyWhenBothSidesExceedTheBox) {
  const FactorCase cases[] = {
      {{4000, 3000}, 1000, 1000, 1.0, {1333, 1000}},  // a third, not a quarter: the copy covers the box
      {{4000, 3000}, 1000, 600, 1.0, {1000, 750}},
      {{3000, 4000}, 1000, 600, 1.0, {1000, 1333}},
      {{800, 3000}, 1000, 1000, 1.0, {800, 3000}},    // only higher: the factor stays
      {{3000, 800}, 1000, 1000, 1.0, {3000, 800}},    // only wider
      {{1000, 3000}, 1000, 1000, 1.0, {1000, 3000}},  // exactly as wide is not wider
      {{4000, 3000}, 0, 1000, 0.5, {2000, 1500}},     // a maximum of 0: the given factor
      {{4000, 3000}, 1000, 0, 0.5, {2000, 1500}},
      {{1001, 1001}, 0, 0, 0.5, {500, 500}},          // truncated, not rounded
      {{999, 333}, 0, 0, 1.0 / 3.0, {333, 111}},
  };
  for (const auto& c : cases) {
    // ScaledSize truncates each side after multiplying by the factor: 1001 * 0.5 is 500.5 and
    // becomes 500.
    PixelSize size = ScaledSize(c.image, CoverFactor(c.image, c.maxWidth, c.maxHeight, c.start));
    EXPECT_EQ(size, c.expected) << c.image.width << "x" << c.image.height << " into " << c.maxWidth << "x"
                                << c.maxHeight << " gave " << size.width << "x" << size.height;
  }
}

// Every width and every height here is larger than the box, so CoverFactor always picks a
// shrinking ratio.
TEST(ImageGeometry, ACoveringCopyNeverFallsShortOfTheBoxByARoundingBit) {
  // w * (box / w) is not always exactly box in binary floating point.
  for (int box : {600, 750, 1000, 1500, 2000}) {
    // A step of 7 samples widths from just over the box to nearly five times it, which mixes many
    // remainders.
    for (int width = box + 1; width < box * 5; width += 7) {
      for (int height : {box + 1, box * 2 + 3, box * 3 + 1}) {
        PixelSize image{width, height};
        PixelSize size = ScaledSize(image, CoverFactor(image, box, box, 1.0));
        ASSERT_GE(size.width, box) << width << "x" << height;
        ASSERT_GE(size.height, box) << width << "x" << height;
        // The covering copy must touch the box on at least one side, not overshoot on both.
        ASSERT_TRUE(size.width == box || size.height == box) << width << "x" << height;
      }
    }
  }
}

// Only the exact texts "3", "6" and "8" give a turn. Every other text gives None, including "1",
// empty text, trailing characters, signs and repeated digits.
TEST(ImageGeometry, OrientationValuesAndMarkers) {
  const std::pair<const char*, QuarterTurns> values[] = {
      {"3", QuarterTurns::Half},  {"6", QuarterTurns::Quarter}, {"8", QuarterTurns::ThreeQuarters},
      {"1", QuarterTurns::None},  {"", QuarterTurns::None},     {"abc", QuarterTurns::None},
      {"5", QuarterTurns::None},  {"6x", QuarterTurns::None},   {"-6", QuarterTurns::None},
      {"66", QuarterTurns::None},
  };
  for (const auto& [text, turns] : values) EXPECT_EQ(TurnForOrientationValue(text), turns) << '"' << text << '"';

  // Markers are matched without regard to case, and only the numbers 1 to 3 count.
  EXPECT_EQ(TurnForMarker("rflip1"), QuarterTurns::Quarter);
  EXPECT_EQ(TurnForMarker("RFLIP2"), QuarterTurns::Half);
  EXPECT_EQ(TurnForMarker("rFlIp3"), QuarterTurns::ThreeQuarters);
  // A marker must be the whole text, with no padding and no path around it, or the result is
  // empty.
  for (const char* bogus : {"", "rflip", "rflip0", "rflip4", "rflip1 ", "../rflip1", "rflip1/x"})
    EXPECT_FALSE(TurnForMarker(bogus).has_value()) << bogus;

  // A quarter or three-quarter turn swaps width and height, while a half turn keeps them.
  EXPECT_EQ(TurnedSize({4000, 3000}, QuarterTurns::Quarter), (PixelSize{3000, 4000}));
  EXPECT_EQ(TurnedSize({4000, 3000}, QuarterTurns::Half), (PixelSize{4000, 3000}));
  EXPECT_EQ(TurnedSize({4000, 3000}, QuarterTurns::ThreeQuarters), (PixelSize{3000, 4000}));
}

// From 4000x3000 the shrink is the largest power of two up to 8 that still leaves the bicubic pass
// a halving or more. A quarter-size target takes 2 (4000 to 2000, then bicubic to 1000). A third
// takes 1, because after 2 only a factor of 1.5 would remain. A sixteenth (250) takes 8, and 8 is
// also the ceiling for 100x75.
TEST(ImageGeometry, JpegShrinkLeavesAtLeastAHalvingToTheBicubicPass) {
  const std::pair<PixelSize, int> cases[] = {
      {{1000, 750}, 2},   // 4000 -> 1000: a quarter
      {{2000, 1500}, 1},  // a half: all bicubic
      {{1333, 1000}, 1},  // a third
      {{500, 375}, 4},    {{250, 187}, 8}, {{100, 75}, 8}, {{4000, 3000}, 1}, {{8000, 6000}, 1},
  };
  // Here 500 wide alone would allow 4, but the height of 3000 is not reduced at all, so the shrink
  // falls to 1.
  for (const auto& [target, shrink] : cases)
    EXPECT_EQ(JpegShrinkFor({4000, 3000}, target), shrink) << target.width << "x" << target.height;
  // A squashing fixed size: the narrower ratio decides.
  EXPECT_EQ(JpegShrinkFor({4000, 3000}, {500, 3000}), 1);
}

// Only the extension of the last path component counts, and it is compared without regard to case.
// A backslash path works as well. Anything that does not end in .png gets the JPEG encoder,
// including names with no extension.
TEST(ImageGeometry, TheTargetsExtensionChoosesTheEncoder) {
  const std::pair<const char*, Encoder> cases[] = {
      {"a.png", Encoder::Png},          {"a.PNG", Encoder::Png},    {"dir.png/a.Png", Encoder::Png},
      {"a.jpeg", Encoder::Jpeg},        {"a.bmp", Encoder::Jpeg},   {"a.JPG", Encoder::Jpeg},
      {"a", Encoder::Jpeg},             {"dir.png/a", Encoder::Jpeg}, {"a.png.jpg", Encoder::Jpeg},
      {"C:\\photos\\a.PnG", Encoder::Png},
  };
  for (const auto& [name, encoder] : cases) EXPECT_EQ(EncoderForTarget(name), encoder) << name;
}

}  // namespace

}  // namespace albumist
