/*
 * Checks DayLog, which appends each entry to one file per local day below "Log/" in the folder it
 * was given. Each entry carries a bracketed date-and-time prefix and ends in CRLF. WriteLogAt
 * takes an explicit time, so tests can fix the day and the expected file name. WriteLog uses the
 * current time, so its file is found through LogFileNameFor(now). A folder that cannot be written
 * is tolerated without throwing.
 */
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <thread>
#include <vector>

#include "foundation/listfile.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

using Clock = std::chrono::system_clock;

// Builds the time from local calendar fields through mktime, so the expected prefixes and file
// names hold in any time zone. tm_isdst = -1 lets mktime decide whether summer time applies; a
// fixed flag could shift the hour by one.
Clock::time_point LocalTimePoint(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&tm));
}

// dir is declared before log, so it is built first, and log's constructor receives the path of a
// folder that already exists; members are initialised in declaration order, whatever the
// initialiser list says.
class DayLog : public ::testing::Test {
 protected:
  DayLog() : log(dir.Path()) {}
  albumist::test::TempDir dir;
  albumist::DayLog log;
};

TEST_F(DayLog, EntryHasDatedPrefixAndCrLf) {
  WriteLogAt(log, "下载失败 x", LocalTimePoint(2017, 7, 13, 9, 5, 3));
  EXPECT_EQ(dir.Read("Log/Log-2017.07.13.txt"), "[2017.07.13 09:05:03] 下载失败 x\r\n");
}

// One second apart across the year boundary, the entries land in two files; the third entry is
// appended to the second file rather than replacing it.
TEST_F(DayLog, EntriesAcrossMidnightGoToTwoFilesAndAppend) {
  WriteLogAt(log, "before", LocalTimePoint(2020, 12, 31, 23, 59, 59));
  WriteLogAt(log, "after", LocalTimePoint(2021, 1, 1, 0, 0, 0));
  WriteLogAt(log, "again", LocalTimePoint(2021, 1, 1, 0, 0, 1));
  EXPECT_EQ(dir.Read("Log/Log-2020.12.31.txt"), "[2020.12.31 23:59:59] before\r\n");
  EXPECT_EQ(dir.Read("Log/Log-2021.01.01.txt"), "[2021.01.01 00:00:00] after\r\n[2021.01.01 00:00:01] again\r\n");
}

// 8 threads each write 200 lines, and all 1600 must appear as whole lines matching the full
// pattern; interleaved writes would split or merge lines and lower the count.
TEST_F(DayLog, ConcurrentWritersLoseNoEntry) {
  constexpr int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLines; ++i) WriteLog(log, "thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  std::vector<std::string> lines;
  ASSERT_TRUE(albumist::ReadListFile(dir.Path() + "Log/" + albumist::LogFileNameFor(Clock::now()), lines));
  const std::regex entry(R"(\[\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\] thread \d line \d+)");
  size_t complete = 0;
  for (const auto& line : lines)
    if (std::regex_match(line, entry)) ++complete;
  EXPECT_EQ(complete, static_cast<size_t>(kThreads * kLines));
}

// The first log is given a path below a plain file, and the second, default-built one has no
// folder; both entries are dropped without throwing, the file is left as it was, and the working
// log still gets its own entry.
TEST_F(DayLog, UnwritableOrMissingFolderIsSwallowedAndAGoodOneStillGetsEntries) {
  // A program "folder" that is a file: "Log/" cannot be made below it.
  const std::string blocked = dir.Write("not-a-folder", "x") + "/";
  EXPECT_NO_THROW(WriteLogAt(albumist::DayLog(blocked), "nowhere", LocalTimePoint(2019, 5, 1, 8, 0, 0)));
  EXPECT_EQ(dir.Read("not-a-folder"), "x");
  EXPECT_NO_THROW(WriteLogAt(albumist::DayLog(), "nowhere either", LocalTimePoint(2019, 5, 1, 8, 0, 1)));

  WriteLogAt(log, "here", LocalTimePoint(2019, 5, 1, 8, 0, 2));
  EXPECT_EQ(dir.Read("Log/Log-2019.05.01.txt"), "[2019.05.01 08:00:02] here\r\n") << "only the good log's entry";
}

}  // namespace

}  // namespace albumist
