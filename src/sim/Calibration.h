// How far the setting estimate can be trusted, measured by play: every simulated day is
// estimated from its own counts (games, Bigs and Regs alone, and with the bells of its Big
// small-role games among those that drew no bonus-in) and from its whole game log draw by draw
// (the sequence estimate), and the estimates are set against the setting the day was played at.
//
// Per way of estimating: per true setting the mean posterior of the true setting and how often
// the most likely setting is the true one; the log-loss (the mean of -ln of the true setting's
// posterior); a reliability table: every day's posteriors of all six settings in ten bins of
// width 0.1, each bin with its cases, their mean posterior and how often that setting was the
// true one; and the same table for every pair of settings a and b, over the days played at a or
// b, of each one's share of the two's posterior (p_a / (p_a + p_b)) and how often it was the
// true one: the pooled table mixes all pairs, and an estimate can be well calibrated overall and
// not between two settings. Plain sums, so the tallies of blocks and settings add up in any
// grouping.
//
// Ownership: plain values. Threads: none; each worker keeps its own tally.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "analysis/SettingEstimate.h"
#include "record/DataDisplay.h"

namespace pachislot::sim {

struct CalibrationTally {
  static constexpr int kBins = 10;
  static constexpr int kPairs = kSettingCount * (kSettingCount - 1) / 2;

  // The pair index of settings a < b (1..6), and back.
  static int pairOf(int a, int b);
  static std::pair<int, int> settingsOf(int pair);

  struct Way {
    std::array<std::int64_t, kSettingCount> days{};     // by true setting
    std::array<double, kSettingCount> truePosterior{};  // summed over those days
    std::array<std::int64_t, kSettingCount> hits{};     // most likely == true
    double logLoss = 0.0;                               // summed over all days
    std::array<std::int64_t, kBins> binCases{};
    std::array<double, kBins> binPosterior{};   // summed
    std::array<std::int64_t, kBins> binTrue{};  // cases of the true setting
    // Per pair (a < b, in the order 1-2, 1-3, .. 1-6, 2-3, .., 5-6) and bin, likewise.
    std::array<std::array<std::int64_t, kBins>, kPairs> pairCases{};
    std::array<std::array<double, kBins>, kPairs> pairShare{};  // summed
    std::array<std::array<std::int64_t, kBins>, kPairs> pairTrue{};
    void add(const Way& other) noexcept;
  };

  Way counts;    // from games, Bigs and Regs
  Way bells;     // with the Big small-role games and their bells as well
  Way sequence;  // from the day's game log, draw by draw

  // Estimates a day played at `setting` (1..6) every way, with `prior`; the sequence from
  // `sequenceLog`, its six log-likelihoods, when given.
  void addDay(int setting, const DayCounts& day,
              const std::array<analysis::SettingFigures, kSettingCount>& figures,
              const std::array<double, kSettingCount>* sequenceLog = nullptr,
              const analysis::Prior& prior = analysis::kUniformPrior);
  void add(const CalibrationTally& other) noexcept;
};

}  // namespace pachislot::sim
