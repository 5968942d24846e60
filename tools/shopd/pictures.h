#pragma once
// Pictures of the demo shop, made with libvips: SVG drawings rendered to JPEG or PNG, font
// samples, and template pictures scaled to the scale texts the client asks for.
#include <string>

namespace albumist::shopd {

// Renders the SVG text to `file` (JPEG for ".jpg", PNG otherwise) at the drawing's own size.
bool RenderSvgToFile(const std::string& svg, const std::string& file, std::string& errorMsg);

// A picture of `sample` written in an installed font family's face, dark grey on transparent, as PNG.
bool RenderFontSample(const std::string& family, const std::string& sample, const std::string& file,
                      std::string& errorMsg);

// The folder name for a scale text: a positive decimal ("0.5", "0.5000") becomes "%0.4f";
// "W,H" (a box, e.g. "100,100") stays. Empty when the text is neither.
std::string NormalizeScaleText(const std::string& scaleText);

// The picture `original` at the given scale text, made once into `cacheFile`: a decimal
// scales both sides, a box "W,H" shrinks the picture to fit in it (never enlarges).
bool MakeScaledPicture(const std::string& original, const std::string& scaleText, const std::string& cacheFile,
                       std::string& errorMsg);

}  // namespace albumist::shopd
