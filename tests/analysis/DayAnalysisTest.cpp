// The data window's table and estimate without the window: the table of the style the machine
// plays, made by a runner the test finishes by hand, only the latest style kept, and an estimate
// that reads only the table of that style.
#include "analysis/DayAnalysis.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "support/FakeAnalysisDisplay.h"
#include "support/FakeEstimateDisplay.h"
#include "support/HeldAnalysisRunner.h"

namespace pachislot::analysis {
namespace {

using testing_support::FakeAnalysisDisplay;
using testing_support::FakeEstimateDisplay;
using testing_support::HeldAnalysisRunner;

PlayStyle style(int stopRate, std::optional<int> hazushi = std::nullopt) {
  PlayStyle s;
  s.stopRate = stopRate;
  s.hazushi = hazushi;
  return s;
}

// Rows whose payout tells the style they were made for: the rate in percent, plus the hazushi
// games in thousandths.
double payoutOf(const PlayStyle& s) {
  return s.stopRate / 100.0 + (s.hazushi ? *s.hazushi / 1000.0 : 0.0);
}

class DayAnalysisTest : public ::testing::Test {
 protected:
  DayAnalysisTest() : day(table, estimate, runner, style(100)) {}

  // An analysis that keeps the styles it was asked for.
  DayAnalysis::AnalysisFunction analysis() {
    return [this](int stopRate, std::optional<int> hazushi) {
      asked.push_back(style(stopRate, hazushi));
      std::vector<SettingRow> rows;
      for (int s = 1; s <= 6; ++s) {
        rows.push_back({s, 1.0 / 300, 1.0 / 400, payoutOf(style(stopRate, hazushi)), 0.4});
      }
      return rows;
    };
  }
  // An estimator that keeps the payout of the table it read and leans to setting 6.
  DayAnalysis::EstimateFunction estimator() {
    return
        [this](const DayCounts& counts, const std::vector<SettingRow>& rows, const Prior& prior) {
          readTables.push_back(rows.at(0).payoutRate);
          readGames.push_back(counts.games);
          readPriors.push_back(prior);
          return std::array<double, kSettingCount>{0.1, 0.1, 0.1, 0.1, 0.1, 0.5};
        };
  }
  static DayCounts gamesPlayed(std::int64_t games) {
    DayCounts counts;
    counts.games = games;
    return counts;
  }

  FakeAnalysisDisplay table;
  FakeEstimateDisplay estimate;
  HeldAnalysisRunner runner;
  DayAnalysis day;
  std::vector<PlayStyle> asked;    // by the analysis, in order
  std::vector<double> readTables;  // by the estimator: the payout of the table it read
  std::vector<std::int64_t> readGames;
  std::vector<Prior> readPriors;
};

TEST_F(DayAnalysisTest, WithNoComputationGivenThePanelsSaySo) {
  EXPECT_EQ(table.style, style(100));
  EXPECT_EQ(table.state, TableState::None);
  EXPECT_EQ(estimate.state, EstimateState::Off);
  EXPECT_EQ(estimate.posterior, (std::array<double, kSettingCount>{}));
  day.setPlayStyle(style(80, 20));
  day.showDay(gamesPlayed(5));
  EXPECT_EQ(table.style, style(80, 20));
  EXPECT_EQ(table.state, TableState::None);
  EXPECT_EQ(runner.started, 0);
  EXPECT_FALSE(day.computing());
}

TEST_F(DayAnalysisTest, TheTableIsMadeByTheRunnerAndTheEstimateFollowsTheDay) {
  day.setEstimator(estimator());
  EXPECT_EQ(estimate.state, EstimateState::NoTable);
  day.setAnalysis(analysis());
  EXPECT_TRUE(day.computing());
  EXPECT_EQ(table.state, TableState::Computing);
  EXPECT_EQ(estimate.state, EstimateState::Computing);
  day.showDay(gamesPlayed(3));  // no table yet: nothing to estimate with
  EXPECT_TRUE(readTables.empty());

  ASSERT_TRUE(runner.finish());
  EXPECT_FALSE(day.computing());
  EXPECT_EQ(table.style, style(100));
  EXPECT_EQ(table.state, TableState::Shown);
  ASSERT_EQ(table.rows.size(), 6u);
  EXPECT_EQ(table.rows[5].payoutRate, 1.0);
  // The estimate is made at once from the day shown last, and again at every drawing.
  EXPECT_EQ(readGames, (std::vector<std::int64_t>{3}));
  EXPECT_FALSE(estimate.state.has_value());
  EXPECT_EQ(estimate.posterior[5], 0.5);
  day.showDay(gamesPlayed(4));
  EXPECT_EQ(readGames, (std::vector<std::int64_t>{3, 4}));
}

TEST_F(DayAnalysisTest, ThePriorNamedIsThePriorTheEstimateIsMadeWith) {
  EXPECT_EQ(estimate.priors, 1);  // uniform from the start
  EXPECT_FALSE(estimate.hallWeights.has_value());
  day.setEstimator(estimator());
  day.setAnalysis(analysis());
  ASSERT_TRUE(runner.finish());
  ASSERT_EQ(readPriors.size(), 1u);
  EXPECT_EQ(readPriors.back(), kUniformPrior);

  const Prior hall{1, 1, 1, 1, 2, 2};
  day.setPrior(hall);  // the estimate is made again at once
  EXPECT_EQ(estimate.hallWeights, hall);
  ASSERT_EQ(readPriors.size(), 2u);
  EXPECT_EQ(readPriors.back(), hall);
  EXPECT_EQ(day.hallWeights(), hall);
  day.showDay(gamesPlayed(9));
  EXPECT_EQ(readPriors.back(), hall);

  // Weights that are no prior are refused and change nothing.
  EXPECT_THROW(day.setPrior(Prior{0, 0, 0, 0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(day.setPrior(Prior{1, 1, 1, 1, 1, -1}), std::invalid_argument);
  EXPECT_EQ(day.hallWeights(), hall);
  EXPECT_EQ(estimate.hallWeights, hall);

  day.setPrior(std::nullopt);
  EXPECT_FALSE(estimate.hallWeights.has_value());
  EXPECT_EQ(readPriors.back(), kUniformPrior);
}

TEST_F(DayAnalysisTest, OnlyTheLatestStyleIsMadeAndAnOutcomeForAnOlderOneIsDropped) {
  day.setEstimator(estimator());
  day.setAnalysis(analysis());
  day.setPlayStyle(style(90));
  day.setPlayStyle(style(80));
  day.setPlayStyle(style(80, 25));
  EXPECT_EQ(table.style, style(80, 25));
  EXPECT_EQ(table.state, TableState::Computing);
  ASSERT_TRUE(runner.finish());  // the table of 100, asked no longer: dropped, the latest begun
  EXPECT_EQ(table.state, TableState::Computing);
  EXPECT_TRUE(readTables.empty());
  ASSERT_TRUE(runner.finish());
  EXPECT_FALSE(runner.held());
  EXPECT_EQ(asked, (std::vector<PlayStyle>{style(100), style(80, 25)}));
  EXPECT_EQ(table.style, style(80, 25));
  EXPECT_EQ(table.state, TableState::Shown);
  EXPECT_EQ(table.rows.at(0).payoutRate, payoutOf(style(80, 25)));
  EXPECT_EQ(readTables, (std::vector<double>{payoutOf(style(80, 25))}));

  // The style the table is for, told again, asks for nothing.
  day.setPlayStyle(style(80, 25));
  EXPECT_FALSE(runner.held());
  EXPECT_EQ(table.state, TableState::Shown);
}

TEST_F(DayAnalysisTest, AfterAChangeOfStyleTheEstimateWaitsForTheTableOfThatStyle) {
  day.setEstimator(estimator());
  day.setAnalysis(analysis());
  ASSERT_TRUE(runner.finish());
  day.showDay(gamesPlayed(10));
  ASSERT_EQ(readTables.back(), payoutOf(style(100)));

  day.setPlayStyle(style(80));
  EXPECT_EQ(estimate.state, EstimateState::Computing);
  const std::size_t before = readTables.size();
  day.showDay(gamesPlayed(11));  // the table of 100 is no longer the one played
  day.showDay(gamesPlayed(12));
  EXPECT_EQ(readTables.size(), before);
  EXPECT_EQ(estimate.state, EstimateState::Computing);
  ASSERT_TRUE(runner.finish());
  EXPECT_EQ(readTables.back(), payoutOf(style(80)));
  EXPECT_EQ(readGames.back(), 12);
  for (double read : std::vector<double>(readTables.begin() + static_cast<std::ptrdiff_t>(before),
                                         readTables.end())) {
    EXPECT_EQ(read, payoutOf(style(80)));
  }
}

TEST_F(DayAnalysisTest, ANewAnalysisMakesTheTableAgainAndDropsTheOldOnesOutcome) {
  day.setAnalysis([](int, std::optional<int>) {
    return std::vector<SettingRow>(6, SettingRow{1, 0.1, 0.1, 7.0, 0.1});
  });
  day.setAnalysis(analysis());   // while the first is being made
  ASSERT_TRUE(runner.finish());  // the first's outcome: dropped, the second begun
  EXPECT_TRUE(table.rows.empty());
  EXPECT_EQ(table.state, TableState::Computing);
  ASSERT_TRUE(runner.finish());
  EXPECT_EQ(table.state, TableState::Shown);
  EXPECT_EQ(table.rows.at(0).payoutRate, 1.0);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(DayAnalysisTest, FailuresAreShownWithTheirMessages) {
  day.setEstimator([](const DayCounts&, const std::vector<SettingRow>&,
                      const Prior&) -> std::array<double, kSettingCount> {
    throw std::runtime_error("no figures");
  });
  day.setAnalysis([](int, std::optional<int>) -> std::vector<SettingRow> {
    throw std::runtime_error("bad rate");
  });
  ASSERT_TRUE(runner.finish());
  EXPECT_EQ(table.state, TableState::Failed);
  EXPECT_EQ(table.error, "bad rate");
  EXPECT_TRUE(table.rows.empty());
  EXPECT_EQ(estimate.state, EstimateState::NoTable);

  // A table that holds no row is no table either.
  day.setAnalysis([](int, std::optional<int>) { return std::vector<SettingRow>{}; });
  ASSERT_TRUE(runner.finish());
  EXPECT_EQ(table.state, TableState::Failed);
  EXPECT_EQ(table.error, "");

  day.setAnalysis(analysis());
  ASSERT_TRUE(runner.finish());
  EXPECT_EQ(table.state, TableState::Shown);
  day.showDay(gamesPlayed(1));
  EXPECT_EQ(estimate.state, EstimateState::Failed);
  EXPECT_EQ(estimate.error, "no figures");
  EXPECT_EQ(estimate.posterior, (std::array<double, kSettingCount>{}));

  // Taking the estimator away clears the bars and says so.
  day.setEstimator(nullptr);
  EXPECT_EQ(estimate.state, EstimateState::Off);
  EXPECT_EQ(estimate.posterior, (std::array<double, kSettingCount>{}));
}

TEST_F(DayAnalysisTest, AnEstimatorGivenAfterTheTableEstimatesAtOnce) {
  day.setAnalysis(analysis());
  day.setEstimator(estimator());
  EXPECT_EQ(estimate.state, EstimateState::Computing);
  ASSERT_TRUE(runner.finish());
  day.setEstimator(nullptr);
  const std::size_t before = readTables.size();
  day.setEstimator(estimator());
  EXPECT_EQ(readTables.size(), before + 1);
  EXPECT_FALSE(estimate.state.has_value());
}

TEST_F(DayAnalysisTest, TheEstimateOfADayIsMadeOnAskingFromTheTableOfTheStylePlayed) {
  EXPECT_FALSE(day.posteriorOf(gamesPlayed(7)).has_value()) << "no computation given";
  day.setEstimator(estimator());
  day.setAnalysis(analysis());
  EXPECT_FALSE(day.posteriorOf(gamesPlayed(7)).has_value()) << "no table yet";
  ASSERT_TRUE(runner.finish());
  const auto posterior = day.posteriorOf(gamesPlayed(7));
  ASSERT_TRUE(posterior.has_value());
  EXPECT_EQ((*posterior)[5], 0.5);
  EXPECT_EQ(readGames.back(), 7);
  EXPECT_EQ(readTables.back(), payoutOf(style(100)));

  day.setPlayStyle(style(80));
  EXPECT_FALSE(day.posteriorOf(gamesPlayed(8)).has_value()) << "the table of 80 is not made";
  ASSERT_TRUE(runner.finish());
  ASSERT_TRUE(day.posteriorOf(gamesPlayed(8)).has_value());
  EXPECT_EQ(readTables.back(), payoutOf(style(80)));

  // With the prior in use.
  day.setPrior(Prior{1, 1, 1, 1, 2, 2});
  ASSERT_TRUE(day.posteriorOf(gamesPlayed(8)).has_value());
  EXPECT_EQ(readPriors.back(), (Prior{1, 1, 1, 1, 2, 2}));

  day.setEstimator([](const DayCounts&, const std::vector<SettingRow>&,
                      const Prior&) -> std::array<double, kSettingCount> {
    throw std::runtime_error("no figures");
  });
  EXPECT_FALSE(day.posteriorOf(gamesPlayed(9)).has_value());
}

}  // namespace
}  // namespace pachislot::analysis
