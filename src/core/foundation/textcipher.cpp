/*
 * Enciphers and deciphers setting texts with single DES, whose eight-byte key is folded from the
 * given key text; the ciphertext travels as upper-case hex. Encryption pads to whole blocks with
 * NUL bytes, and decryption cuts the plain text at its first NUL, so the padding disappears on the
 * way back. The setting wrappers convert text and key to the legacy code page around both steps.
 */
#include "foundation/textcipher.h"

#include <nettle/des.h>

#include <array>
#include <cstdint>

#include "foundation/codepage.h"
#include "foundation/hex.h"

namespace albumist {

namespace {

using DesKey = std::array<uint8_t, DES_KEY_SIZE>;

// Each key byte i is added to k[(i + 1) mod 8]: short keys are rotated by one place, long
// keys folded.
DesKey PrepareKey(const std::string& key) {
  DesKey k{};
  // Example: key "abc" fills k[1], k[2] and k[3]; a ninth key byte would be added to k[1] on top
  // of the first.
  for (size_t i = 0; i < key.size(); ++i) k[(i + 1) % 8] = static_cast<uint8_t>(k[(i + 1) % 8] + static_cast<uint8_t>(key[i]));
  return k;
}

des_ctx MakeContext(const std::string& key) {
  DesKey k = PrepareKey(key);
  des_ctx ctx;
  // A weak key still yields a usable schedule; the framing does not reject any key.
  des_set_key(&ctx, k.data());
  return ctx;
}

}  // namespace

std::string EncryptHexText(const std::string& text, const std::string& key) {
  des_ctx ctx = MakeContext(key);
  std::string padded = text;
  // An empty text still yields one zero block (16 hex digits); a 9-byte text needs two blocks,
  // giving 32 digits.
  size_t blocks = padded.empty() ? 1 : (padded.size() + 7) / 8;
  padded.resize(blocks * 8, '\0');
  std::string cipher(padded.size(), '\0');
  des_encrypt(&ctx, padded.size(), reinterpret_cast<uint8_t*>(cipher.data()),
              reinterpret_cast<const uint8_t*>(padded.data()));
  return albumist::HexEncode(cipher, albumist::HexCase::Upper);
}

std::string DecryptHexText(const std::string& hex, const std::string& key) {
  if (hex.empty()) return {};
  std::string bytes;
  bytes.reserve(hex.size() / 2 + 1);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = albumist::HexDigitValue(hex[i]);
    if (hi < 0) return {};
    if (i + 1 == hex.size()) {
      // A lone last digit is a one-digit byte value.
      bytes += static_cast<char>(hi);
      break;
    }
    int lo = albumist::HexDigitValue(hex[i + 1]);
    if (lo < 0) return {};
    bytes += static_cast<char>(hi * 16 + lo);
  }
  // Decoded input of any length is zero-padded to whole blocks, so 20 hex digits give 10 bytes,
  // which are deciphered as 16.
  bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
  des_ctx ctx = MakeContext(key);
  std::string plain(bytes.size(), '\0');
  des_decrypt(&ctx, bytes.size(), reinterpret_cast<uint8_t*>(plain.data()),
              reinterpret_cast<const uint8_t*>(bytes.data()));
  // Because the padding is NUL, a text that itself contains a NUL comes back cut at that byte.
  size_t end = plain.find('\0');
  if (end != std::string::npos) plain.resize(end);
  return plain;
}

std::string DecipherSetting(const std::string& hex, const std::string& key, const std::string& codePage) {
  return FromLegacyCodePage(DecryptHexText(hex, ToLegacyCodePage(key, codePage)), codePage);
}

std::string EncipherSetting(const std::string& text, const std::string& key, const std::string& codePage) {
  return EncryptHexText(ToLegacyCodePage(text, codePage), ToLegacyCodePage(key, codePage));
}

}  // namespace albumist
