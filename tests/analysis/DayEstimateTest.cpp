/*
 * Checks settingRows and dayPosterior against the longer route to the same numbers: analyse gives
 * the figures of each setting, and estimateSetting turns those figures and a day's counts into a
 * posterior. The table from settingRows is the input of dayPosterior, so the first two tests
 * settle the rows and the last one builds on them. Input that cannot be used is expected to throw
 * std::runtime_error.
 */
#include "analysis/DayEstimate.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "analysis/SettingEstimate.h"
#include "machine/StandardMachine.h"

namespace pachislot::analysis {
namespace {

TEST(DayEstimateTest, TheTablesRowsAreTheAnalysisOfEachSetting) {
  const std::vector<SettingRow> rows = settingRows(standardMachine(), 100, std::nullopt);
  const AnalysisOutcome exact = analyse(standardMachine(), PlayStyle{});
  ASSERT_FALSE(exact.error);
  // ASSERT and not EXPECT, since the loop and the checks after it read up to rows[5].
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t s = 0; s < rows.size(); ++s) {
    EXPECT_EQ(rows[s].setting, static_cast<int>(s) + 1);
    // The doubles are compared exactly: a row has to carry the very figure of the analysis, not
    // one recomputed in another order of arithmetic.
    EXPECT_EQ(rows[s].bigsPerGame, exact.figures[s].bigsPerGame);
    EXPECT_EQ(rows[s].regsPerGame, exact.figures[s].regsPerGame);
    EXPECT_EQ(rows[s].payoutRate, exact.figures[s].payoutRate);
    EXPECT_EQ(rows[s].bigGameBellRate, exact.figures[s].bigGameBellRate);
    EXPECT_EQ(rows[s].bellGivenNoJacIn, exact.figures[s].bellGivenNoJacIn);
    EXPECT_EQ(rows[s].bellGivenNoBonusIn, exact.figures[s].bellGivenNoBonusIn);
  }
  // Above 100 every stop that can hit does, as at 100; asked for again, the same table.
  const std::vector<SettingRow> above = settingRows(standardMachine(), 250, std::nullopt);
  EXPECT_EQ(above[5].payoutRate, rows[5].payoutRate);
  EXPECT_EQ(settingRows(standardMachine(), 100, std::nullopt)[2].payoutRate, rows[2].payoutRate);
  // The third argument has to reach the result: a table found by machine and percentage alone
  // would return the figure for nullopt here.
  EXPECT_NE(settingRows(standardMachine(), 100, 20)[2].payoutRate, rows[2].payoutRate);
  EXPECT_THROW(settingRows(standardMachine(), 0, std::nullopt), std::runtime_error);
}

TEST(DayEstimateTest, EachMachineHasItsOwnTablesAndACopyFindsTheOriginals) {
  MachineDescription other = standardMachine();
  other.decValues = {104, 104, 104, 104, 104, 104};  // every setting bets as setting 6
  const std::vector<SettingRow> mine = settingRows(standardMachine(), 100, std::nullopt);
  const std::vector<SettingRow> theirs = settingRows(other, 100, std::nullopt);
  ASSERT_EQ(theirs.size(), 6u);
  const AnalysisOutcome exact = analyse(other, PlayStyle{}, {}, std::array{1});
  ASSERT_FALSE(exact.error);
  EXPECT_EQ(theirs[0].payoutRate, exact.figures[0].payoutRate);
  // Setting 1's bet multiplier went from 98 to 104, so its payout rate must move. Had the second
  // machine been given the first one's table, the two would be equal.
  EXPECT_NE(theirs[0].payoutRate, mine[0].payoutRate);
  EXPECT_EQ(theirs[5].payoutRate, mine[5].payoutRate);  // setting 6 is the same machine
  // The copy is another object with equal contents, so its figures have to follow the contents.
  const MachineDescription copy = other;
  EXPECT_EQ(settingRows(copy, 100, std::nullopt)[0].payoutRate, theirs[0].payoutRate);
}

TEST(DayEstimateTest, ADaysPosteriorIsTheEstimateWithItsBellsAmongTheGamesThatDrewNoBonusIn) {
  const std::vector<SettingRow> rows = settingRows(standardMachine(), 100, std::nullopt);
  DayCounts day;
  day.games = 6000;
  day.bigs = 25;
  day.regs = 14;
  day.bigGames = 250;
  day.bigBells = 110;
  day.jacIns = 61;
  // 250 Big games less 61 bonus-in draws leave 189 in which a bell could come, and 110 of those
  // drew one.
  day.bonusInDraws = 61;
  const std::array<double, kSettingCount> posterior = dayPosterior(day, rows);
  EXPECT_NEAR(std::accumulate(posterior.begin(), posterior.end(), 0.0), 1.0, 1e-12);
  const AnalysisOutcome exact = analyse(standardMachine(), PlayStyle{});
  const EstimateOutcome expected = estimateSetting({6000, 25, 14, 250, 110, 61, 61}, exact.figures);
  ASSERT_FALSE(expected.error);
  for (std::size_t s = 0; s < posterior.size(); ++s) {
    EXPECT_DOUBLE_EQ(posterior[s], expected.estimate.posterior[s]);
  }
  // A hall's weights: the estimate's own prior.
  const Prior hall{4, 2, 2, 1, 1, 1};
  const std::array<double, kSettingCount> weighted = dayPosterior(day, rows, hall);
  const EstimateOutcome withHall =
      estimateSetting({6000, 25, 14, 250, 110, 61, 61}, exact.figures, hall);
  for (std::size_t s = 0; s < weighted.size(); ++s) {
    EXPECT_DOUBLE_EQ(weighted[s], withHall.estimate.posterior[s]);
  }
  // Setting 1 holds 4 of the 11 weights and no other setting more than 2, so its share must rise
  // over an even prior.
  EXPECT_GT(weighted[0], posterior[0]);
  EXPECT_THROW(dayPosterior(day, rows, Prior{}), std::runtime_error);  // all weights 0
  day.bigBells = 251;                                                  // more bells than Big games
  EXPECT_THROW(dayPosterior(day, rows), std::runtime_error);
  // Fresh counts are used because day is already refused for its 251 bells; here the table has
  // five rows instead of six.
  EXPECT_THROW(dayPosterior(DayCounts{}, std::vector<SettingRow>(rows.begin(), rows.end() - 1)),
               std::runtime_error);
}

}  // namespace
}  // namespace pachislot::analysis
