// The print resolution of a photo on a product: by the side that fills the print, in the better
// orientation, nothing for sizes without area.
#include <gtest/gtest.h>

#include "imaging/printresolution.h"

namespace albumist::test {
namespace {

TEST(PrintResolution, TheSideThatFillsThePrintDecidesInTheBetterOrientation) {
  struct Case {
    images::PixelSize photo;
    double widthMm, heightMm, dpi;
  } cases[] = {
      {{4032, 3024}, 152.4, 101.6, 672},     // 6 x 4 inch print: 4032 / 6 = 672 by width, 756 by height
      {{3024, 4032}, 152.4, 101.6, 672},     // the same photo upright, turned onto the print
      {{1200, 1200}, 254, 127, 120},         // square on 10 x 5 inches: the width decides
      {{600, 400}, 210, 297, 400 / 210.0 * 25.4},  // A4 portrait, landscape photo turned
      {{0, 400}, 100, 100, 0},
      {{400, 400}, 0, 100, 0},
      {{400, 400}, 100, -5, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(images::PrintDpi(c.photo, c.widthMm, c.heightMm), c.dpi, 1e-9)
        << c.photo.width << "x" << c.photo.height << " on " << c.widthMm << "x" << c.heightMm;
  EXPECT_LT(images::PrintDpi({1200, 900}, 300, 200), images::kLowPrintDpi);
}

}  // namespace
}  // namespace albumist::test
