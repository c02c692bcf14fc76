/*
 * Scores setting estimates against the setting each simulated day was played at. addDay estimates
 * one day two or three ways, and addEstimate adds each result to the sums of its own Way. No mean
 * is taken here: the sums stay raw so that tallies can be merged, and the report divides them by
 * their counts.
 */
#include "sim/Calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pachislot::sim {
namespace {

// The clamp keeps p = 1.0, which would give bin 10, in the last bin: 0.35 goes to bin 3, 1.0 to
// bin 9.
std::size_t binOf(double p) {
  return static_cast<std::size_t>(
      std::clamp(static_cast<int>(p * CalibrationTally::kBins), 0, CalibrationTally::kBins - 1));
}

void addEstimate(CalibrationTally::Way& way, int setting,
                 const analysis::EstimateOutcome& outcome) {
  const auto truth = static_cast<std::size_t>(setting - 1);
  ++way.days[truth];
  if (outcome.error) {  // no setting explains the day: the true one got no chance
    // The day is already counted in days, so it weighs on the mean posterior and the hit rate as a
    // zero. The smallest normal double stands in for its posterior: a loss of about 708.4 where
    // -ln 0 would make the sum infinite.
    way.logLoss += -std::log(std::numeric_limits<double>::min());
    return;
  }
  const analysis::SettingEstimate& e = outcome.estimate;
  way.truePosterior[truth] += e.posterior[truth];
  if (e.mostLikely == setting) ++way.hits[truth];
  way.logLoss += -std::log(std::max(e.posterior[truth], std::numeric_limits<double>::min()));
  for (std::size_t s = 0; s < e.posterior.size(); ++s) {
    const double p = e.posterior[s];
    const std::size_t bin = binOf(p);
    ++way.binCases[bin];
    way.binPosterior[bin] += p;
    if (s == truth) ++way.binTrue[bin];
  }
  // Each pair the true setting is in, from both sides.
  for (int other = 1; other <= kSettingCount; ++other) {
    if (other == setting) continue;
    const auto o = static_cast<std::size_t>(other - 1);
    const double sum = e.posterior[truth] + e.posterior[o];
    // With both posteriors 0 the share would be 0/0, so the day is left out of this pair.
    if (!(sum > 0.0)) continue;
    const auto pair = static_cast<std::size_t>(
        CalibrationTally::pairOf(std::min(setting, other), std::max(setting, other)));
    // Posteriors 0.3 (true) and 0.1 give shares 0.75 and 0.25: a case in bin 7 counted as true,
    // and one in bin 2 that is not.
    for (const auto& [side, isTrue] : {std::pair{truth, true}, std::pair{o, false}}) {
      const double share = e.posterior[side] / sum;
      const std::size_t bin = binOf(share);
      ++way.pairCases[pair][bin];
      way.pairShare[pair][bin] += share;
      if (isTrue) ++way.pairTrue[pair][bin];
    }
  }
}

}  // namespace

int CalibrationTally::pairOf(int a, int b) {
  int pair = 0;
  // Passes over the pairs with a lower first setting: for 2-4 the five of setting 1, then 4 - 2 -
  // 1 = 1 more, so index 6.
  for (int first = 1; first < a; ++first) pair += kSettingCount - first;
  return pair + (b - a - 1);
}

std::pair<int, int> CalibrationTally::settingsOf(int pair) {
  for (int a = 1; a < kSettingCount; ++a) {
    // Undoes pairOf: index 6 is not below 5, so 1 is left, and 1 < 4 gives 2-4. An index of kPairs
    // or more ends at {0, 0}.
    if (pair < kSettingCount - a) return {a, a + 1 + pair};
    pair -= kSettingCount - a;
  }
  return {0, 0};
}

void CalibrationTally::Way::add(const Way& other) noexcept {
  for (std::size_t s = 0; s < days.size(); ++s) {
    days[s] += other.days[s];
    truePosterior[s] += other.truePosterior[s];
    hits[s] += other.hits[s];
  }
  logLoss += other.logLoss;
  for (std::size_t b = 0; b < binCases.size(); ++b) {
    binCases[b] += other.binCases[b];
    binPosterior[b] += other.binPosterior[b];
    binTrue[b] += other.binTrue[b];
    for (std::size_t p = 0; p < pairCases.size(); ++p) {
      pairCases[p][b] += other.pairCases[p][b];
      pairShare[p][b] += other.pairShare[p][b];
      pairTrue[p][b] += other.pairTrue[p][b];
    }
  }
}

void CalibrationTally::addDay(int setting, const DayCounts& day,
                              const std::array<analysis::SettingFigures, kSettingCount>& figures,
                              const std::array<double, kSettingCount>* sequenceLog,
                              const analysis::Prior& prior) {
  analysis::Observation observation;
  observation.games = day.games;
  observation.bigs = day.bigs;
  observation.regs = day.regs;
  // This call must come before the bell fields are set: the same observation is filled further for
  // the second estimate, and the first is to see games, Bigs and Regs alone.
  addEstimate(counts, setting, analysis::estimateSetting(observation, figures, prior));
  observation.bigGames = day.bigGames;
  observation.bigBells = day.bigBells;
  if (day.bonusInsCounted) {
    observation.jacIns = day.jacIns;
    observation.bonusInDraws = day.bonusInDraws;
  }
  addEstimate(bells, setting, analysis::estimateSetting(observation, figures, prior));
  if (sequenceLog != nullptr) {
    std::array<double, kSettingCount> rates{};
    for (std::size_t s = 0; s < rates.size(); ++s) rates[s] = figures[s].payoutRate;
    addEstimate(sequence, setting, analysis::posteriorOf(*sequenceLog, prior, rates));
  }
}

void CalibrationTally::add(const CalibrationTally& other) noexcept {
  counts.add(other.counts);
  bells.add(other.bells);
  sequence.add(other.sequence);
}

}  // namespace pachislot::sim
