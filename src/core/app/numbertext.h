#pragma once
// The number texts of stored XML: one rule for every writer and reader of the client's files
// and of the designer and service messages.
#include <cstdint>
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
// A decimal number whose fraction is cut off towards zero and must fit the type's range; on
// false `value` keeps what it held.
bool TextToInt32(std::string_view text, int32_t& value);
// The form every writer here uses for whole numbers: up to nine digits, maybe after "-", nothing
// else. True with the value for such a text, which fits every integer type's range but the sign;
// false for anything else, which the full parsers then judge.
bool ReadPlainInteger(std::string_view text, int64_t& value);
bool TextToUInt32(std::string_view text, uint32_t& value);

}  // namespace albumist
