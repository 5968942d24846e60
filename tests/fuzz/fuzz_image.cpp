// A photo from outside: the header read before any pixel, the limits held against it, and only
// then the decoder, through the routine that makes the reduced copy at photo import. The limits
// here are small, so that no input makes the fuzzer decode a huge picture.
#include <cstdint>
#include <string>

#include "foundation/log.h"
#include "imaging/imagecodec.h"
#include "imaging/imageheader.h"
#include "imaging/imageroutines.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  fuzz::TempFolder folder;
  const std::string path = folder.Write("photo", fuzz::AsText(data, size));

  const auto format = images::SniffImageFormat(path);
  if (!format) return 0;
  images::DeclaredImage declared;
  std::string error;
  if (!images::ReadDeclaredImage(path, *format, declared, error)) return 0;
  ImageLimits limits;
  limits.maxPixels = 1 << 20;
  limits.maxJpegCoefficientBytes = 16 << 20;
  if (!images::CheckImageLimits(path, declared, limits, error)) return 0;

  // The limits only hold when the decoder sees no more pixels than the header declared.
  images::PixelSize decoded;
  if (images::ReadImageSize(path, decoded, error))
    fuzz::Expect(int64_t(decoded.width) * decoded.height <= int64_t(declared.size.width) * declared.size.height,
                 "the decoder reads " + std::to_string(decoded.width) + " x " + std::to_string(decoded.height) +
                     " pixels where the header declares " + std::to_string(declared.size.width) + " x " +
                     std::to_string(declared.size.height));

  ScaleOptions options;
  options.maxWidth = 64;
  options.maxHeight = 64;
  options.limits = limits;
  std::string scaleText, secondText;
  (void)ScaleImage(DayLog(), path, folder.File("reduced.jpg"), options, scaleText, secondText, error);
  return 0;
}
