#pragma once
// How finely a photo prints at the product's print size: the low-resolution mark and the choice
// between photos compare this, not pixel counts, since a cup and a poster need different sizes.
#include "imaging/imagegeometry.h"

namespace albumist::images {

// Below this the shop's printers show the pixels.
inline constexpr double kLowPrintDpi = 150;

// Dots per inch when the photo covers a print of widthMm x heightMm (cropping what sticks out),
// turned to the print's orientation when that gives more; 0 for a photo or a print without area.
double PrintDpi(PixelSize photo, double widthMm, double heightMm);

}  // namespace albumist::images
