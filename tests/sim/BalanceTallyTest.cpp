/*
 * Checks a tally of day balances against figures worked out by hand and against the sorted list of
 * the same days. Tallies are filled day by day with add(), and one tally can be added into
 * another, as when workers' results are put together. The large test compares mean, deviation and
 * percentile without tolerance, so a change in the order of summing can fail it.
 */
#include "sim/BalanceTally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace pachislot::sim {
namespace {

BalanceTally tallyOf(const std::vector<double>& balances) {
  BalanceTally tally;
  for (const double balance : balances) tally.add(balance);
  return tally;
}

TEST(BalanceTallyTest, PercentilesInterpolateBetweenTheSortedBalances) {
  const BalanceTally tally = tallyOf({1000, -1000, 300, 0, 100});
  EXPECT_DOUBLE_EQ(tally.percentile(0.0), -1000);
  EXPECT_DOUBLE_EQ(tally.percentile(0.5), 100);
  // The position is 0.625 * 4 = 2.5, halfway between 100 at index 2 and 300 at index 3.
  EXPECT_DOUBLE_EQ(tally.percentile(0.625), 200);
  EXPECT_DOUBLE_EQ(tally.percentile(1.0), 1000);
  EXPECT_DOUBLE_EQ(tallyOf({42.0}).percentile(0.95), 42.0);
  // Repeated balances count once each: 0 0 0 100 at a quarter is still 0, at 0.9 70 % of 100.
  const BalanceTally repeated = tallyOf({0, 100, 0, 0});
  EXPECT_DOUBLE_EQ(repeated.percentile(0.25), 0);
  EXPECT_DOUBLE_EQ(repeated.percentile(0.9), 70);
  EXPECT_EQ(repeated.distinctBalances(), 2u);
  EXPECT_EQ(repeated.days(), 4);
}

TEST(BalanceTallyTest, ABreakEvenDayIsNoWinningDay) {
  EXPECT_EQ(tallyOf({-100, 0, 0, 100, 2500}).winningDays(), 2);
  EXPECT_EQ(tallyOf({0}).winningDays(), 0);
  EXPECT_EQ(tallyOf({-0.0, 100}).winningDays(), 1);
}

// The figures are the sorted list's, bit for bit, in whatever order the days and the workers'
// tallies come.
TEST(BalanceTallyTest, TheFiguresAreThoseOfTheSortedListOfEveryDay) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> lots(-1000, 400);
  std::vector<double> balances;
  // The tenths have no exact binary form, so a sum taken in another order may round differently.
  for (int day = 0; day < 5000; ++day) balances.push_back(100.0 * lots(random) + 0.1 * (day % 3));
  BalanceTally first;
  BalanceTally second;
  for (std::size_t i = 0; i < balances.size(); ++i) (i % 2 == 0 ? first : second).add(balances[i]);
  BalanceTally all;
  all.add(second);
  all.add(first);

  std::vector<double> sorted = balances;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (const double b : sorted) sum += b;
  const double mean = sum / static_cast<double>(sorted.size());
  double squares = 0.0;
  for (const double b : sorted) squares += (b - mean) * (b - mean);
  EXPECT_EQ(all.days(), 5000);
  EXPECT_EQ(all.mean(), mean);
  EXPECT_EQ(all.standardDeviation(), std::sqrt(squares / 4999.0));
  EXPECT_EQ(all.min(), sorted.front());
  EXPECT_EQ(all.max(), sorted.back());
  // This is 249.95: the figure lies 95 % of the way from sorted[249] to sorted[250].
  const double position = 0.05 * 4999.0;
  const auto below = static_cast<std::size_t>(position);
  EXPECT_EQ(all.percentile(0.05), sorted[below] + (position - static_cast<double>(below)) *
                                                      (sorted[below + 1] - sorted[below]));
  // One day leaves a divisor of n - 1 = 0, so there is no deviation to give.
  EXPECT_FALSE(tallyOf({3.0}).standardDeviation().has_value());
}

}  // namespace
}  // namespace pachislot::sim
