#pragma once
// What the import learns of a photo from its reduced copy, so that choosing, sorting and framing
// later cost nothing: how sharp it is, its perceptual hash, its faces and its salient region.
// The original is never decoded again for it.
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/imagegeometry.h"
#include "imaging/photoframing.h"

namespace albumist::images {

// The analysis works on a copy of at most this many pixels a side: the scores then compare
// across photos whatever the size of their copies.
// Large enough that a face a twentieth of a group photo's width is still found.
inline constexpr int kAnalysisSide = 768;
// A variance of the Laplacian below this, on the analysis copy, is a blurred photo.
inline constexpr double kBlurredBelow = 60;

struct PhotoSignals {
  double sharpness = 0;
  bool blurred = false;
  uint64_t hash = 0;
  // False when no face cascade is installed: `faces` is then empty for want of looking.
  bool facesSearched = false;
  std::vector<NormalBox> faces;
  NormalBox salient;
};

// The signals of the picture at `path` (a reduced copy, or an original: a phone format is read
// upright, as the import reads it). False with a message when it cannot be read.
bool AnalysePhoto(const std::string& path, PhotoSignals& signals, std::string& errorMsg);

}  // namespace albumist::images
