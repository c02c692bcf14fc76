/*
 * Judges guesses at a hidden setting and sums the results over many days. A guess becomes an
 * inclusive range of settings, and a day is a hit when that range holds the true one; the estimate
 * is judged by the same question the player answered. practiceTotals gathers counts from these
 * judgements, and the rates are worked out from the counts on request. Guesses and weights also
 * have text forms, whose readers return nothing for malformed input instead of throwing.
 */
#include "record/Practice.h"

#include <cmath>
#include <stdexcept>

#include "runtime/Text.h"

namespace pachislot {

namespace {

std::optional<double> share(std::int64_t part, std::int64_t whole) noexcept {
  if (whole <= 0) return std::nullopt;
  // Both sides are converted before dividing, since 3 / 4 in integers would be 0 and not 0.75.
  return static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

SettingGuess SettingGuess::of(int setting) {
  if (setting < 1 || setting > kKeptSettings) {
    throw std::invalid_argument("a guess names a setting 1..6");
  }
  return SettingGuess(Kind::Setting, setting);
}

// A guess of one setting has first() equal to last(), so covers() comes down to equality; a half
// holds 0 in m_iSetting and must be answered by its own case.
int SettingGuess::first() const noexcept {
  switch (m_kind) {
    case Kind::Low:
      return 1;
    case Kind::High:
      return 4;
    case Kind::Setting:
      break;
  }
  return m_iSetting;
}

int SettingGuess::last() const noexcept {
  switch (m_kind) {
    case Kind::Low:
      return 3;
    case Kind::High:
      return 6;
    case Kind::Setting:
      break;
  }
  return m_iSetting;
}

std::string SettingGuess::key() const {
  switch (m_kind) {
    case Kind::Low:
      return "low";
    case Kind::High:
      return "high";
    case Kind::Setting:
      break;
  }
  return integerText(m_iSetting);
}

std::optional<SettingGuess> SettingGuess::fromKey(std::string_view key) {
  if (key == "low") return low();
  if (key == "high") return high();
  // The range is checked before of() is called, so a kept key cannot make it throw; "7" and "04"
  // give nothing.
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return of(key[0] - '0');
  return std::nullopt;
}

std::string SettingGuess::text() const {
  switch (m_kind) {
    case Kind::Low:
      return "低設定 (1–3)";
    case Kind::High:
      return "高設定 (4–6)";
    case Kind::Setting:
      break;
  }
  return "設定" + integerText(m_iSetting);
}

int mostLikelySetting(const std::array<double, kKeptSettings>& posterior) noexcept {
  std::size_t best = 0;
  for (std::size_t s = 1; s < posterior.size(); ++s) {
    // The strict comparison keeps the earlier of equals: with 0.3 for both settings 2 and 3 as the
    // largest, the result is 2.
    if (posterior[s] > posterior[best]) best = s;
  }
  return static_cast<int>(best) + 1;
}

std::optional<bool> PracticeDay::estimateHit() const noexcept {
  if (!posterior) return std::nullopt;
  const auto& p = *posterior;
  if (guess.kind() == SettingGuess::Kind::Setting) {
    // The most likely setting kept with the day takes precedence; it is worked out from the
    // posterior only when none was kept.
    return mostLikely.value_or(mostLikelySetting(p)) == setting;
  }
  const double low = p[0] + p[1] + p[2];
  const double high = p[3] + p[4] + p[5];
  const bool saysHigh = high > low;
  // Right when both sides name the same half, whichever half the player chose: chances of 0.45 low
  // and 0.55 high are right for setting 4 and wrong for 2.
  return saysHigh == (setting >= 4);
}

std::optional<double> PracticeDay::truePosterior() const noexcept {
  if (!posterior || setting < 1 || setting > kKeptSettings) return std::nullopt;
  return (*posterior)[static_cast<std::size_t>(setting - 1)];
}

std::string weightsText(const std::array<double, kKeptSettings>& weights) {
  std::string out;
  for (std::size_t s = 0; s < weights.size(); ++s) {
    if (s > 0) out += ',';
    out += doubleText(weights[s]);
  }
  return out;
}

std::optional<std::array<double, kKeptSettings>> readWeightsText(std::string_view text) {
  std::array<double, kKeptSettings> weights{};
  std::size_t at = 0;
  for (std::size_t s = 0; s < weights.size(); ++s) {
    const std::size_t comma = text.find(',', at);
    const bool lastOne = s + 1 == weights.size();
    // The first five fields must end in a comma and the sixth must not, which turns away both five
    // numbers and seven.
    if (lastOne != (comma == std::string_view::npos)) return std::nullopt;
    const std::string_view field = text.substr(at, lastOne ? std::string_view::npos : comma - at);
    try {
      weights[s] = toNumberStrict(field);
    } catch (...) {
      return std::nullopt;  // not a number, or beyond a double
    }
    if (!std::isfinite(weights[s]) || weights[s] < 0.0) return std::nullopt;
    // After the last field comma is npos and this wraps to 0, but the loop ends before `at` is
    // used again.
    at = comma + 1;
  }
  return weights;
}

// Compares exactly, without tolerance; six weights of 2 are as even as six of 1.
bool evenWeights(const std::array<double, kKeptSettings>& weights) noexcept {
  for (const double weight : weights) {
    if (weight != weights[0]) return false;
  }
  return true;
}

std::optional<double> PracticeTotals::hitRate() const noexcept {
  return share(hits, days);
}

std::optional<double> PracticeTotals::estimateHitRate() const noexcept {
  return share(estimateHits, estimated);
}

std::optional<double> PracticeTotals::estimateExactRate() const noexcept {
  return share(estimateExact, estimated);
}

std::optional<double> PracticeTotals::meanTruePosterior() const noexcept {
  if (estimated <= 0) return std::nullopt;
  return truePosteriorSum / static_cast<double>(estimated);
}

PracticeTotals practiceTotals(std::span<const PracticeDay> days) {
  PracticeTotals totals;
  for (const PracticeDay& day : days) {
    ++totals.days;
    if (day.hit()) ++totals.hits;
    // estimateHit() has a value exactly when the day has a posterior, which makes the dereference
    // below valid.
    if (const auto right = day.estimateHit()) {
      ++totals.estimated;
      if (*right) ++totals.estimateHits;
      // Counted even when the guess was a half: with true setting 5 and most likely 6, the
      // estimate can be right on the half yet not exact.
      if (day.mostLikely.value_or(mostLikelySetting(*day.posterior)) == day.setting) {
        ++totals.estimateExact;
      }
      totals.truePosteriorSum += day.truePosterior().value_or(0.0);
    }
  }
  return totals;
}

}  // namespace pachislot
