/*
 * XML helpers built on pugixml, plus an escaper that writes its output as it goes. AppendXmlText
 * walks UTF-8 text once. It leaves runs of acceptable bytes in place and stops only at a byte that
 * must be escaped, rewritten or dropped. IsXmlElementName uses that escaper to reject names whose
 * bytes it would change. CopyXmlChildren copies only the fields that IsPlainTextElement accepts.
 */
#include "foundation/xmlutils.h"

#include <cstdint>

namespace albumist {

bool IsPlainTextElement(const pugi::xml_node& node) {
  // An element with no children has nothing to fail the loop, so an empty element counts as plain
  // text.
  if (node.type() != pugi::node_element) return false;
  for (const auto& child : node.children())
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
  return true;
}

namespace {

// A continuation byte has the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at text[i] (2 to 4 bytes; a surrogate's three-byte
// form counts as well-formed here) and its code point; 0 when the bytes are not one.
size_t DecodeSequence(std::string_view text, size_t i, uint32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  uint32_t minimum = 0;
  // The leads C0 and C1 could only start overlong two-byte forms and are refused. Leads from F5
  // upward, and continuation bytes in the lead position, fall to the final branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is not well-formed.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if (!IsContinuation(byte(k))) return 0;
    codePoint = (codePoint << 6) | (byte(k) & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800. The upper
  // bound rejects F4 90 80 80, which decodes to 0x110000.
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  return length;
}

bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, uint32_t c) {
  // This is called only with a code point built from a surrogate pair, which is 0x10000 or above,
  // so the four-byte form is always the right one.
  out += static_cast<char>(0xF0 | (c >> 18));
  out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

void CopyXmlChildren(const std::string& elementName, const pugi::xml_node& source, pugi::xml_node target) {
  for (const auto& child : source.children()) {
    // Each child node of `source`, of any node type, gets one new element, even when it has no
    // plain fields.
    pugi::xml_node copy = target.append_child(elementName.c_str());
    for (const auto& field : child.children()) {
      if (!IsPlainTextElement(field)) continue;
      pugi::xml_node copied = copy.append_child(field.name());
      // An empty text adds no text node, so the copy stays an empty element.
      if (*field.text().get()) copied.text().set(field.text().get());
    }
  }
}

void AppendXmlText(std::string& out, std::string_view text, XmlTextForm form) {
  const bool attribute = form == XmlTextForm::kAttributeValue;
  size_t plainStart = 0;
  // flush appends the pending run of bytes, from plainStart up to `end`, unchanged.
  const auto flush = [&](size_t end) { out.append(text.data() + plainStart, end - plainStart); };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Plain ASCII, the usual case, is copied in runs.
    if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && !(attribute && c == '"')) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      uint32_t codePoint = 0;
      const size_t length = DecodeSequence(text, i, codePoint);
      // A well-formed sequence that XML allows stays inside the current run.
      if (length != 0 && codePoint != 0xFFFE && codePoint != 0xFFFF && !IsHighSurrogate(codePoint) &&
          !IsLowSurrogate(codePoint)) {
        i += length;
        continue;
      }
      flush(i);
      uint32_t low = 0;
      // A high surrogate followed straight away by a low one is joined into one character. ED A0
      // 80 ED B0 80 decodes to 0xD800 and 0xDC00, which gives 0x10000 and is written as F0 90 80
      // 80.
      if (length == 3 && IsHighSurrogate(codePoint) && DecodeSequence(text, i + 3, low) == 3 &&
          IsLowSurrogate(low)) {
        AppendUtf8(out, 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00));
        i += 6;
      } else {
        // A bad lead byte drops only that one byte, and the next byte is examined again. A
        // well-formed sequence that is refused, such as U+FFFE or a lone surrogate, is dropped
        // whole.
        i += length != 0 ? length : 1;  // dropped
      }
      plainStart = i;
      continue;
    }
    flush(i);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      case '\n':
        if (form == XmlTextForm::kStoredText) out += "\r\n";
        else out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        if (form == XmlTextForm::kStoredText) {
          // A CR followed by LF is consumed as one break, so "a\r\nb" gets a single CR LF rather
          // than two.
          if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
          out += "\r\n";
        } else {
          // The exact and attribute forms keep a lone CR as a reference, because parsers turn a
          // raw CR into LF.
          out += "&#13;";
        }
        break;
      // The quote only reaches this switch in the attribute form, since it is part of the plain
      // run otherwise.
      default: break;  // a control character XML 1.0 cannot carry
    }
    ++i;
    plainStart = i;
  }
  flush(text.size());
}

bool IsXmlElementName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.';
    // The first byte must be a letter, "_" or a byte of 0x80 or above. Digits, "-" and "." are
    // allowed only after it, and a colon is allowed nowhere.
    if (!letter && !(i > 0 && later)) return false;
  }
  // Non-ASCII bytes must at least be well-formed UTF-8 text without characters dropped above.
  std::string checked;
  AppendXmlText(checked, name);
  // A name passes only when escaping leaves it byte for byte unchanged. A dropped invalid byte, or
  // a surrogate pair rewritten as one character, makes the two strings differ.
  return checked == name;
}

}  // namespace albumist
