/*
 * Splits list files into lines and joins them back. Reading goes through ReadTextFile, and writing
 * adds the byte-order mark and CR LF before replacing the file atomically.
 */
#include "foundation/listfile.h"

#include "foundation/fileutils.h"

namespace albumist {

std::vector<std::string> ParseListText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline starts no extra entry: "a\r\nb\r\n" gives {"a","b"}, "a\n\nb" keeps an empty
  // middle entry, and empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The CR of CR LF is dropped, so both line endings give the same entries.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string FormatListText(const std::vector<std::string>& lines) {
  std::string text = kUtf8Bom;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool ReadListFile(const std::string& path, std::vector<std::string>& lines) {
  std::string text;
  // When the read fails, the caller's vector is left as it was.
  if (!ReadTextFile(path, text)) return false;
  lines = ParseListText(text);
  return true;
}

bool WriteListFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string errorMsg;  // the caller only needs to know whether the file was written
  return WriteFileAtomically(path, FormatListText(lines), errorMsg);
}

}  // namespace albumist
