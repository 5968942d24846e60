#pragma once
// The remembered login of the login dialog: user settings file "Config.INI", section "RunData",
// with the password kept only in enciphered form.
#include <string>

#include "foundation/codepage.h"
#include "foundation/globalinfo.h"

namespace albumist {

// Built-in key of the remembered password; the setting "RememberedPasswordKey" of section
// "Manage" in "AlbumistConfig.INI" replaces it.
inline constexpr const char* kDefaultRememberedPasswordKey = "pqRM,xTB晴天3091";
inline constexpr const char* kRememberedPasswordKeySetting = "RememberedPasswordKey";
inline constexpr const char* kRunDataSection = "RunData";

// The configured key text (the built-in one when not set).
std::string RememberedPasswordKey(const TGlobalInfo& info);

struct RememberedLogin {
  std::string userName;
  std::string password;  // plain text in memory only
  bool rememberPassword = false;
  bool autoLogin = false;
};

// Writes "UserName" (trimmed), "RPassword", "Password" (enciphered when remembered, else empty)
// and "AutoLogin"; the other keys of the file stay. False when the file cannot be written.
bool SaveRememberedLogin(const TGlobalInfo& info, const RememberedLogin& login);
// Reads the four keys; a password that does not decipher comes back empty.
RememberedLogin LoadRememberedLogin(const TGlobalInfo& info);

// AES in ECB mode over zero-padded 16-byte blocks of the trimmed text's legacy-code-page bytes,
// Base64 with CR LF after every 76 characters, each character then written as two upper-case
// hex digits. The key is the first min(keyBits/8, length) bytes of the key text's UTF-16LE form,
// zero-filled. keyBits 128, 192 or 256 (anything else counts as 128).
std::string EncryptRememberedText(const std::string& text, const std::string& keyText, int keyBits,
                                  const std::string& codePage = albumist::kDefaultLegacyCodePage);
// The reverse, trimmed (which also drops the zero padding). Empty when the text is not pairs of
// hex digits, is not Base64 of whole blocks, or is empty.
std::string DecryptRememberedText(const std::string& hexText, const std::string& keyText, int keyBits,
                                  const std::string& codePage = albumist::kDefaultLegacyCodePage);

}  // namespace albumist
