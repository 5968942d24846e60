#pragma once
// Text inside the client is UTF-8. Data exchanged with the shop or made on customers' machines
// uses the legacy code page (a setting, GBK by default); these routines convert at that edge.
#include <string>

namespace albumist {

inline constexpr const char* kDefaultLegacyCodePage = "GBK";

void SetLegacyCodePage(const std::string& iconvName);
std::string LegacyCodePage();

// Characters the target cannot hold become '?', as the legacy platform did.
std::string ToLegacyCodePage(const std::string& utf8);
// Bytes that do not decode become U+FFFD.
std::string FromLegacyCodePage(const std::string& bytes);

// Converts between two iconv encodings; false (out untouched) when the conversion fails.
bool ConvertEncoding(const std::string& input, const std::string& from, const std::string& to, std::string& out);

bool IsValidUtf8(const std::string& text);

// Maps a Windows code page number to its iconv name (65001 -> "UTF-8", 936 -> "CP936", ...).
std::string CodePageName(int codePage);

}  // namespace albumist

// Converts UTF-8 text into the given code page. An empty text, or a failed conversion, leaves
// `out` untouched.
void WideToCodePage(const std::string& text, int codePage, std::string& out);
