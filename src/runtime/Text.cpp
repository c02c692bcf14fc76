#include "runtime/Text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "runtime/RuntimeError.h"

namespace pachislot {

namespace {

bool isBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t pos) noexcept {
  while (pos < s.size() && isDigit(s[pos])) ++pos;
  return pos;
}

// Scans [sign] digits [. digits] [(e|E) [sign] digits] from pos and returns where the number
// ends, or pos itself when no number starts there (the mantissa needs at least one digit). An
// exponent mark not followed by digits is not part of the number.
std::size_t scanNumber(std::string_view s, std::size_t pos) noexcept {
  std::size_t p = pos;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  const std::size_t intStart = p;
  p = skipDigits(s, p);
  bool anyDigit = p > intStart;
  if (p < s.size() && s[p] == '.') {
    const std::size_t fracStart = p + 1;
    const std::size_t fracEnd = skipDigits(s, fracStart);
    if (anyDigit || fracEnd > fracStart) {
      anyDigit = true;
      p = fracEnd;
    }
  }
  if (!anyDigit) return pos;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    const std::size_t expEnd = skipDigits(s, q);
    if (expEnd > q) p = expEnd;
  }
  return p;
}

// True when a number that the conversion found out of range is too large (rather than too
// small): the decimal exponent of its first nonzero digit is 0 or more.
bool isTooLarge(std::string_view unsignedNumber) noexcept {
  std::int64_t digitExponent = 0;
  bool found = false;
  std::size_t p = 0;
  const std::size_t intEnd = skipDigits(unsignedNumber, 0);
  for (; p < intEnd; ++p) {
    if (unsignedNumber[p] != '0') {
      digitExponent = static_cast<std::int64_t>(intEnd - p) - 1;
      found = true;
      break;
    }
  }
  p = intEnd;
  if (!found && p < unsignedNumber.size() && unsignedNumber[p] == '.') {
    for (++p; p < unsignedNumber.size() && isDigit(unsignedNumber[p]); ++p) {
      if (unsignedNumber[p] != '0') {
        digitExponent = -static_cast<std::int64_t>(p - intEnd);
        found = true;
        break;
      }
    }
  }
  if (!found) return false;
  std::int64_t exponent = 0;
  const std::size_t e = unsignedNumber.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::size_t q = e + 1;
    const bool negative = q < unsignedNumber.size() && unsignedNumber[q] == '-';
    if (q < unsignedNumber.size() && (unsignedNumber[q] == '+' || unsignedNumber[q] == '-')) ++q;
    for (; q < unsignedNumber.size(); ++q) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (unsignedNumber[q] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return digitExponent + exponent >= 0;
}

// Converts a text already known to be one whole number in the scanned form. A number beyond the
// double range gives an infinity with its sign, one below the smallest magnitude gives zero.
double convertScanned(std::string_view number) noexcept {
  bool negative = false;
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
    negative = number[0] == '-';
    number.remove_prefix(1);
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                         std::chars_format::general);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    value = isTooLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// Writes value as %.*G would in the "C" locale: at most `digits` significant digits, trailing
// zeros removed, E notation with a signed exponent of at least two digits.
std::string generalText(double value, int digits) {
  if (value == 0.0) return "0";  // also -0, which the game shows as 0
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, digits);
  (void)ec;  // 64 characters hold any double at 15 digits
  std::string text(buffer.data(), end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace

double valLenient(std::string_view text) noexcept {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  const std::size_t end = scanNumber(text, pos);
  if (end == pos) return 0.0;
  return convertScanned(text.substr(pos, end - pos));
}

double toNumberStrict(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  const std::string_view body = text.substr(first, last - first);
  if (body.empty() || scanNumber(body, 0) != body.size()) raiseTypeMismatch();
  const double value = convertScanned(body);
  if (std::isinf(value)) raiseOverflow();
  return value;
}

std::string integerText(std::int64_t value) {
  return std::to_string(value);
}

std::string singleText(float value) {
  return generalText(static_cast<double>(value), 7);
}

std::string doubleText(double value) {
  return generalText(value, 15);
}

}  // namespace pachislot
