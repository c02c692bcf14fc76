#include "analysis/PercentCarry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "analysis/StopOdds.h"
#include "runtime/Carry.h"

namespace pachislot::analysis {
namespace {

// The percent the machine's stop carries to, from the last one and 24 generator bits, in the
// machine's own whole-number arithmetic.
int machinePercent(int range, int last, std::uint32_t bits) {
  const std::uint32_t n =
      carriedRound(bits, static_cast<std::uint32_t>(range), static_cast<std::uint32_t>(last));
  return static_cast<int>(n % static_cast<std::uint32_t>(range));
}

// Every value of the grid, for each carried percent given: the machine's range, a power of two,
// odd ranges whose halves fall on the grid at other offsets, and a range of one.
TEST(PercentCarryTest, EveryCarriedPercentLeadsWhereTheMachinesArithmeticLeads) {
  struct Case {
    int range;
    std::vector<int> carried;
  } cases[] = {
#ifdef PACHISLOT_SHORT_TESTS
      {100, {0, 37}},
      {7, {3}},
#else
      {100, {0, 1, 2, 37, 98, 99}}, {4, {0, 1, 2, 3}}, {5, {0, 1, 4}}, {7, {0, 3, 6}}, {1, {0}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    const PercentCarry carry(c.range);
    EXPECT_EQ(carry.range(), c.range);
    for (const int last : c.carried) {
      std::vector<std::int64_t> seen(static_cast<std::size_t>(c.range), 0);
      for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) {
        ++seen[static_cast<std::size_t>(machinePercent(c.range, last, bits))];
      }
      for (int p = 0; p < c.range; ++p) {
        EXPECT_EQ(carry.transitions(last, p), seen[static_cast<std::size_t>(p)])
            << "carried " << last << ", percent " << p;
      }
    }
  }
}

TEST(PercentCarryTest, TheMachinesHundredPercentsAreTheStopOddsChainWithItsLongRunLaw) {
  const PercentCarry carry;
  const StopOdds odds;
  for (int last = 0; last < 100; ++last) {
    for (int p = 0; p < 100; ++p) {
      ASSERT_EQ(carry.transitions(last, p), odds.transitions(last, p)) << last << " " << p;
    }
  }
  for (int p = 0; p < 100; ++p) {
    EXPECT_NEAR(carry.law()[static_cast<std::size_t>(p)], odds.percentChance(p), 1e-15) << p;
  }
}

// The carry of several vectors at once is the chain's matrix applied to each, with the chances
// counted exactly: a chain of a small grid, far from even, checked against the sum by hand.
TEST(PercentCarryTest, CarryingVectorsSideBySideAppliesTheChainToEach) {
  const std::vector<std::vector<std::int64_t>> counts = {
      {7, 5, 3, 1}, {0, 8, 8, 0}, {16, 0, 0, 0}, {1, 2, 3, 10}};
  const PercentCarryOutcome made = PercentCarry::fromCounts(counts, 16);
  ASSERT_FALSE(made.error) << *made.error;
  const PercentCarry& carry = *made.carry;
  for (int last = 0; last < 4; ++last) {
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(carry.transitions(last, p),
                counts[static_cast<std::size_t>(last)][static_cast<std::size_t>(p)]);
    }
  }
  const std::size_t width = 3;
  const std::vector<double> from = {0.1, 1.0, 0.0,  //
                                    0.2, 0.0, 0.0,  //
                                    0.3, 0.0, 0.5,  //
                                    0.4, 0.0, 0.5};
  std::vector<double> to(from.size(), -1.0);
  carry.carry(from, to, width);
  for (std::size_t v = 0; v < width; ++v) {
    for (std::size_t p = 0; p < 4; ++p) {
      double expected = 0.0;
      for (std::size_t last = 0; last < 4; ++last) {
        expected += from[last * width + v] * static_cast<double>(counts[last][p]) / 16.0;
      }
      EXPECT_NEAR(to[p * width + v], expected, 1e-15) << v << " " << p;
    }
  }
  // Its long-run law is stationary.
  std::vector<double> law = carry.law();
  std::vector<double> next(law.size());
  carry.carry(law, next, 1);
  for (std::size_t p = 0; p < law.size(); ++p) EXPECT_NEAR(next[p], law[p], 1e-12) << p;
}

TEST(PercentCarryTest, CountsThatAreNoChainAndRangesOutOfReachAreRefused) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::int64_t>> counts;
    std::int64_t grid;
  } cases[] = {
      {"no rows", {}, 16},
      {"a short row", {{8, 8}, {16}}, 16},
      {"a negative count", {{17, -1}, {8, 8}}, 16},
      {"a row off the grid", {{8, 7}, {8, 8}}, 16},
      {"no grid", {{0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PercentCarryOutcome made = PercentCarry::fromCounts(c.counts, c.grid);
    EXPECT_TRUE(made.error);
    EXPECT_FALSE(made.carry);
  }
  EXPECT_THROW(PercentCarry(0), std::invalid_argument);
  EXPECT_THROW(PercentCarry(PercentCarry::kMostRange + 1), std::invalid_argument);
  EXPECT_NO_THROW(PercentCarry(PercentCarry::kMostRange));
  EXPECT_THROW(static_cast<void>(PercentCarry(4).transitions(4, 0)), std::out_of_range);
}

}  // namespace
}  // namespace pachislot::analysis
