// How the texts typed for the batch simulator's options become values. Each reader takes the
// option's name and its text as typed and returns the value, or throws UsageError with a one-line
// message that names the option and quotes the text.
//
// Ownership: plain functions on values. Threads: any.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pachislot::sim {

// A bad value of one option; its text names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "OPTION: 'TEXT' is not EXPECTED".
[[noreturn]] void badValue(const std::string& option, const std::string& text,
                           const std::string& expected);

// A whole number from `min` to `max`: plain digits, or a decimal or exponent form that is exactly
// a whole number ("1e9", "2.5e6"), so large counts can be written short. Only a text that is
// exactly such a number passes: nothing is rounded to one.
std::int64_t parseWhole(const std::string& option, const std::string& text, std::int64_t min,
                        std::int64_t max);

// The whole number a text is, as parseWhole reads it (the text trimmed); none for another text.
std::optional<std::int64_t> wholeText(const std::string& text);

// A seed: any whole number of 64 bits.
std::uint64_t parseSeed(const std::string& option, const std::string& text);

// Medals per 100 yen, above 0 and at most 10000.
double parseExchangeRate(const std::string& option, const std::string& text);

// A rate as typed into the exchange-rate box: its shortest plain decimal form ("7", "5.5",
// "0.0001"), which reads back as the same number; the smallest rates take some 330 characters.
std::string rateBoxText(double rate);

// A real above 0 and at most `max`.
double parsePositive(const std::string& option, const std::string& text, double max);

// A non-negative real of a list option.
double parseWeight(const std::string& option, const std::string& text);

// The items of a list option as typed (repeated, or several values at once), each split at
// commas; an empty item is kept, for its reader to refuse.
std::vector<std::string> splitItems(const std::vector<std::string>& texts);

// Settings 1..6 or "all", in the order given, each once.
std::vector<int> parseSettings(const std::string& option, const std::vector<std::string>& texts);

}  // namespace pachislot::sim
