#include "imaging/facedetector.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace albumist::images {
namespace {

constexpr const char* kCascadeName = "haarcascade_frontalface_alt2.xml";

// A face smaller than this share of the picture's shorter side is a false find or too small to
// matter for framing.
constexpr double kSmallestFace = 0.05;

// A classifier is not safe to share between threads; each import worker keeps its own.
cv::CascadeClassifier* ThreadCascade() {
  thread_local std::unique_ptr<cv::CascadeClassifier> cascade;
  thread_local std::string loadedFrom;
  const std::string path = FindFaceCascade();
  if (path.empty()) return nullptr;
  if (!cascade || loadedFrom != path) {
    auto loaded = std::make_unique<cv::CascadeClassifier>();
    if (!loaded->load(path)) return nullptr;
    cascade = std::move(loaded);
    loadedFrom = path;
  }
  return cascade.get();
}

}  // namespace

std::string FindFaceCascade() {
  std::error_code ec;
  if (const char* chosen = std::getenv("ALBUMIST_FACE_CASCADE"))
    return std::filesystem::is_regular_file(chosen, ec) ? chosen : "";
  for (const char* folder : {"/usr/share/opencv4/haarcascades/", "/usr/local/share/opencv4/haarcascades/",
                             "/usr/share/opencv/haarcascades/"}) {
    const std::string path = std::string(folder) + kCascadeName;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

bool DetectFaces(const unsigned char* grey, int width, int height, std::vector<NormalBox>& faces) {
  faces.clear();
  cv::CascadeClassifier* cascade = ThreadCascade();
  if (!cascade) return false;
  if (width <= 0 || height <= 0) return true;
  const cv::Mat picture(height, width, CV_8UC1, const_cast<unsigned char*>(grey));
  // No histogram equalisation: a large plain area (sky, a wall) would dominate it and wash out
  // the faces.
  const int smallest = std::max(12, int(std::min(width, height) * kSmallestFace));
  std::vector<cv::Rect> found;
  cascade->detectMultiScale(picture, found, 1.1, 4, 0, cv::Size(smallest, smallest));
  for (const cv::Rect& r : found)
    faces.push_back({double(r.x) / width, double(r.y) / height, double(r.width) / width, double(r.height) / height});
  return true;
}

}  // namespace albumist::images
