#include "analysis/BonusChain.h"

#include <gtest/gtest.h>

#include "analysis/AnalysisTestSupport.h"

namespace pachislot::analysis {
namespace {

using testing::chainOf;
using testing::modelOf;

constexpr int kAll = 16384;

const StopOdds& odds() {
  static const StopOdds shared;
  return shared;
}

// A Big whose small-role games draw nothing, begun while a Reg flag is held: its first game
// takes the flag, the Reg's JAC set of 8 wins runs inside it, and the Big plays on to its 30th
// game. The Big's record closes at the Reg's start (one bet in it; the BIG's own 15 medals are
// the winning game's), and the Reg's record carries the rest of the Big.
TEST(BonusChainTest, ARegTakenInsideABigRunsItsSetAndCarriesTheRestOfTheBig) {
  const std::unique_ptr<Gain> chain = chainOf({{kAttribBig, 15, {100, 100, 0, 0}},
                                               {kAttribReg, 10, {100, 100, 0, 0}},
                                               {kAttribJac, 15, {0, 0, 0, kAll}}});
  const MachineModel model = modelOf(chain.get());
  const PlayStyle style;
  const BonusResult big = BonusChain(model, style, odds()).solve(BonusKind::Big, kRegFlag);
  EXPECT_DOUBLE_EQ(big.tally.regStarts, 1.0);
  EXPECT_DOUBLE_EQ(big.tally.bigStarts, 0.0);  // the Big itself began in the game before
  EXPECT_DOUBLE_EQ(big.tally.bigGames, 30.0);
  EXPECT_DOUBLE_EQ(big.tally.draws[3], 8.0);
  EXPECT_DOUBLE_EQ(big.tally.medalsBet, 30 * 3 + 8);
  EXPECT_DOUBLE_EQ(big.tally.medalsPaid, 10 + 8 * 15);
  EXPECT_DOUBLE_EQ(big.tally.bigRecordMedals, -3.0);
  EXPECT_DOUBLE_EQ(big.tally.regRecordMedals, 10 + 8 * 15 - 8 - 29 * 3);
  // One JAC-in (the Reg's) keeps the counter, and no flag is left held.
  EXPECT_DOUBLE_EQ(big.keepsCounter[0], 1.0);
  EXPECT_EQ(big.clearsCounter[0], 0.0);
}

// A Reg whose JAC games draw nothing, begun while a Big flag is held: its first game takes the
// flag and the Big starts in place of the rest of the set, then plays its 30 games.
TEST(BonusChainTest, ABigTakenInsideARegReplacesTheRestOfItsSet) {
  const std::unique_ptr<Gain> chain =
      chainOf({{kAttribBig, 15, {100, 100, 0, 0}}, {kAttribReg, 10, {100, 100, 0, 0}}});
  const MachineModel model = modelOf(chain.get());
  const PlayStyle style;
  const BonusResult reg = BonusChain(model, style, odds()).solve(BonusKind::Reg, kBigFlag);
  EXPECT_DOUBLE_EQ(reg.tally.bigStarts, 1.0);
  EXPECT_DOUBLE_EQ(reg.tally.draws[3], 1.0);
  EXPECT_DOUBLE_EQ(reg.tally.bigGames, 30.0);
  EXPECT_DOUBLE_EQ(reg.tally.medalsBet, 1 + 30 * 3);
  EXPECT_DOUBLE_EQ(reg.tally.regRecordMedals, -1.0);
  EXPECT_DOUBLE_EQ(reg.tally.bigRecordMedals, 15 - 30 * 3);
  EXPECT_DOUBLE_EQ(reg.keepsCounter[0], 1.0);
}

// At a stop rate of 1 the held Reg flag is taken with the chance of a percent of 0 in each of
// the Big's games that draw nothing; what is left of it is still held when the Big ends.
TEST(BonusChainTest, AFlagNotTakenInsideTheBonusIsStillHeldWhenItEnds) {
  const std::unique_ptr<Gain> chain =
      chainOf({{kAttribBig, 15, {100, 100, 0, 0}}, {kAttribReg, 10, {100, 100, 0, 0}}});
  const MachineModel model = modelOf(chain.get());
  PlayStyle style;
  style.stopRate = 1;
  const BonusResult big = BonusChain(model, style, odds()).solve(BonusKind::Big, kRegFlag);
  const double miss = 1.0 - odds().hitChance(1);
  double held = 1.0;
  for (int game = 0; game < 30; ++game) held *= miss;
  EXPECT_NEAR(big.keepsCounter[kRegFlag], held, 1e-14);
  EXPECT_NEAR(big.keepsCounter[0], 1.0 - held, 1e-14);
}

TEST(BonusChainTest, ABigWithThreeJacInsClearsTheCounter) {
  const std::unique_ptr<Gain> chain = chainOf({{kAttribBig, 15, {100, 100, 0, 0}},
                                               {kAttribBonusIn, 4, {0, 0, kAll, 0}},
                                               {kAttribJac, 15, {0, 0, 0, kAll}}});
  const MachineModel model = modelOf(chain.get());
  const PlayStyle style;
  const BonusResult big = BonusChain(model, style, odds()).solve(BonusKind::Big, 0);
  EXPECT_DOUBLE_EQ(big.clearsCounter[0], 1.0);
  EXPECT_DOUBLE_EQ(big.tally.bonusIns, 3.0);
  EXPECT_DOUBLE_EQ(big.tally.bigGames, 3.0);
  EXPECT_DOUBLE_EQ(big.tally.draws[3], 24.0);
}

}  // namespace
}  // namespace pachislot::analysis
