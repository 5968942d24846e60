// Number texts are shared with the designer movie and the services: every writer must produce
// the same shortest text, and readers must take what other writers produce.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "foundation/numbertext.h"

namespace albumist {

namespace {

struct DoubleCase {
  double value;
  const char* text;
};

// Values are rounded to 15 significant digits and trailing zeros are dropped. 1234567890123456 has
// 16 digits and becomes 1.23456789012346E15, and 0.1 + 0.2 rounds back to 0.3. Plain notation
// covers magnitudes down to 0.00001 and up to 15 integer digits. Outside that range the E form is
// used, with no plus sign or leading zeros in the exponent, so 1E-6 and 1.5E20. Negative zero is
// written as "0".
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

// DoubleToText gives an empty text for infinities and NaN. AppendDoubleText returns false and
// leaves the target untouched, so a caller has nothing to undo.
TEST(DoubleToText, NonFiniteValuesHaveNoText) {
  for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(albumist::DoubleToText(value), "");
    std::string out = "kept";
    EXPECT_FALSE(albumist::AppendDoubleText(out, value));
    EXPECT_EQ(out, "kept");
  }
}

// The reader accepts lowercase e, a signed exponent, a leading plus, surrounding blanks, and a
// missing integer or fraction part. Underflow reads as 0 rather than failing, e.g. "1e-400" and a
// tiny mantissa with a huge negative exponent.
TEST(TextToDouble, AcceptsWrittenPlainAndExponentForms) {
  const DoubleCase cases[] = {
      {0, "0"}, {0.5, "0.5"}, {-0.75, "-0.75"}, {1E-6, "1E-6"}, {1.5E20, "1.5E20"}, {1.5E20, "1.5e+20"},
      {3, "+3"}, {3, " 3 "}, {0.5, ".5"}, {12, "12."}, {0, "1e-400"}, {0, "-0.0000001e-99999999999"},
      {0, "0e99999"}, {1.7976931348623157E308, "1.7976931348623157e308"},
  };
  for (const DoubleCase& c : cases) {
    // -1 appears in no row, so a reader that reports success without storing a value fails the
    // check below.
    double value = -1;
    EXPECT_TRUE(albumist::TextToDouble(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Refused are blank or empty texts, commas, hex, incomplete exponents, doubled signs, inner
// blanks, named infinities and NaN, and overflow past the largest double, such as "1.8e308". In
// every case the earlier 42.5 must survive.
TEST(TextToDouble, RefusesWhatIsNotAFiniteDecimalNumberAndKeepsTheValue) {
  for (const char* text : {"", " ", "abc", "1,5", "0x10", "1.2.3", "1e", "1e+", "2.5x", "--1", "+-1", "1 2",
                           "infinity", "INF", "-INF", "NAN", "nan", "1e400", "-1e400", "1.8e308",
                           "100000e99999999999"}) {
    double value = 42.5;
    EXPECT_FALSE(albumist::TextToDouble(text, value)) << text;
    EXPECT_EQ(value, 42.5) << text;  // no partial value such as 1 from "1e"
  }
}

// Reading a written text back lands within 1e-14 of the value, relative to its size, and writing
// it again repeats the same text, so repeated save and load cycles do not drift.
TEST(TextToDouble, EveryWrittenTextReadsBackToTheFifteenDigitValue) {
  for (double value : {0.1, 1.0 / 7, 123456.789, -9.87654321E-12, 6.02214076E23, 1234567890123456.0}) {
    double back = 0;
    ASSERT_TRUE(albumist::TextToDouble(albumist::DoubleToText(value), back));
    EXPECT_NEAR(back, value, std::abs(value) * 1E-14);
    EXPECT_EQ(albumist::DoubleToText(back), albumist::DoubleToText(value));
  }
}

// One integer reader, two forms; each row gives what the three types read, nullopt = refused.
TEST(IntegerText, BothFormsOverEveryTypeRefuseWhatIsNoIntegerOfTheRange) {
  using albumist::IntegerForm;
  constexpr auto no = std::nullopt;
  struct Case {
    const char* text;
    IntegerForm form;
    std::optional<int32_t> int32;
    std::optional<uint32_t> uint32;
    std::optional<int64_t> int64;
  };
  const auto W = IntegerForm::Whole;
  const auto F = IntegerForm::CutFraction;
  // "-2147483647 - 1" keeps the row an int: 2147483648 does not fit an int, so a negated literal
  // would have a wider type. "\v7" is refused although tab, CR and LF count as blanks. "9.3e18" is
  // refused because it lies above the int64 maximum of about 9.22e18.
  const Case cases[] = {
      // Signs, blanks and zeros: the same in both forms.
      {"42", W, 42, 42u, 42},
      {" \t42\r\n", W, 42, 42u, 42},
      {"+7", W, 7, 7u, 7},
      {"-7", W, -7, no, -7},
      {"-0", W, 0, 0u, 0},
      {"007", W, 7, 7u, 7},
      {" 7 ", F, 7, 7u, 7},
      {"+-5", W, no, no, no},
      {"-+5", W, no, no, no},
      {"++1", W, no, no, no},
      {"--1", W, no, no, no},
      {"+ 5", W, no, no, no},
      {"", W, no, no, no},
      {"   ", W, no, no, no},
      {"+", W, no, no, no},
      {"-", F, no, no, no},
      {"\v7", W, no, no, no},
      // Garbage, hex and groups: never a number.
      {"12abc", W, no, no, no},
      {"12abc", F, no, no, no},
      {"0x10", W, no, no, no},
      {"0x10", F, no, no, no},
      {"1 000", W, no, no, no},
      {"1,5", F, no, no, no},
      {"x", F, no, no, no},
      // The edges of each range.
      {"2147483647", W, 2147483647, 2147483647u, 2147483647},
      {"-2147483648", W, -2147483647 - 1, no, -2147483648LL},
      {"2147483648", W, no, 2147483648u, 2147483648LL},
      {"-2147483649", W, no, no, -2147483649LL},
      {"4294967295", W, no, 4294967295u, 4294967295LL},
      {"4294967296", W, no, no, 4294967296LL},
      {"9223372036854775807", W, no, no, std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", W, no, no, std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", W, no, no, no},
      {"99999999999999999999", F, no, no, no},
      // Fractions and exponents: only the stored files' form takes them, cut towards zero.
      {"3.9", W, no, no, no},
      {"1E3", W, no, no, no},
      {"3.9", F, 3, 3u, 3},
      {"-3.9", F, -3, no, -3},
      {"-0.5", F, 0, 0u, 0},
      {"0.99", F, 0, 0u, 0},
      {".5", F, 0, 0u, 0},
      {"1E3", F, 1000, 1000u, 1000},
      {"2147483647.5", F, 2147483647, 2147483647u, 2147483647},
      {"16777215.7", F, 16777215, 16777215u, 16777215},
      {"4294967295.9", F, no, 4294967295u, 4294967295LL},
      {"9.3e18", F, no, no, no},
      {"1e400", F, no, no, no},
      {"1e-400", F, 0, 0u, 0},
      {"3e", F, no, no, no},
      {"INF", F, no, no, no},
      {"NAN", F, no, no, no},
  };
  for (const Case& c : cases) {
    // Labels each failure with the text and its form, since one row checks three parsers.
    SCOPED_TRACE(std::string("\"") + c.text + (c.form == W ? "\" whole" : "\" cut"));
    EXPECT_EQ(albumist::ParseInt32(c.text, c.form), c.int32);
    EXPECT_EQ(albumist::ParseUInt32(c.text, c.form), c.uint32);
    EXPECT_EQ(albumist::ParseInt64(c.text, c.form), c.int64);
    // A whole number reads the same in the wider form.
    if (c.form == W && c.int64) {
      EXPECT_EQ(albumist::ParseInt64(c.text, F), c.int64);
    }
  }
}

// The client runs with the user's locale; a decimal comma there must not change a number text.
TEST(NumberTexts, DoNotFollowTheProcessLocale) {
  // The locale name is copied into a std::string because the text that setlocale returns may be
  // overwritten by the next setlocale call.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  // Confirms that the switched locale really uses a comma as its decimal point; otherwise the
  // checks below would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // All conversions run while the German locale is active, and their results are stored so that
  // the locale can be restored before any check.
  double value = 0;
  const bool readHalf = albumist::TextToDouble("0.5", value);
  const double half = value;
  const bool readComma = albumist::TextToDouble("0,5", value);
  const bool readTiny = albumist::TextToDouble("2.5e-400", value);
  const double tiny = value;
  const std::optional<int32_t> whole = albumist::ParseInt32("-3.75", albumist::IntegerForm::CutFraction);
  const std::string written = albumist::DoubleToText(-1234.5678);
  const std::string writtenSmall = albumist::DoubleToText(2.5E-7);
  std::setlocale(LC_ALL, previous.c_str());

  EXPECT_TRUE(readHalf);
  EXPECT_EQ(half, 0.5);
  // "0,5" is still refused although the comma is this locale's decimal point, and "2.5e-400" still
  // underflows to 0.
  EXPECT_FALSE(readComma);
  EXPECT_TRUE(readTiny);
  EXPECT_EQ(tiny, 0);
  EXPECT_EQ(whole, -3);
  EXPECT_EQ(written, "-1234.5678");
  EXPECT_EQ(writtenSmall, "2.5E-7");
}

}  // namespace

}  // namespace albumist
