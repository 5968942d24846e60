// A photo from a phone (HEIC, AVIF, WebP, TIFF): the container's header read and held against the
// limits, then everything the import does with it: the upright reduced copy, the full-size JPEG,
// the capture time from its EXIF, and the analysis of the reduced copy. The limits here are small,
// so that no input makes the fuzzer decode a huge picture.
#include <cstdint>
#include <string>

#include "foundation/log.h"
#include "imaging/capturetime.h"
#include "imaging/imagecodec.h"
#include "imaging/imageheader.h"
#include "imaging/imageroutines.h"
#include "imaging/photoanalysis.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  fuzz::TempFolder folder;
  const std::string path = folder.Write("photo", fuzz::AsText(data, size));

  const auto format = images::SniffImageFormat(path);
  if (!format || !images::IsPhoneFormat(*format)) return 0;
  std::string error;
  images::CaptureTime time;
  fuzz::Expect(images::ReadCaptureTime(path, time, error), "an existing file always has a capture time");
  fuzz::Expect(time.text.size() == 19, "a capture time of another shape: " + time.text);

  images::DeclaredImage declared;
  if (!images::ReadDeclaredImage(path, *format, declared, error)) return 0;
  ImageLimits limits;
  limits.maxPixels = 1 << 20;
  if (!images::CheckImageLimits(path, declared, limits, error)) return 0;

  ScaleOptions options;
  options.maxWidth = 64;
  options.maxHeight = 64;
  options.limits = limits;
  std::string scaleText, secondText;
  const std::string reduced = folder.File("reduced.jpg");
  if (!ScaleImage(DayLog(), path, reduced, options, scaleText, secondText, error)) return 0;
  (void)MakeUprightJpeg(DayLog(), path, folder.File("full.jpg"), 0, limits, error);
  images::PhotoSignals signals;
  fuzz::Expect(images::AnalysePhoto(reduced, signals, error), "a reduced copy the import wrote cannot be analysed: " + error);
  return 0;
}
