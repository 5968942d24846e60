/*
 * Out-of-line members of XmlWriter. Attribute appends straight after the open start tag, so it
 * belongs between Start and the first content. Integer and Element close any pending start tag
 * before writing.
 */
#include "foundation/xmlwriter.h"

#include <charconv>

namespace albumist {

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  // The first attribute after Start is always preceded by one space; every later one uses the
  // style's gap.
  out += attributes++ == 0 ? std::string_view(" ") : style.attributeGap;
  out += name;
  out += "=\"";
  AppendXmlText(out, value, XmlTextForm::kAttributeValue);
  out += '"';
}

void XmlWriter::Integer(int64_t value) {
  CloseStart();
  // 24 bytes are more than the longest int64 text needs, which is 20 characters including the
  // sign, so to_chars always succeeds.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void XmlWriter::Element(std::string_view name, std::string_view text) {
  Start(name);
  Text(text);
  End(name);
}

}  // namespace albumist
