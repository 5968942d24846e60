#pragma once
// The number texts of stored XML: one rule for every writer and reader of the client's files
// and of the designer and service messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace albumist {

// Shortest text of the value rounded to 15 significant digits: "." as separator, no trailing
// zeros, no point for whole numbers; "E" form (no "+", no leading exponent zeros) when the
// magnitude is below 0.00001 or there are more than 15 digits before the point.
// Examples: 0, 0.5, -0.75, 1E-6, 1.5E20, 123456789012345, 1.23456789012346E15.
// Infinities and NaN have no text: the result is empty, which no reader takes as a number.
// Independent of the process locale, like every routine here.
std::string DoubleToText(double value);
// Appends DoubleToText(value) to `out` without a temporary; false (nothing appended) for an
// infinity or NaN.
bool AppendDoubleText(std::string& out, double value);

// Plain decimal or exponent notation ("1.5", "-2", "1E-6", "1.5e20", "+3"), surrounding blanks
// allowed. A magnitude below the smallest double reads as zero. False for anything else: empty
// text, infinities, NaN and values beyond the double range ("1e400"). On false `value` keeps
// what it held.
bool TextToDouble(std::string_view text, double& value);
// What an integer text may hold besides its digits. Either form allows surrounding blanks
// (space, tab, CR, LF), one leading "+" or "-" (but "-" before a non-zero unsigned value) and
// leading zeros; nothing else: no hex, no digit groups, no second sign.
enum class IntegerForm {
  // Digits only: settings, arguments, the shop's xsd:int and xsd:unsignedInt.
  Whole,
  // Any number TextToDouble reads, its fraction cut off towards zero: the client's own files
  // and the designer's messages, which may write a whole number as "3.0" or "1E3".
  CutFraction,
};

// The integer a text names when it fits the type; nullopt for anything else.
std::optional<int32_t> ParseInt32(std::string_view text, IntegerForm form = IntegerForm::Whole);
std::optional<uint32_t> ParseUInt32(std::string_view text, IntegerForm form = IntegerForm::Whole);
std::optional<int64_t> ParseInt64(std::string_view text, IntegerForm form = IntegerForm::Whole);

}  // namespace albumist
