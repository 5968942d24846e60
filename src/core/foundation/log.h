#pragma once
// The day log: one file a calendar day below "<state folder>/Log/" (app/statefolders.h).
#include <chrono>
#include <string>

namespace albumist {

// Where the entries of one program go: a small value made from the state folder (the
// context's `log`, or DayLog(info.Folders().state) where only the configuration is at hand).
// Copies write to the same files. Without a folder, entries are dropped.
class DayLog {
 public:
  DayLog() = default;
  explicit DayLog(std::string stateFolder) : stateFolder(std::move(stateFolder)) {}
  // The folder that holds "Log/".
  const std::string& StateFolder() const { return stateFolder; }

 private:
  std::string stateFolder;
};

// "Log-YYYY.MM.DD.txt" for the local date of `when`.
std::string LogFileNameFor(std::chrono::system_clock::time_point when);

// Appends "[YYYY.MM.DD HH:MM:SS] message" CR LF to today's file. Never throws; concurrent
// callers are serialised so that every entry arrives.
void WriteLog(const DayLog& log, const std::string& message);
void WriteLogAt(const DayLog& log, const std::string& message, std::chrono::system_clock::time_point when);

}  // namespace albumist
