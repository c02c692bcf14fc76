/*
 * Scores a player's guess at a day's setting, and the estimate's own answer to the same question,
 * against the true setting. A guess names one setting or a half, 1 to 3 or 4 to 6. The free
 * estimateAnswer names one only when its share is large enough, while posteriorAnswer always picks
 * one. practiceTotals gathers the days into sums and counts, each kind of sum with its own count
 * of the days that had the data, and the PracticeTotals methods divide them on demand. The six
 * weights also have a text form that reads back to the same values.
 */
#include "record/Practice.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "runtime/Text.h"

namespace pachislot {

namespace {

// The casts come before the division, so 3 of 4 gives 0.75 and not an integer 0. An empty whole
// gives none, which is not the same as a rate of 0.
std::optional<double> share(std::int64_t part, std::int64_t whole) noexcept {
  if (whole <= 0) return std::nullopt;
  return static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

// Throws outside 1..6. The noexcept callers below pass an array index plus one, always in range; a
// throw there would end the program.
SettingGuess SettingGuess::of(int setting) {
  if (setting < 1 || setting > kKeptSettings) {
    throw std::invalid_argument("a guess names a setting 1..6");
  }
  return SettingGuess(Kind::Setting, setting);
}

// With last() this bounds the guess inclusively: High runs from 4 to 6, and a single setting is
// both its own first and last.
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

// fromKey accepts exactly these words and digits, so the two must change together.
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

// Nothing is trimmed or folded: "Low", "07" and an empty key give none. The digit is checked
// before of() is called, so of() cannot throw here.
std::optional<SettingGuess> SettingGuess::fromKey(std::string_view key) {
  if (key == "low") return low();
  if (key == "high") return high();
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return of(key[0] - '0');
  return std::nullopt;
}

// Wording for the screen, which fromKey does not read back.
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

// The strict comparison gives a tie to the lower setting: 0.1, 0.3, 0.3, 0.1, 0.1, 0.1 gives 2.
int mostLikelySetting(const std::array<double, kKeptSettings>& posterior) noexcept {
  std::size_t best = 0;
  for (std::size_t s = 1; s < posterior.size(); ++s) {
    if (posterior[s] > posterior[best]) best = s;
  }
  return static_cast<int>(best) + 1;
}

// Shares of 0.05, 0.05, 0.1, 0.3, 0.3, 0.2 put 0.8 on the upper half: asked for a half it answers
// High, asked for a setting it answers none. The single-setting branch compares the shares as
// given, so it expects them to sum to 1; the halves are measured against their own sum.
std::optional<SettingGuess> estimateAnswer(const std::array<double, kKeptSettings>& posterior,
                                           SettingGuess::Kind question) noexcept {
  if (question == SettingGuess::Kind::Setting) {
    for (std::size_t s = 0; s < posterior.size(); ++s) {
      // Two shares cannot both reach 3/4: one that does is the only one.
      if (posterior[s] >= kEstimateNamingShare) return SettingGuess::of(static_cast<int>(s) + 1);
    }
    return std::nullopt;
  }
  const double low = posterior[0] + posterior[1] + posterior[2];
  const double high = posterior[3] + posterior[4] + posterior[5];
  const double whole = low + high;
  // Written as a negation so that a NaN sum is turned away along with a zero one.
  if (!(whole > 0.0)) return std::nullopt;
  if (low >= kEstimateNamingShare * whole) return SettingGuess::low();
  if (high >= kEstimateNamingShare * whole) return SettingGuess::high();
  return std::nullopt;
}

std::optional<SettingGuess> PracticeDay::estimateAnswer() const noexcept {
  if (!posterior) return std::nullopt;
  // The qualification is needed: inside the class the plain name finds this member, not the free
  // function. The estimate is asked the same kind of question the player answered.
  return pachislot::estimateAnswer(*posterior, guess.kind());
}

// None means the day has no estimate. An estimate too unsure to name anything counts as false, a
// miss.
std::optional<bool> PracticeDay::estimateHit() const noexcept {
  if (!posterior) return std::nullopt;
  const auto answer = estimateAnswer();
  return answer && answer->covers(setting);
}

// The range check comes before the index, since a setting of 0 would otherwise wrap to a huge one.
std::optional<double> PracticeDay::truePosterior() const noexcept {
  if (!posterior || setting < 1 || setting > kKeptSettings) return std::nullopt;
  return (*posterior)[static_cast<std::size_t>(setting - 1)];
}

std::string weightsText(const std::array<double, kKeptSettings>& weights) {
  std::string out;
  for (std::size_t s = 0; s < weights.size(); ++s) {
    if (s > 0) out += ',';
    char buffer[32];
    // to_chars without a precision writes the shortest text that reads back as the same double and
    // ignores the locale, so a decimal comma cannot clash with the separator. 32 bytes hold any
    // double in this form. It writes no terminating null, hence the append up to `written.ptr`.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, weights[s]);
    out.append(buffer, written.ptr);
  }
  return out;
}

std::optional<std::array<double, kKeptSettings>> readWeightsText(std::string_view text) {
  std::array<double, kKeptSettings> weights{};
  std::size_t at = 0;
  for (std::size_t s = 0; s < weights.size(); ++s) {
    const std::size_t comma = text.find(',', at);
    const bool lastOne = s + 1 == weights.size();
    // A comma must follow each field but the sixth. Five fields fail at the fifth, which lacks
    // one; seven fail at the sixth, which has one.
    if (lastOne != (comma == std::string_view::npos)) return std::nullopt;
    const std::string_view field = text.substr(at, lastOne ? std::string_view::npos : comma - at);
    try {
      weights[s] = toNumberStrict(field);
    } catch (...) {
      return std::nullopt;  // not a number, or beyond a double
    }
    if (!std::isfinite(weights[s]) || weights[s] < 0.0) return std::nullopt;
    // After the last field `comma` is npos and this wraps to 0, but the loop ends before `at` is
    // used again.
    at = comma + 1;
  }
  return weights;
}

// The comparison is exact: six weights of 0.5 are even, but a single one differing by rounding
// makes them uneven.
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

// Needs no minimum share: halves of 0.45 and 0.55 give High here and none from estimateAnswer.
// Equal halves give Low.
SettingGuess posteriorAnswer(const std::array<double, kKeptSettings>& posterior,
                             SettingGuess::Kind question) noexcept {
  if (question == SettingGuess::Kind::Setting)
    return SettingGuess::of(mostLikelySetting(posterior));
  const double low = posterior[0] + posterior[1] + posterior[2];
  const double high = posterior[3] + posterior[4] + posterior[5];
  return high > low ? SettingGuess::high() : SettingGuess::low();
}

namespace {

std::optional<double> meanOf(double sum, std::int64_t count) noexcept {
  if (count <= 0) return std::nullopt;
  return sum / static_cast<double>(count);
}

}  // namespace

std::optional<double> PracticeTotals::meanPlayerYen() const noexcept {
  return meanOf(playerYenSum, quitScored);
}
std::optional<double> PracticeTotals::meanAdvisorYen() const noexcept {
  return meanOf(advisorYenSum, quitScored);
}
std::optional<double> PracticeTotals::meanUnplayedYen() const noexcept {
  return meanOf(unplayedYenSum, quitScored);
}
std::optional<double> PracticeTotals::meanLogScore() const noexcept {
  return meanOf(logScoreSum, logScored);
}
std::optional<double> PracticeTotals::meanEstimateLogScore() const noexcept {
  return meanOf(estimateLogScoreSum, logScored);
}

PracticeTotals practiceTotals(std::span<const PracticeDay> days) {
  PracticeTotals totals;
  for (const PracticeDay& day : days) {
    ++totals.days;
    // A day counts only when all three amounts are known, so the three means cover the same days
    // and can be compared.
    if (day.playerYen && day.advisorYen && day.unplayedYen) {
      ++totals.quitScored;
      totals.playerYenSum += *day.playerYen;
      totals.advisorYenSum += *day.advisorYen;
      totals.unplayedYenSum += *day.unplayedYen;
    }
    if (day.logScore && day.estimateLogScore) {
      ++totals.logScored;
      totals.logScoreSum += *day.logScore;
      totals.estimateLogScoreSum += *day.estimateLogScore;
    }
    if (day.hit()) ++totals.hits;
    // The test asks whether the day has an estimate, `*right` whether it was correct. A day whose
    // estimate named nothing still raises `estimated`, and so lowers the hit rate.
    if (const auto right = day.estimateHit()) {
      ++totals.estimated;
      if (day.estimateAnswer()) ++totals.estimateAnswered;
      if (*right) ++totals.estimateHits;
      // Asks for the exact setting whatever the player was asked. With a guess of High, a true 5
      // and shares of 0.4 on both 5 and 6, the estimate scores a hit but not an exact one. The
      // posterior is present, as estimateHit gave a value.
      const auto named = estimateAnswer(*day.posterior, SettingGuess::Kind::Setting);
      if (named && named->setting() == day.setting) ++totals.estimateExact;
      // A setting outside 1..6 has no share and adds 0, though the day stays in the divisor.
      totals.truePosteriorSum += day.truePosterior().value_or(0.0);
    }
  }
  return totals;
}

}  // namespace pachislot
