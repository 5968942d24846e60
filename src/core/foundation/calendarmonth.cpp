/*
 * Computes calendar months of days, each with its weekday, lunar date, lunar text and festivals,
 * using the lunar-date library and GLib dates, and writes months as JSON. ReadCalendarMonth checks
 * its arguments and holds ChineseLunarNames throughout. It converts each solar day at noon through
 * one LunarDate, reads the lunar numbers from formatted text and keeps only solar terms from the
 * holiday list. One extra day past the month lets 除夕 fall on its last day. ReadCalendarMonths
 * chains months across year ends.
 */
#include "foundation/calendarmonth.h"

#include <lunar-date/lunar-date.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/scriptliteral.h"

namespace albumist {
namespace {

// The solar terms as the library names them in Chinese, from 小寒 (early January) on; any other
// name it gives for a day (its list of modern holidays, which changes with its version) is left out.
constexpr std::array<const char*, 24> kSolarTerms = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

struct LunarFestival {
  int month;
  int day;
  const char* name;
};
// Festivals fixed to a day of a (not leap) lunar month; 除夕 is the day before 春节, which the
// library puts on the 30th even when the last month has 29 days.
constexpr std::array<LunarFestival, 7> kLunarFestivals = {{{1, 1, "春节"},
                                                           {1, 15, "元宵"},
                                                           {5, 5, "端午"},
                                                           {7, 7, "七夕"},
                                                           {8, 15, "中秋"},
                                                           {9, 9, "重阳"},
                                                           {12, 8, "腊八"}}};
constexpr const char* kNewYearsEve = "除夕";

constexpr std::array<const char*, 11> kDigits = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Expects 1 to 30. The tens pick the prefix and the units the digit: 5 gives 初五, 15 gives 十五, 21
// gives 廿一. 10, 20 and 30 are named whole, because the rule would end them in 〇.
std::string LunarDayName(int day) {
  if (day == 10) return "初十";
  if (day == 20) return "二十";
  if (day == 30) return "三十";
  static const char* const tens[] = {"初", "十", "廿"};
  return std::string(tens[day / 10]) + kDigits[day % 10];
}

// Months 1, 10, 11 and 12 have their own names, the rest their digit; a leap month takes 闰 in
// front, so (4, leap) gives 闰四月.
std::string LunarMonthName(int month, bool leap) {
  std::string name = month == 1 ? "正" : month == 11 ? "冬" : month == 12 ? "腊" : month == 10 ? "十" : kDigits[month];
  return (leap ? "闰" : "") + name + "月";
}

// The library's names come through gettext and GLib's localized key files, which follow
// LANGUAGE; a calendar for the shop is Chinese whatever the desktop speaks. Calls are serialized
// so that no two of them change the variable at once, and the thread's message locale is set to
// one that honours LANGUAGE (the plain "C" locale ignores it).
class ChineseLunarNames {
 public:
  // The lock is the first member. It is taken before LANGUAGE changes and, being destroyed after
  // the destructor body, is still held while LANGUAGE is restored.
  ChineseLunarNames() : lock(Mutex()) {
    if (const char* old = std::getenv("LANGUAGE")) savedLanguage = old;
    setenv("LANGUAGE", "zh_CN", 1);
    // If newlocale fails, the calls run in the thread's current locale and the destructor leaves
    // that locale alone.
    messages = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (messages) previous = uselocale(messages);
  }
  ~ChineseLunarNames() {
    if (messages) {
      uselocale(previous);
      freelocale(messages);
    }
    // A LANGUAGE the process did not have is unset again rather than left set.
    if (savedLanguage)
      setenv("LANGUAGE", savedLanguage->c_str(), 1);
    else
      unsetenv("LANGUAGE");
  }
  ChineseLunarNames(const ChineseLunarNames&) = delete;
  ChineseLunarNames& operator=(const ChineseLunarNames&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  std::lock_guard<std::mutex> lock;
  std::optional<std::string> savedLanguage;
  locale_t messages = static_cast<locale_t>(nullptr);
  locale_t previous = static_cast<locale_t>(nullptr);
};

struct LunarDateDeleter {
  void operator()(LunarDate* date) const { lunar_date_free(date); }
};
struct GCharDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GCharDeleter>;

struct GErrorHolder {
  GError* error = nullptr;
  ~GErrorHolder() {
    if (error) g_error_free(error);
  }
};

bool SetSolarDate(LunarDate* date, int year, int month, int day, std::string& errorMsg) {
  GErrorHolder failure;
  // Noon, well inside the day at whatever hour the library starts one.
  lunar_date_set_solar_date(date, static_cast<GDateYear>(year), static_cast<GDateMonth>(month),
                            static_cast<GDateDay>(day), 12, &failure.error);
  if (!failure.error) return true;
  errorMsg = "农历日期无法计算：" + std::string(failure.error->message ? failure.error->message : "");
  return false;
}

// "%(nian)-%(yue)-%(ri)" gives the lunar date in digits, a leap month written "*4".
bool ReadLunarNumbers(LunarDate* date, CalendarDay& day, std::string& errorMsg) {
  // A null result becomes empty text and fails the scan. The star is looked for before it is
  // turned into a blank, so a leap month written "*4" still scans as 4 with leapMonth set. A month
  // outside 1–12 or a day outside 1–30 is refused.
  GText text(lunar_date_strftime(date, "%(nian) %(yue) %(ri)"));
  std::string numbers = text ? text.get() : "";
  const bool leap = numbers.find('*') != std::string::npos;
  std::replace(numbers.begin(), numbers.end(), '*', ' ');
  if (std::sscanf(numbers.c_str(), "%d %d %d", &day.lunarYear, &day.lunarMonth, &day.lunarDay) != 3 ||
      day.lunarMonth < 1 || day.lunarMonth > 12 || day.lunarDay < 1 || day.lunarDay > 30) {
    errorMsg = "农历日期无法计算：" + numbers;
    return false;
  }
  day.leapMonth = leap;
  return true;
}

std::optional<std::string> SolarTermOf(LunarDate* date) {
  GText holidays(lunar_date_get_holiday(date, "\n"));
  if (!holidays) return std::nullopt;
  const std::string all = holidays.get();
  size_t start = 0;
  // Each newline-separated name is compared with the 24 terms, and the first match is returned.
  // Using `<=` lets the piece after the last newline be checked; the loop ends when start passes
  // the end.
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    const std::string name = all.substr(start, end - start);
    for (const char* term : kSolarTerms)
      if (name == term) return name;
    start = end + 1;
  }
  return std::nullopt;
}

void AddLunarFestivals(CalendarDay& day, bool nextIsNewYear) {
  // 除夕 depends on the following day and is added even in a leap month. The fixed festivals are
  // not, so the 15th of a leap eighth month is never 中秋.
  if (nextIsNewYear) day.festivals.push_back(kNewYearsEve);
  if (day.leapMonth) return;
  for (const auto& festival : kLunarFestivals)
    if (festival.month == day.lunarMonth && festival.day == day.lunarDay) day.festivals.push_back(festival.name);
}

int DaysIn(int year, int month) { return g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year)); }

int WeekdayOf(int year, int month, int day) {
  GDate date;
  g_date_clear(&date, 1);
  g_date_set_dmy(&date, static_cast<GDateDay>(day), static_cast<GDateMonth>(month), static_cast<GDateYear>(year));
  // Sunday becomes 0, while Monday to Saturday stay 1 to 6.
  return g_date_get_weekday(&date) % 7;  // GLib counts Monday 1 … Sunday 7
}

}  // namespace

bool ReadCalendarMonth(int year, int month, CalendarMonth& result, std::string& errorMsg) {
  if (month < 1 || month > 12) {
    errorMsg = "月份无效：" + std::to_string(month);
    return false;
  }
  if (year < kFirstCalendarYear || year > kLastCalendarYear) {
    errorMsg = "年份超出农历可计算的范围（" + std::to_string(kFirstCalendarYear) + "–" +
               std::to_string(kLastCalendarYear) + "）：" + std::to_string(year);
    return false;
  }
  // Held until the function returns, on failure too, so the names are Chinese for every day read.
  // One LunarDate is reused for all days.
  ChineseLunarNames chinese;
  std::unique_ptr<LunarDate, LunarDateDeleter> date(lunar_date_new());
  CalendarMonth month_;
  month_.year = year;
  month_.month = month;
  const int count = DaysIn(year, month);
  // One day beyond the month tells whether its last day is 除夕.
  std::vector<CalendarDay> days(count + 1);
  for (int i = 0; i <= count; ++i) {
    int y = year, m = month, d = i + 1;
    if (d > count) {
      d = 1;
      if (++m > 12) m = 1, ++y;
    }
    CalendarDay& day = days[i];
    day.day = d;
    day.weekday = WeekdayOf(y, m, d);
    if (!SetSolarDate(date.get(), y, m, d, errorMsg) || !ReadLunarNumbers(date.get(), day, errorMsg)) return false;
    // The extra day needs only its lunar numbers, not its text or solar term.
    if (i == count) break;
    day.lunarText = day.lunarDay == 1 ? LunarMonthName(day.lunarMonth, day.leapMonth) : LunarDayName(day.lunarDay);
    if (auto term = SolarTermOf(date.get())) day.festivals.push_back(*term);
  }
  // Each day's festivals end up as 除夕 first, then the fixed lunar festivals, then the solar term
  // found above. The moved-from list is cleared before it is reused.
  for (int i = 0; i < count; ++i) {
    const bool nextIsNewYear = i + 1 < static_cast<int>(days.size()) && days[i + 1].lunarMonth == 1 &&
                               days[i + 1].lunarDay == 1 && !days[i + 1].leapMonth;
    CalendarDay& day = days[i];
    std::vector<std::string> terms = std::move(day.festivals);
    day.festivals.clear();
    AddLunarFestivals(day, nextIsNewYear);
    day.festivals.insert(day.festivals.end(), terms.begin(), terms.end());
  }
  // The extra day is dropped. `result` is assigned only on success, so a failure leaves it as it
  // was.
  days.resize(count);
  month_.days = std::move(days);
  result = std::move(month_);
  return true;
}

// Starting at month 11 with count 3, index runs 10, 11, 12 and gives months 11 and 12 of `year`
// and month 1 of `year + 1`. Each month checks its own year, so a run past kLastCalendarYear fails
// as a whole and `result` stays untouched.
bool ReadCalendarMonths(int year, int month, int count, std::vector<CalendarMonth>& result, std::string& errorMsg) {
  if (count < 1 || count > 24) {
    errorMsg = "月数无效：" + std::to_string(count);
    return false;
  }
  if (month < 1 || month > 12) {
    errorMsg = "月份无效：" + std::to_string(month);
    return false;
  }
  std::vector<CalendarMonth> months;
  for (int i = 0; i < count; ++i) {
    CalendarMonth one;
    const int index = (month - 1) + i;
    if (!ReadCalendarMonth(year + index / 12, index % 12 + 1, one, errorMsg)) return false;
    months.push_back(std::move(one));
  }
  result = std::move(months);
  return true;
}

// Numbers are written as digits and text through ScriptStringLiteral. A day looks like
// {"day":1,"weekday":0,…,"leap":false,"lunar":"初五","festivals":[]}, nested in each month's "days"
// array.
std::string CalendarMonthsJson(const std::vector<CalendarMonth>& months) {
  std::string out = "[";
  for (size_t m = 0; m < months.size(); ++m) {
    const CalendarMonth& month = months[m];
    if (m) out += ",";
    out += "{\"year\":" + std::to_string(month.year) + ",\"month\":" + std::to_string(month.month) + ",\"days\":[";
    for (size_t d = 0; d < month.days.size(); ++d) {
      const CalendarDay& day = month.days[d];
      if (d) out += ",";
      out += "{\"day\":" + std::to_string(day.day) + ",\"weekday\":" + std::to_string(day.weekday) +
             ",\"lunarYear\":" + std::to_string(day.lunarYear) + ",\"lunarMonth\":" + std::to_string(day.lunarMonth) +
             ",\"lunarDay\":" + std::to_string(day.lunarDay) + ",\"leap\":" + (day.leapMonth ? "true" : "false") +
             ",\"lunar\":" + ScriptStringLiteral(day.lunarText) + ",\"festivals\":[";
      for (size_t f = 0; f < day.festivals.size(); ++f) out += (f ? "," : "") + ScriptStringLiteral(day.festivals[f]);
      out += "]}";
    }
    out += "]}";
  }
  return out + "]";
}

}  // namespace albumist
