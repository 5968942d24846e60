#pragma once
// The analysis of a set of photo files as one report, for the command line: per photo its size,
// capture time, sharpness, hash, near-duplicate group, faces and salient region, as JSON.
#include <string>
#include <vector>

#include "foundation/log.h"
#include "imaging/capturetime.h"
#include "imaging/imageheader.h"
#include "imaging/photoanalysis.h"

namespace albumist::images {

struct PhotoReport {
  std::string path;
  // Set when the photo could not be analysed; the other fields are then empty.
  std::string errorMsg;
  PixelSize size;
  CaptureTime captured;
  PhotoSignals signals;
  int group = 0;
};

// The readable photos of a folder (by content, not name), sorted by name; not recursive.
std::vector<std::string> PhotosInFolder(const std::string& folder);

// Each file as the import would see it (a phone format set upright), checked against the limits
// before decoding; groups numbered over the analysed ones.
std::vector<PhotoReport> AnalysePhotoFiles(const DayLog& log, const std::vector<std::string>& files,
                                           const ImageLimits& limits);

// {"photos":[{...}, ...]}, boxes as {"x","y","w","h"} in fractions of the photo.
std::string PhotoReportJson(const std::vector<PhotoReport>& reports);

}  // namespace albumist::images
