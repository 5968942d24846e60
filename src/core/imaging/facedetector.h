#pragma once
// Frontal faces by OpenCV's cascade classifier, with the cascade the system's OpenCV data
// package installs. Without it, no face is ever found and the framing goes by the salient region.
#include <string>
#include <vector>

#include "imaging/photoframing.h"

namespace albumist::images {

// The cascade file: $ALBUMIST_FACE_CASCADE when set (empty or a missing file switches faces off),
// else the first of OpenCV's installed data folders that holds it; empty when there is none.
std::string FindFaceCascade();

// Faces in an 8-bit grey picture of width x height pixels, rows packed, as boxes in fractions of
// the picture. False when no cascade could be loaded (`faces` then empty).
bool DetectFaces(const unsigned char* grey, int width, int height, std::vector<NormalBox>& faces);

}  // namespace albumist::images
