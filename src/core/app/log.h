#pragma once
// The day log: one file a calendar day below "<program folder>/Log/".
#include <chrono>
#include <string>

namespace albumist {

// Sets the program folder whose "Log/" subfolder receives the day logs. Until it is set,
// entries are dropped (nothing else knows where the program lives).
void SetLogProgramFolder(const std::string& programFolder);
std::string LogProgramFolder();

// "Log-YYYY.MM.DD.txt" for the local date of `when`.
std::string LogFileNameFor(std::chrono::system_clock::time_point when);

}  // namespace albumist

// Appends "[YYYY.MM.DD HH:MM:SS] message" CR LF to today's file. Never throws; concurrent
// callers are serialised so that every entry arrives.
void WriteLog(const std::string& message);
void WriteLogAt(const std::string& message, std::chrono::system_clock::time_point when);
