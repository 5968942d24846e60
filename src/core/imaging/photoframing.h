#pragma once
// Where a photo sits in a frame of another shape: the part of the photo the frame shows, chosen
// so that the faces in it stay whole, or else its most salient region stays in view. Geometry
// only; the boxes come from the analysis made at import.
#include <vector>

#include "imaging/imagegeometry.h"

namespace albumist::images {

// A box in fractions of the photo's width and height (0..1 each).
struct NormalBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const NormalBox&) const = default;
};

// The part of the photo a frame shows, in the photo's pixels.
struct CropRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

enum class FramingReason {
  Faces,    // every face is whole inside the crop
  Salient,  // the faces do not fit together (or there are none): the salient region leads
  Centre,   // nothing to go by
};

struct Framing {
  CropRect crop;
  // How far the crop is enlarged beyond the frame's cover size: always 1 here, the whole height or
  // width of the photo stays in the frame.
  double zoom = 1;
  FramingReason reason = FramingReason::Centre;
};

// The largest crop of the frame's aspect (width / height) that the photo covers, placed so that
// all faces are whole inside it, with a margin around them when there is room; when the faces
// cannot all fit, so that the salient box (or as much of it as fits) is centred; else centred on
// the photo. A photo or an aspect without area gives the whole photo.
Framing ChooseFraming(PixelSize photo, double frameAspect, const std::vector<NormalBox>& faces,
                      const NormalBox& salient);

}  // namespace albumist::images
