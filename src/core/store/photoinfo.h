#pragma once
// What the import learnt of each photo, kept beside the work's photo lists in "photoinfo.txt":
// when it was taken, its pixel size, and its quality signals, faces and salient region.
//
// A list file (UTF-8 with byte-order mark, CR LF): the line "albumist-photoinfo 1", then one line
// per photo, tab-separated:
//   copy name, capture time, capture source, width, height,
//   sharpness, blurred (0/1), hash, faces searched (0/1), faces, salient box
// The copy name is the file name of the reduced copy (entry of "imported.txt"), which ties a line to
// its photo; boxes are "x,y,w,h" in fractions of the photo, faces joined by ";". A photo imported
// without analysis leaves the last six fields empty. Works imported before this file existed have
// none, and a line that cannot be read is passed over.
#include <optional>
#include <string>
#include <vector>

#include "imaging/capturetime.h"
#include "imaging/imagegeometry.h"
#include "imaging/photoanalysis.h"

namespace albumist {

inline constexpr const char* kPhotoInfoFileName = "photoinfo.txt";

struct PhotoInfo {
  std::string copyName;
  images::CaptureTime captured;
  // The original's size, upright.
  images::PixelSize size;
  std::optional<images::PhotoSignals> signals;
};

std::string FormatPhotoInfoLine(const PhotoInfo& info);
std::optional<PhotoInfo> ParsePhotoInfoLine(const std::string& line);

// "x,y,w,h" with four decimals; boxes joined by ";".
std::string BoxText(const images::NormalBox& box);
std::string BoxListText(const std::vector<images::NormalBox>& boxes);
std::string SharpnessText(double sharpness);

// Missing file: true, nothing read.
bool ReadPhotoInfo(const std::string& workFolder, std::vector<PhotoInfo>& infos);
bool WritePhotoInfo(const std::string& workFolder, const std::vector<PhotoInfo>& infos, std::string& errorMsg);

// The near-duplicate group of each analysed entry, by copy name (see GroupNearDuplicates); 0 for
// an entry without analysis.
std::vector<int> NearDuplicateGroups(const std::vector<PhotoInfo>& infos);

// The entry of a reduced copy (by its file name), or null.
const PhotoInfo* FindPhotoInfo(const std::vector<PhotoInfo>& infos, const std::string& copyName);

}  // namespace albumist
