#include "sim/Calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pachislot::sim {
namespace {

void addEstimate(CalibrationTally::Way& way, int setting,
                 const analysis::EstimateOutcome& outcome) {
  const auto truth = static_cast<std::size_t>(setting - 1);
  ++way.days[truth];
  if (outcome.error) {  // no setting explains the day: the true one got no chance
    way.logLoss += -std::log(std::numeric_limits<double>::min());
    return;
  }
  const analysis::SettingEstimate& e = outcome.estimate;
  way.truePosterior[truth] += e.posterior[truth];
  if (e.mostLikely == setting) ++way.hits[truth];
  way.logLoss += -std::log(std::max(e.posterior[truth], std::numeric_limits<double>::min()));
  for (std::size_t s = 0; s < e.posterior.size(); ++s) {
    const double p = e.posterior[s];
    const auto bin = static_cast<std::size_t>(
        std::clamp(static_cast<int>(p * CalibrationTally::kBins), 0, CalibrationTally::kBins - 1));
    ++way.binCases[bin];
    way.binPosterior[bin] += p;
    if (s == truth) ++way.binTrue[bin];
  }
}

}  // namespace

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
  }
}

void CalibrationTally::addDay(int setting, const DayCounts& day,
                              const std::array<analysis::SettingFigures, kSettingCount>& figures,
                              const analysis::Prior& prior) {
  analysis::Observation observation;
  observation.games = day.games;
  observation.bigs = day.bigs;
  observation.regs = day.regs;
  addEstimate(counts, setting, analysis::estimateSetting(observation, figures, prior));
  observation.bigGames = day.bigGames;
  observation.bigBells = day.bigBells;
  addEstimate(bells, setting, analysis::estimateSetting(observation, figures, prior));
}

void CalibrationTally::add(const CalibrationTally& other) noexcept {
  counts.add(other.counts);
  bells.add(other.bells);
}

}  // namespace pachislot::sim
