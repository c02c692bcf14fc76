/*
 * Checks the chi-square, Student's t and block-ratio functions against known figures. The
 * chi-square tail and its inverse share reference points, so an error in one shows up against the
 * other. The ratio tests feed per-block numerators and denominators and look at which optional
 * results come back.
 */
#include "sim/Statistics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pachislot::sim {
namespace {

TEST(StatisticsTest, ChiSquareTailMatchesTabulatedValues) {
  struct Case {
    double x;
    double df;
    double p;
  };
  // Textbook critical values: P(X >= x) for the given degrees of freedom.
  for (const Case& c :
       {Case{3.841459, 1, 0.05}, Case{6.634897, 1, 0.01}, Case{23.209251, 10, 0.01},
        Case{18.307038, 10, 0.05}, Case{135.807, 100, 0.01}, Case{2.0, 2, 0.367879}}) {
    // With 2 degrees of freedom the tail is exp(-x/2), so x = 2 gives exp(-1) = 0.367879.
    EXPECT_NEAR(chiSquareUpperTail(c.x, c.df), c.p, 1e-5) << c.x << " on " << c.df;
  }
  EXPECT_DOUBLE_EQ(chiSquareUpperTail(0.0, 5), 1.0);
}

TEST(StatisticsTest, ChiSquareCriticalValueInvertsTheTail) {
  EXPECT_NEAR(chiSquareCritical(10, 0.01), 23.209251, 1e-4);
  EXPECT_NEAR(chiSquareCritical(1, 0.01), 6.634897, 1e-4);
  EXPECT_NEAR(chiSquareCritical(25, 0.01), 44.314105, 1e-4);
}

TEST(StatisticsTest, StudentQuantileFollowsTheTableAndApproachesTheNormal) {
  EXPECT_NEAR(studentT975(1), 12.706, 1e-3);
  EXPECT_NEAR(studentT975(10), 2.228, 1e-3);
  // These quantiles fall towards the normal's 1.96 as the degrees of freedom grow.
  EXPECT_NEAR(studentT975(31), 2.0395, 1e-3);
  EXPECT_NEAR(studentT975(60), 2.0003, 1e-3);
  EXPECT_NEAR(studentT975(120), 1.9799, 1e-3);
  EXPECT_NEAR(studentT975(1023), 1.9623, 1e-3);
}

TEST(StatisticsTest, RatioIntervalCoversTheRatioAndWidensWithTheSpread) {
  const std::vector<std::int64_t> den{100, 100, 100, 100};
  const std::vector<std::int64_t> tight{98, 99, 101, 102};
  const std::vector<std::int64_t> loose{80, 90, 110, 120};
  const RatioEstimate a = ratioWithInterval(tight, den);
  const RatioEstimate b = ratioWithInterval(loose, den);
  ASSERT_TRUE(a.ratio && a.ci95 && b.ci95);
  EXPECT_DOUBLE_EQ(*a.ratio, 1.0);
  // sd of the block ratios 0.018257; se 0.0091287; t(3) 3.182.
  EXPECT_NEAR(a.ci95->second - *a.ratio, 3.182 * 0.0091287, 1e-6);
  // Both numerators sum to 400, so both ratios are 1; deviations of 20 and 10 instead of 2 and 1
  // make the interval ten times as wide.
  EXPECT_NEAR(b.ci95->second - b.ci95->first, 10 * (a.ci95->second - a.ci95->first), 1e-9);
  EXPECT_LT(b.ci95->first, 1.0);
}

TEST(StatisticsTest, RatioHasNoIntervalFromOneBlockAndNoValueWithoutADenominator) {
  const std::vector<std::int64_t> one{5};
  const std::vector<std::int64_t> zero{0};
  EXPECT_TRUE(ratioWithInterval(one, one).ratio.has_value());
  EXPECT_FALSE(ratioWithInterval(one, one).ci95.has_value());
  // A single block has no spread to measure, and a zero denominator leaves even the ratio empty.
  EXPECT_FALSE(ratioWithInterval(one, zero).ratio.has_value());
}

}  // namespace
}  // namespace pachislot::sim
