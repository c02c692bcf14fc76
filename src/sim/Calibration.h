// How far the setting estimate can be trusted, measured by play: every simulated day is
// estimated from its own counts (games, Bigs and Regs alone, and with the bells of its Big
// small-role games), and the estimates are set against the setting the day was played at.
//
// Per way of estimating: per true setting the mean posterior of the true setting and how often
// the most likely setting is the true one; the log-loss (the mean of -ln of the true setting's
// posterior); and a reliability table: every day's posteriors of all six settings in ten bins
// of width 0.1, each bin with its cases, their mean posterior and how often that setting was the
// true one. Plain sums, so the tallies of blocks and settings add up in any grouping.
//
// Ownership: plain values. Threads: none; each worker keeps its own tally.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/SettingEstimate.h"
#include "record/DataDisplay.h"

namespace pachislot::sim {

struct CalibrationTally {
  static constexpr int kBins = 10;

  struct Way {
    std::array<std::int64_t, kSettingCount> days{};     // by true setting
    std::array<double, kSettingCount> truePosterior{};  // summed over those days
    std::array<std::int64_t, kSettingCount> hits{};     // most likely == true
    double logLoss = 0.0;                               // summed over all days
    std::array<std::int64_t, kBins> binCases{};
    std::array<double, kBins> binPosterior{};   // summed
    std::array<std::int64_t, kBins> binTrue{};  // cases of the true setting
    void add(const Way& other) noexcept;
  };

  Way counts;  // from games, Bigs and Regs
  Way bells;   // with the Big small-role games and their bells as well

  // Estimates a day played at `setting` (1..6) both ways, with `prior`.
  void addDay(int setting, const DayCounts& day,
              const std::array<analysis::SettingFigures, kSettingCount>& figures,
              const analysis::Prior& prior = analysis::kUniformPrior);
  void add(const CalibrationTally& other) noexcept;
};

}  // namespace pachislot::sim
