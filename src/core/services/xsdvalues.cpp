/*
 * Reads and writes the XML Schema text of doubles and booleans, keeping the schema's own spellings
 * of infinity and NaN and trimming surrounding XML white space before parsing.
 */
#include "services/xsdvalues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace albumist::soap {
namespace {

std::string_view Collapse(std::string_view text) {
  auto isWhite = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatXsdDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars gives the shortest text that reads back as the same value; if it fails, the result is
  // an empty string.
  return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

std::optional<double> ParseXsdDouble(std::string_view text) {
  text = Collapse(text);
  if (text == "INF" || text == "+INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  // A leading '+' is stripped here because from_chars does not accept one.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // from_chars also takes "inf" and "nan" spellings, which the schema does not.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  // The check looks past a leading '-': "-.5" passes on '.', while "-inf" and a lone "-" are
  // refused.
  if (!(first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "1.5x" is refused.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseXsdBoolean(std::string_view text) {
  text = Collapse(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace albumist::soap
