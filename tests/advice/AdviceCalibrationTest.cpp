// The advice's foretelling against the days as they were played on: over days drawn from the
// prior and cut at random games, the yen made lie within the foretold mean's errors and inside
// the foretold 80 % range on 80 % of the days. At full skill stop the continuations are the day's
// own machine from where it stands under a setting drawn from an exact posterior, so the
// foretelling is calibrated exactly; the test fails a correct program on at most 1 % of seeds (two
// comparisons at 0.45 % each, and the share of days that named a setting at 0.1 %, roughly: its
// foretold share varies from day to day, which only narrows the spread of the made one).
#include "advice/AdviceCalibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "advice/AdviceTestSupport.h"

namespace pachislot::advice {
namespace {

using testing::figuresAt;

#ifdef PACHISLOT_SHORT_TESTS
constexpr std::int64_t kDays = 200;
#else
constexpr std::int64_t kDays = 1500;
#endif
constexpr double kZ = 2.84;  // two-sided 0.45 %

TEST(AdviceCalibrationTest, TheYenMadeLieWhereTheAdviceForetoldThem) {
  AdviceCalibrationSetup setup;
  setup.days = kDays;
  setup.dayGames = 800;
  setup.prior = {30, 20, 15, 15, 10, 10};
  setup.continuations = 40;
  setup.seed = 2025;
  setup.threads = 4;
  const auto calibrated = calibrateAdvice(standardMachine(), setup, figuresAt({}));
  ASSERT_FALSE(calibrated.error) << *calibrated.error;
  const AdviceCalibrationTally& t = calibrated.tally;
  ASSERT_EQ(t.days, kDays);
  EXPECT_LT(std::abs(*t.meanZ()), kZ) << *t.meanZ();
  // Each day's share inside is at most 1 and, calibrated, 0.8 on average: its variance is at
  // most 0.16 a day.
  EXPECT_NEAR(*t.interval80Coverage(), 0.8, kZ * 0.4 / std::sqrt(static_cast<double>(kDays)));
  std::int64_t foretold = 0;
  for (const auto& [games, count] : t.foretoldGames) foretold += count;
  std::int64_t unnamed = 0;
  for (const auto& [games, count] : t.madeGames) unnamed += count;
  EXPECT_EQ(foretold, unnamed * setup.continuations);
  EXPECT_EQ(t.madeGames.count(0), 0u);  // named at the cut: left out
  EXPECT_GT(unnamed, kDays / 2);
  // The share that named a setting within the rest: the days' made ones against the foretold
  // (whose own error, over 40 times the continuations, is left to the margin of 3.3 below).
  const double foretoldShare = *AdviceCalibrationTally::reachedShareOf(t.foretoldGames);
  const double madeShare = *AdviceCalibrationTally::reachedShareOf(t.madeGames);
  EXPECT_NEAR(madeShare, foretoldShare,
              3.3 * std::sqrt(foretoldShare * (1 - foretoldShare) / static_cast<double>(kDays)));
}

TEST(AdviceCalibrationTest, TheFiguresAreTheSameAtAnyNumberOfThreads) {
  AdviceCalibrationSetup setup;
  setup.days = 30;
  setup.dayGames = 300;
  setup.continuations = 5;
  setup.threads = 1;
  const auto one = calibrateAdvice(standardMachine(), setup, figuresAt({}));
  setup.threads = 4;
  const auto four = calibrateAdvice(standardMachine(), setup, figuresAt({}));
  EXPECT_EQ(one.tally.madeLessForetold, four.tally.madeLessForetold);
  EXPECT_EQ(one.tally.variance, four.tally.variance);
  EXPECT_EQ(one.tally.inside80, four.tally.inside80);
  EXPECT_EQ(one.tally.foretoldGames, four.tally.foretoldGames);
  EXPECT_EQ(one.tally.madeGames, four.tally.madeGames);
}

TEST(AdviceCalibrationTest, TheMadeValuesPlaceIsSharedOutOverItsTies) {
  struct PlaceCase {
    std::vector<double> foretold;
    double made;
    double inside;
  };
  const PlaceCase cases[] = {
      {{1, 2, 3, 4}, 2.5, 1.0},                 // between 2/5 and 3/5
      {{1, 2, 3, 4}, 0.0, 0.5},                 // 0 to 1/5, half of it above 1/10
      {{1, 2, 3, 4}, 9.0, 0.5},                 // 4/5 to 1
      {{1, 2, 3, 4}, 2.0, 1.0},                 // 1/5 to 3/5, beside the foretold 2
      {{7, 7, 7, 7}, 7.0, 0.8},                 // anywhere from 0 to 1
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.5, 0.0},  // 0 to 1/10
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 1.5, 1.0},  // 1/10 to 2/10
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.made);
    EXPECT_NEAR(AdviceCalibrationTally::insideShare(c.foretold, c.made), c.inside, 1e-12);
  }
}

TEST(AdviceCalibrationTest, TheMediansAreOfTheGamesThatCameAndTheSharesSayHowMany) {
  AdviceCalibrationTally t;
  t.madeGames = {{-1, 2}, {10, 1}, {40, 2}, {70, 1}};
  EXPECT_EQ(AdviceCalibrationTally::medianOf(t.madeGames), 40);  // 10 40 40 70
  EXPECT_EQ(AdviceCalibrationTally::reachedShareOf(t.madeGames), 4.0 / 6.0);
  t.madeGames[10] = 3;  // 10 10 10 40 40 70
  EXPECT_EQ(AdviceCalibrationTally::medianOf(t.madeGames), 10);
  EXPECT_EQ(AdviceCalibrationTally::medianOf({{-1, 5}}), std::nullopt);
  EXPECT_EQ(AdviceCalibrationTally::reachedShareOf({{-1, 5}}), 0.0);
  EXPECT_EQ(AdviceCalibrationTally::medianOf({}), std::nullopt);
  EXPECT_EQ(AdviceCalibrationTally::reachedShareOf({}), std::nullopt);
  t.madeGames.clear();
  EXPECT_FALSE(t.meanZ());
  EXPECT_FALSE(t.interval80Coverage());
}

}  // namespace
}  // namespace pachislot::advice
