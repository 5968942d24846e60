// The month data calendars are laid out from: the dates against the civil calendar of the
// standard library, the lunar dates and festivals against days checked by hand, and the rules
// every lunar calendar keeps, over several years.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/calendarmonth.h"

namespace albumist {
namespace {

namespace chr = std::chrono;

CalendarMonth Month(int year, int month) {
  CalendarMonth result;
  std::string errorMsg;
  EXPECT_TRUE(ReadCalendarMonth(year, month, result, errorMsg)) << errorMsg;
  return result;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
  for (const auto& entry : list)
    if (entry == name) return true;
  return false;
}

TEST(CalendarMonth, DaysAndWeekdaysFollowTheCivilCalendar) {
  // Start months across years and leap years, February 2024 among them.
  const int starts[][2] = {{2023, 1}, {2024, 2}, {2023, 2}, {2027, 9}, {2028, 1}, {2100, 12}, {1901, 1}};
  for (const auto& start : starts) {
    std::vector<CalendarMonth> months;
    std::string errorMsg;
    // December 2100 is the last month accepted (a read running into 2101 fails), so that start
    // reads one month; the other starts read a whole year.
    const int count = start[0] == 2100 ? 1 : 12;
    ASSERT_TRUE(ReadCalendarMonths(start[0], start[1], count, months, errorMsg)) << errorMsg;
    ASSERT_EQ(months.size(), static_cast<size_t>(count));
    // ym is the expected month, advanced once per read month, so a start of 2027-09 also checks
    // the move into 2028.
    chr::year_month ym = chr::year{start[0]} / chr::month{static_cast<unsigned>(start[1])};
    for (const CalendarMonth& month : months) {
      SCOPED_TRACE(std::to_string(month.year) + "-" + std::to_string(month.month));
      EXPECT_EQ(month.year, static_cast<int>(ym.year()));
      EXPECT_EQ(month.month, static_cast<int>(static_cast<unsigned>(ym.month())));
      const auto last = chr::year_month_day_last(ym.year(), chr::month_day_last(ym.month()));
      // The day count must equal the month's last day: 29 for February 2024, 28 for February 2023.
      ASSERT_EQ(month.days.size(), static_cast<unsigned>(last.day()));
      const chr::weekday first{chr::sys_days{ym / 1}};
      // Weekdays use the C encoding with Sunday as 0; 1 January 2023 was a Sunday, so it is 0.
      EXPECT_EQ(month.days.front().weekday, static_cast<int>(first.c_encoding()));
      for (size_t i = 0; i < month.days.size(); ++i) {
        EXPECT_EQ(month.days[i].day, static_cast<int>(i + 1));
        // Each day is the first weekday plus its offset modulo 7: with first 0, the 8th (i = 7) is
        // 0 again.
        EXPECT_EQ(month.days[i].weekday, static_cast<int>((first.c_encoding() + i) % 7));
      }
      ym += chr::months{1};
    }
  }
  EXPECT_EQ(Month(2024, 2).days.size(), 29u);
  EXPECT_EQ(Month(2023, 2).days.size(), 28u);
}

// One day worked out by hand; an empty festival means the day must have no festivals at all.
struct HandChecked {
  int year, month, day;
  const char* lunar;      // the lunar line's date text
  const char* festival;   // one of the day's festivals, "" for none
  int lunarMonth, lunarDay;
  bool leap;
};

TEST(CalendarMonth, LunarDatesAndFestivalsOfDaysCheckedByHand) {
  const HandChecked cases[] = {
      {2023, 1, 21, "三十", "除夕", 12, 30, false},
      {2023, 1, 22, "正月", "春节", 1, 1, false},  // 春节 in January
      {2023, 1, 23, "初二", "", 1, 2, false},
      {2028, 1, 26, "正月", "春节", 1, 1, false},
      {2028, 1, 25, "廿九", "除夕", 12, 29, false},
      {2025, 1, 28, "廿九", "除夕", 12, 29, false},  // a short last month: 除夕 is no 30th
      {2024, 2, 10, "正月", "春节", 1, 1, false},
      {2024, 2, 24, "十五", "元宵", 1, 15, false},
      {2024, 2, 4, "廿五", "立春", 12, 25, false},
      {2024, 4, 4, "廿六", "清明", 2, 26, false},
      {2024, 6, 10, "初五", "端午", 5, 5, false},
      {2024, 8, 10, "初七", "七夕", 7, 7, false},
      {2024, 9, 17, "十五", "中秋", 8, 15, false},
      {2024, 10, 11, "初九", "重阳", 9, 9, false},
      {2024, 12, 21, "廿一", "冬至", 11, 21, false},
      {2023, 3, 22, "闰二月", "", 2, 1, true},
      {2023, 4, 5, "十五", "清明", 2, 15, true},
      {2020, 5, 23, "闰四月", "", 4, 1, true},
      {2020, 6, 25, "初五", "端午", 5, 5, false},  // the day after 闰四月 ended is no second 端午
      {2024, 12, 1, "冬月", "", 11, 1, false},
      {2025, 1, 7, "初八", "腊八", 12, 8, false},
      {2024, 1, 11, "腊月", "", 12, 1, false},
      {2024, 1, 1, "二十", "", 11, 20, false},
  };
  for (const HandChecked& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    // Days are indexed from zero, and at throws if the month is shorter than expected.
    const CalendarDay day = Month(c.year, c.month).days.at(c.day - 1);
    EXPECT_EQ(day.lunarText, c.lunar);
    EXPECT_EQ(day.lunarMonth, c.lunarMonth);
    EXPECT_EQ(day.lunarDay, c.lunarDay);
    EXPECT_EQ(day.leapMonth, c.leap);
    // Tests the first byte, so an empty literal takes the branch that needs an empty list.
    if (*c.festival) {
      EXPECT_TRUE(Has(day.festivals, c.festival)) << ::testing::PrintToString(day.festivals);
    } else {
      EXPECT_TRUE(day.festivals.empty()) << ::testing::PrintToString(day.festivals);
    }
  }
}

// Over whole years: lunar days count up by one and start again at the new moon (a month of 29
// or 30 days), the first day carries the month's name, every civil month has two solar terms,
// each festival falls once a year and 除夕 is the eve of 春节.
TEST(CalendarMonth, LunarYearsKeepTheirRules) {
  for (int year : {1901, 2023, 2024, 2028, 2033, 2099}) {
    SCOPED_TRACE(year);
    std::vector<CalendarMonth> months;
    std::string errorMsg;
    ASSERT_TRUE(ReadCalendarMonths(year, 1, 12, months, errorMsg)) << errorMsg;
    // previous points into months, which outlives the loop, so checks also run across civil month
    // ends.
    const CalendarDay* previous = nullptr;
    // monthLength stays 0 until the first new moon, since the lunar month running on 1 January
    // began the year before.
    int monthLength = 0, springFestivals = 0, midAutumns = 0, eves = 0;
    for (const CalendarMonth& month : months) {
      int terms = 0;
      for (const CalendarDay& day : month.days) {
        if (previous) {
          if (day.lunarDay == 1) {
            EXPECT_TRUE(previous->lunarDay == 29 || previous->lunarDay == 30) << month.month << "-" << day.day;
            if (monthLength) {
              EXPECT_TRUE(monthLength == 29 || monthLength == 30);
            }
            monthLength = 1;
          } else {
            EXPECT_EQ(day.lunarDay, previous->lunarDay + 1) << month.month << "-" << day.day;
            if (monthLength) ++monthLength;
          }
          // The previous day carries 除夕 exactly when today is the first day of a non-leap first
          // month, whether the last month has 29 days (2025) or 30 (2023).
          EXPECT_EQ(Has(previous->festivals, "除夕"), day.lunarMonth == 1 && day.lunarDay == 1 && !day.leapMonth)
              << month.month << "-" << day.day;
        }
        if (day.lunarDay == 1) {
          // Three bytes is one CJK character in UTF-8, so this checks that the last character of a
          // first day's text is 月.
          EXPECT_EQ(day.lunarText.substr(day.lunarText.size() - 3), "月");
        }
        for (const auto& name : day.festivals) {
          if (name == "春节") ++springFestivals;
          if (name == "中秋") ++midAutumns;
          if (name == "除夕") ++eves;
          // Six bytes is two CJK characters; after the eight festival names are excluded, the
          // names left are counted as solar terms.
          if (name.size() == 6 && name != "春节" && name != "元宵" && name != "端午" && name != "七夕" &&
              name != "中秋" && name != "重阳" && name != "腊八" && name != "除夕")
            ++terms;
        }
        previous = &day;
      }
      EXPECT_EQ(terms, 2) << "solar terms in month " << month.month;
    }
    EXPECT_EQ(springFestivals, 1);
    EXPECT_EQ(midAutumns, 1);
    // At most one, since only days of this civil year are counted and an eve can fall in the year
    // before.
    EXPECT_LE(eves, 1);
  }
}

TEST(CalendarMonth, TextsAreChineseWhateverTheDesktopLanguageAndItIsLeftAsItWas) {
  // A non-Chinese desktop language must change neither the texts nor the variable itself.
  setenv("LANGUAGE", "en:de", 1);
  // Index 19 is 20 January 2023.
  const CalendarDay day = Month(2023, 1).days.at(19);
  EXPECT_EQ(day.lunarText, "廿九");
  EXPECT_EQ(day.festivals, std::vector<std::string>{"大寒"});
  EXPECT_STREQ(std::getenv("LANGUAGE"), "en:de");
  unsetenv("LANGUAGE");
  // With the variable unset, reading a month must not leave it set.
  Month(2023, 1);
  EXPECT_EQ(std::getenv("LANGUAGE"), nullptr);
}

TEST(CalendarMonth, RefusesMonthsItCannotKnow) {
  // Rows are year, month and count: months 0 and 13, years 1900 and 2101, and counts 0 and 25.
  const int bad[][3] = {{2024, 0, 1}, {2024, 13, 1}, {1900, 1, 1}, {2101, 1, 1}, {2024, 1, 0}, {2024, 1, 25}};
  for (const auto& b : bad) {
    // The vector starts with one entry so a failed read is seen to leave it untouched.
    std::vector<CalendarMonth> months{CalendarMonth{}};
    std::string errorMsg;
    EXPECT_FALSE(ReadCalendarMonths(b[0], b[1], b[2], months, errorMsg)) << b[0] << "-" << b[1] << " x" << b[2];
    EXPECT_FALSE(errorMsg.empty());
    EXPECT_EQ(months.size(), 1u) << "the caller's months stay";
  }
  // Twelve months from December 2100 run past the last known year.
  std::vector<CalendarMonth> months;
  std::string errorMsg;
  EXPECT_FALSE(ReadCalendarMonths(2100, 12, 2, months, errorMsg));
  EXPECT_NE(errorMsg.find("2101"), std::string::npos);
}

TEST(CalendarMonth, JsonCarriesEveryDay) {
  std::vector<CalendarMonth> months;
  std::string errorMsg;
  ASSERT_TRUE(ReadCalendarMonths(2023, 1, 1, months, errorMsg));
  const std::string json = CalendarMonthsJson(months);
  // rfind at 0 is a prefix test: the JSON opens with 1 January 2023, a Sunday, weekday 0.
  EXPECT_EQ(json.rfind("[{\"year\":2023,\"month\":1,\"days\":[{\"day\":1,\"weekday\":0,", 0), 0u);
  EXPECT_NE(json.find("{\"day\":22,\"weekday\":0,\"lunarYear\":2023,\"lunarMonth\":1,\"lunarDay\":1,\"leap\":false,"
                      "\"lunar\":\"正月\",\"festivals\":[\"春节\"]}"),
            std::string::npos);
  EXPECT_NE(json.find("\"festivals\":[\"除夕\"]"), std::string::npos);
}

}  // namespace
}  // namespace albumist
