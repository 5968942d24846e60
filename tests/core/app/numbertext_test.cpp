// Number texts are shared with the designer movie and the services: every writer must produce
// the same shortest text, and readers must take what other writers produce.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "app/numbertext.h"

namespace albumist {

namespace {

// A value paired with the text it must be written as or read from.
struct DoubleCase {
  double value;
  const char* text;
};

TEST(DoubleToText, ShortestTextOfFifteenDigits) {
  // Values keep at most fifteen significant digits. 1234567890123456 has sixteen and becomes
  // 1.23456789012346E15, and 0.1 + 0.2 comes out as 0.3. Magnitudes below 0.00001 and from 1E15
  // upwards use an E exponent with no plus sign or zero padding. Negative zero loses its sign.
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
  // Streaming the value names the failing case.
  for (const DoubleCase& c : cases) EXPECT_EQ(albumist::DoubleToText(c.value), c.text) << c.value;
}

TEST(DoubleToText, NonFiniteValuesHaveNoText) {
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(albumist::DoubleToText(value), "");
    // AppendDoubleText must leave out exactly as it was when it refuses a value.
    std::string out = "kept";
    EXPECT_FALSE(albumist::AppendDoubleText(out, value));
    EXPECT_EQ(out, "kept");
  }
}

TEST(TextToDouble, AcceptsWrittenPlainAndExponentForms) {
  // A leading plus, surrounding spaces, a missing integer or fraction part, a lower-case e and a
  // plus after it are all accepted. Underflow such as 1e-400 reads as 0 rather than failing, and a
  // zero mantissa with a huge exponent is still 0.
  const DoubleCase cases[] = {
      {0, "0"}, {0.5, "0.5"}, {-0.75, "-0.75"}, {1E-6, "1E-6"}, {1.5E20, "1.5E20"}, {1.5E20, "1.5e+20"},
      {3, "+3"}, {3, " 3 "}, {0.5, ".5"}, {12, "12."}, {0, "1e-400"}, {0, "-0.0000001e-99999999999"},
      {0, "0e99999"}, {1.7976931348623157E308, "1.7976931348623157e308"},
  };
  for (const DoubleCase& c : cases) {
    // The value is seeded with -1 so a success that leaves it untouched would show.
    double value = -1;
    EXPECT_TRUE(albumist::TextToDouble(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextToDouble, RefusesWhatIsNotAFiniteDecimalNumberAndKeepsTheValue) {
  // Refused texts include hex, a decimal comma, doubled or mixed signs, an exponent with no
  // digits, trailing text, the spellings of infinity and NaN, and anything beyond the double range
  // such as 1.8e308.
  for (const char* text : {"", " ", "abc", "1,5", "0x10", "1.2.3", "1e", "1e+", "2.5x", "--1", "+-1", "1 2",
                           "infinity", "INF", "-INF", "NAN", "nan", "1e400", "-1e400", "1.8e308",
                           "100000e99999999999"}) {
    double value = 42.5;
    EXPECT_FALSE(albumist::TextToDouble(text, value)) << text;
    EXPECT_EQ(value, 42.5) << text;  // no partial value such as 1 from "1e"
  }
}

TEST(TextToDouble, EveryWrittenTextReadsBackToTheFifteenDigitValue) {
  // Each value is written, read back and written again; the text must not change, which holds even
  // where fifteen digits cannot carry the exact double.
  for (double value : {0.1, 1.0 / 7, 123456.789, -9.87654321E-12, 6.02214076E23, 1234567890123456.0}) {
    double back = 0;
    ASSERT_TRUE(albumist::TextToDouble(albumist::DoubleToText(value), back));
    // The tolerance scales with the value, so it stays relative for both tiny and huge numbers.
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
  // Fractions are cut towards zero before the range is checked, so 2147483647.5 fits while
  // 2147483648 does not. Exponents are applied first, so 1E3 gives 1000 and 1e-400 gives 0.
  const Case cases[] = {
      {"3.9", true, 3},           {"-3.9", true, -3},          {"0.99", true, 0},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},   {"-2147483649", false, 0},   {"2147483647.5", true, 2147483647},
      {"1E3", true, 1000},        {"", false, 0},              {"x", false, 0},
      {"12abc", false, 0},        {" 7 ", true, 7},            {"99999999999999999999", false, 0},
      {"1e400", false, 0},        {"INF", false, 0},           {"NAN", false, 0},
      {"3e", false, 0},           {"1e-400", true, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -42;
    EXPECT_EQ(albumist::TextToInt32(c.text, value), c.ok) << c.text;
    // A refused text leaves the seed -42 in place.
    EXPECT_EQ(value, c.ok ? c.value : -42) << c.text;
  }
}

TEST(TextToUInt32, TakesTheWholeUnsignedRangeOnly) {
  uint32_t value = 0;
  EXPECT_TRUE(albumist::TextToUInt32("4294967295", value));
  EXPECT_EQ(value, 4294967295u);
  // The fraction is cut here too, so 16777215.7 gives 16777215.
  EXPECT_TRUE(albumist::TextToUInt32("16777215.7", value));
  EXPECT_EQ(value, 16777215u);
  EXPECT_FALSE(albumist::TextToUInt32("4294967296", value));
  // A negative text is refused instead of wrapping around.
  EXPECT_FALSE(albumist::TextToUInt32("-1", value));
}

// The client runs with the user's locale; a decimal comma there must not change a number text.
TEST(NumberTexts, DoNotFollowTheProcessLocale) {
  // setlocale returns storage that a later call may overwrite, so the current name is copied into
  // a string before switching.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // The test is skipped where this locale is missing, because the check needs a comma as the
  // decimal point.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  double value = 0;
  // Results are kept in locals and checked only after the locale is put back, so the process
  // returns to its previous locale before any expectation runs.
  const bool readHalf = albumist::TextToDouble("0.5", value);
  const double half = value;
  const bool readComma = albumist::TextToDouble("0,5", value);
  const bool readTiny = albumist::TextToDouble("2.5e-400", value);
  const double tiny = value;
  int32_t whole = 0;
  const bool readWhole = albumist::TextToInt32("-3.75", whole);
  const std::string written = albumist::DoubleToText(-1234.5678);
  const std::string writtenSmall = albumist::DoubleToText(2.5E-7);
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_TRUE(readHalf);
  EXPECT_EQ(half, 0.5);
  // Even under a comma locale, "0,5" is refused.
  EXPECT_FALSE(readComma);
  EXPECT_TRUE(readTiny);
  // Underflow still gives 0 under this locale.
  EXPECT_EQ(tiny, 0);
  EXPECT_TRUE(readWhole);
  EXPECT_EQ(whole, -3);
  EXPECT_EQ(written, "-1234.5678");
  EXPECT_EQ(writtenSmall, "2.5E-7");
}

}  // namespace

}  // namespace albumist
