// The setting estimate's calibration, measured by play: 6000-game days at every setting, each
// estimated from its own counts. A run of about 10^5 simulated days, labelled "slow" in CTest.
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

TEST(CalibrationTest, PosteriorsOfSixThousandGameDaysComeTrueAsOftenAsTheySay) {
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = 0;
#ifdef PACHISLOT_SIM_SHORT_TESTS
  options.days = 200;  // the sanitizer build is many times slower
#else
  options.days = 10'000;
#endif
  options.dayGames = 6000;
  options.estimate = true;
  options.seed = 11;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const analysis::AnalysisOutcome figures =
      analysis::analyse(standardMachine(), analysis::PlayStyle{});
  ASSERT_FALSE(figures.error);

  CalibrationTally tally;
  for (const SettingResult& result : BatchRun(standardMachine(), options, &figures).run()) {
    tally.add(result.calibration);
  }
  for (const CalibrationTally::Way* way : {&tally.counts, &tally.bells}) {
    for (const std::int64_t days : way->days) EXPECT_EQ(days, options.days);
    std::int64_t all = 0;
    for (const std::int64_t n : way->binCases) all += n;
    EXPECT_EQ(all, 6 * 6 * options.days);  // six posteriors a day
#ifndef PACHISLOT_SIM_SHORT_TESTS
    for (int b = 0; b < CalibrationTally::kBins; ++b) {
      const auto i = static_cast<std::size_t>(b);
      if (way->binCases[i] < 200) continue;
      const double n = static_cast<double>(way->binCases[i]);
      EXPECT_NEAR(static_cast<double>(way->binTrue[i]) / n, way->binPosterior[i] / n, 0.05)
          << "bin " << b << " of " << (way == &tally.counts ? "counts" : "bells") << ", "
          << way->binCases[i] << " cases";
    }
#endif
  }
  // The bells tell the settings apart better than the bonus counts alone.
  EXPECT_LT(tally.bells.logLoss, tally.counts.logLoss);
  const Json report = calibrationFigures(tally);
  EXPECT_LT(report["bells"]["log_loss"].get<double>(), std::log(6.0));
}

}  // namespace
}  // namespace pachislot::sim
