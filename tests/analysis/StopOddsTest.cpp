/*
 * Checks the StopOdds figures against the draw they describe, in which each percent is carried
 * into the next. The first test counts where every 24-bit input leads, and the later ones use the
 * transition counts to check the long-run chances, the hit chances and the bound on how far the
 * carry can shift a hit.
 */
#include "analysis/StopOdds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/Random.h"

namespace pachislot::analysis {
namespace {

// The game's percent from a carried one and 24 generator bits, as the stop draws it.
int gamePercent(int last, std::uint32_t bits) {
  const double y = static_cast<double>(UniformRandom::fromBits(bits)) * 100.0 + last;
  // Rounding comes before the remainder, so a sum of 99.6 becomes 100 and wraps to 0 instead of
  // staying at 99.
  return static_cast<int>(static_cast<std::uint32_t>(std::nearbyint(y)) % 100u);
}

TEST(StopOddsTest, EveryCarriedPercentLeadsWhereTheGamesArithmeticLeads) {
  const StopOdds odds;
#ifdef PACHISLOT_SHORT_TESTS
  const std::vector<int> carried{0, 37};
#else
  const std::vector<int> carried{0, 1, 2, 37, 98, 99};
#endif
  for (const int last : carried) {
    std::vector<std::int64_t> seen(StopOdds::kPercents, 0);
    // Each of the 16,777,216 bit patterns is tried once, so the counts are exact and need no
    // tolerance.
    for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) ++seen[gamePercent(last, bits)];
    for (int p = 0; p < StopOdds::kPercents; ++p) {
      EXPECT_EQ(odds.transitions(last, p), seen[static_cast<std::size_t>(p)])
          << "carried " << last << ", percent " << p;
    }
  }
}

TEST(StopOddsTest, TheLongRunLawIsStationaryAndNearlyUniform) {
  const StopOdds odds;
  double total = 0.0;
  for (int p = 0; p < StopOdds::kPercents; ++p) {
    total += odds.percentChance(p);
    EXPECT_NEAR(odds.percentChance(p), 0.01, 2.0 / StopOdds::kGrid) << p;
    // One more draw must give the same law back, so this sums, over every carry, its long-run
    // chance times the share of draws that lead from it to p.
    double next = 0.0;
    for (int last = 0; last < StopOdds::kPercents; ++last) {
      next += odds.percentChance(last) * static_cast<double>(odds.transitions(last, p)) /
              static_cast<double>(StopOdds::kGrid);
    }
    EXPECT_NEAR(next, odds.percentChance(p), 1e-16) << p;
  }
  EXPECT_NEAR(total, 1.0, 1e-14);
}

TEST(StopOddsTest, HitChancesRunFromNeverToAlwaysAndHardlyDependOnTheCarry) {
  const StopOdds odds;
  EXPECT_EQ(odds.hitChance(0), 0.0);
  EXPECT_EQ(odds.hitChance(-5), 0.0);
  EXPECT_EQ(odds.hitChance(100), 1.0);
  EXPECT_EQ(odds.hitChance(32767), 1.0);
  for (int t = 1; t < StopOdds::kPercents; ++t) {
    EXPECT_GT(odds.hitChance(t), odds.hitChance(t - 1)) << t;
    EXPECT_NEAR(odds.hitChance(t), t / 100.0, 1e-6) << t;
  }
  // The carry moves a hit by a handful of the 2^24 generator values, and not at all for the
  // thresholds that never or always hit.
  EXPECT_GT(odds.dependenceBound(), 0.0);
  EXPECT_LT(odds.dependenceBound(), 4.0 / StopOdds::kGrid);
  EXPECT_EQ(odds.dependenceAt(0), 0.0);
  EXPECT_EQ(odds.dependenceAt(100), 0.0);
  for (int last = 0; last < StopOdds::kPercents; ++last) {
    // A threshold hits when the percent lies below it, so the counts for 0 to 79 give this carry's
    // own hit chance at 80.
    std::int64_t below = 0;
    for (int p = 0; p < 80; ++p) below += odds.transitions(last, p);
    EXPECT_LE(std::abs(static_cast<double>(below) / StopOdds::kGrid - odds.hitChance(80)),
              odds.dependenceAt(80))
        << last;
  }
}

}  // namespace
}  // namespace pachislot::analysis
