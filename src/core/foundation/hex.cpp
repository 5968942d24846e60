/*
 * Converts between bytes and hexadecimal digits. HexEncode writes the high nibble first, so byte
 * 0xA5 becomes "A5" or "a5".
 */
#include "foundation/hex.h"

namespace albumist {

char HexDigit(unsigned value, HexCase letterCase) {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  // Masking to four bits lets callers pass a whole byte or a shifted value without checking its
  // range.
  return (letterCase == HexCase::Upper ? kUpper : kLower)[value & 0xF];
}

std::string HexEncode(std::string_view bytes, HexCase letterCase) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex += HexDigit(c >> 4, letterCase);
    hex += HexDigit(c, letterCase);
  }
  return hex;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace albumist
