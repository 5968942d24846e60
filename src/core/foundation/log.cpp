#include "foundation/log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace albumist {
namespace {

// Serialises the appends of every writer of this process (the files are shared by all logs of
// one state folder); it holds no setting.
std::mutex& AppendMutex() {
  static std::mutex m;
  return m;
}

std::tm LocalTime(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string LogFileNameFor(std::chrono::system_clock::time_point when) {
  std::tm tm = LocalTime(when);
  char name[32];
  std::snprintf(name, sizeof name, "Log-%04d.%02d.%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return name;
}

void WriteLogAt(const DayLog& log, const std::string& message, std::chrono::system_clock::time_point when) {
  try {
    if (log.StateFolder().empty()) return;
    std::filesystem::path folder = std::filesystem::path(log.StateFolder()) / "Log";
    std::tm tm = LocalTime(when);
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "[%04d.%02d.%02d %02d:%02d:%02d] ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::lock_guard lock(AppendMutex());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / LogFileNameFor(when), std::ios::binary | std::ios::app);
    if (!out) return;
    out << prefix << message << "\r\n";
  } catch (...) {
    // Logging must never disturb the caller.
  }
}

void WriteLog(const DayLog& log, const std::string& message) {
  WriteLogAt(log, message, std::chrono::system_clock::now());
}

}  // namespace albumist
