/*
 * Reads six comma-separated weights into a prior and writes a prior back as text. Reading stops at
 * the first fault, and the prior is set only once the fields, their count and checkPrior have all
 * passed.
 */
#include "analysis/PriorText.h"

#include <charconv>
#include <cmath>

#include "record/Practice.h"

namespace pachislot::analysis {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

PriorReading readPrior(std::string_view text) {
  PriorReading reading;
  Prior prior{};
  std::size_t count = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const std::string_view field =
        trimmed(text.substr(from, comma == std::string_view::npos ? text.npos : comma - from));
    // Tested before the field is parsed, so a seventh never gets written past the array; a
    // trailing comma after six weights counts as an empty seventh.
    if (count == prior.size()) {
      reading.error = "must be six weights, one per setting";
      return reading;
    }
    double weight = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), weight);
    // from_chars stops at the first character it cannot use, so "2x" yields 2 with end short of
    // the field's end and is refused; it also accepts "inf" and "nan", hence isfinite.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() ||
        !std::isfinite(weight) || weight < 0.0) {
      reading.error = "weight " + std::to_string(count + 1) + " '" + std::string(field) +
                      "' is not a number of 0 or more";
      return reading;
    }
    prior[count++] = weight;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (count != prior.size()) {
    reading.error = "must be six weights, one per setting";
    return reading;
  }
  if (auto fault = checkPrior(prior)) {
    reading.error = *fault;
    return reading;
  }
  reading.prior = prior;
  return reading;
}

std::string priorText(const Prior& prior) {
  return weightsText(prior);  // one form for the weights everywhere
}

}  // namespace pachislot::analysis
