#pragma once
// Text forms of XML Schema simple types as the shop's SOAP services write and read them.
// They differ from the stored-object forms: booleans are lower case, doubles round-trip.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace albumist::soap {

// Shortest text that reads back as the same double ("0.5", "800", "1e-06"); "INF", "-INF", "NaN".
std::string FormatXsdDouble(double value);
inline const char* FormatXsdBoolean(bool value) { return value ? "true" : "false"; }

// Surrounding XML white space is ignored, as the schema's "collapse" rule says. xsd:int and
// xsd:unsignedInt are read by ParseInt32 and ParseUInt32 (foundation/numbertext.h), whose whole-number
// form is the schema's.
std::optional<double> ParseXsdDouble(std::string_view text);
// "true", "false", "1", "0".
std::optional<bool> ParseXsdBoolean(std::string_view text);

}  // namespace albumist::soap
