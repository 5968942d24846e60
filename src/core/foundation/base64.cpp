/*
 * Encodes with Nettle's raw encoder. Decoding takes two passes: the text is first stripped of
 * blanks and checked strictly, so Nettle is given only whole blocks with padding at the end.
 */
#include "foundation/base64.h"

#include <nettle/base64.h>

#include <cstdint>

namespace albumist {

std::string EncodeBase64(const std::string& bytes) {
  // This is the full padded length, for example 8 characters for 5 bytes.
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return text;
}

bool DecodeBase64(const std::string& text, std::string& bytes, std::string& errorMsg) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/' || c == '=';
    if (!inAlphabet) {
      errorMsg = "not Base64 text";
      return false;
    }
    compact += c;
  }
  if (compact.size() % 4 != 0) {
    errorMsg = "Base64 text ends inside a block";
    return false;
  }
  // Padding may only close the text, and be at most two characters. "QQ==" passes; "Q===" (three
  // from the first pad) and "QQ=A" (a letter after it) are refused.
  const size_t firstPad = compact.find('=');
  if (firstPad != std::string::npos && (compact.size() - firstPad > 2 ||
                                        compact.find_first_not_of('=', firstPad) != std::string::npos)) {
    errorMsg = "Base64 text has padding inside";
    return false;
  }
  // BASE64_DECODE_LENGTH is an upper bound; `length` comes back as the number of bytes really
  // written, which is one for "QQ==".
  std::string decoded(BASE64_DECODE_LENGTH(compact.size()), '\0');
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t length = decoded.size();
  if (!base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(decoded.data()), compact.size(),
                            compact.data()) ||
      !base64_decode_final(&ctx)) {
    errorMsg = "not Base64 text";
    return false;
  }
  decoded.resize(length);
  bytes = std::move(decoded);
  return true;
}

}  // namespace albumist
