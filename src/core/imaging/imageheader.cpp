/*
 * Reads a photo's claimed size from its header bytes, before any pixel is decoded. For a JPEG it
 * walks the markers to the frame header, which also gives the progressive flag and the coefficient
 * memory. PNG and BMP sizes are read at fixed offsets, and phone formats through libvips' own
 * header read. CheckImageLimits then holds that claim against the limits that ImageLimitsOf takes
 * from the configuration. Every failure returns false with a message that names the path.
 */
#include "imaging/imageheader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/fileutils.h"

namespace albumist {

// Both fields come from the configuration, so the struct's defaults are replaced.
ImageLimits ImageLimitsOf(const TGlobalInfo& info) {
  return ImageLimits{.maxPixels = info.FMaxImagePixels, .maxJpegCoefficientBytes = info.FMaxJpegDecodeBytes};
}

}  // namespace albumist

namespace albumist::images {
namespace {

// Returns false so that callers can write `return CannotRead(...)`.
bool CannotRead(const std::string& path, const std::string& why, std::string& errorMsg) {
  errorMsg = "cannot read the picture " + path + ": " + why;
  return false;
}

bool IsFrameMarker(int marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// SOF2, SOF6, SOF10 and SOF14 are the progressive frame types.
bool IsProgressiveFrame(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

// Meant for a non-negative `a` and a positive `b`; for example, 9 over 8 gives 2.
int64_t DivideRoundingUp(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Walks the markers as the decoder does: bytes between segments are skipped, fill bytes too.
bool ReadJpegFrame(std::ifstream& in, const std::string& path, DeclaredImage& declared, std::string& errorMsg) {
  // The first two bytes must be the SOI marker FF D8.
  if (in.get() != 0xFF || in.get() != 0xD8) return CannotRead(path, "no JPEG start", errorMsg);
  while (true) {
    int c = in.get();
    if (c < 0) return CannotRead(path, "no frame header", errorMsg);
    // Any byte other than FF between segments is skipped.
    if (c != 0xFF) continue;
    // Repeated FF fill bytes are consumed until the marker byte itself.
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();
    if (marker < 0) return CannotRead(path, "no frame header", errorMsg);
    // TEM, the reserved 01 marker, RST0..RST7 and SOI have no length field.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    // Reaching scan data or the end of the image before any SOF means there is no size to read.
    if (marker == 0xD9 || marker == 0xDA) return CannotRead(path, "no frame header before the image data", errorMsg);
    int high = in.get(), low = in.get();
    // A failed first read leaves the stream failed, so the second read fails too and one check
    // covers both.
    if (low < 0) return CannotRead(path, "no frame header", errorMsg);
    const int length = (high << 8) | low;
    // The length counts its own two bytes, so 2 is the smallest valid value.
    if (length < 2) return CannotRead(path, "a damaged JPEG segment", errorMsg);
    if (!IsFrameMarker(marker)) {
      // A seek past the end makes the next get() fail, which ends the walk with "no frame header".
      in.seekg(length - 2, std::ios::cur);
      continue;
    }
    std::array<unsigned char, 6> frame{};
    // Precision, height, width and the component count take 6 bytes, so a segment length below 8
    // cannot hold them.
    if (length < 8 || !in.read(reinterpret_cast<char*>(frame.data()), frame.size()))
      return CannotRead(path, "a damaged frame header", errorMsg);
    // frame[0], the sample precision, is not used.
    const int height = (frame[1] << 8) | frame[2];
    const int width = (frame[3] << 8) | frame[4];
    const int components = frame[5];
    declared.size = {width, height};
    declared.progressive = IsProgressiveFrame(marker);
    int hMax = 1, vMax = 1;
    std::vector<std::pair<int, int>> sampling;
    for (int i = 0; i < components; ++i) {
      std::array<unsigned char, 3> component{};
      if (!in.read(reinterpret_cast<char*>(component.data()), component.size()))
        return CannotRead(path, "a damaged frame header", errorMsg);
      // Clamping the sampling factors to 1..4 keeps a damaged zero from dividing by zero in
      // DivideRoundingUp.
      int h = std::clamp(component[1] >> 4, 1, 4), v = std::clamp(component[1] & 0x0F, 1, 4);
      hMax = std::max(hMax, h);
      vMax = std::max(vMax, v);
      sampling.emplace_back(h, v);
    }
    declared.coefficientBytes = 0;
    for (const auto& [h, v] : sampling) {
      // Example for 4000 x 3000 at 4:2:0: Y (2,2) gives 500 x 375 blocks, padded to 500 x 376,
      // which is 24,064,000 bytes. Each chroma plane (1,1) gives 250 x 188 blocks, 6,016,000
      // bytes. The total is 36,096,000.
      int64_t blocksWide = DivideRoundingUp(DivideRoundingUp(int64_t(width) * h, hMax), 8);
      int64_t blocksHigh = DivideRoundingUp(DivideRoundingUp(int64_t(height) * v, vMax), 8);
      declared.coefficientBytes += DivideRoundingUp(blocksWide, h) * h * DivideRoundingUp(blocksHigh, v) * v * 64 * 2;
    }
    // The first frame header ends the walk; any later frames are not read.
    return true;
  }
}

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t LittleEndian32(const unsigned char* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

bool ReadDeclaredImage(const std::string& path, ImageFormat format, DeclaredImage& declared, std::string& errorMsg) {
  std::ifstream in(std::filesystem::path(NormalizeSeparators(path)), std::ios::binary);
  if (!in) return CannotRead(path, "the file cannot be opened", errorMsg);
  // Reset only after a successful open, so a later failure returns zero fields.
  declared = {};
  if (format == ImageFormat::Jpeg) return ReadJpegFrame(in, path, declared, errorMsg);
  if (IsPhoneFormat(format)) {
    // These containers are parsed by their own libraries; opening one reads its header only.
    try {
      vips::VImage image = OpenImage(path, format, true);
      declared.size = {image.width(), image.height()};
      return true;
    } catch (const vips::VError& error) {
      return CannotRead(path, DescribeImageError(error), errorMsg);
    }
  }
  // A short file reads fewer bytes; `got` is checked before each format uses them.
  std::array<unsigned char, 26> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const auto got = in.gcount();
  if (format == ImageFormat::Png) {
    // IHDR sits after the 8-byte signature and a 4-byte chunk length, with big-endian width at 16
    // and height at 20.
    if (got < 24 || std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
      return CannotRead(path, "no PNG header", errorMsg);
    const uint32_t width = BigEndian32(&head[16]), height = BigEndian32(&head[20]);
    // Values above INT32_MAX are clamped so that the conversion to int cannot turn negative.
    declared.size = {int(std::min<uint32_t>(width, INT32_MAX)), int(std::min<uint32_t>(height, INT32_MAX))};
    return true;
  }
  // BMP: the old core header holds 16-bit sizes, every later one 32-bit (a negative height
  // means the rows run top down).
  if (got < 26) return CannotRead(path, "no BMP header", errorMsg);
  // The info header's size follows the 14-byte file header; a size of 12 marks the core header,
  // with 16-bit width at 18 and height at 20.
  if (LittleEndian32(&head[14]) == 12) {
    declared.size = {head[18] | head[19] << 8, head[20] | head[21] << 8};
    return true;
  }
  // Widened to int64 before std::abs, so a height of INT32_MIN does not overflow.
  const int64_t width = int32_t(LittleEndian32(&head[18])), height = int32_t(LittleEndian32(&head[22]));
  declared.size = {int(std::min<int64_t>(std::abs(width), INT32_MAX)),
                   int(std::min<int64_t>(std::abs(height), INT32_MAX))};
  return true;
}

bool CheckImageLimits(const std::string& path, const DeclaredImage& declared, const ImageLimits& limits,
                      std::string& errorMsg) {
  // The product is taken in int64, so even two INT32_MAX sides cannot overflow.
  const int64_t pixels = int64_t(declared.size.width) * declared.size.height;
  const std::string size = std::to_string(declared.size.width) + " x " + std::to_string(declared.size.height);
  if (pixels > limits.maxPixels)
    return CannotRead(
        path, "it declares " + size + " pixels, more than the limit of " + std::to_string(limits.maxPixels), errorMsg);
  // coefficientBytes is computed for every JPEG, but only progressive ones are held to that limit.
  if (declared.progressive && declared.coefficientBytes > limits.maxJpegCoefficientBytes)
    return CannotRead(path,
                      "a progressive JPEG of " + size + " pixels would need " +
                          std::to_string(declared.coefficientBytes) + " bytes to decode, more than the limit of " +
                          std::to_string(limits.maxJpegCoefficientBytes),
                      errorMsg);
  return true;
}

}  // namespace albumist::images
