// The setting estimates' calibration, measured by play: days at every setting, each estimated from
// its own counts and from its own game log draw by draw, at a few day lengths and play styles. A
// run of about 10^5 simulated days, labelled "slow" in CTest; README's tables come from longer runs
// of the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/CalibrationReport.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

struct DayRun {
  const char* name;
  int dayGames;
  std::int64_t days;  // per setting
  int stopRate;
  std::optional<int> hazushi;
};

// One reliability bin: `k` of its `n` cases were the true setting, against their mean posterior
// (or pair share) `p`, and `margin` what the estimate's model may be off by (0 for the sequence,
// which is exact).
struct BinCheck {
  std::string what;
  std::int64_t k = 0;
  std::int64_t n = 0;
  double p = 0;
  double margin = 0;

  double observed() const { return static_cast<double>(k) / static_cast<double>(n); }
  // The binomial p-value against the chance nearest the observed share within the margin (1 inside
  // it); a bin's cases have unequal chances, where the binomial's tails are the wider.
  double pValue() const {
    const double low = std::max(0.0, p - margin);
    const double high = std::min(1.0, p + margin);
    const double nearest = std::clamp(observed(), low, high);
    return nearest == observed() ? 1.0 : binomialTwoSidedTail(k, n, nearest);
  }
};

// How far the sequence's bins may lie from their mean posterior however many their cases: a
// difference under this is no fault worth a failure.
constexpr double kSequenceFloor = 0.02;
// The counts' and bells' models are near enough to be calibrated to 0.05.
constexpr double kModelMargin = 0.05;
// The chance that a correct program fails this test, over all its bins together.
constexpr double kFamilyAlpha = 0.01;

class CalibrationTest : public ::testing::TestWithParam<DayRun> {};

TEST_P(CalibrationTest, PosteriorsComeTrueAsOftenAsTheySayAndTheDrawsTellMostOfAll) {
  const DayRun& run = GetParam();
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = 0;
#ifdef PACHISLOT_SIM_SHORT_TESTS
  options.days = 100;  // the sanitizer build is many times slower
#else
  options.days = run.days;
#endif
  options.dayGames = run.dayGames;
  options.style.stopRate = run.stopRate;
  options.style.hazushi = run.hazushi;
  options.estimate = true;
  options.seed = 11;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const analysis::AnalysisOutcome figures = analysis::analyse(standardMachine(), options.style);
  ASSERT_FALSE(figures.error);

  CalibrationTally tally;
  for (const SettingResult& result : BatchRun(standardMachine(), options, &figures).run()) {
    tally.add(result.calibration);
  }
  std::vector<BinCheck> checks;
  for (const CalibrationTally::Way* way : {&tally.counts, &tally.bells, &tally.sequence}) {
    const char* name = way == &tally.counts ? "counts" : way == &tally.bells ? "bells" : "sequence";
    SCOPED_TRACE(name);
    for (const std::int64_t days : way->days) EXPECT_EQ(days, options.days);
    std::int64_t all = 0;
    for (const std::int64_t n : way->binCases) all += n;
    EXPECT_EQ(all, 6 * 6 * options.days);  // six posteriors a day
    std::int64_t pairs = 0;
    for (const auto& bins : way->pairCases) {
      for (const std::int64_t n : bins) pairs += n;
    }
    EXPECT_EQ(pairs, 6 * 5 * 2 * options.days);  // each day's five pairs, from both sides
    const double margin = way == &tally.sequence ? 0.0 : kModelMargin;
    for (int b = 0; b < CalibrationTally::kBins; ++b) {
      const auto i = static_cast<std::size_t>(b);
      if (way->binCases[i] < 200) continue;
      checks.push_back({std::string(name) + " bin " + std::to_string(b), way->binTrue[i],
                        way->binCases[i],
                        way->binPosterior[i] / static_cast<double>(way->binCases[i]), margin});
    }
    if (way != &tally.sequence) continue;
    for (int p = 0; p < CalibrationTally::kPairs; ++p) {
      for (int b = 0; b < CalibrationTally::kBins; ++b) {
        const auto pi = static_cast<std::size_t>(p);
        const auto i = static_cast<std::size_t>(b);
        const std::int64_t cases = way->pairCases[pi][i];
        if (cases < 200) continue;
        checks.push_back({std::string(name) + " pair " +
                              std::to_string(CalibrationTally::settingsOf(p).first) + "-" +
                              std::to_string(CalibrationTally::settingsOf(p).second) + " bin " +
                              std::to_string(b),
                          way->pairTrue[pi][i], cases,
                          way->pairShare[pi][i] / static_cast<double>(cases), margin});
      }
    }
  }
#ifndef PACHISLOT_SIM_SHORT_TESTS
  // Every bin of 200 cases or more, judged together: a correct program fails at most 1 % of
  // seeds whatever the bins' dependence on one another (a day's six posteriors share its truth).
  EXPECT_GT(checks.size(), 20u);
  std::vector<double> pValues;
  for (const BinCheck& c : checks) pValues.push_back(c.pValue());
  const std::vector<bool> rejected = holmRejected(pValues, kFamilyAlpha);
  for (std::size_t c = 0; c < checks.size(); ++c) {
    const BinCheck& check = checks[c];
    if (!rejected[c] || std::abs(check.observed() - check.p) <= kSequenceFloor) continue;
    ADD_FAILURE() << check.what << ": " << check.k << " of " << check.n << " cases true ("
                  << check.observed() << ") against " << check.p << ", p " << pValues[c] << " of "
                  << checks.size() << " bins judged together";
  }
#endif
  // The bells tell the settings apart better than the bonus counts alone, and the whole day's
  // draws better than both.
  EXPECT_LT(tally.bells.logLoss, tally.counts.logLoss);
  EXPECT_LT(tally.sequence.logLoss, tally.bells.logLoss);
  const Json report = calibrationFigures(tally);
  EXPECT_LT(report["sequence"]["log_loss"].get<double>(), std::log(6.0));
}

INSTANTIATE_TEST_SUITE_P(
    Days, CalibrationTest,
    ::testing::Values(DayRun{"SixThousandGames", 6000, 10'000, 100, {}},
                      DayRun{"FiveHundredGames", 500, 5000, 100, {}},
                      DayRun{"ThousandGamesStop80Hazushi20", 1000, 3000, 80, 20}),
    [](const ::testing::TestParamInfo<DayRun>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pachislot::sim
