/*
 * Small string helpers with no shared state: line search, file-name cleaning, URL file names, case
 * folding limited to ASCII, trimming, splitting, replacing and filling "%s" templates. Each
 * function works only on its arguments and returns a new value, except FilterKey, which rewrites
 * its argument in place.
 */
#include "foundation/textutils.h"

#include <algorithm>
#include <cctype>

namespace albumist {

int IndexOfContaining(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

std::string RemoveInvalidFileNameChars(const std::string& text) {
  static constexpr std::string_view kInvalid = "\"*/:<>?\\|";
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (kInvalid.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string UrlFileName(const std::string& url) {
  std::string_view path = std::string_view(url).substr(0, url.find_first_of("?#"));
  // The host (and port) is no part of the path: "http://h" names no file.
  size_t scheme = path.find("://");
  // The path starts after "://", after a leading "//" for a scheme-relative URL, or at 0 for a
  // plain path such as "a/b.jpg", which needs no host removed.
  size_t pathStart = scheme != std::string_view::npos ? scheme + 3 : path.starts_with("//") ? 2 : 0;
  if (pathStart > 0) {
    size_t slash = path.find('/', pathStart);
    if (slash == std::string_view::npos) return "";
    path.remove_prefix(slash);
  }
  size_t slash = path.find_last_of('/');
  // After the last slash: "/a/b.jpg" gives "b.jpg". A path ending in "/" gives an empty name. A
  // path without any slash is returned whole.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void FilterKey(char32_t& key) {
  // Only these three keys change; every other key is left as it came.
  if (key == U'\'' || key == U'[' || key == U']') key = 0;
}

int NormalizeTypeId(int typeId) {
  if (typeId >= 100 && typeId <= 199) return 17;
  if (typeId >= 200 && typeId <= 299) return 18;
  if (typeId >= 300 && typeId <= 399) return 10;
  return typeId;
}

std::string ToLowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string ToUpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only the bytes A to Z are folded, so bytes of 0x80 and above must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool ContainsIgnoreCase(const std::string& haystack, const std::string& needle) {
  // Lowered copies of both strings are made on each call. An empty needle is found at position 0,
  // so it always counts as contained.
  return ToLowerAscii(haystack).find(ToLowerAscii(needle)) != std::string::npos;
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  // For a text that is all blanks, b reaches e, and the result is empty.
  return text.substr(b, e - b);
}

// rfind starting at position 0 can only match at position 0. An empty prefix therefore always
// matches.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(separator, start);
    // When no separator is left, pos is npos, and substr clamps the length to the rest of the
    // text. Empty text gives one empty part, and "a,,b," gives "a", "", "b", "".
    parts.push_back(text.substr(start, pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Searching resumes after the inserted text, so a replacement that contains `from` is not
    // matched again: ReplaceAll("a", "a", "aa") gives "aa" and stops.
    pos += to.size();
  }
  return text;
}

std::string FillTemplate(const std::string& pattern, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A "%" as the last character has no kind after it and is copied as it is.
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char kind = pattern[i + 1];
      if (kind == '%') {
        out += '%';
        ++i;
        continue;
      }
      // A placeholder with no value left falls through, and its two characters are copied one per
      // pass: "%s-%s" with {"x"} gives "x-%s".
      if ((kind == 's' || kind == 'd') && next < values.size()) {
        out += values[next++];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::vector<std::string> SplitDelimitedText(const std::string& text, char delimiter, char quote) {
  std::vector<std::string> entries;
  // Bytes 1 to 32 count as blank. The NUL byte is left out of this test so that the loop below can
  // end the list at it.
  const auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
  size_t p = 0;
  const size_t n = text.size();
  while (p < n && isBlank(text[p])) ++p;
  // A NUL byte ends the whole list, even when more text follows it.
  while (p < n && text[p] != '\0') {
    std::string entry;
    if (text[p] == quote) {
      ++p;
      // A quote that is never closed takes the rest of the text into the entry.
      while (p < n) {
        if (text[p] == quote) {
          if (p + 1 < n && text[p + 1] == quote) {
            entry += quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        entry += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != delimiter) ++p;
      entry = text.substr(start, p - start);
    }
    entries.push_back(std::move(entry));
    while (p < n && isBlank(text[p])) ++p;
    if (p < n && text[p] == delimiter) {
      // An empty entry is added only when the delimiter is the very last byte: "a," gives "a" and
      // "", while "a, " gives only "a". Two delimiters in a row, as in "a,,b", yield "" through
      // the unquoted branch.
      if (p + 1 == n) entries.emplace_back();
      do ++p;
      while (p < n && isBlank(text[p]));
    }
  }
  return entries;
}

}  // namespace albumist
