#include "analysis/CounterWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pachislot::analysis {
namespace {

using Kernels = std::array<std::array<StepKernel, kFlagSets>, 2>;

// keeps[to][medals] and clears by hand, the rest of the step's chance.
struct Way {
  int to;
  int medals;
  double chance;
};

StepKernel step(const std::vector<Way>& ways, int clearsTo) {
  StepKernel kernel;
  double kept = 0.0;
  for (const Way& w : ways) {
    std::vector<double>& row = kernel.keeps[static_cast<std::size_t>(w.to)];
    if (row.size() <= static_cast<std::size_t>(w.medals)) row.resize(w.medals + 1);
    row[static_cast<std::size_t>(w.medals)] += w.chance;
    kept += w.chance;
  }
  kernel.clears[static_cast<std::size_t>(clearsTo)] = 1.0 - kept;
  return kernel;
}

// A counter that drifts down in both states, a little in the high one, with a held flag (1)
// that pays 8 when it is taken: far below 0 a walk comes back only rarely.
Kernels driftingDown() {
  Kernels k;
  k[1][0] = step({{0, 0, 0.6}, {0, 2, 0.25}, {0, 5, 0.1}, {1, 0, 0.02}}, 0);
  k[1][1] = step({{0, 8, 0.5}, {1, 0, 0.3}}, 0);
  k[0][0] = step({{0, 0, 0.8}, {0, 1, 0.15}, {1, 0, 0.01}}, 0);
  k[0][1] = step({{0, 8, 0.4}, {1, 0, 0.4}}, 1);
  for (int s = 0; s < 2; ++s) {
    for (int f = 2; f < kFlagSets; ++f) k[s][f] = step({}, 0);
  }
  return k;
}

// The same with a high state that falls fast: most of the walk soon lies far below 0, and the
// walk ends with much of its chance folded.
Kernels fallingFast() {
  Kernels k = driftingDown();
  k[1][0] = step({{0, 0, 0.85}, {0, 2, 0.1}, {1, 0, 0.02}}, 0);
  return k;
}

struct Machine {
  const char* what;
  Kernels kernels;
  double slowest;  // the least chance of clearing in a step
};

std::vector<Machine> machines() {
  return {{"drifting down", driftingDown(), 0.03}, {"falling fast", fallingFast(), 0.03}};
}

WalkLimits limits(double foldFloor) {
  WalkLimits l;
  l.tolerance = 1e-15;
  l.cellFloor = 1e-24;
  l.foldFloor = foldFloor;
  return l;
}

double relative(double a, double b) {
  return a == b ? 0.0 : std::abs(a - b) / std::max(std::abs(a), std::abs(b));
}

TEST(CounterWalkTest, ThePoolGivesTheFiguresOfTheWalkThatFollowsEveryCell) {
  for (const auto& [what, kernels, slowest] : machines()) {
    for (const int start : {0, 1}) {
      SCOPED_TRACE(testing::Message() << what << ", from flags " << start);
      const WalkResult every = walkCounter(kernels, 256, 100, 3, start, limits(0.0));
      const WalkResult pooled = walkCounter(kernels, 256, 100, 3, start, limits(1e-22));
      ASSERT_TRUE(every.settled);
      ASSERT_TRUE(pooled.settled);
      EXPECT_EQ(every.folded, 0.0);
      EXPECT_GT(pooled.folded, 0.0);    // it did fold
      EXPECT_LT(pooled.folded, 1e-15);  // and what it folded hardly ever comes back
      EXPECT_LT(pooled.widest, every.widest);
      EXPECT_LT(pooled.steps, every.steps);
      for (int s = 0; s < 2; ++s) {
        for (int f = 0; f < 2; ++f) {
          EXPECT_LT(relative(pooled.occupancy[s][f], every.occupancy[s][f]), 1e-12)
              << "state " << s << ", flags " << f;
        }
      }
      for (int f = 0; f < 2; ++f) {
        EXPECT_LT(relative(pooled.clearings[f], every.clearings[f]), 1e-12);
      }
      EXPECT_NEAR(pooled.decay, every.decay, 0.01 * every.decay);
    }
  }
}

// However much is folded, and however early the walk ends, what the walk says it folded or
// dropped bounds how far its figures move: a folded way that would have risen again differs by
// at most the steps it still had.
TEST(CounterWalkTest, WhatIsFoldedBoundsWhatFoldingMoves) {
  for (const auto& [what, kernels, slowest] : machines()) {
    const WalkResult every = walkCounter(kernels, 256, 100, 3, 0, limits(0.0));
    const double longest = 1.0 / slowest;
    for (const double tolerance : {1e-15, 1e-9, 1e-5}) {
      for (const double floor : {1e-18, 1e-12, 1e-6}) {
        SCOPED_TRACE(testing::Message()
                     << what << ", tolerance " << tolerance << ", floor " << floor);
        WalkLimits loose = limits(floor);
        loose.tolerance = tolerance;
        const WalkResult pooled = walkCounter(kernels, 256, 100, 3, 0, loose);
        ASSERT_TRUE(pooled.settled);
        const double unfollowed = 2.0 * pooled.folded + pooled.lost + every.lost;
        double moved = 0.0;
        for (int s = 0; s < 2; ++s) {
          for (int f = 0; f < 2; ++f) {
            moved += std::abs(pooled.occupancy[s][f] - every.occupancy[s][f]);
          }
        }
        EXPECT_LE(moved, unfollowed * longest);
        EXPECT_LE(std::abs(pooled.clearings[0] - every.clearings[0]), unfollowed);
        EXPECT_LE(std::abs(pooled.clearings[1] - every.clearings[1]), unfollowed);
        // Every chance either clears or is reported lost: folding keeps it all.
        double accounted = pooled.lost;
        for (const double chance : pooled.clearings) accounted += chance;
        EXPECT_NEAR(accounted, 1.0, 1e-14);
      }
    }
  }
}

// The pool keeps each set of flags apart: a way folded holding the flag goes on to its payout.
TEST(CounterWalkTest, ThePoolCarriesItsFlagsFromStepToStep) {
  const Kernels kernels = driftingDown();
  const WalkResult every = walkCounter(kernels, 256, 100, 3, 0, limits(0.0));
  const WalkResult pooled = walkCounter(kernels, 256, 100, 3, 0, limits(1e-12));
  // The held flag's share of the high state's steps, which folding it as no flag would move.
  const double share = every.occupancy[1][1] / (every.occupancy[1][0] + every.occupancy[1][1]);
  const double pooledShare =
      pooled.occupancy[1][1] / (pooled.occupancy[1][0] + pooled.occupancy[1][1]);
  EXPECT_NEAR(pooledShare, share, 1e-9);
}

}  // namespace
}  // namespace pachislot::analysis
