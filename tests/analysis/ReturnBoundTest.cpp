#include "analysis/ReturnBound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace pachislot::analysis {
namespace {

// A high step given by hand: keeps[f][g] lists (medals, chance) of a step from flags f that keeps
// the counter and ends holding g; whatever is left of 1 clears the counter.
struct Ways {
  int to;
  int medals;
  double chance;
};

std::array<StepKernel, kFlagSets> highSteps(const std::array<std::vector<Ways>, kFlagSets>& ways) {
  std::array<StepKernel, kFlagSets> steps;
  for (std::size_t f = 0; f < kFlagSets; ++f) {
    double kept = 0.0;
    for (const Ways& w : ways[f]) {
      std::vector<double>& row = steps[f].keeps[static_cast<std::size_t>(w.to)];
      if (row.size() <= static_cast<std::size_t>(w.medals)) row.resize(w.medals + 1);
      row[static_cast<std::size_t>(w.medals)] += w.chance;
      kept += w.chance;
    }
    steps[f].clears[f] = 1.0 - kept;
  }
  return steps;
}

// The chance of rising above 0 before a clearing from every counter value in [-depth, 0], by
// iterating its equations from 0, which climbs to their least fixed point, until no value moves
// by more than 10^-14 of itself (a value below -depth counts as never rising, which the depth
// makes negligible for the values asked for).
std::map<std::pair<std::int64_t, int>, double> risingChances(
    const std::array<StepKernel, kFlagSets>& steps, std::int64_t inc, std::int64_t betMove,
    std::int64_t depth) {
  std::vector<std::array<double, kFlagSets>> p(static_cast<std::size_t>(depth + 1));
  auto at = [&](std::int64_t c, std::size_t g) {
    if (c > 0) return 1.0;
    if (c < -depth) return 0.0;
    return p[static_cast<std::size_t>(-c)][g];
  };
  for (int round = 0; round < 200000; ++round) {
    double change = 0.0;
    for (std::int64_t c = 0; c >= -depth; --c) {
      for (std::size_t f = 0; f < kFlagSets; ++f) {
        double sum = 0.0;
        for (std::size_t g = 0; g < kFlagSets; ++g) {
          const std::vector<double>& row = steps[f].keeps[g];
          for (std::size_t m = 0; m < row.size(); ++m) {
            sum += row[m] * at(c + inc * static_cast<std::int64_t>(m) - betMove, g);
          }
        }
        if (sum > 0.0) change = std::max(change, 1.0 - p[static_cast<std::size_t>(-c)][f] / sum);
        p[static_cast<std::size_t>(-c)][f] = sum;
      }
    }
    if (change < 1e-14) break;
  }
  std::map<std::pair<std::int64_t, int>, double> chances;
  for (std::int64_t c = 0; c >= -depth; --c) {
    for (int f = 0; f < kFlagSets; ++f) chances[{c, f}] = at(c, static_cast<std::size_t>(f));
  }
  return chances;
}

struct Machine {
  const char* what;
  std::array<std::vector<Ways>, kFlagSets> ways;
  std::int64_t inc;
  std::int64_t betMove;
};

// Walks that fall on average, with rising steps of several sizes; one whose flags carry most of
// the rise (a held flag that pays on being taken), and one whose rising flag is rarely reached.
const std::vector<Machine>& machines() {
  static const std::vector<Machine> all = {
      {"one set of flags, falling by 2 or rising by 1 or 4",
       {{{{0, 0, 0.7}, {0, 1, 0.2}, {0, 2, 0.05}}}},
       3,
       2},
      {"a held flag that pays 6 when it is taken",
       {{{{0, 0, 0.9}, {1, 0, 0.08}}, {{0, 2, 0.5}, {1, 0, 0.4}}, {}, {}}},
       4,
       3},
      {"a rising flag reached once in a thousand steps",
       {{{{0, 0, 0.995}, {2, 0, 0.001}}, {}, {{0, 3, 0.9}, {2, 0, 0.05}}, {}}},
       2,
       1},
  };
  return all;
}

TEST(ReturnBoundTest, BoundsTheChanceOfRisingAgainAndFollowsItsFallWithDepth) {
  for (const Machine& machine : machines()) {
    SCOPED_TRACE(machine.what);
    const std::array<StepKernel, kFlagSets> steps = highSteps(machine.ways);
    const ReturnBound bound(steps, static_cast<std::int32_t>(machine.inc), machine.betMove);
    ASSERT_TRUE(bound.usable());
    EXPECT_GT(bound.largestExponent(), 0.0);
    const std::int64_t depth = 400;
    const auto chances = risingChances(steps, machine.inc, machine.betMove, depth);
    double tightest = 0.0;  // the largest ratio of chance to bound
    for (const std::int64_t c : {0, -1, -5, -20, -60, -120}) {
      for (int f = 0; f < kFlagSets; ++f) {
        const double chance = chances.at({c, f});
        const double b = bound.at(c, f);
        EXPECT_LE(chance, b * (1.0 + 1e-9)) << "counter " << c << ", flags " << f;
        EXPECT_LE(b, 1.0);
        if (chance > 1e-200) tightest = std::max(tightest, chance / b);
      }
    }
    // Far down the bound falls at the same rate as the chance: within a factor of 100 of it for
    // the flags that rise most.
    EXPECT_GT(tightest, 0.01);
  }
}

TEST(ReturnBoundTest, AHighStateThatNeverClearsGivesNoBound) {
  // Every step keeps the counter: nothing below 0 is ever safe to fold.
  const std::array<StepKernel, kFlagSets> steps = highSteps({{{{0, 0, 0.5}, {0, 1, 0.5}}}});
  const ReturnBound bound(steps, 3, 2);
  EXPECT_FALSE(bound.usable());
  EXPECT_EQ(bound.at(-1000, 0), 1.0);
}

TEST(ReturnBoundTest, AboveZeroNothingIsBounded) {
  const std::array<StepKernel, kFlagSets> steps = highSteps(machines().front().ways);
  const ReturnBound bound(steps, 3, 2);
  EXPECT_EQ(bound.at(1, 0), 1.0);
  EXPECT_LT(bound.at(-30, 0), 1e-3);
}

}  // namespace
}  // namespace pachislot::analysis
