// The setting estimates' calibration, measured by play: days at every setting, each estimated from
// its own counts and from its own game log draw by draw, at a few day lengths and play styles. A
// run of about 10^5 simulated days, labelled "slow" in CTest; README's tables come from longer runs
// of the program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/CalibrationReport.h"

namespace pachislot::sim {
namespace {

struct DayRun {
  const char* name;
  int dayGames;
  std::int64_t days;  // per setting
  int stopRate;
  std::optional<int> hazushi;
};

#ifndef PACHISLOT_SIM_SHORT_TESTS
// How far a bin's observed frequency may lie from its mean posterior: 0.02, or four standard
// errors of the frequency where its cases are too few for that.
double allowed(double posterior, std::int64_t cases) {
  return std::max(0.02,
                  4.0 * std::sqrt(posterior * (1.0 - posterior) / static_cast<double>(cases)));
}
#endif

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
#ifndef PACHISLOT_SIM_SHORT_TESTS
    // The counts' model is near enough to be calibrated to 0.05; the sequence is exact.
    for (int b = 0; b < CalibrationTally::kBins; ++b) {
      const auto i = static_cast<std::size_t>(b);
      if (way->binCases[i] < 200) continue;
      const double n = static_cast<double>(way->binCases[i]);
      const double posterior = way->binPosterior[i] / n;
      EXPECT_NEAR(static_cast<double>(way->binTrue[i]) / n, posterior,
                  way == &tally.sequence ? allowed(posterior, way->binCases[i]) : 0.05)
          << "bin " << b << ", " << way->binCases[i] << " cases";
    }
    if (way == &tally.sequence) {
      for (int p = 0; p < CalibrationTally::kPairs; ++p) {
        for (int b = 0; b < CalibrationTally::kBins; ++b) {
          const auto pi = static_cast<std::size_t>(p);
          const auto i = static_cast<std::size_t>(b);
          const std::int64_t cases = way->pairCases[pi][i];
          if (cases < 200) continue;
          const double share = way->pairShare[pi][i] / static_cast<double>(cases);
          EXPECT_NEAR(static_cast<double>(way->pairTrue[pi][i]) / static_cast<double>(cases), share,
                      allowed(share, cases))
              << "pair " << CalibrationTally::settingsOf(p).first << "-"
              << CalibrationTally::settingsOf(p).second << ", bin " << b << ", " << cases
              << " cases";
        }
      }
    }
#endif
  }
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
