#pragma once
// Text fields whose size is counted in bytes of the legacy code page, as the shop's tables
// and the old client's datasets count them.
#include <cstddef>
#include <string>

namespace albumist {

// The longest prefix of the UTF-8 text whose legacy-code-page form takes at most maxBytes
// bytes; cut between characters, never inside one. The result stays UTF-8.
std::string CutToLegacyBytes(const std::string& utf8, size_t maxBytes, const std::string& codePage);

}  // namespace albumist
