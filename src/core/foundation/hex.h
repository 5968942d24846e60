#pragma once
// Hexadecimal digits, for digests, enciphered settings and percent-encoding.
#include <string>
#include <string_view>

namespace albumist {

enum class HexCase { Upper, Lower };

// Two digits per byte.
std::string HexEncode(std::string_view bytes, HexCase letterCase);
// The digit for 0..15.
char HexDigit(unsigned value, HexCase letterCase);
// 0..15 for a digit of either case, -1 for anything else.
int HexDigitValue(char c);

}  // namespace albumist
