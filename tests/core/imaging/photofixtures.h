#pragma once
// Real pictures for the image tests: photo-like JPEGs of a chosen pixel and file size, and marked
// pictures whose red quarter shows which way they were turned.
#include <cstdint>
#include <string>
#include <vector>

namespace albumist::test {

// A noise-textured colour gradient of width x height, JPEG, encoded so that the file comes close
// to `approxBytes` (within about a tenth). Returns the file's size.
int64_t MakePhoto(const std::string& path, int width, int height, int64_t approxBytes);

// A picture whose top-left quarter is red and the rest blue; encoded by the extension
// (".png" PNG, anything else JPEG at high quality).
void MakeMarkedPicture(const std::string& path, int width, int height);
// The JPEG's frame header rewritten to declare width x height: a header of a few hundred bytes
// that claims a picture of any size.
std::string WithDeclaredJpegSize(std::string jpeg, int width, int height);
// A picture whose left `leftColumns` columns are red and the rest blue, as PNG.
void MakeTwoColourPicture(const std::string& path, int width, int height, int leftColumns);

enum class Quarter { TopLeft, TopRight, BottomRight, BottomLeft, None };
// Which quarter of the picture is red (judged at the quarters' centres); None when none or several.
Quarter RedQuarter(const std::string& path);

struct PictureInfo {
  int width = 0;
  int height = 0;
  int bands = 0;
  std::string loader;  // libvips' loader nickname: "jpegload", "pngload"
};
PictureInfo ReadPicture(const std::string& path);
// The pixel's bands.
std::vector<double> PixelAt(const std::string& path, int x, int y);
bool LooksRed(const std::vector<double>& pixel);
bool LooksBlue(const std::vector<double>& pixel);

// Every file and folder below `folder`, relative to it, sorted.
std::vector<std::string> EntriesBelow(const std::string& folder);
// True when some entry below `folder` is a temporary ".part-" file.
bool HasPartFiles(const std::string& folder);
// The file's first bytes name its encoding.
bool IsJpegData(const std::string& bytes);
bool IsPngData(const std::string& bytes);

}  // namespace albumist::test
