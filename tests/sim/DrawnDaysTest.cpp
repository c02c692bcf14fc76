// Days whose settings are drawn from a hall's weights (--prior with --days): 6 x D days in all,
// each played at the setting drawn from its block's stream just before it, counted in the
// result of that setting and estimated with the weights as the prior; the counts of the drawn
// settings follow the weights, and the run is the same on any number of threads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/SettingDraw.h"
#include "machine/StandardMachine.h"
#include "runtime/Random.h"
#include "sim/BatchRun.h"
#include "sim/Report.h"
#include "sim/SessionPlayer.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {
namespace {

SimulateOptions drawnRun(const analysis::Prior& weights, std::int64_t days, int dayGames,
                         int threads) {
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = 0;
  options.days = days;
  options.dayGames = dayGames;
  options.seed = 11;
  options.threads = threads;
  options.drawFrom = weights;
  return options;
}

constexpr analysis::Prior kHall{35, 25, 20, 10, 6, 4};

// Every drawn day goes to the result of its setting, and the six together hold 6 x D days.
TEST(DrawnDaysTest, SixTimesDDaysAreSharedOutAmongTheSettingsDrawn) {
  const SimulateOptions options = drawnRun(kHall, 40, 300, 3);
  const BatchRun run(standardMachine(), options);
  EXPECT_EQ(run.totalGames(), 6 * 40 * 300);
  const std::vector<SettingResult> results = run.run();
  ASSERT_EQ(results.size(), 6u);
  std::int64_t days = 0;
  for (const SettingResult& result : results) {
    SCOPED_TRACE(result.setting);
    EXPECT_EQ(result.days.sessions, result.daysAsked);
    EXPECT_EQ(result.days.games, result.daysAsked * 300);
    EXPECT_EQ(result.dayBalances.days() + result.daysWithoutBalance, result.daysAsked);
    EXPECT_EQ(result.dayPlan.sessions, 240);
    EXPECT_EQ(result.games.sessions, 0);
    days += result.daysAsked;
  }
  EXPECT_EQ(days, 240);
  EXPECT_GT(results[0].daysAsked, results[5].daysAsked) << "35 against 4";
}

// A day drawn in block b is the day played on block b's stream after one draw from it: the test
// draws and plays each block itself and finds every setting's medals where the run put them.
TEST(DrawnDaysTest, EachDayIsPlayedAtTheSettingDrawnFromItsBlocksStream) {
  const SimulateOptions options = drawnRun({1, 1, 1, 1, 1, 1}, 2, 400, 2);  // 12 blocks of a day
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options).run();
  std::array<std::int64_t, kSettingCount> medalsIn{}, days{};
  for (int block = 0; block < 12; ++block) {
    UniformRandom stream;
    stream.seed(options.seed, blockStream(1, BlockKind::DrawnDays, block));
    const int setting = analysis::drawSetting(*options.drawFrom, stream);
    SessionSetup setup;
    setup.setting = setting;
    setup.keepDay = true;
    GameTally tally;
    SessionPlayer(standardMachine(), setup).play(400, stream, tally);
    medalsIn[static_cast<std::size_t>(setting - 1)] += tally.medalsIn;
    ++days[static_cast<std::size_t>(setting - 1)];
  }
  int settingsDrawn = 0;
  for (std::size_t s = 0; s < results.size(); ++s) {
    SCOPED_TRACE(s + 1);
    EXPECT_EQ(results[s].daysAsked, days[s]);
    EXPECT_EQ(results[s].days.medalsIn, medalsIn[s]);
    settingsDrawn += days[s] > 0 ? 1 : 0;
  }
  EXPECT_GE(settingsDrawn, 3) << "twelve even draws that name fewer settings tell nothing";
}

// Pearson's chi-square of the days each setting got against 6 x D times the weights' shares, at
// the upper 0.1 % point for 5 degrees of freedom; a setting of weight 0 gets no day.
TEST(DrawnDaysTest, TheDaysOfEachSettingFollowTheWeights) {
  const struct {
    const char* what;
    analysis::Prior weights;
    double critical;  // upper 0.1 % point for the settings of positive weight less one
  } cases[] = {
      {"a hall of low settings", kHall, 20.515},
      {"two settings only", {0, 0, 1, 0, 0, 3}, 10.828},
  };
  constexpr std::int64_t kDays = 1500;  // 9000 days of 20 games
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SettingResult> results =
        BatchRun(standardMachine(), drawnRun(c.weights, kDays, 20, 6)).run();
    double sum = 0.0;
    for (const double weight : c.weights) sum += weight;
    double chi = 0.0;
    for (std::size_t s = 0; s < results.size(); ++s) {
      if (c.weights[s] == 0.0) {
        EXPECT_EQ(results[s].daysAsked, 0) << "setting " << s + 1;
        continue;
      }
      const double expected = 6.0 * kDays * c.weights[s] / sum;
      const double seen = static_cast<double>(results[s].daysAsked);
      chi += (seen - expected) * (seen - expected) / expected;
    }
    EXPECT_LT(chi, c.critical);
  }
}

TEST(DrawnDaysTest, ASeedGivesTheSameReportWithAnyNumberOfThreads) {
  const auto report = [](int threads) {
    SimulateOptions options = drawnRun(kHall, 30, 200, threads);
    options.estimate = true;
    const analysis::AnalysisOutcome figures = analysis::analyse(standardMachine(), options.style);
    Json json = buildReport(standardMachine(), options,
                            BatchRun(standardMachine(), options, &figures).run(), &figures);
    json.erase("threads");
    return json;
  };
  const Json one = report(1);
  EXPECT_EQ(one.dump(), report(4).dump());
  EXPECT_EQ(one["drawn_from"], Json(kHall));
  EXPECT_EQ(one["calibration"]["prior"], Json(kHall));
  std::int64_t days = 0;
  for (std::size_t s = 0; s < 6; ++s) {
    const std::int64_t drawn = one["runs"][s]["days"]["days"].get<std::int64_t>();
    EXPECT_EQ(one["calibration"]["counts"]["per_setting"][s]["days"].get<std::int64_t>(), drawn);
    EXPECT_EQ(one["calibration"]["bells"]["per_setting"][s]["days"].get<std::int64_t>(), drawn);
    days += drawn;
  }
  EXPECT_EQ(days, 180);
  EXPECT_EQ(one["calibration"]["counts"]["days"].get<std::int64_t>(), 180);
}

// The estimates take the weights as their prior: a hall that sets only 2 and 5 leaves the others
// no chance, so every day's posterior lies on those two, and one that sets only 6 is always read
// right, whatever the day showed.
TEST(DrawnDaysTest, EveryEstimateOfTheCalibrationTakesTheWeightsAsItsPrior) {
  const analysis::AnalysisOutcome figures = analysis::analyse(standardMachine(), PlayStyle{});
  {
    SimulateOptions options = drawnRun({0, 0, 0, 0, 0, 1}, 5, 500, 2);
    options.estimate = true;
    const Json report = buildReport(standardMachine(), options,
                                    BatchRun(standardMachine(), options, &figures).run());
    for (const char* way : {"counts", "bells", "sequence"}) {
      SCOPED_TRACE(way);
      const Json& calibration = report["calibration"][way];
      EXPECT_EQ(calibration["per_setting"][5]["days"], 30);
      EXPECT_DOUBLE_EQ(calibration["per_setting"][5]["mean_true_posterior"].get<double>(), 1.0);
      EXPECT_EQ(calibration["per_setting"][5]["hit_rate"].get<double>(), 1.0);
      EXPECT_DOUBLE_EQ(calibration["log_loss"].get<double>(), 0.0);
      EXPECT_DOUBLE_EQ(calibration["prior_log_loss"].get<double>(), 0.0);
    }
  }
  SimulateOptions options = drawnRun({0, 1, 0, 0, 1, 0}, 10, 2000, 3);
  options.estimate = true;
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options, &figures).run();
  CalibrationTally all;
  for (const SettingResult& result : results) all.add(result.calibration);
  EXPECT_EQ(all.counts.days[1] + all.counts.days[4], 60);
  // Posteriors of the four settings without weight are 0 and fall in the first bin: 4 a day.
  EXPECT_GE(all.counts.binCases[0], 4 * 60);
  const double mean2 = all.counts.truePosterior[1] / static_cast<double>(all.counts.days[1]);
  const double mean5 = all.counts.truePosterior[4] / static_cast<double>(all.counts.days[4]);
  EXPECT_GT(mean2 + mean5, 1.0) << "two settings share what six would";
  for (std::size_t s = 0; s < results.size(); ++s) {
    EXPECT_EQ(all.counts.days[s], results[s].daysAsked);
  }
}

// The table says where the days' settings came from, and the calibration which prior it took
// and what that prior alone would have scored.
TEST(DrawnDaysTest, TheTableNamesTheWeightsAndWhatThePriorAloneScores) {
  SimulateOptions options = drawnRun({35, 25, 20, 10, 6, 4}, 4, 300, 2);
  options.estimate = true;
  const analysis::AnalysisOutcome figures = analysis::analyse(standardMachine(), options.style);
  const Json report = buildReport(standardMachine(), options,
                                  BatchRun(standardMachine(), options, &figures).run(), &figures);
  const std::string table = formatTable(report);
  EXPECT_NE(table.find("The 24 days' settings were drawn from the weights 35 25 20 10 6 4 of "
                       "settings 1..6.\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("from its own counts (prior 35,25,20,10,6,4, the weights the days were "
                       "drawn from)"),
            std::string::npos);
  EXPECT_NE(table.find("draw by draw (prior 35,25,20,10,6,4, the weights the days were drawn "
                       "from)"),
            std::string::npos);
  // -(1/N) sum over the days of ln(weight / 100), from the days each setting got.
  double loss = 0.0;
  for (std::size_t s = 0; s < 6; ++s) {
    loss -=
        report["runs"][s]["days"]["days"].get<double>() * std::log((*options.drawFrom)[s] / 100.0);
  }
  loss /= 24.0;
  EXPECT_NEAR(report["calibration"]["counts"]["prior_log_loss"].get<double>(), loss, 1e-12);
  EXPECT_NE(table.find("(the prior alone scores " + formatted("%.4f", loss) + ")"),
            std::string::npos);
  EXPECT_EQ(table.find("uniform"), std::string::npos);
}

}  // namespace
}  // namespace pachislot::sim
