/*
 * Makes reproducible noise photos with libvips and returns them as encoded bytes, or writes them
 * to a file. One Gaussian noise image is combined with two mirrored copies of itself to make three
 * colour bands. The result is saved to a PNG or JPEG buffer, and the bytes are copied out before
 * the buffer is released.
 */
#include "noisephoto.h"

#include <vips/vips8>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"

namespace albumist::test {

std::string NoisePhoto(int width, int height, const std::string& extension, unsigned seed, bool progressive) {
  using vips::VImage;
  // The image library has to be set up before any VImage call.
  images::EnsureImageLibrary();
  const VImage noise = VImage::gaussnoise(
      width, height, VImage::option()->set("sigma", 60.0)->set("mean", 128.0)->set("seed", static_cast<int>(seed & 0x7fffffff)));
  // A copy rotated 180 degrees and a horizontally flipped copy become the second and third bands.
  // The three channels therefore hold different values at each pixel while coming from a single
  // seed.
  const VImage picture = noise.bandjoin(noise.rot180()).bandjoin(noise.fliphor()).cast(VIPS_FORMAT_UCHAR);
  // Only ".png" in any letter case chooses PNG. Every other extension, including an empty one,
  // gives JPEG.
  VipsBlob* blob = ToLowerAscii(extension) == ".png"
                       ? picture.pngsave_buffer(VImage::option()->set("interlace", progressive))
                       : picture.jpegsave_buffer(VImage::option()
                                                     ->set("Q", 90)
                                                     ->set("interlace", progressive)
                                                     ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF));
  std::string bytes(static_cast<const char*>(blob->area.data), blob->area.length);
  // The bytes are already copied into the string, so the buffer's reference can be dropped.
  vips_area_unref(VIPS_AREA(blob));
  return bytes;
}

void WriteNoisePhoto(const std::string& path, int width, int height, bool progressive) {
  const std::filesystem::path file(path);
  // The seed hashes only the file name, so the same name in another folder gives the same pixels.
  const auto seed = static_cast<unsigned>(std::hash<std::string>{}(file.filename().string()));
  std::string error;
  // The extension of the path chooses the format. A failed write becomes an exception carrying the
  // error text.
  if (!WriteFileAtomically(path, NoisePhoto(width, height, file.extension().string(), seed, progressive), error))
    throw std::runtime_error(error);
}

}  // namespace albumist::test
