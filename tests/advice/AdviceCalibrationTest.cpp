// The advice's foretelling against the days as they were played on: over days drawn from the
// prior and cut at random games, the yen made lie within the foretold mean's errors and inside
// the foretold 80 % range on 80 % of the days. At full skill stop the continuations are the day's
// own machine from where it stands under a setting drawn from an exact posterior, so the
// foretelling is calibrated exactly; the test fails a correct program on at most 1 % of seeds (two
// comparisons at 0.5 % each).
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
constexpr double kZ = 2.81;  // two-sided 0.5 %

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
  EXPECT_EQ(foretold, kDays * setup.continuations);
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

TEST(AdviceCalibrationTest, MediansCountADayThatNamedNoneAboveEveryNumber) {
  AdviceCalibrationTally t;
  t.madeGames = {{-1, 2}, {10, 1}, {40, 2}};
  EXPECT_EQ(AdviceCalibrationTally::medianOf(t.madeGames), 40);  // 10 40 40 none none
  t.madeGames[-1] = 4;                                           // 10 40 40 none none none none
  EXPECT_EQ(AdviceCalibrationTally::medianOf(t.madeGames), std::nullopt);
  EXPECT_EQ(AdviceCalibrationTally::medianOf({}), std::nullopt);
  EXPECT_FALSE(t.meanZ());
  EXPECT_FALSE(t.interval80Coverage());
}

}  // namespace
}  // namespace pachislot::advice
