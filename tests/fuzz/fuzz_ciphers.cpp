// The settings cipher on garbage and on any text: deciphering never fails loudly, and what is
// enciphered deciphers to itself.
#include <string>

#include "foundation/codepage.h"
#include "foundation/textcipher.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  // The first part is the key, the rest the text (both may be empty).
  const std::string input(fuzz::AsText(data, size));
  const size_t cut = input.find('\0');
  const std::string key = cut == std::string::npos ? "" : input.substr(0, cut);
  const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);

  (void)DecryptHexText(text, key);
  (void)DecipherSetting(text, key);

  // The cipher pads with NUL bytes, so a text is whole up to its first NUL.
  const std::string plain = text.substr(0, text.find('\0'));
  const std::string hex = EncryptHexText(plain, key);
  fuzz::Expect(hex.size() % 16 == 0 && hex.find_first_not_of("0123456789ABCDEF") == std::string::npos,
               "the cipher text is no whole blocks of upper-case hex: " + hex);
  fuzz::ExpectSameText(plain, DecryptHexText(hex, key), "the cipher does not give the text back");

  // A setting goes through the legacy code page: what the code page holds comes back.
  if (IsValidUtf8(plain)) {
    const std::string held = FromLegacyCodePage(ToLegacyCodePage(plain));
    if (held.find('\0') == std::string::npos)
      fuzz::ExpectSameText(held, DecipherSetting(EncipherSetting(plain, key), key),
                           "the setting cipher does not give the setting back");
  }
  return 0;
}
