#pragma once
// Small text routines shared by every subsystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace albumist {

// Index of the first line containing `text` (case-sensitive), or -1.
int IndexOfContaining(const std::vector<std::string>& lines, const std::string& text);
// Drops the nine characters " * / : < > ? \ | and keeps everything else.
std::string RemoveInvalidFileNameChars(const std::string& text);
// The last path segment of a URL, without query or fragment.
std::string UrlFileName(const std::string& url);
// Key-press filter for edit boxes: ', [ and ] become the null character.
void FilterKey(char32_t& key);
// 100..199 -> 17, 200..299 -> 18, 300..399 -> 10; anything else unchanged.
int NormalizeTypeId(int typeId);

std::string ToLowerAscii(std::string text);
std::string ToUpperAscii(std::string text);
// Compares without allocating; used on the XML reading path for every boolean and enumeration.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(const std::string& haystack, const std::string& needle);
std::string Trim(const std::string& text);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);
std::vector<std::string> Split(const std::string& text, char separator);
// A delimited list as every list of the client reads one: entries end at `delimiter` or at
// blanks and control characters, `quote` groups (a doubled quote inside stands for one), and a
// delimiter at the very end adds an empty entry.
std::vector<std::string> SplitDelimitedText(const std::string& text, char delimiter = ',', char quote = '"');
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Fills the "%s" / "%d" placeholders of a template in order; "%%" stays a single "%".
// Extra placeholders stay as they are, so a template can be filled in two steps.
std::string FillTemplate(const std::string& pattern, const std::vector<std::string>& values);

}  // namespace albumist
