#pragma once
// The demo shop's drawings: page backgrounds, photo frames, masks and decorations, as SVG
// texts that the shop renders with libvips at its first start. Every picture has a resource
// key of the shop's layout: ten digits of a date and hour (YYYYMMDDHH) followed by the file name.
#include <string>
#include <vector>

namespace albumist::shopd {

enum class ArtKind { Background = 1, Stamp = 2, Frame = 3, Mask = 4 };

// Material types of the materials page (the number in "materials.aspx?Type=").
const char* ArtKindTitle(ArtKind kind);

struct SampleArt {
  std::string key;
  ArtKind kind = ArtKind::Background;
  std::string title;  // shown on the materials page
  int width = 0;      // picture size at full (print) resolution
  int height = 0;
  std::string svg;
};

const std::vector<SampleArt>& SampleArtworks();
const SampleArt* FindSampleArt(const std::string& key);

// A product card picture: a soft tile with a drawn product and its name.
std::string ProductThumbSvg(int productType, const std::string& name, const std::string& caption, int hue);
// The start picture offered by the client configuration.
std::string IndexPictureSvg();

}  // namespace albumist::shopd
