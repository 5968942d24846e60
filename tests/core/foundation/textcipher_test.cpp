/*
 * Checks the hex text cipher. EncryptHexText turns a text and key into uppercase hex, 16 digits
 * per 8-byte block, and DecryptHexText reverses it. EncipherSetting and DecipherSetting convert
 * both texts to the legacy code page before ciphering and back afterwards. The cases cover a
 * standard DES example, key folding, block padding, cutting at a zero byte and broken input.
 */
#include "foundation/textcipher.h"

#include <gtest/gtest.h>

#include "foundation/codepage.h"

namespace albumist {

namespace {

// FIPS 46 worked example: key 133457799BBCDFF1, plain 0123456789ABCDEF. Key bytes are
// rotated one place on preparation, so the key text starts with the second DES key byte.
const std::string kRotatedKey("\x34\x57\x79\x9B\xBC\xDF\xF1\x13", 8);
const std::string kPlain("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);

// The decryption check passes lowercase digits, so the decoder must accept either case while the
// encoder writes uppercase.
TEST(TextCipher, MatchesStandardDesUnderRotatedKey) {
  EXPECT_EQ(EncryptHexText(kPlain, kRotatedKey), "85E813540F0AB405");
  EXPECT_EQ(DecryptHexText("85e813540f0ab405", kRotatedKey), kPlain);
}

// Key byte i is added into slot i mod 8, so the ninth byte changes the key, and a nine-byte key
// differs from its first eight bytes alone.
TEST(TextCipher, LongKeysAreFoldedOntoEightBytes) {
  // The ninth byte adds to the same slot as the first.
  std::string folded = std::string(1, static_cast<char>('A' + 'I')) + "BCDEFGH";
  EXPECT_EQ(EncryptHexText("secret", "ABCDEFGHI"), EncryptHexText("secret", folded));
  EXPECT_NE(EncryptHexText("secret", "ABCDEFGHI"), EncryptHexText("secret", "ABCDEFGH"));
}

// Texts are padded to whole 8-byte blocks. Up to 8 bytes, including an empty text, give 16 digits;
// 9 to 16 bytes give 32; 17 give 48. Each one reads back exactly.
TEST(TextCipher, BlockFraming) {
  struct Case {
    std::string text;
    size_t digits;
  };
  for (const Case& c : {Case{"", 16}, Case{"1234567", 16}, Case{"12345678", 16}, Case{"123456789", 32},
                        Case{std::string(16, 'x'), 32}, Case{std::string(17, 'x'), 48}}) {
    std::string hex = EncryptHexText(c.text, "key");
    EXPECT_EQ(hex.size(), c.digits) << c.text;
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(DecryptHexText(hex, "key"), c.text);
  }
}

// Whatever follows an embedded zero byte is lost on decryption.
TEST(TextCipher, DecipheringStopsAtFirstZeroByte) {
  std::string hex = EncryptHexText(std::string("ab\0cd", 5), "key");
  EXPECT_EQ(DecryptHexText(hex, "key"), "ab");
}

// Empty text, non-hex characters, or a trailing blank after otherwise valid digits all give an
// empty result rather than a partial one.
TEST(TextCipher, BrokenInputGivesEmptyText) {
  for (const char* bad : {"", "zz", "12G4", "85E813540F0AB40 "}) EXPECT_EQ(DecryptHexText(bad, kRotatedKey), "") << bad;
}

// A single extra digit does not spoil the full pairs before it; only the first eight bytes are
// compared, since the rest is not specified.
TEST(TextCipher, OddDigitCountStillDeciphersTheWholePairs) {
  std::string hex = EncryptHexText("abcdefgh", "key") + "5";
  std::string plain = DecryptHexText(hex, "key");
  ASSERT_GE(plain.size(), 8u);
  EXPECT_EQ(plain.substr(0, 8), "abcdefgh");
}

// EncipherSetting must equal EncryptHexText applied to the code-page-converted text and key, and
// DecipherSetting returns UTF-8 again, or an empty text for input that is not hex.
TEST(TextCipher, SettingsUseTheLegacyCodePage) {
  std::string hex = albumist::EncipherSetting("照片书@3@", "密钥");
  EXPECT_EQ(hex, EncryptHexText(albumist::ToLegacyCodePage("照片书@3@"), albumist::ToLegacyCodePage("密钥")));
  EXPECT_EQ(albumist::DecipherSetting(hex, "密钥"), "照片书@3@");
  EXPECT_EQ(albumist::DecipherSetting("not hex", "密钥"), "");
}

}  // namespace

}  // namespace albumist
