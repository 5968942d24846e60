// The month data a calendar work is laid out from.
#include <ostream>

#include "foundation/calendarmonth.h"
#include "foundation/numbertext.h"
#include "command.h"

namespace albumist::tool {
namespace {

constexpr const char* kWeekdayNames[] = {"日", "一", "二", "三", "四", "五", "六"};

// One line a day: the date, its weekday, its lunar date and what falls on it.
void PrintMonth(std::ostream& out, const CalendarMonth& month) {
  for (const CalendarDay& day : month.days) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", month.year, month.month, day.day);
    out << date << " " << kWeekdayNames[day.weekday] << " " << day.lunarText;
    for (const std::string& festival : day.festivals) out << " " << festival;
    out << "\n";
  }
}

Registration calendarMonth("calendar-month", "YEAR MONTH [--json]", [](Context& ctx) {
  const bool json = ctx.args.size() == 3 && ctx.args[2] == "--json";
  if (ctx.args.size() != 2 && !json) return UsageError(ctx, "calendar-month");
  const auto year = ParseInt32(ctx.args[0]);
  const auto month = ParseInt32(ctx.args[1]);
  if (!year || !month) return UsageError(ctx, "calendar-month");
  std::vector<CalendarMonth> months;
  std::string errorMsg;
  if (!ReadCalendarMonths(*year, *month, 1, months, errorMsg)) return Fail(ctx, errorMsg);
  if (json)
    ctx.out << CalendarMonthsJson(months) << "\n";
  else
    PrintMonth(ctx.out, months[0]);
  return 0;
});

}  // namespace
}  // namespace albumist::tool
