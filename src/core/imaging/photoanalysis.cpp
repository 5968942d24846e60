/*
 * Derives sharpness, a difference hash, face boxes and a salient box from one downscaled copy of a
 * picture. AnalysePhoto decodes that copy with libvips, flattens it and renders it into memory. It
 * then makes an 8-bit grey buffer that OpenCV wraps without copying for the blur score, the hash
 * and the face search, and gives the colour copy to libvips' attention search. A libvips or OpenCV
 * exception becomes a false return with a message, and `signals` is written only on success.
 */
#include "imaging/photoanalysis.h"

#include <algorithm>
#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "foundation/fileutils.h"
#include "imaging/facedetector.h"
#include "imaging/imagecodec.h"
#include "imaging/perceptualhash.h"

using vips::VImage;

namespace albumist::images {
namespace {

// The salient box covers this share of each side of the photo, around libvips' attention point.
constexpr double kSalientShare = 0.5;

struct GreyPixels {
  // The buffer comes from libvips' write_to_memory, so it is released with g_free.
  std::unique_ptr<unsigned char, decltype(&g_free)> data{nullptr, &g_free};
  int width = 0;
  int height = 0;
};

GreyPixels ToGrey(const VImage& colour) {
  // One band of 8 bits per pixel is the layout that both the cv::Mat and DetectFaces read in
  // AnalysePhoto.
  VImage grey = colour.colourspace(VIPS_INTERPRETATION_B_W).extract_band(0).cast(VIPS_FORMAT_UCHAR);
  GreyPixels pixels;
  size_t size = 0;
  pixels.data.reset(static_cast<unsigned char*>(grey.write_to_memory(&size)));
  pixels.width = grey.width();
  pixels.height = grey.height();
  return pixels;
}

double LaplacianVariance(const cv::Mat& grey) {
  cv::Mat laplacian;
  // A 64-bit float result keeps the negative edge responses that an 8-bit result would clip; the
  // variance is the squared standard deviation.
  cv::Laplacian(grey, laplacian, CV_64F);
  cv::Scalar mean, deviation;
  cv::meanStdDev(laplacian, mean, deviation);
  return deviation[0] * deviation[0];
}

uint64_t HashOf(const cv::Mat& grey) {
  cv::Mat small;
  // The image is area-averaged down to 9 x 8 pixels. The newly allocated result is continuous, so
  // its first row pointer covers all 72 pixels that DifferenceHash reads.
  cv::resize(grey, small, cv::Size(9, 8), 0, 0, cv::INTER_AREA);
  return DifferenceHash(small.ptr<unsigned char>(0));
}

NormalBox SalientBox(const VImage& colour) {
  const int width = std::max(1, int(colour.width() * kSalientShare));
  const int height = std::max(1, int(colour.height() * kSalientShare));
  int attentionX = colour.width() / 2, attentionY = colour.height() / 2;
  colour.smartcrop(width, height,
                   VImage::option()
                       ->set("interesting", VIPS_INTERESTING_ATTENTION)
                       ->set("attention_x", &attentionX)
                       ->set("attention_y", &attentionY));
  // Example: a 768 x 512 copy asks for a 384 x 256 box. An attention point at (700, 100) gives
  // left 508, clamped to 384, and top -28, clamped to 0, so the box is (0.5, 0, 0.5, 0.5).
  const double left = std::clamp(attentionX - width / 2, 0, colour.width() - width);
  const double top = std::clamp(attentionY - height / 2, 0, colour.height() - height);
  return {left / colour.width(), top / colour.height(), double(width) / colour.width(),
          double(height) / colour.height()};
}

}  // namespace

bool AnalysePhoto(const std::string& path, PhotoSignals& signals, std::string& errorMsg) {
  try {
    EnsureImageLibrary();
    const auto format = SniffImageFormat(path);
    if (!format) {
      errorMsg = std::string("not a ") + kReadableFormats + " picture: " + path;
      return false;
    }
    // The reduced copy is small already; the decoder's shrink-on-load makes this copy cheaper
    // still. Turned as the import turns: phone formats upright, the others as stored.
    VImage colour = VImage::thumbnail(NormalizeSeparators(path).c_str(), kAnalysisSide,
                                      VImage::option()
                                          ->set("height", kAnalysisSide)
                                          ->set("size", VIPS_SIZE_DOWN)
                                          ->set("no_rotate", !IsPhoneFormat(*format)));
    // Transparent parts are laid on white before the grey conversion and the attention search.
    if (colour.has_alpha()) colour = colour.flatten(VImage::option()->set("background", std::vector<double>{255}));
    // Rendering once into memory keeps the grey conversion and the attention search from each
    // re-running the decode.
    colour = ToEightBitDisplay(colour).copy_memory();
    // The attention search wants colour; a grey photo simply has none.
    if (colour.bands() == 1) colour = colour.colourspace(VIPS_INTERPRETATION_sRGB);

    GreyPixels grey = ToGrey(colour);
    const cv::Mat greyMat(grey.height, grey.width, CV_8UC1, grey.data.get());
    PhotoSignals result;
    result.sharpness = LaplacianVariance(greyMat);
    result.blurred = result.sharpness < kBlurredBelow;
    result.hash = HashOf(greyMat);
    result.facesSearched = DetectFaces(grey.data.get(), grey.width, grey.height, result.faces);
    result.salient = SalientBox(colour);
    signals = std::move(result);
    return true;
  } catch (const vips::VError& error) {
    errorMsg = "cannot analyse " + path + ": " + DescribeImageError(error);
  } catch (const cv::Exception& error) {
    errorMsg = "cannot analyse " + path + ": " + error.what();
  }
  return false;
}

}  // namespace albumist::images
