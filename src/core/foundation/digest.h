#pragma once
#include <string>

#include "foundation/codepage.h"

namespace albumist {

// MD5 of the text's bytes in the legacy code page, as 32 lower-case hex digits.
std::string MD5Hex(const std::string& text, const std::string& codePage = albumist::kDefaultLegacyCodePage);
// A fresh random identifier: 32 upper-case hex digits, no braces or dashes.
std::string NewGuidKey();

// MD5 of raw bytes, lower-case hex.
std::string Md5HexOfBytes(const std::string& bytes);

}  // namespace albumist
