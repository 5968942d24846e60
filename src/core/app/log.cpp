/*
 * Writes the day log. The program folder is set once, and until then entries are dropped. Each
 * entry is appended, under one mutex, to the file named after the local date of its time. Any
 * failure inside WriteLogAt is swallowed so the caller never sees it.
 */
#include "app/log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace albumist {
namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
// Empty until SetLogProgramFolder runs; WriteLogAt drops entries while it is empty.
std::string& programFolderSlot() {
  static std::string folder;
  return folder;
}

std::tm localTime(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  // The reentrant POSIX form, which fills a local struct instead of a shared static one.
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

void SetLogProgramFolder(const std::string& programFolder) {
  std::lock_guard lock(logMutex());
  programFolderSlot() = programFolder;
}

std::string LogProgramFolder() {
  std::lock_guard lock(logMutex());
  return programFolderSlot();
}

std::string LogFileNameFor(std::chrono::system_clock::time_point when) {
  std::tm tm = localTime(when);
  char name[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  std::snprintf(name, sizeof name, "Log-%04d.%02d.%02d.txt", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return name;
}

}  // namespace albumist

void WriteLogAt(const std::string& message, std::chrono::system_clock::time_point when) {
  try {
    // The lock is held through the whole append, so entries from concurrent callers do not
    // interleave.
    std::lock_guard lock(albumist::logMutex());
    const std::string& root = albumist::programFolderSlot();
    if (root.empty()) return;
    std::filesystem::path folder = std::filesystem::path(root) / "Log";
    std::error_code ec;
    // The error_code overload does not throw. If the folder cannot be made, opening the file fails
    // below and the entry is dropped.
    std::filesystem::create_directories(folder, ec);
    std::tm tm = albumist::localTime(when);
    char prefix[40];
    // The prefix "[YYYY.MM.DD HH:MM:SS] " is 22 characters, well inside 40.
    std::snprintf(prefix, sizeof prefix, "[%04d.%02d.%02d %02d:%02d:%02d] ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Binary mode writes "\r\n" unchanged on every platform; app appends to the day's existing
    // file.
    std::ofstream out(folder / albumist::LogFileNameFor(when), std::ios::binary | std::ios::app);
    if (!out) return;
    out << prefix << message << "\r\n";
  } catch (...) {
    // Logging must never disturb the caller.
  }
}

void WriteLog(const std::string& message) { WriteLogAt(message, std::chrono::system_clock::now()); }
