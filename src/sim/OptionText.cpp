/*
 * Reads option texts into numbers, settings and list items, refusing what does not fit through
 * badValue(), which throws UsageError. The numeric readers and parseSettings() trim the text
 * first, but quote it in the message as it was typed. Whole numbers go through exactWhole(), which
 * works on the decimal digits, while seeds and reals use from_chars and must consume the whole
 * text. splitItems() only cuts at commas and leaves judging each item to the reader called on it.
 */
#include "sim/OptionText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "sim/MessageText.h"

namespace pachislot::sim {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // A text of blanks alone becomes the empty text, which the numeric readers refuse; without this
  // test substr would be given npos and throw.
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The whole number a decimal text stands for exactly: an optional sign, digits with an optional
// decimal point, an optional exponent ("1e9", "2.5e6", "100.0"). Worked on the digits, not in
// floating point, so "99.99999999999999999" or "1.0000000000000001" is no whole number and
// "9.007199254740993e15" is 9007199254740993. None for any other text, a fraction, or a number
// beyond 64 bits.
std::optional<std::int64_t> exactWhole(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  auto digitsFrom = [&text](std::size_t from) {
    std::size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    return to;
  };
  const std::size_t intEnd = digitsFrom(at);
  // The digits before and after the point are joined into one string, and fractionDigits remembers
  // where the point stood.
  std::string digits(text.substr(at, intEnd - at));
  at = intEnd;
  std::size_t fractionDigits = 0;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = digitsFrom(at + 1);
    fractionDigits = fractionEnd - at - 1;
    digits += text.substr(at + 1, fractionDigits);
    at = fractionEnd;
  }
  // Refuses "", "-" and "." but lets "5." and ".5" go on, since one side of the point is enough.
  if (digits.empty()) return std::nullopt;
  std::int64_t exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    const bool down = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentEnd = digitsFrom(at);
    if (exponentEnd == at) return std::nullopt;
    for (std::size_t i = at; i < exponentEnd; ++i) {
      // The cap keeps a long exponent from overflowing; a million is already far past the 19
      // digits allowed below.
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000);
    }
    exponent = down ? -exponent : exponent;
    at = exponentEnd;
  }
  if (at != text.size()) return std::nullopt;

  // Leading zeros must go, as the length test below counts digits. For all zeros the search gives
  // npos, min() turns that into the full length, and zero is returned whatever the exponent.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  // The power of ten still owed to the digits. "2.5e6" has digits "25" and scale 6 - 1 = 5, giving
  // 2500000; "100.0" has "1000" and -1, and the loop below drops one zero to leave 100.
  std::int64_t scale = exponent - static_cast<std::int64_t>(fractionDigits);
  // Digits that would stand after the point must all be zeros.
  while (scale < 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  // A scale still negative means a real fraction: "2.55e1" ends at "255" with -1. Nineteen digits
  // are the most a signed 64-bit number has, and any 19 digits fit the unsigned magnitude.
  if (scale < 0 || static_cast<std::int64_t>(digits.size()) + scale > 19) return std::nullopt;
  digits.append(static_cast<std::size_t>(scale), '0');
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // Holding the magnitude to the signed maximum keeps both the cast and the negation below within
  // range.
  if (error != std::errc() || end != digits.data() + digits.size() || magnitude > kMost) {
    return std::nullopt;
  }
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

}  // namespace

void badValue(const std::string& option, const std::string& text, const std::string& expected) {
  throw UsageError(option + ": " + quote(text) + " is not " + expected);
}

std::optional<std::int64_t> wholeText(const std::string& raw) {
  return exactWhole(trimmed(raw));
}

std::int64_t parseWhole(const std::string& option, const std::string& raw, std::int64_t min,
                        std::int64_t max) {
  const std::optional<std::int64_t> whole = exactWhole(trimmed(raw));
  if (!whole || *whole < min || *whole > max) {
    // badValue() does not return, so the value is dereferenced below only when there is one.
    badValue(option, raw,
             "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return *whole;
}

std::uint64_t parseSeed(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
  // For an unsigned type from_chars takes no sign, so "-1" is refused instead of wrapping round;
  // "+1" and "1e3" are refused as well.
  auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ec != std::errc() || ptr != end) {
    badValue(option, raw, "a whole number from 0 to 18446744073709551615");
  }
  return seed;
}

double parseExchangeRate(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  const std::string expected = "a number of medals per 100 yen above 0 and at most 10000";
  double rate = 0.0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (!text.empty() && *begin == '+') {
    ++begin;
  }
  auto [ptr, ec] = std::from_chars(begin, end, rate);
  // from_chars also reads "inf" and "nan", hence the isfinite test; a number too large or too
  // small for a double comes back in ec.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(rate) || rate <= 0.0 ||
      rate > 10000.0) {
    badValue(option, raw, expected);
  }
  return rate;
}

std::string rateBoxText(double rate) {
  // A double's shortest fixed form has at most 17 significant digits after up to 323 zeros (the
  // smallest subnormal) or before up to 292 (the largest finite value).
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), rate, std::chars_format::fixed);
  if (error != std::errc()) {
    throw std::logic_error("an exchange rate without a decimal form");
  }
  // to_chars writes no terminating zero, so the string's length has to come from the end pointer.
  return std::string(buffer.data(), end);
}

double parsePositive(const std::string& option, const std::string& raw, double max) {
  const std::string text = trimmed(raw);
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.0 ||
      value > max) {
    char most[32];
    // %g keeps the limit short in the message: a max of 1000000 is shown as 1e+06.
    std::snprintf(most, sizeof most, "%g", max);
    badValue(option, raw, std::string("a number above 0 and at most ") + most);
  }
  return value;
}

double parseWeight(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Zero is allowed here, unlike in parsePositive(), so one item of a list can carry no weight.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0) {
    badValue(option, raw, "a non-negative number");
  }
  return value;
}

std::vector<std::string> splitItems(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  for (const std::string& text : texts) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = text.find(',', from);
      // "1,,2" gives "1", "" and "2", and an empty text gives one empty item. When no comma is
      // left, npos as the length takes the rest of the text.
      items.push_back(text.substr(from, comma == std::string::npos ? comma : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return items;
}

std::vector<int> parseSettings(const std::string& option, const std::vector<std::string>& raws) {
  std::vector<int> settings;
  // Keeps the first place of a repeated setting: the items "3" and "all" give 3, 1, 2, 4, 5, 6.
  auto addOnce = [&settings](int setting) {
    if (std::find(settings.begin(), settings.end(), setting) == settings.end()) {
      settings.push_back(setting);
    }
  };
  for (const std::string& raw : raws) {
    const std::string text = trimmed(raw);
    if (text == "all") {
      for (int setting = 1; setting <= 6; ++setting) {
        addOnce(setting);
      }
      continue;
    }
    // Exactly one character is accepted, so "03" and "+3" are refused and the subtraction below
    // yields 1 to 6.
    if (text.size() != 1 || text[0] < '1' || text[0] > '6') {
      badValue(option, raw, "a setting from 1 to 6 or all");
    }
    addOnce(text[0] - '0');
  }
  return settings;
}

}  // namespace pachislot::sim
