#include "imaging/printresolution.h"

#include <algorithm>

namespace albumist::images {
namespace {

constexpr double kMmPerInch = 25.4;

// Covering: the side that fills the print with the fewest pixels decides.
double CoverDpi(double width, double height, double widthMm, double heightMm) {
  return std::max(std::min(width / widthMm, height / heightMm) * kMmPerInch, 0.0);
}

}  // namespace

double PrintDpi(PixelSize photo, double widthMm, double heightMm) {
  if (photo.width <= 0 || photo.height <= 0 || !(widthMm > 0) || !(heightMm > 0)) return 0;
  // A portrait photo on a landscape print is placed turned by the customer, or cropped hard:
  // the better of the two is what the designer can get out of it.
  return std::max(CoverDpi(photo.width, photo.height, widthMm, heightMm),
                  CoverDpi(photo.height, photo.width, widthMm, heightMm));
}

}  // namespace albumist::images
