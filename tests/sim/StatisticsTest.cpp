/*
 * Checks the statistics helpers against known values: distribution tails and their inverses,
 * Holm's step-down verdicts, and the interval of a ratio summed over blocks. The tests call free
 * functions on literal inputs and share no state, so their order does not matter. Tolerances are
 * absolute where the reference is a rounded table entry and relative where small p-values have to
 * keep their leading digits.
 */
#include "sim/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // On 2 degrees of freedom the tail is exp(-x / 2), so the last case is e^-1 = 0.367879.
    EXPECT_NEAR(chiSquareUpperTail(c.x, c.df), c.p, 1e-5) << c.x << " on " << c.df;
  }
  EXPECT_DOUBLE_EQ(chiSquareUpperTail(0.0, 5), 1.0);
}

// The degrees of freedom come first here but second in chiSquareUpperTail. 23.209251 on 10 is the
// same point whose tail is 0.01 above.
TEST(StatisticsTest, ChiSquareCriticalValueInvertsTheTail) {
  EXPECT_NEAR(chiSquareCritical(10, 0.01), 23.209251, 1e-4);
  EXPECT_NEAR(chiSquareCritical(1, 0.01), 6.634897, 1e-4);
  EXPECT_NEAR(chiSquareCritical(25, 0.01), 44.314105, 1e-4);
}

// The 0.975 quantile leaves 2.5 % in each tail, which makes it the factor of a two-sided 95 %
// interval; it falls towards the normal's 1.96.
TEST(StatisticsTest, StudentQuantileFollowsTheTableAndApproachesTheNormal) {
  EXPECT_NEAR(studentT975(1), 12.706, 1e-3);
  EXPECT_NEAR(studentT975(10), 2.228, 1e-3);
  EXPECT_NEAR(studentT975(31), 2.0395, 1e-3);
  EXPECT_NEAR(studentT975(60), 2.0003, 1e-3);
  EXPECT_NEAR(studentT975(120), 1.9799, 1e-3);
  EXPECT_NEAR(studentT975(1023), 1.9623, 1e-3);
}

TEST(StatisticsTest, StudentTailMatchesTabulatedTwoSidedValues) {
  const struct {
    double t;
    int df;
    double p;
  } cases[] = {
      {12.706205, 1, 0.05},   {63.656741, 1, 0.01},    {2.228139, 10, 0.05},  {3.169273, 10, 0.01},
      {4.586894, 10, 0.001},  {2.733277, 33, 0.01},    {3.610941, 33, 0.001}, {1.0, 1, 0.5},
      {2.580755, 1000, 0.01}, {3.300283, 1000, 0.001}, {0.0, 5, 1.0},
  };
  for (const auto& c : cases) {
    // The tolerance scales with p: at p = 0.001 it is 1e-7, where a fixed 1e-5 would let an error
    // of 1 % through.
    EXPECT_NEAR(studentTTwoSidedTail(c.t, c.df), c.p, c.p * 1e-4) << c.t << " on " << c.df;
    // Both tails are counted, so the sign of t must not change the result.
    EXPECT_NEAR(studentTTwoSidedTail(-c.t, c.df), c.p, c.p * 1e-4) << -c.t << " on " << c.df;
  }
  // Far out on many degrees of freedom it is the normal's tail, erfc(z / sqrt 2).
  EXPECT_NEAR(studentTTwoSidedTail(5.0, 1'000'000), std::erfc(5.0 / std::sqrt(2.0)), 1e-9);
}

TEST(StatisticsTest, BinomialTailIsTwiceTheSmallerSumOfTheProbabilities) {
  const struct {
    std::int64_t k, n;
    double p;
    double tail;
  } cases[] = {
      // Sums of the binomial probabilities, by hand: P(X >= 9) for 10 fair coins is 11 / 1024.
      {9, 10, 0.5, 2.0 * 11.0 / 1024.0},
      {1, 10, 0.5, 2.0 * 11.0 / 1024.0},
      {5, 10, 0.5, 1.0},
      {0, 20, 0.1, 2.0 * std::pow(0.9, 20)},
      {3, 3, 0.2, 2.0 * 0.008},
      // 23 or more of 200 at 0.05 (mean 10): 1.9e-4 by the sum, where the normal says 1.2e-5.
      {23, 200, 0.05, 2.0 * 1.9042726e-4},
  };
  // For 5 of 10 fair coins either sum is 638 / 1024, and twice that exceeds 1, so the expected
  // tail is capped at 1.
  for (const auto& c : cases) {
    EXPECT_NEAR(binomialTwoSidedTail(c.k, c.n, c.p), c.tail, c.tail * 1e-3)
        << c.k << " of " << c.n << " at " << c.p;
  }
}

// Holm rejects the k-th smallest p-value while it is at most alpha / (m - k + 1), and none after
// the first that is not.
TEST(StatisticsTest, HolmRejectsStepByStepFromTheSmallestPValue) {
  const struct {
    const char* what;
    std::vector<double> p;
    std::vector<bool> rejected;
  } cases[] = {
      {"none small enough", {0.02, 0.5, 0.011}, {false, false, false}},
      {"one under alpha / m", {0.5, 0.003, 0.2}, {false, true, false}},
      {"two in turn, in any order", {0.004, 0.5, 0.0033}, {true, false, true}},
      {"all of them", {0.001, 0.002, 0.01}, {true, true, true}},
      {"a step that fails stops the rest", {0.003, 0.006, 0.0051}, {true, false, false}},
      {"the bound itself is rejected", {0.0025, 0.9, 0.9, 0.9}, {true, false, false, false}},
      {"no p-value", {}, {}},
  };
  // Verdicts come back in input order, not sorted. With three p-values at 0.01 the bounds are
  // 0.00333, 0.005 and 0.01: in the failing-step case 0.003 passes and 0.0051 does not, so 0.006
  // stays unrejected although it is under 0.01.
  for (const auto& c : cases) {
    EXPECT_EQ(holmRejected(c.p, 0.01), c.rejected) << c.what;
  }
}

TEST(StatisticsTest, RatioIntervalCoversTheRatioAndWidensWithTheSpread) {
  const std::vector<std::int64_t> den{100, 100, 100, 100};
  const std::vector<std::int64_t> tight{98, 99, 101, 102};
  // Deviations of 20 and 10 against 2 and 1 make the spread, and so the interval, exactly ten
  // times as wide; both sets sum to 400, keeping the ratio at 1.
  const std::vector<std::int64_t> loose{80, 90, 110, 120};
  const RatioEstimate a = ratioWithInterval(tight, den);
  const RatioEstimate b = ratioWithInterval(loose, den);
  // Fatal on failure, because the optionals are dereferenced below.
  ASSERT_TRUE(a.ratio && a.ci95 && b.ci95);
  EXPECT_DOUBLE_EQ(*a.ratio, 1.0);
  // sd of the block ratios 0.018257; se 0.0091287; t(3) 3.182.
  EXPECT_NEAR(a.ci95->second - *a.ratio, 3.182 * 0.0091287, 1e-6);
  EXPECT_NEAR(b.ci95->second - b.ci95->first, 10 * (a.ci95->second - a.ci95->first), 1e-9);
  EXPECT_LT(b.ci95->first, 1.0);
}

TEST(StatisticsTest, RatioHasNoIntervalFromOneBlockAndNoValueWithoutADenominator) {
  const std::vector<std::int64_t> one{5};
  const std::vector<std::int64_t> zero{0};
  EXPECT_TRUE(ratioWithInterval(one, one).ratio.has_value());
  // A single block shows no spread, and n - 1 leaves no degrees of freedom.
  EXPECT_FALSE(ratioWithInterval(one, one).ci95.has_value());
  EXPECT_FALSE(ratioWithInterval(one, zero).ratio.has_value());
}

}  // namespace
}  // namespace pachislot::sim
