/*
 * Cuts UTF-8 text to a byte budget counted in a legacy code page, trying cheap cases first. Pure
 * ASCII is cut directly, and text whose whole conversion fits is returned as it is. Only otherwise
 * is each character converted alone to count its bytes.
 */
#include "foundation/legacytext.h"

#include "foundation/codepage.h"

namespace albumist {
namespace {

size_t Utf8CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string CutToLegacyBytes(const std::string& utf8, size_t maxBytes, const std::string& codePage) {
  // ASCII is one byte a character in every legacy code page: the common case needs no converter.
  if (IsAscii(utf8)) return utf8.substr(0, maxBytes);
  if (ToLegacyCodePage(utf8, codePage).size() <= maxBytes) return utf8;
  size_t used = 0, end = 0;
  while (end < utf8.size()) {
    size_t length = Utf8CharLength(static_cast<unsigned char>(utf8[end]));
    // A sequence cut short at the end stops the cut instead of reading past the text.
    if (end + length > utf8.size()) break;
    const std::string character = utf8.substr(end, length);
    const size_t legacy = static_cast<unsigned char>(character[0]) < 0x80 ? 1 : ToLegacyCodePage(character, codePage).size();
    // With a budget of 5, "ab" then two-byte characters gives 1+1+2=4, which fits; the next one
    // would make 6, so the cut ends there.
    if (used + legacy > maxBytes) break;
    used += legacy;
    end += length;
  }
  return utf8.substr(0, end);
}

}  // namespace albumist
