// What a posterior says of going on, by hand: the payout it expects, the chance of a setting over
// 100 %, and the two readings the panel words, at their bounds.
#include "analysis/PosteriorFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Random.h"

namespace pachislot::analysis {
namespace {

// The six payouts straddle 100 % with setting 3 exactly on it, so a test can tell "over" from "at
// least". Medals per game follow from the payout at a bet of 3: 1.10 gives 3 * 0.10 = 0.3 medals
// won a game.
std::array<SettingFigures, kSettingCount> madeUpFigures() {
  std::array<SettingFigures, kSettingCount> figures{};
  const double payouts[] = {0.95, 0.98, 1.00, 1.02, 1.05, 1.10};
  for (int s = 0; s < kSettingCount; ++s) {
    figures[static_cast<std::size_t>(s)].setting = s + 1;
    figures[static_cast<std::size_t>(s)].payoutRate = payouts[s];
    figures[static_cast<std::size_t>(s)].medalsPerGame = 3.0 * (payouts[s] - 1.0);
  }
  return figures;
}

TEST(PosteriorFiguresTest, TheFiguresAreTheSumsOverThePosteriorWorkedByHand) {
  const std::array<double, kSettingCount> posterior{0.1, 0.2, 0.3, 0.2, 0.1, 0.1};
  const PosteriorFigures f = posteriorFigures(posterior, madeUpFigures());
  // 0.095 + 0.196 + 0.3 + 0.204 + 0.105 + 0.11
  EXPECT_NEAR(f.expectedPayout, 1.010, 1e-12);
  // Setting 3 pays exactly 100 %: not over it.
  EXPECT_NEAR(f.highPayoutChance, 0.4, 1e-12);
  // Each setting's medals are 3 * (payout - 1), a linear rule, so their mean is the same rule
  // applied to the mean payout of 1.010.
  EXPECT_NEAR(f.medalsPerGame, 3.0 * 0.010, 1e-12);
  // Settings 4 to 6 hold 0.2 + 0.1 + 0.1. This equals the chance above only because the made-up
  // payouts pass 100 % between settings 3 and 4.
  EXPECT_NEAR(f.highHalf, 0.4, 1e-12);
}

TEST(PosteriorFiguresTest, ASettingIsNamedFromThreeQuartersOn) {
  EXPECT_TRUE(namesSetting({0.75, 0.25, 0, 0, 0, 0}));
  EXPECT_FALSE(namesSetting({0.7499, 0.2501, 0, 0, 0, 0}));
  EXPECT_TRUE(namesSetting({0, 0, 0, 0, 0.05, 0.95}));
  EXPECT_FALSE(namesSetting({1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6}));
}

TEST(PosteriorFiguresTest, AHalfIsToldFromNineTenthsOnEitherSide) {
  // Setting 4 already belongs to the upper half, so the 0.1 on it counts against the 0.9 on
  // setting 1.
  EXPECT_TRUE(tellsHalf({0.9, 0, 0, 0.1, 0, 0}));
  EXPECT_FALSE(tellsHalf({0.8999, 0, 0, 0.1001, 0, 0}));
  EXPECT_TRUE(tellsHalf({0.1, 0, 0, 0, 0, 0.9}));
  EXPECT_FALSE(tellsHalf({0.1001, 0, 0, 0, 0, 0.8999}));
  EXPECT_FALSE(tellsHalf({0.5, 0, 0, 0.5, 0, 0}));
}

TEST(PosteriorFiguresTest, TheTestsOnLogWeightsAgreeWithThoseOnThePosterior) {
  UniformRandom random;
  random.seed(7, 7);
  const double never = -std::numeric_limits<double>::infinity();
  int named = 0;
  int told = 0;
  for (int i = 0; i < 200000; ++i) {
    std::array<double, kSettingCount> log{};
    double top = never;
    for (double& l : log) {
      // Weights from far apart to nearly alike, some settings ruled out.
      const float u = random.next();
      // The -500 is common to the weights not ruled out and cancels in the posterior, so the tests
      // on logs may depend on differences alone.
      l = u < 0.1f ? never : (random.next() - 0.5) * (i % 3 == 0 ? 60.0 : 6.0) - 500.0;
      top = std::max(top, l);
    }
    // With six settings ruled out there would be nothing to divide by, so one gets a weight; the
    // top is then taken again below.
    if (top == never) log[0] = 0.0;
    std::array<double, kSettingCount> posterior{};
    top = *std::max_element(log.begin(), log.end());
    double sum = 0.0;
    // Taking the top off first makes the largest term exp(0) = 1, so the sum is at least 1 and the
    // division is sound; a ruled-out setting adds exp(-infinity) = 0.
    for (std::size_t s = 0; s < log.size(); ++s) sum += posterior[s] = std::exp(log[s] - top);
    for (double& p : posterior) p /= sum;
    SCOPED_TRACE(i);
    ASSERT_EQ(namesSettingByLog(log), namesSetting(posterior));
    ASSERT_EQ(tellsHalfByLog(log), tellsHalf(posterior));
    named += namesSetting(posterior) ? 1 : 0;
    told += tellsHalf(posterior) ? 1 : 0;
  }
  // Agreement means little if one answer hardly occurs, so both answers must come up in more than
  // a tenth of the 200000 trials.
  EXPECT_GT(named, 20000);
  EXPECT_LT(named, 180000);
  EXPECT_GT(told, 20000);
  EXPECT_LT(told, 180000);
  const std::array<double, kSettingCount> none{never, never, never, never, never, never};
  EXPECT_FALSE(namesSettingByLog(none));
  EXPECT_FALSE(tellsHalfByLog(none));
  // At the bounds: 3/4 names, 9/10 tells.
  EXPECT_TRUE(namesSettingByLog({std::log(3.0), 0.0, never, never, never, never}));
  EXPECT_TRUE(tellsHalfByLog({std::log(9.0), never, never, 0.0, never, never}));
}

}  // namespace
}  // namespace pachislot::analysis
