// A calendar work's page asks the host for the days of the months it lays out.
#include "saveflows.h"

namespace albumist::test {
namespace {

// Builds the movie's call XML asking for count months starting at year and month, with each
// argument as a number element.
std::string MonthsCall(int year, int month, int count) {
  return "<invoke name=\"GetCalendarMonths\" returntype=\"xml\"><arguments><number>" + std::to_string(year) +
         "</number><number>" + std::to_string(month) + "</number><number>" + std::to_string(count) +
         "</number></arguments></invoke>";
}

using CalendarCall = SaveFlows;

TEST_F(CalendarCall, AnswersTheMonthsAcrossTheYearsEnd) {
  auto design = NewDesign();
  const std::string reply = design->FlashCall(MonthsCall(2022, 12, 2));
  // The reply is a string element holding a JSON array. Starting at month 12 of 2022 with a count
  // of 2 runs on into month 1 of the next year, whose days carry the lunar month and festival
  // names.
  ASSERT_EQ(reply.rfind("<string>[{\"year\":2022,\"month\":12,\"days\":[", 0), 0u) << reply.substr(0, 80);
  EXPECT_NE(reply.find("{\"year\":2023,\"month\":1,\"days\":["), std::string::npos);
  EXPECT_NE(reply.find("\"lunar\":\"正月\",\"festivals\":[\"春节\"]"), std::string::npos);
  EXPECT_EQ(reply.substr(reply.size() - 14), "]}]}]</string>");
}

TEST_F(CalendarCall, AMonthItCannotKnowAnswersNothingAndIsLogged) {
  auto design = NewDesign();
  // Month 13, the year 1850, a count of 0, and the same call built by Invoke from string arguments
  // each get an empty reply.
  for (const std::string& call : {MonthsCall(2024, 13, 1), MonthsCall(1850, 1, 12), MonthsCall(2024, 1, 0),
                                  Invoke("GetCalendarMonths", {"2024", "1", "12"})})
    EXPECT_EQ(design->FlashCall(call), "") << call;
}

}  // namespace
}  // namespace albumist::test
