#include "services/rememberedlogin.h"

#include <nettle/aes.h>
#include <nettle/base64.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/codepage.h"
#include "app/hex.h"
#include "app/inifile.h"
#include "app/textutils.h"

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kBase64LineLength = 76;

// Trims what the legacy platform's Trim removed: every character up to the blank, NUL included.
std::string trimControls(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

std::vector<uint8_t> keyBytes(const std::string& keyText, int keyBits) {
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
  EcbCipher(const std::vector<uint8_t>& key, bool decrypt) : size_(key.size()), decrypt_(decrypt) {
    switch (size_) {
      case 24:
        decrypt ? aes192_set_decrypt_key(&c192_, key.data()) : aes192_set_encrypt_key(&c192_, key.data());
        break;
      case 32:
        decrypt ? aes256_set_decrypt_key(&c256_, key.data()) : aes256_set_encrypt_key(&c256_, key.data());
        break;
      default:
        decrypt ? aes128_set_decrypt_key(&c128_, key.data()) : aes128_set_encrypt_key(&c128_, key.data());
    }
  }

  void run(std::vector<uint8_t>& data) {
    uint8_t* p = data.data();
    const size_t n = data.size();
    switch (size_) {
      case 24:
        decrypt_ ? aes192_decrypt(&c192_, n, p, p) : aes192_encrypt(&c192_, n, p, p);
        break;
      case 32:
        decrypt_ ? aes256_decrypt(&c256_, n, p, p) : aes256_encrypt(&c256_, n, p, p);
        break;
      default:
        decrypt_ ? aes128_decrypt(&c128_, n, p, p) : aes128_encrypt(&c128_, n, p, p);
    }
  }

 private:
  size_t size_;
  bool decrypt_;
  aes128_ctx c128_{};
  aes192_ctx c192_{};
  aes256_ctx c256_{};
};

std::string base64WithLineBreaks(const std::vector<uint8_t>& bytes) {
  std::string plain(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(plain.data(), bytes.size(), bytes.data());
  std::string wrapped;
  for (size_t i = 0; i < plain.size(); i += kBase64LineLength) {
    if (i > 0) wrapped += "\r\n";
    wrapped += plain.substr(i, kBase64LineLength);
  }
  return wrapped;
}

bool decodeBase64(const std::string& text, std::vector<uint8_t>& bytes) {
  std::string alphabet;
  for (char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=')
      alphabet += c;
  bytes.assign(BASE64_DECODE_LENGTH(alphabet.size()), 0);
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t length = bytes.size();
  if (!base64_decode_update(&ctx, &length, bytes.data(), alphabet.size(), alphabet.data())) return false;
  if (!base64_decode_final(&ctx)) return false;
  bytes.resize(length);
  return true;
}

}  // namespace

std::string EncryptRememberedText(const std::string& text, const std::string& keyText, int keyBits,
                                  const std::string& codePage) {
  const std::string bytes = albumist::ToLegacyCodePage(trimControls(text), codePage);
  if (bytes.empty()) return "";
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  data.resize((data.size() + kBlock - 1) / kBlock * kBlock, 0);
  EcbCipher(keyBytes(keyText, keyBits), false).run(data);
  return albumist::HexEncode(base64WithLineBreaks(data), albumist::HexCase::Upper);
}

std::string DecryptRememberedText(const std::string& hexText, const std::string& keyText, int keyBits,
                                  const std::string& codePage) {
  const std::string hex = albumist::Trim(hexText);
  if (hex.empty() || hex.size() % 2 != 0) return "";
  std::string base64;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = albumist::HexDigitValue(hex[i]), low = albumist::HexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) return "";
    base64 += static_cast<char>(high * 16 + low);
  }
  std::vector<uint8_t> data;
  if (!decodeBase64(base64, data) || data.empty() || data.size() % kBlock != 0) return "";
  EcbCipher(keyBytes(keyText, keyBits), true).run(data);
  return trimControls(albumist::FromLegacyCodePage(std::string(data.begin(), data.end()), codePage));
}

namespace albumist {

std::string RememberedPasswordKey(const TGlobalInfo& info) {
  IniFile ini;
  ini.load(info.ProgramFolder() + kConfigFileName);
  return ini.readString(kConfigSection, kRememberedPasswordKeySetting, kDefaultRememberedPasswordKey);
}

bool SaveRememberedLogin(const TGlobalInfo& info, const RememberedLogin& login) {
  IniFile ini;
  ini.load(info.FConfigFilePath);
  ini.writeString(kRunDataSection, "UserName", Trim(login.userName));
  ini.writeBool(kRunDataSection, "RPassword", login.rememberPassword);
  const std::string password =
      login.rememberPassword ? Trim(EncryptRememberedText(Trim(login.password), RememberedPasswordKey(info), 128, info.FLegacyCodePage)) : "";
  ini.writeString(kRunDataSection, "Password", password);
  ini.writeBool(kRunDataSection, "AutoLogin", login.autoLogin);
  return ini.save(info.FConfigFilePath);
}

RememberedLogin LoadRememberedLogin(const TGlobalInfo& info) {
  IniFile ini;
  ini.load(info.FConfigFilePath);
  RememberedLogin login;
  login.userName = ini.readString(kRunDataSection, "UserName", "");
  login.password = ini.readString(kRunDataSection, "Password", "");
  if (!login.password.empty())
    login.password = DecryptRememberedText(login.password, RememberedPasswordKey(info), 128, info.FLegacyCodePage);
  login.rememberPassword = ini.readBool(kRunDataSection, "RPassword", false);
  login.autoLogin = ini.readBool(kRunDataSection, "AutoLogin", false);
  return login;
}

}  // namespace albumist
