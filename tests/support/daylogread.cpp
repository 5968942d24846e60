/*
 * Reads today's day log, picked by the current time, splits it into lines, drops a trailing CR so
 * CR LF logs compare like LF ones, and skips empty lines.
 */
#include "support/daylogread.h"

#include <chrono>
#include <sstream>

#include "foundation/fileutils.h"
#include "foundation/log.h"

namespace albumist::test {

std::vector<std::string> DayLogLines(const std::string& programFolder) {
  std::string text;
  ReadTextFile(programFolder + "Log/" + LogFileNameFor(std::chrono::system_clock::now()), text);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace albumist::test
