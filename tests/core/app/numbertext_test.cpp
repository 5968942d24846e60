// Number texts are shared with the designer movie and the services: every writer must produce
// the same shortest text, and readers must take what other writers produce.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/numbertext.h"

namespace {

struct DoubleCase {
  double value;
  const char* text;
};

TEST(DoubleToText, ShortestTextOfFifteenDigits) {
  const DoubleCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {0.5, "0.5"},
      {-0.75, "-0.75"},
      {800, "800"},
      {16777215, "16777215"},
      {1E-6, "1E-6"},
      {-2.5E-7, "-2.5E-7"},
      {0.00001, "0.00001"},      // the smallest magnitude still written plainly
      {0.000012345, "0.000012345"},
      {1.5E20, "1.5E20"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E15"},
      {999999999999999.9, "1E15"},  // rounds up into the next decade
      {0.30000000000000004, "0.3"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123.456, "123.456"},
      {1E100, "1E100"},
      {-1E-100, "-1E-100"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
  };
  for (const DoubleCase& c : cases) EXPECT_EQ(albumist::DoubleToText(c.value), c.text) << c.value;
}

TEST(DoubleToText, NonFiniteValuesHaveFixedNames) {
  EXPECT_EQ(albumist::DoubleToText(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(albumist::DoubleToText(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(albumist::DoubleToText(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST(TextToDouble, AcceptsWrittenPlainAndExponentForms) {
  const DoubleCase cases[] = {
      {0, "0"}, {0.5, "0.5"}, {-0.75, "-0.75"}, {1E-6, "1E-6"}, {1.5E20, "1.5E20"}, {1.5E20, "1.5e+20"},
      {3, "+3"}, {3, " 3 "}, {0.5, ".5"}, {12, "12."}, {0, "1e-400"},
  };
  for (const DoubleCase& c : cases) {
    double value = -1;
    EXPECT_TRUE(albumist::TextToDouble(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextToDouble, RefusesWhatIsNotADecimalNumber) {
  for (const char* text : {"", " ", "abc", "1,5", "0x10", "1.2.3", "1e", "--1", "+-1", "1 2", "infinity"}) {
    double value = 0;
    EXPECT_FALSE(albumist::TextToDouble(text, value)) << text;
  }
}

TEST(TextToDouble, EveryWrittenTextReadsBackToTheFifteenDigitValue) {
  for (double value : {0.1, 1.0 / 7, 123456.789, -9.87654321E-12, 6.02214076E23, 1234567890123456.0}) {
    double back = 0;
    ASSERT_TRUE(albumist::TextToDouble(albumist::DoubleToText(value), back));
    EXPECT_NEAR(back, value, std::abs(value) * 1E-14);
    EXPECT_EQ(albumist::DoubleToText(back), albumist::DoubleToText(value));
  }
}

TEST(TextToInt32, CutsFractionsTowardsZeroAndChecksTheRange) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"3.9", true, 3},           {"-3.9", true, -3},          {"0.99", true, 0},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},   {"-2147483649", false, 0},   {"2147483647.5", true, 2147483647},
      {"1E3", true, 1000},        {"", false, 0},              {"x", false, 0},
      {"12abc", false, 0},        {" 7 ", true, 7},            {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -42;
    EXPECT_EQ(albumist::TextToInt32(c.text, value), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextToUInt32, TakesTheWholeUnsignedRangeOnly) {
  uint32_t value = 0;
  EXPECT_TRUE(albumist::TextToUInt32("4294967295", value));
  EXPECT_EQ(value, 4294967295u);
  EXPECT_TRUE(albumist::TextToUInt32("16777215.7", value));
  EXPECT_EQ(value, 16777215u);
  EXPECT_FALSE(albumist::TextToUInt32("4294967296", value));
  EXPECT_FALSE(albumist::TextToUInt32("-1", value));
}

}  // namespace
