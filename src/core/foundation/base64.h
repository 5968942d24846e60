#pragma once
// Base64 of the standard alphabet with padding, as the designer sends cover images and archives
// carry them.
#include <string>

namespace albumist {

std::string EncodeBase64(const std::string& bytes);
// Line breaks and blanks between the characters are skipped; any other character outside the
// alphabet, a misplaced "=" or a length that does not close a block is refused (bytes untouched).
bool DecodeBase64(const std::string& text, std::string& bytes, std::string& errorMsg);

}  // namespace albumist
