/*
 * Parses the movie's text description XML into a PText and an image name. FontSize, the two flags
 * and the colour are validated first; the two helpers read the flags and the colour. Only after
 * all checks pass is any field of `text` written.
 */
#include "designer/textdescription.h"

#include <pugixml.hpp>

#include "foundation/numbertext.h"
#include "foundation/xmlutils.h"
#include "foundation/textutils.h"

namespace albumist {
namespace {

// "true"/"false" in any letter case, or a whole number (0 is false).
bool ReadBoolean(const pugi::xml_node& node, bool& value) {
  if (!node) return false;
  const std::string text = Trim(node.text().get());
  // After Trim, "TRUE" and " false " both read. A number such as "2" reads as true, while "yes"
  // fails.
  if (EqualsIgnoreCaseAscii(text, "true")) return (value = true), true;
  if (EqualsIgnoreCaseAscii(text, "false")) return (value = false), true;
  const std::optional<int32_t> number = ParseInt32(text);
  if (!number) return false;
  value = *number != 0;
  return true;
}

bool ReadInt64(const pugi::xml_node& node, int64_t& value) {
  if (!node) return false;
  const std::optional<int64_t> number = ParseInt64(node.text().get());
  if (number) value = *number;
  return number.has_value();
}

}  // namespace

bool ReadTextDescription(std::string_view xml, PText& text, std::string& imageName, std::string& errorMsg) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), kXmlReadOptions, pugi::encoding_utf8)) {
    errorMsg = "the text description is no XML";
    return false;
  }
  const pugi::xml_node root = doc.child("PText");
  if (!root) {
    errorMsg = "the text description has no PText";
    return false;
  }
  int64_t color = 0;
  bool bold = false, vertical = false;
  const std::optional<int32_t> size = ParseInt32(root.child("FontSize").text().get());
  if (!size) {
    errorMsg = "FontSize is no whole number";
    return false;
  }
  if (!ReadBoolean(root.child("FontBold"), bold) || !ReadInt64(root.child("FontColor"), color) ||
      !ReadBoolean(root.child("DirectionVertical"), vertical)) {
    errorMsg = "FontBold, FontColor or DirectionVertical is missing or unreadable";
    return false;
  }
  // Because a failed read returns before this point, it leaves `text` and `imageName` as they
  // were. A missing Text, FontFamily, FontAlign or ImageName gives an empty string.
  text.Text = root.child("Text").text().get();
  text.FontFamily = root.child("FontFamily").text().get();
  // FontSize is stored as the decimal text of the parsed number, not as the original string.
  text.FontSize = std::to_string(*size);
  text.FontBold = bold;
  text.FontAlign = root.child("FontAlign").text().get();
  // The cast keeps only the low 32 bits, so 4294967295 gives 0xFFFFFFFF.
  text.FontColor = static_cast<uint32_t>(color);
  text.DirectionVertical = vertical;
  imageName = root.child("ImageName").text().get();
  return true;
}

}  // namespace albumist
