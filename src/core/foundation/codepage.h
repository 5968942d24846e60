#pragma once
// Text inside the client is UTF-8. Data exchanged with the shop or made on customers' machines
// uses the legacy code page (the configuration's FLegacyCodePage, GBK by default); these
// routines convert at that edge. The code page is always given: the default serves only where
// no configuration exists yet (reading the configuration file itself) or the shop's own side.
#include <string>

namespace albumist {

inline constexpr const char* kDefaultLegacyCodePage = "GBK";

// Characters the target cannot hold become '?', as the legacy platform did. An empty code page
// name counts as the default; one iconv does not know leaves the text as it is.
std::string ToLegacyCodePage(const std::string& utf8, const std::string& codePage = kDefaultLegacyCodePage);
// Bytes that do not decode become U+FFFD.
std::string FromLegacyCodePage(const std::string& bytes, const std::string& codePage = kDefaultLegacyCodePage);

// Converts between two iconv encodings; false (out untouched) when the conversion fails.
bool ConvertEncoding(const std::string& input, const std::string& from, const std::string& to, std::string& out);

bool IsValidUtf8(const std::string& text);

// Maps a Windows code page number to its iconv name (65001 -> "UTF-8", 936 -> "CP936", ...).
std::string CodePageName(int codePage);

// Converts UTF-8 text into the given code page. An empty text, or a failed conversion, leaves
// `out` untouched.
void WideToCodePage(const std::string& text, int codePage, std::string& out);

}  // namespace albumist
