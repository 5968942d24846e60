/*
 * Computes MD5 digests with nettle and builds random version-4 identifiers, both rendered as hex.
 */
#include "foundation/digest.h"

#include <nettle/md5.h>
#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>

#include "foundation/codepage.h"
#include "foundation/hex.h"

namespace albumist {

std::string Md5HexOfBytes(const std::string& bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  std::array<uint8_t, MD5_DIGEST_SIZE> digest{};
  md5_digest(&ctx, digest.size(), digest.data());
  return HexEncode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()), HexCase::Lower);
}

std::string MD5Hex(const std::string& text, const std::string& codePage) {
  // The text is hashed as legacy code-page bytes, not UTF-8, so the digest matches the bytes the
  // shop side sees.
  return albumist::Md5HexOfBytes(albumist::ToLegacyCodePage(text, codePage));
}

std::string NewGuidKey() {
  std::array<uint8_t, 16> bytes{};
  // If getrandom cannot fill all 16 bytes, std::random_device supplies them instead.
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<uint8_t>(rd());
  }
  // Forces the version nibble to 4: byte 0xA7 becomes 0x47.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // The top two bits become 10, so byte 0xFF becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return albumist::HexEncode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                             albumist::HexCase::Upper);
}

}  // namespace albumist
