/*
 * Test fixtures that make photos and read them back through libvips: JPEGs of roughly a requested
 * file size, solid-colour pictures marked in one part, and JPEGs whose header declares a forged
 * size. Matching readers report a picture's size, bands and loader and sample its pixels, and
 * RedQuarter uses them to find which quarter of a picture is red. Folder helpers list every entry
 * below a folder and look for leftover temporary files, and two byte checks recognise JPEG and PNG
 * data. Each maker and each reader first makes sure the image library is initialised.
 */
#include "photofixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <vips/vips8>

#include "imaging/imagecodec.h"

using vips::VImage;

namespace albumist::test {
namespace {

// Red rises from left to right, green from top to bottom and blue along the diagonal. Gaussian
// noise with a fixed seed makes the texture the same on every run. The cast clamps the values to
// bytes, and copy_memory renders the image once so repeated encodes reuse it.
VImage TexturedGradient(int width, int height, double sigma) {
  VImage xy = VImage::xyz(width, height);
  VImage red = xy[0] * (255.0 / width);
  VImage green = xy[1] * (255.0 / height);
  VImage blue = (xy[0] + xy[1]) * (255.0 / (width + height));
  VImage noise = VImage::gaussnoise(width, height, VImage::option()->set("sigma", sigma)->set("mean", 0.0)->set("seed", 7));
  return (red.bandjoin(green).bandjoin(blue) + noise).cast(VIPS_FORMAT_UCHAR).copy_memory();
}

// Encodes to memory only to measure the size; the blob is released before returning.
int64_t EncodedSize(const VImage& image, int quality) {
  VipsBlob* blob = image.jpegsave_buffer(VImage::option()->set("Q", quality));
  size_t length = 0;
  vips_blob_get(blob, &length);
  vips_area_unref(VIPS_AREA(blob));
  return int64_t(length);
}

VImage Solid(int width, int height, std::vector<double> colour) {
  // A one-band black image turned into a constant image with one band per colour value.
  return VImage::black(width, height).new_from_image(colour).cast(VIPS_FORMAT_UCHAR);
}

void SaveByExtension(const VImage& image, const std::string& path) {
  // Only a lowercase ".png" suffix gives PNG; everything else is saved as JPEG at quality 95.
  if (path.size() >= 4 && path.substr(path.size() - 4) == ".png")
    image.pngsave(path.c_str());
  else
    image.jpegsave(path.c_str(), VImage::option()->set("Q", 95));
}

}  // namespace

// Tries the noise strengths in turn and skips any whose best quality stays under 90% of the wanted
// size. It then binary-searches the JPEG quality until low and high differ by one, with smaller
// sizes moving low up and larger ones moving high down. It saves at whichever of the two lands
// closer and returns the size actually written. It throws if no strength reaches the wanted size.
int64_t MakePhoto(const std::string& path, int width, int height, int64_t approxBytes) {
  albumist::images::EnsureImageLibrary();
  // Stronger texture for fewer pixels; the quality then finds the file size.
  for (double sigma : {8.0, 16.0, 32.0, 64.0}) {
    VImage image = TexturedGradient(width, height, sigma);
    int low = 10, high = 98;
    if (EncodedSize(image, high) < approxBytes * 9 / 10) continue;
    while (high - low > 1) {
      int middle = (low + high) / 2;
      (EncodedSize(image, middle) < approxBytes ? low : high) = middle;
    }
    int quality = EncodedSize(image, high) - approxBytes < approxBytes - EncodedSize(image, low) ? high : low;
    image.jpegsave(path.c_str(), VImage::option()->set("Q", quality));
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return int64_t(in.tellg());
  }
  throw std::runtime_error("cannot make a photo of that size");
}

void MakeMarkedPicture(const std::string& path, int width, int height) {
  albumist::images::EnsureImageLibrary();
  // A blue picture whose top-left quarter is red, as RedQuarter expects.
  VImage picture = Solid(width, height, {0, 0, 255}).insert(Solid(width / 2, height / 2, {255, 0, 0}), 0, 0);
  SaveByExtension(picture, path);
}

std::string WithDeclaredJpegSize(std::string jpeg, int width, int height) {
  // The search starts after the two-byte start marker and stops so that bytes i+5 to i+8 stay in
  // range.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    // Takes the first JPEG start-of-frame marker of a baseline, extended or progressive frame;
    // other segments are passed over.
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF || marker < 0xC0 || marker > 0xC2) continue;
    // In the frame header the length and the precision come before the sides, so height and width
    // sit at offsets 5 to 8, high byte first. Only these four bytes change; the compressed data
    // stays as it was.
    jpeg[i + 5] = char(height >> 8);
    jpeg[i + 6] = char(height & 0xFF);
    jpeg[i + 7] = char(width >> 8);
    jpeg[i + 8] = char(width & 0xFF);
    return jpeg;
  }
  throw std::runtime_error("no frame header");
}

void MakeTwoColourPicture(const std::string& path, int width, int height, int leftColumns) {
  albumist::images::EnsureImageLibrary();
  // The first leftColumns columns are red and the rest are blue.
  VImage picture = Solid(width, height, {0, 0, 255}).insert(Solid(leftColumns, height, {255, 0, 0}), 0, 0);
  picture.pngsave(path.c_str());
}

// Samples the centre of each quarter. For 400x300 those are (100,75), (300,75), (300,225) and
// (100,225). The result is the quarter only when exactly one centre is red and the others are
// blue. Any other colour, no red, or more than one red gives None.
Quarter RedQuarter(const std::string& path) {
  PictureInfo info = ReadPicture(path);
  int x1 = info.width / 4, x2 = info.width * 3 / 4, y1 = info.height / 4, y2 = info.height * 3 / 4;
  const std::pair<Quarter, std::pair<int, int>> centres[] = {{Quarter::TopLeft, {x1, y1}},
                                                             {Quarter::TopRight, {x2, y1}},
                                                             {Quarter::BottomRight, {x2, y2}},
                                                             {Quarter::BottomLeft, {x1, y2}}};
  Quarter found = Quarter::None;
  int reds = 0;
  for (const auto& [quarter, at] : centres) {
    auto pixel = PixelAt(path, at.first, at.second);
    if (LooksRed(pixel)) {
      found = quarter;
      ++reds;
    } else if (!LooksBlue(pixel)) {
      return Quarter::None;
    }
  }
  return reds == 1 ? found : Quarter::None;
}

PictureInfo ReadPicture(const std::string& path) {
  albumist::images::EnsureImageLibrary();
  VImage image = VImage::new_from_file(path.c_str());
  // The "vips-loader" field names the loader libvips used, which tells what format the file really
  // holds.
  return {image.width(), image.height(), image.bands(), image.get_string("vips-loader")};
}

std::vector<double> PixelAt(const std::string& path, int x, int y) {
  albumist::images::EnsureImageLibrary();
  // Opens the file again on each call, so a test sampling several points reloads it each time.
  return VImage::new_from_file(path.c_str()).getpoint(x, y);
}

bool LooksRed(const std::vector<double>& pixel) {
  // Thresholds loose enough for JPEG artefacts around pure colours.
  return pixel.size() >= 3 && pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60;
}

bool LooksBlue(const std::vector<double>& pixel) {
  return pixel.size() >= 3 && pixel[0] < 60 && pixel[1] < 60 && pixel[2] > 200;
}

// Lists files and folders at every depth as paths relative to the folder, for example "Default"
// and "Default/ok.jpg". They are sorted so tests can compare whole lists. A folder that does not
// exist makes the iterator throw.
std::vector<std::string> EntriesBelow(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool HasPartFiles(const std::string& folder) {
  for (const auto& entry : EntriesBelow(folder))
    if (entry.find(".part-") != std::string::npos) return true;
  return false;
}

// Compares the leading bytes with the format's signature.
bool IsJpegData(const std::string& bytes) { return bytes.size() > 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0; }

bool IsPngData(const std::string& bytes) { return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0; }

}  // namespace albumist::test
