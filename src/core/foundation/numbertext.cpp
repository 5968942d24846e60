#include "foundation/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace albumist {

namespace {

constexpr int kSignificantDigits = 15;

std::string_view TrimBlanks(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  if (exponent < 0) {
    out += '-';
    exponent = -exponent;
  }
  char buf[8];
  auto res = std::to_chars(buf, buf + sizeof buf, exponent);
  out.append(buf, res.ptr);
}

// True when a decimal text that from_chars found out of range is too small rather than too
// large: its first significant digit lies after the decimal point, counting the exponent.
bool IsUnderflow(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool found = false, afterPoint = false;
  int64_t wholeDigits = 0, leadingFractionZeros = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!found && c == '0') {
      if (afterPoint) ++leadingFractionZeros;
    } else {
      found = true;
      if (!afterPoint) ++wholeDigits;
    }
  }
  if (!found) return true;
  // The power of ten of the first significant digit.
  const int64_t position = wholeDigits > 0 ? wholeDigits - 1 : -(leadingFractionZeros + 1);
  int64_t exponent = 0;
  if (i < text.size()) {
    std::string_view digits = text.substr(i + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Exponents beyond any double are clamped; only the sign of the total matters.
    for (char c : digits) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1000000);
    if (negative) exponent = -exponent;
  }
  return position + exponent < 0;
}

// Parses a number that may carry a fraction and an exponent; the whole text must be used.
// `value` is only assigned on success.
bool ParseNumber(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  if (text.empty()) return false;
  // from_chars would also take "inf", "nan" and hex forms; numbers here are decimal only.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  double parsed = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  if (res.ptr != text.data() + text.size()) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Too small reads as zero; too large is out of every range.
    if (!IsUnderflow(text)) return false;
    parsed = text.front() == '-' ? -0.0 : 0.0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text, IntegerForm form) {
  // Fast path: the plain form every writer here uses, read without trimming.
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;

  std::string_view digits = TrimBlanks(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // from_chars would take a second "-"; the sign has been read already.
  if (!digits.empty() && digits.front() >= '0' && digits.front() <= '9') {
    uint64_t magnitude = 0;
    auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (at == digits.data() + digits.size()) {
      if (error != std::errc()) return std::nullopt;
      if (negative) {
        // |min| of the type: max + 1 for signed types, and only "-0" for unsigned ones.
        const uint64_t largestBelowZero = std::is_signed_v<T> ? uint64_t(std::numeric_limits<T>::max()) + 1 : 0;
        if (magnitude > largestBelowZero) return std::nullopt;
        return magnitude == 0 ? T(0) : T(-int64_t(magnitude - 1) - 1);
      }
      if (magnitude > uint64_t(std::numeric_limits<T>::max())) return std::nullopt;
      return T(magnitude);
    }
  }
  if (form != IntegerForm::CutFraction) return std::nullopt;
  double number = 0;
  if (!ParseNumber(text, number)) return std::nullopt;
  number = std::trunc(number);
  // max + 1 is a power of two, so exact as a double even where max itself is not (64 bits).
  if (number < double(std::numeric_limits<T>::min()) || !(number < double(std::numeric_limits<T>::max()) + 1.0))
    return std::nullopt;
  return T(number);
}

}  // namespace

bool AppendDoubleText(std::string& out, double value) {
  if (!std::isfinite(value)) return false;
  if (value == 0) {  // also -0
    out += '0';
    return true;
  }
  // d.dddddddddddddde[+-]xx: rounding to 15 significant digits, then trimming. A normal double
  // keeps any 15 decimal digits, so when the shortest text that reads back as the value has no
  // more than 15, it has exactly the digits of that rounding; it is also found faster.
  char buf[40];
  std::to_chars_result res{};
  bool shortestFits = false;
  if (std::fabs(value) >= std::numeric_limits<double>::min()) {
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    int significant = 0;
    for (const char* q = buf; q < res.ptr && *q != 'e'; ++q) significant += *q >= '0' && *q <= '9';
    shortestFits = significant <= kSignificantDigits;
  }
  if (!shortestFits)
    res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
  const char* p = buf;
  const char* end = res.ptr;
  bool negative = *p == '-';
  if (negative) ++p;
  char digits[kSignificantDigits];
  int count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  ++p;  // 'e'
  std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  if (negative) out += '-';
  if (exponent < -5 || exponent >= kSignificantDigits) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, count - 1);
    }
    AppendExponent(out, exponent);
  } else if (exponent < 0) {
    out += "0.";
    out.append(size_t(-exponent - 1), '0');
    out.append(digits, count);
  } else {
    int whole = exponent + 1;
    if (count <= whole) {
      out.append(digits, count);
      out.append(size_t(whole - count), '0');
    } else {
      out.append(digits, whole);
      out += '.';
      out.append(digits + whole, count - whole);
    }
  }
  return true;
}

std::string DoubleToText(double value) {
  std::string text;
  AppendDoubleText(text, value);
  return text;
}

bool TextToDouble(std::string_view text, double& value) { return ParseNumber(text, value); }

std::optional<int32_t> ParseInt32(std::string_view text, IntegerForm form) { return ParseInteger<int32_t>(text, form); }
std::optional<uint32_t> ParseUInt32(std::string_view text, IntegerForm form) {
  return ParseInteger<uint32_t>(text, form);
}
std::optional<int64_t> ParseInt64(std::string_view text, IntegerForm form) { return ParseInteger<int64_t>(text, form); }

}  // namespace albumist
