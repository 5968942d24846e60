/*
 * Turns drawings and template pictures into files with libvips. RenderSvgToFile and
 * RenderFontSample build an image in memory. MakeScaledPicture loads an original and resizes it
 * according to a scale text that NormalizeScaleText first puts in canonical form. All three end in
 * SaveImage, which encodes by the target's extension, and every libvips error becomes a false
 * return with errorMsg set.
 */
#include "pictures.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "foundation/xmlutils.h"

namespace albumist::shopd {

namespace {

bool IsPng(const std::string& file) { return albumist::EndsWith(albumist::ToLowerAscii(file), ".png"); }

bool SaveImage(vips::VImage image, const std::string& file, std::string& errorMsg) {
  try {
    void* buf = nullptr;
    size_t size = 0;
    if (IsPng(file)) {
      // Names ending ".png" in any case get PNG at compression 6; every other name is encoded as
      // JPEG.
      image.write_to_buffer(".png", &buf, &size, vips::VImage::option()->set("compression", 6));
    } else {
      // JPEG has no alpha, so transparent parts are flattened onto white before encoding at
      // quality 88.
      if (image.has_alpha()) image = image.flatten(vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}));
      image.write_to_buffer(".jpg", &buf, &size, vips::VImage::option()->set("Q", 88));
    }
    // The encoder's buffer is copied into a std::string and then released with g_free, since
    // libvips allocates it through GLib.
    std::string bytes(static_cast<const char*>(buf), size);
    g_free(buf);
    // The failure text of WriteFileAtomically is passed back unchanged in errorMsg.
    return albumist::WriteFileAtomically(file, bytes, errorMsg);
  } catch (const vips::VError& e) {
    errorMsg = std::string("cannot write picture ") + file + ": " + e.what();
    return false;
  }
}

}  // namespace

bool RenderSvgToFile(const std::string& svg, const std::string& file, std::string& errorMsg) {
  try {
    // The empty format string lets libvips pick the loader from the buffer's content. Sequential
    // access suits the single top-to-bottom pass made here.
    vips::VImage image = vips::VImage::new_from_buffer(svg.data(), svg.size(), "",
                                                       vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    // svgload copies nothing: keep the buffer alive until the pixels are out.
    image = image.copy_memory();
    return SaveImage(image, file, errorMsg);
  } catch (const vips::VError& e) {
    errorMsg = std::string("cannot render ") + file + ": " + e.what();
    return false;
  }
}

bool RenderFontSample(const std::string& family, const std::string& sample, const std::string& file,
                      std::string& errorMsg) {
  try {
    // The text is Pango markup, escaped as XML character data.
    std::string escaped;
    albumist::AppendXmlText(escaped, sample, albumist::XmlTextForm::kExactText);
    // The face by its family (the trailing comma keeps Pango from reading words of the name as
    // styles), not by "fontfile": libvips 8.14 keys its table of loaded font files by a string
    // the operation frees, so the second sample read freed memory.
    const std::string font = family + ",";
    // The face is chosen only through the "font" option. The height and dpi options set the size
    // of the rendered text.
    vips::VImage text = vips::VImage::text(escaped.c_str(), vips::VImage::option()
                                                                ->set("font", font.c_str())
                                                                ->set("height", 36)
                                                                ->set("dpi", 144));
    // One band of coverage: dark grey ink with that coverage as alpha.
    vips::VImage ink = text.new_from_image(std::vector<double>{51, 51, 51});
    // The coverage is joined as a fourth band and the image tagged sRGB, so it is saved as RGB
    // with alpha.
    vips::VImage out = ink.bandjoin(text).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // Places the text on a canvas 16 wider and 12 taller at offset (8, 6), giving margins of 8 px
    // left and right and 6 px top and bottom. The added pixels are zero, which is fully
    // transparent.
    out = out.embed(8, 6, out.width() + 16, out.height() + 12);
    // Cast to unsigned 8-bit samples before encoding.
    return SaveImage(out.cast(VIPS_FORMAT_UCHAR), file, errorMsg);
  } catch (const vips::VError& e) {
    errorMsg = std::string("cannot render the font sample ") + file + ": " + e.what();
    return false;
  }
}

// For example, " 0.5 " gives "0.5000" and "100,100" gives "100,100", while "0", "5", "1,0" and
// "abc" give an empty string.
std::string NormalizeScaleText(const std::string& scaleText) {
  std::string text = albumist::Trim(scaleText);
  auto comma = text.find(',');
  if (comma != std::string::npos) {
    auto w = albumist::ParseInt32(text.substr(0, comma));
    auto h = albumist::ParseInt32(text.substr(comma + 1));
    // Each side of a box must be 1 to 4000. The pair is rebuilt from the parsed numbers.
    if (!w || !h || *w < 1 || *h < 1 || *w > 4000 || *h > 4000) return {};
    return std::to_string(*w) + "," + std::to_string(*h);
  }
  // Texts longer than 16 characters are refused before strtod sees them.
  if (text.empty() || text.size() > 16) return {};
  char* end = nullptr;
  double scale = std::strtod(text.c_str(), &end);
  // strtod must consume the whole text, and the value must be finite and in (0, 4]. So "1e0"
  // passes as "1.0000", while "0.5x", "inf" and "nan" fail.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(scale) || scale <= 0 || scale > 4) return {};
  char buf[32];
  // Four decimals make equal scales share one folder: "0.5" and ".50" both give "0.5000". Values
  // that round alike also share one, such as 0.12341 and 0.12344, both "0.1234".
  std::snprintf(buf, sizeof buf, "%0.4f", scale);
  return buf;
}

bool MakeScaledPicture(const std::string& original, const std::string& scaleText, const std::string& cacheFile,
                       std::string& errorMsg) {
  // The text is normalised again here, so callers may pass it raw or already normalised.
  const std::string norm = NormalizeScaleText(scaleText);
  if (norm.empty()) {
    errorMsg = "unknown scale text '" + scaleText + "'";
    return false;
  }
  try {
    vips::VImage image = vips::VImage::new_from_file(original.c_str());
    auto comma = norm.find(',');
    if (comma != std::string::npos) {
      double w = std::stod(norm.substr(0, comma)), h = std::stod(norm.substr(comma + 1));
      // The fit factor is the smaller side ratio, capped at 1. A 2400x1200 picture in box
      // "100,100" gives min(0.0417, 0.0833, 1) = 0.0417, about 100x50.
      double f = std::min({w / image.width(), h / image.height(), 1.0});
      if (f < 1.0) image = image.resize(f, vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
    } else {
      double f = std::stod(norm);
      // A scale within 1e-6 of 1 keeps the original pixels, only re-encoded by the cache file's
      // extension.
      if (std::fabs(f - 1.0) > 1e-6) image = image.resize(f, vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
    }
    return SaveImage(image, cacheFile, errorMsg);
  } catch (const vips::VError& e) {
    errorMsg = std::string("cannot scale ") + original + ": " + e.what();
    return false;
  }
}

}  // namespace albumist::shopd
