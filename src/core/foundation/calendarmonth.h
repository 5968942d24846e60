#pragma once
// The days of one month as a calendar prints them: the weekday of each day, its date in the
// Chinese lunar calendar and the festivals and solar terms that fall on it. The lunar dates and
// solar terms come from liblunar-date; the texts are always Chinese, whatever the user's locale.
#include <string>
#include <vector>

namespace albumist {

struct CalendarDay {
  int day = 0;
  int weekday = 0;  // 0 Sunday … 6 Saturday
  int lunarYear = 0;
  int lunarMonth = 0;  // 1 … 12
  int lunarDay = 0;    // 1 … 30
  bool leapMonth = false;
  // "初一" … "三十"; on a lunar month's first day its name instead ("正月", "闰四月", "腊月").
  std::string lunarText;
  // Traditional festivals first ("春节", "除夕", "中秋" …), then the solar term ("立春", "清明" …).
  std::vector<std::string> festivals;
};

struct CalendarMonth {
  int year = 0;
  int month = 0;  // 1 … 12
  std::vector<CalendarDay> days;
};

// The years the lunar calendar is known for.
constexpr int kFirstCalendarYear = 1901;
constexpr int kLastCalendarYear = 2100;

// False, with the reason, for a month outside the known years or no month at all.
bool ReadCalendarMonth(int year, int month, CalendarMonth& result, std::string& errorMsg);

// `count` months from year/month on, the year running over as needed.
bool ReadCalendarMonths(int year, int month, int count, std::vector<CalendarMonth>& result, std::string& errorMsg);

// The months as JSON: [{"year":2024,"month":2,"days":[{"day":1,"weekday":4,"lunarYear":2023,
// "lunarMonth":12,"lunarDay":22,"leap":false,"lunar":"廿二","festivals":[]},…]},…]
std::string CalendarMonthsJson(const std::vector<CalendarMonth>& months);

}  // namespace albumist
