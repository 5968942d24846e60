/*
 * Formats a time point in the local time zone with a strftime pattern.
 */
#include "foundation/localtime.h"

#include <ctime>

namespace albumist {

std::string FormatLocalTime(const char* pattern, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[128];
  // strftime returns 0 when its output would not fit in 128 bytes, and then the string is empty.
  const size_t length = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, length);
}

}  // namespace albumist
