// How well the advice foretells the rest of the day, measured: days drawn from the hall's prior
// are each cut at a random counted game, the advice's continuations foretell the rest from what
// the player saw up to the cut, and the day is then played on to its end on its own stream, as a
// player who plays on would play it. Per day: the foretold mean yen of the rest and its spread, the
// place of the yen the day did make among the continuations' (its rank, ties shared out evenly),
// the further games the continuations took to name a setting and the games the day took.
//
// What it gives (AdviceCalibrationTally): meanZ, Σ (made − foretold mean) over the days in the
// standard errors of that sum (each day's spread, with the continuations' own error of the mean);
// the share of days whose yen fell inside the foretold 80 % (between the 10 % and 90 % places);
// the games to a named setting, foretold (over every continuation of the days whose reading named
// none at the cut) and as those days took them: the share that named one within the rest, and the
// median among those that did (most days name none within their rest, which would put the plain
// median beyond the day; calibrated, the foretold and the made games agree given that they came
// within the rest as well).
//
// Streams: day d draws its setting, its cut and its games from PCG stream 2^51 + d of the seed,
// its continuation k from 2^52 + d · 2^20 + k. Blocks of days as in the policy runs, so any number
// of threads gives the same figures. Ownership: plain values. Threads: `threads` workers of its
// own, joined before it returns.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "advice/MachinePlay.h"
#include "analysis/Analysis.h"
#include "analysis/SettingEstimate.h"
#include "machine/MachineDescription.h"

namespace pachislot::advice {

struct AdviceCalibrationSetup {
  std::int64_t days = 1000;  // 1..10^6
  int dayGames = 6000;       // 2..32767
  analysis::Prior prior = analysis::kUniformPrior;
  PlaySetup play;
  double exchangeRate = 7.0;
  int continuations = 100;  // per day, 2..2^20 - 1
  std::uint64_t seed = 1;
  int threads = 1;
};

struct AdviceCalibrationTally {
  std::int64_t days = 0;
  double madeLessForetold = 0.0;  // Σ (yen made − foretold mean)
  double variance = 0.0;          // Σ foretold variance · (1 + 1 / K)
  double inside80 = 0.0;          // Σ of each day's share inside the 10 %..90 % places
  // Counts of further games to a named setting, over the days that named none at the cut; -1 for
  // none within the rest.
  std::map<int, std::int64_t> foretoldGames;
  std::map<int, std::int64_t> madeGames;

  void add(const AdviceCalibrationTally& other);

  // The figures (none without days).
  std::optional<double> meanZ() const;
  std::optional<double> interval80Coverage() const;
  // The median of the games among those that came (-1 left out); none when none came.
  static std::optional<int> medianOf(const std::map<int, std::int64_t>& counts);
  // The share of the counts that came (none for no counts).
  static std::optional<double> reachedShareOf(const std::map<int, std::int64_t>& counts);
  // The made median's 95 % interval by the order statistics of the days that named a setting
  // (ranks n/2 ± 0.98 √n of their n).
  std::pair<std::optional<int>, std::optional<int>> madeMedianInterval() const;

  // The share of the made value's place among the K + 1 values (the K foretold and itself, the
  // ties it makes shared out evenly) that lies between 10 % and 90 %: calibrated, 0.8 on average.
  static double insideShare(const std::vector<double>& foretold, double made);
};

struct AdviceCalibrationOutcome {
  std::optional<std::string> error;
  AdviceCalibrationTally tally;
};

// `figures` are the six settings' at the style played.
AdviceCalibrationOutcome calibrateAdvice(
    const MachineDescription& machine, const AdviceCalibrationSetup& setup,
    const std::array<analysis::SettingFigures, kSettingCount>& figures,
    std::atomic<std::int64_t>* gamesDone = nullptr);

}  // namespace pachislot::advice
