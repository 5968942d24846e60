#pragma once
#include <chrono>
#include <string>

namespace albumist {

// `when` in the local time zone, written with a strftime pattern.
std::string FormatLocalTime(const char* pattern, std::chrono::system_clock::time_point when);

}  // namespace albumist
