#pragma once
// The settings cipher: DES in ECB mode over zero-padded 8-byte blocks, written as hex digits.
// Both routines take byte texts; callers convert to the legacy code page first.
#include <string>

#include "foundation/codepage.h"

namespace albumist {

std::string EncryptHexText(const std::string& text, const std::string& key);
// Empty on any failure (empty input, a character that is not a hex digit).
std::string DecryptHexText(const std::string& hex, const std::string& key);

// Deciphers an enciphered setting: key converted to the legacy code page, result read back
// from it. Empty when deciphering fails.
std::string DecipherSetting(const std::string& hex, const std::string& key,
                            const std::string& codePage = kDefaultLegacyCodePage);
std::string EncipherSetting(const std::string& text, const std::string& key,
                            const std::string& codePage = kDefaultLegacyCodePage);

}  // namespace albumist
