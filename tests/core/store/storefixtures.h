#pragma once
// Pictures and catalogues for the store's tests, made with libvips.
#include <string>

#include "model/catalogue.h"

namespace albumist::test {

// An image whose pixel at (x, y) is (x % 256, y % 256, 77).
std::string PngBytes(int width, int height);
void WriteJpeg(const std::string& path, int width, int height);
void WritePng(const std::string& path, int width, int height);

// The pixel (blue, green, red) of a 24-bit bitmap at (x, y), top row 0.
struct Bgr {
  int b = 0, g = 0, r = 0;
  bool operator==(const Bgr&) const = default;
};
Bgr BitmapPixel(const std::string& bmp, int x, int y);

ProductModel& AddProduct(TProductsInfo& catalogue, int id, int type, int sortOrder, const std::string& name);

}  // namespace albumist::test
