#include "sim/OptionText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace pachislot::sim {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

void badValue(const std::string& option, const std::string& text, const std::string& expected) {
  throw UsageError(option + ": '" + text + "' is not " + expected);
}

std::int64_t parseWhole(const std::string& option, const std::string& raw, std::int64_t min,
                        std::int64_t max) {
  const std::string text = trimmed(raw);
  const std::string expected =
      "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (text.empty()) {
    badValue(option, raw, expected);
  }
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (*begin == '+') {
    ++begin;
  }
  std::int64_t whole = 0;
  auto [ptr, ec] = std::from_chars(begin, end, whole);
  if (ec == std::errc() && ptr == end) {
    if (whole < min || whole > max) {
      badValue(option, raw, expected);
    }
    return whole;
  }
  double real = 0.0;
  auto [rptr, rec] = std::from_chars(begin, end, real);
  if (rec != std::errc() || rptr != end || !std::isfinite(real) || real != std::floor(real) ||
      real < static_cast<double>(min) || real > static_cast<double>(max)) {
    badValue(option, raw, expected);
  }
  return static_cast<std::int64_t>(real);
}

std::uint64_t parseSeed(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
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
  return std::string(buffer.data(), end);
}

double parseWeight(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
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
      items.push_back(text.substr(from, comma == std::string::npos ? comma : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return items;
}

std::vector<int> parseSettings(const std::string& option, const std::vector<std::string>& raws) {
  std::vector<int> settings;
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
    if (text.size() != 1 || text[0] < '1' || text[0] > '6') {
      badValue(option, raw, "a setting from 1 to 6 or all");
    }
    addOnce(text[0] - '0');
  }
  return settings;
}

}  // namespace pachislot::sim
