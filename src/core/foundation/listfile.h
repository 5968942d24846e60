#pragma once
// List files: one entry a line, CR LF, UTF-8 with byte-order mark. Plain LF is accepted on
// reading, as is a file without the mark.
#include <string>
#include <vector>

namespace albumist {

bool ReadListFile(const std::string& path, std::vector<std::string>& lines);
std::vector<std::string> ParseListText(const std::string& text);
std::string FormatListText(const std::vector<std::string>& lines);
// Replaces the file atomically.
bool WriteListFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace albumist
