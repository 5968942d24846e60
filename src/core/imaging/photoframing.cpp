#include "imaging/photoframing.h"

#include <algorithm>

namespace albumist::images {
namespace {

// A face box grown by this share of its size on each side: a chin or a forehead cut at the
// frame's edge looks cut even when the detector's box is whole.
constexpr double kFaceMargin = 0.15;

struct Span {
  double low = 0;
  double high = 0;
  double Length() const { return high - low; }
};

// The start of a window of `length` inside [0, total] centred on `span`, moved back inside.
double CentredStart(const Span& span, double length, double total) {
  const double centre = (span.low + span.high) / 2;
  return std::clamp(centre - length / 2, 0.0, std::max(0.0, total - length));
}

struct PixelBox {
  Span x;
  Span y;
};

PixelBox ToPixels(const NormalBox& box, PixelSize photo, double margin) {
  const double w = box.width * photo.width, h = box.height * photo.height;
  const double left = box.x * photo.width - w * margin, top = box.y * photo.height - h * margin;
  return {{std::max(0.0, left), std::min<double>(photo.width, left + w * (1 + 2 * margin))},
          {std::max(0.0, top), std::min<double>(photo.height, top + h * (1 + 2 * margin))}};
}

PixelBox Union(const std::vector<NormalBox>& faces, PixelSize photo, double margin) {
  PixelBox all = ToPixels(faces.front(), photo, margin);
  for (const NormalBox& face : faces) {
    const PixelBox one = ToPixels(face, photo, margin);
    all.x = {std::min(all.x.low, one.x.low), std::max(all.x.high, one.x.high)};
    all.y = {std::min(all.y.low, one.y.low), std::max(all.y.high, one.y.high)};
  }
  return all;
}

bool Fits(const PixelBox& box, const CropRect& crop) {
  // A hair of slack: the boxes are fractions turned back into pixels.
  constexpr double kSlack = 1e-6;
  return box.x.Length() <= crop.width + kSlack && box.y.Length() <= crop.height + kSlack;
}

CropRect Centred(const PixelBox& box, CropRect crop, PixelSize photo) {
  crop.x = CentredStart(box.x, crop.width, photo.width);
  crop.y = CentredStart(box.y, crop.height, photo.height);
  return crop;
}

}  // namespace

Framing ChooseFraming(PixelSize photo, double frameAspect, const std::vector<NormalBox>& faces,
                      const NormalBox& salient) {
  Framing framing;
  framing.crop = {0, 0, double(photo.width), double(photo.height)};
  if (photo.width <= 0 || photo.height <= 0 || !(frameAspect > 0)) return framing;
  const double photoAspect = double(photo.width) / photo.height;
  if (photoAspect > frameAspect)
    framing.crop.width = photo.height * frameAspect;
  else
    framing.crop.height = photo.width / frameAspect;

  std::vector<NormalBox> real;
  std::copy_if(faces.begin(), faces.end(), std::back_inserter(real), [](const NormalBox& b) { return !b.Empty(); });
  if (!real.empty()) {
    for (double margin : {kFaceMargin, 0.0}) {
      const PixelBox all = Union(real, photo, margin);
      if (!Fits(all, framing.crop)) continue;
      framing.crop = Centred(all, framing.crop, photo);
      framing.reason = FramingReason::Faces;
      return framing;
    }
  }
  const PixelBox whole{{0, double(photo.width)}, {0, double(photo.height)}};
  const bool useSalient = !salient.Empty();
  framing.crop = Centred(useSalient ? ToPixels(salient, photo, 0) : whole, framing.crop, photo);
  framing.reason = useSalient ? FramingReason::Salient : FramingReason::Centre;
  return framing;
}

}  // namespace albumist::images
