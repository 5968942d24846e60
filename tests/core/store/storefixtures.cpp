/*
 * Makes the test pictures and catalogue entries the store tests need. Every picture is built from
 * one repeatable libvips pattern and is written as PNG bytes or as a JPEG or PNG file. A single
 * pixel can be read back from BMP bytes by parsing their header.
 */
#include "storefixtures.h"

#include <glib.h>

#include <cstdint>
#include <stdexcept>
#include <vips/vips8>

#include "imaging/imagecodec.h"

namespace albumist::test {
namespace {

// The pattern's red is x mod 256, its green is y mod 256, and its blue is always 77. The remainder
// keeps values within 0..255, so the cast to bytes never clips. The library is set up before the
// first call to it.
vips::VImage Pattern(int width, int height) {
  images::EnsureImageLibrary();
  vips::VImage xy = vips::VImage::xyz(width, height);
  vips::VImage x = xy.extract_band(0), y = xy.extract_band(1);
  return x.remainder_const({256}).bandjoin(y.remainder_const({256})).bandjoin_const({77}).cast(VIPS_FORMAT_UCHAR);
}

// Reads four bytes as a little-endian number. The cast through unsigned char stops bytes of 0x80
// and above from turning negative.
uint32_t Le(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::string PngBytes(int width, int height) {
  VipsBlob* blob = Pattern(width, height).pngsave_buffer();
  std::string bytes(static_cast<const char*>(blob->area.data), blob->area.length);
  // The bytes are copied into the string first, then libvips' reference to the buffer is released.
  vips_area_unref(&blob->area);
  return bytes;
}

void WriteJpeg(const std::string& path, int width, int height) {
  Pattern(width, height).jpegsave(path.c_str());
}

void WritePng(const std::string& path, int width, int height) { Pattern(width, height).pngsave(path.c_str()); }

Bgr BitmapPixel(const std::string& bmp, int x, int y) {
  const int width = static_cast<int>(Le(bmp, 18)), height = static_cast<int>(Le(bmp, 22));
  const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
  // The code expects 24-bit, bottom-up rows: y = 0 is the last stored row. Each row is padded to 4
  // bytes, so a width of 5 takes 15 bytes and is rounded up to 16. Pixels are stored as B, G, R.
  const size_t at = Le(bmp, 10) + size_t(height - 1 - y) * rowBytes + size_t(x) * 3;
  if (at + 3 > bmp.size()) throw std::out_of_range("pixel outside the bitmap");
  return {static_cast<unsigned char>(bmp[at]), static_cast<unsigned char>(bmp[at + 1]),
          static_cast<unsigned char>(bmp[at + 2])};
}

// Returns the new entry so a test can set further fields on it.
ProductModel& AddProduct(TProductsInfo& catalogue, int id, int type, int sortOrder, const std::string& name) {
  ProductModel& product = catalogue.listProduct.Add();
  product.prod_id = id;
  product.prodinfo_ptid = type;
  product.prod_sortorder = sortOrder;
  product.prodinfo_name = name;
  return product;
}

}  // namespace albumist::test
