/*
 * Saves and loads the remembered user name, password and flags in the kRunDataSection section of
 * the configuration file. To store the password, it is trimmed, converted to the legacy code page,
 * padded with zeros to 16-byte blocks, AES-encrypted block by block with a key read from the
 * configuration, base64-encoded with CRLF breaks and written as upper-case hex. Loading reverses
 * each step, and any malformed stored value comes back as an empty string.
 */
#include "services/rememberedlogin.h"

#include <nettle/aes.h>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/base64.h"
#include "foundation/codepage.h"
#include "foundation/hex.h"
#include "foundation/inifile.h"
#include "foundation/textutils.h"

namespace albumist {

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kBase64LineLength = 76;

// Trims what the legacy platform's Trim removed: every character up to the blank, NUL included.
std::string TrimControls(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

// The key is 24 or 32 bytes for 192 or 256 bits and 16 for any other value. It receives the first
// n bytes of the UTF-16LE text, where n is the smaller of the key size and the number of code
// units, and the remaining bytes stay zero. Example: "abcde" at 128 bits gives 10 UTF-16LE bytes
// and 5 units, so the key is a,0,b,0,c followed by 11 zeros.
std::vector<uint8_t> KeyBytes(const std::string& keyText, int keyBits) {
  size_t size = (keyBits == 192 || keyBits == 256) ? size_t(keyBits / 8) : 16;
  std::vector<uint8_t> key(size, 0);
  std::string utf16;
  if (!albumist::ConvertEncoding(keyText, "UTF-8", "UTF-16LE", utf16)) return key;
  const size_t characters = utf16.size() / 2;
  const size_t n = std::min(size, characters);
  for (size_t i = 0; i < n; ++i) key[i] = static_cast<uint8_t>(utf16[i]);
  return key;
}

// One AES key schedule of the three sizes, encrypting or decrypting whole blocks in place.
class EcbCipher {
 public:
  EcbCipher(const std::vector<uint8_t>& key, bool forDecrypt) : size(key.size()), decrypt(forDecrypt) {
    switch (size) {
      case 24:
        decrypt ? aes192_set_decrypt_key(&c192, key.data()) : aes192_set_encrypt_key(&c192, key.data());
        break;
      case 32:
        decrypt ? aes256_set_decrypt_key(&c256, key.data()) : aes256_set_encrypt_key(&c256, key.data());
        break;
      default:
        decrypt ? aes128_set_decrypt_key(&c128, key.data()) : aes128_set_encrypt_key(&c128, key.data());
    }
  }

  // The data's size must be a multiple of 16: the encrypt path pads to that size and the decrypt
  // path checks it. Each block is processed on its own and in place.
  void Run(std::vector<uint8_t>& data) {
    uint8_t* p = data.data();
    const size_t n = data.size();
    switch (size) {
      case 24:
        decrypt ? aes192_decrypt(&c192, n, p, p) : aes192_encrypt(&c192, n, p, p);
        break;
      case 32:
        decrypt ? aes256_decrypt(&c256, n, p, p) : aes256_encrypt(&c256, n, p, p);
        break;
      default:
        decrypt ? aes128_decrypt(&c128, n, p, p) : aes128_encrypt(&c128, n, p, p);
    }
  }

 private:
  size_t size;
  bool decrypt;
  aes128_ctx c128{};
  aes192_ctx c192{};
  aes256_ctx c256{};
};

// Splits the base64 text into 76-character lines joined by CRLF, with no break after the last
// line. For example, 32 bytes give 44 characters, which fit on one line.
std::string Base64WithLineBreaks(const std::vector<uint8_t>& bytes) {
  const std::string plain = EncodeBase64(std::string(bytes.begin(), bytes.end()));
  std::string wrapped;
  for (size_t i = 0; i < plain.size(); i += kBase64LineLength) {
    if (i > 0) wrapped += "\r\n";
    wrapped += plain.substr(i, kBase64LineLength);
  }
  return wrapped;
}

}  // namespace

std::string EncryptRememberedText(const std::string& text, const std::string& keyText, int keyBits,
                                  const std::string& codePage) {
  // Blanks and control characters at both ends are dropped first, so text made only of them gives
  // an empty result.
  const std::string bytes = albumist::ToLegacyCodePage(TrimControls(text), codePage);
  if (bytes.empty()) return "";
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  // Pads with zero bytes to the next multiple of 16: 5 bytes become 16, 16 stay 16 and 17 become
  // 32. On decryption, TrimControls strips these zeros again.
  data.resize((data.size() + kBlock - 1) / kBlock * kBlock, 0);
  EcbCipher(KeyBytes(keyText, keyBits), false).Run(data);
  return albumist::HexEncode(Base64WithLineBreaks(data), albumist::HexCase::Upper);
}

std::string DecryptRememberedText(const std::string& hexText, const std::string& keyText, int keyBits,
                                  const std::string& codePage) {
  const std::string hex = albumist::Trim(hexText);
  // Each pair of hex digits becomes one base64 character, so an odd length or any non-hex digit
  // gives an empty result.
  if (hex.empty() || hex.size() % 2 != 0) return "";
  std::string base64;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = albumist::HexDigitValue(hex[i]), low = albumist::HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) return "";
    base64 += static_cast<char>(high * 16 + low);
  }
  std::string decoded, errorMsg;
  // The decoded bytes must fill whole 16-byte blocks; otherwise the result is empty, as it is for
  // every other failure here.
  if (!DecodeBase64(base64, decoded, errorMsg) || decoded.empty() || decoded.size() % kBlock != 0) return "";
  std::vector<uint8_t> data(decoded.begin(), decoded.end());
  EcbCipher(KeyBytes(keyText, keyBits), true).Run(data);
  return TrimControls(albumist::FromLegacyCodePage(std::string(data.begin(), data.end()), codePage));
}

std::string RememberedPasswordKey(const TGlobalInfo& info) {
  IniFile ini;
  LoadConfiguration(ini, info.Folders());
  return ini.ReadString(kConfigSection, kRememberedPasswordKeySetting, kDefaultRememberedPasswordKey);
}

bool SaveRememberedLogin(const TGlobalInfo& info, const RememberedLogin& login) {
  IniFile ini;
  ini.Load(info.FConfigFilePath);
  ini.WriteString(kRunDataSection, "UserName", Trim(login.userName));
  ini.WriteBool(kRunDataSection, "RPassword", login.rememberPassword);
  // The password is encrypted only when remembering is on. Otherwise an empty Password value is
  // written over any stored one.
  const std::string password =
      login.rememberPassword ? Trim(EncryptRememberedText(Trim(login.password), RememberedPasswordKey(info), 128, info.FLegacyCodePage)) : "";
  ini.WriteString(kRunDataSection, "Password", password);
  ini.WriteBool(kRunDataSection, "AutoLogin", login.autoLogin);
  return ini.Save(info.FConfigFilePath);
}

RememberedLogin LoadRememberedLogin(const TGlobalInfo& info) {
  IniFile ini;
  ini.Load(info.FConfigFilePath);
  RememberedLogin login;
  login.userName = ini.ReadString(kRunDataSection, "UserName", "");
  login.password = ini.ReadString(kRunDataSection, "Password", "");
  // A stored password that fails to decrypt comes back empty, while rememberPassword is read
  // separately and may still be true.
  if (!login.password.empty())
    login.password = DecryptRememberedText(login.password, RememberedPasswordKey(info), 128, info.FLegacyCodePage);
  login.rememberPassword = ini.ReadBool(kRunDataSection, "RPassword", false);
  login.autoLogin = ini.ReadBool(kRunDataSection, "AutoLogin", false);
  return login;
}

}  // namespace albumist
