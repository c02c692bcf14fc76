// Games, hamari, the Big and Reg counts and rates, the auto-play limit and its box, the records
// made at the bonus boundaries (nested bonuses included) and when the statistics are recomputed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "TarnisTestSupport.h"
#include "entry/Module1.h"
#include "player/Tarnis.h"
#include "runtime/Text.h"

namespace pachislot {
namespace {

using testing_support::FakeMainDisplay;
using testing_support::kCountBig;
using testing_support::kCountBigBell;
using testing_support::kCountJac;
using testing_support::kCountNone;
using testing_support::kCountReg;
using testing_support::RecordingWarningSink;
using testing_support::ScriptedTable;
using A = TarnisTestAccess;

const char* const kRangeWarning = "-32,768 ～ 32,767 の範囲内でなければなりません";

class TarnisStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.setDisplay(&d);
    Module1::setWarningSink(&warnings);
    t.Form_Load();
  }
  void TearDown() override { Module1::setWarningSink(nullptr); }

  // Auto play until it stops by itself; fails rather than loops for ever.
  void tickWhileAuto(int maxTicks = 100000) {
    int ticks = 0;
    while (t.SlotInf1.isAuto() && ticks < maxTicks) {
      t.SlotInf1.Timer1_Timer();
      ++ticks;
    }
    ASSERT_FALSE(t.SlotInf1.isAuto()) << "auto play did not stop";
  }

  const ScoreGrid& grid() { return t.scoreGraph().ScoreGrid1; }

  Tarnis t{standardMachine()};
  FakeMainDisplay d;
  RecordingWarningSink warnings;
};

// ---- The auto-play limit box ------------------------------------------------------------------

struct LimitCase {
  const char* typed;
  const char* shownAfter;
  std::int32_t limitAfter;
  bool warned;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << "typed '" << c.typed << "'";
}

class TarnisLimitBoxTest : public TarnisStatisticsTest,
                           public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TarnisLimitBoxTest, TheLimitBoxIsCheckedAndOnlyAPositiveNumberBecomesTheLimit) {
  const LimitCase& c = GetParam();
  t.Text2.setText(c.typed);
  EXPECT_EQ(t.Text2.text(), c.shownAfter);
  EXPECT_EQ(t.autoGames(), c.limitAfter);
  if (c.warned) {
    ASSERT_EQ(warnings.warnings.size(), 1u);
    EXPECT_EQ(warnings.warnings[0].message, kRangeWarning);
    EXPECT_EQ(warnings.warnings[0].title, "オーバーフロー");
  } else {
    EXPECT_TRUE(warnings.warnings.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TarnisLimitBoxTest,
    ::testing::Values(LimitCase{"-120", "120", 120, false}, LimitCase{"12.5", "12", 12, false},
                      LimitCase{"13.5", "14", 14, false}, LimitCase{"abc", "0", 6000, false},
                      LimitCase{"40000", "", 6000, true}, LimitCase{"", "", 6000, false},
                      LimitCase{"32767", "32767", 32767, false},
                      LimitCase{"7 games", "7", 7, false}));

// ---- Rates -----------------------------------------------------------------------------------

TEST_F(TarnisStatisticsTest, TheRatesShowDashesBeforeTheFirstBonusOfTheirKind) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);
  EXPECT_EQ(d.text(5), "---");
  EXPECT_EQ(d.text(7), "---");
}

TEST_F(TarnisStatisticsTest, TheRatesAreGamesPerBonusAsDoubleReals) {
  struct Case {
    std::int32_t games;
    std::int16_t bigs;
    std::int16_t regs;
    const char* bigRate;
    const char* regRate;
  };
  const Case cases[] = {{1000, 3, 0, "333.333333333333", "---"},
                        {1000, 4, 7, "250", "142.857142857143"},
                        {0, 1, 1, "0", "0"},
                        {6000, 32767, 2, "0.183111056855983", "3000"}};
  for (const Case& c : cases) {
    A::games(t) = c.games;
    A::bigCount(t) = c.bigs;
    A::regCount(t) = c.regs;
    t.CalcSyusi();
    EXPECT_EQ(d.text(5), c.bigRate) << c.games << " games, " << c.bigs << " Bigs";
    EXPECT_EQ(d.text(7), c.regRate) << c.games << " games, " << c.regs << " Regs";
  }
}

// ---- What is counted around a bonus ---------------------------------------------------------

TEST_F(TarnisStatisticsTest, NoGameFromTheWinningStopToTheLastBonusGameIsCounted) {
  ScriptedTable table(t);
  table.playTimes(5, kCountNone, 50);
  ASSERT_EQ(t.games(), 5);
  ASSERT_EQ(t.hamari(), 5);

  table.play(kCountBig, 0);  // wins the Big
  EXPECT_TRUE(t.SlotInf1.isBonus);
  EXPECT_EQ(t.games(), 5);
  EXPECT_EQ(t.bigCount(), 1);
  EXPECT_EQ(d.text(4), "1");
  ASSERT_NE(t.openScore(), nullptr);
  EXPECT_EQ(t.openScore()->Hamari, 5);
  EXPECT_EQ(t.openScore()->Tounyu, 18);  // six bets, the winning game's included, nothing paid
  EXPECT_EQ(t.openScore()->Gold, 1000);
  EXPECT_TRUE(t.openScore()->isBig);
  // The Big's own payout counts in the bonus, not in the medals put in before it.
  EXPECT_EQ(t.coinOut(), 15);
  EXPECT_EQ(t.coinIn(), 0);

  for (int game = 1; game <= 30; ++game) {
    table.play(kCountBigBell, 0);
    EXPECT_EQ(t.games(), 5) << "Big game " << game;
    // The end of the bonus, at the stop of the 30th game, clears the hamari.
    EXPECT_EQ(t.hamari(), game < 30 ? 5 : 0) << "Big game " << game;
  }
  EXPECT_FALSE(t.SlotInf1.isBonus);
  EXPECT_EQ(t.openScore(), nullptr);
  ASSERT_EQ(grid().recordCount(), 1);
  const Score* rec = grid().first();
  EXPECT_EQ(rec->Medals, 15 + 30 * (8 - 3));
  EXPECT_EQ(rec->inGames(), 30);
  EXPECT_EQ(rec->inJacs, 0);
  EXPECT_EQ(d.text(8), "165");
  EXPECT_FALSE(d.text(9).has_value());
  EXPECT_EQ(t.hamari(), 0);
  EXPECT_EQ(t.coinIn(), 0);
  EXPECT_EQ(t.coinOut(), 0);

  table.play(kCountNone, 50);
  EXPECT_EQ(t.games(), 6);
  EXPECT_EQ(t.hamari(), 1);
  EXPECT_EQ(d.text(5), "6");
}

TEST_F(TarnisStatisticsTest, ARegEndingUpdatesOnlyTheRegAverage) {
  ScriptedTable table(t);
  t.SlotInf1_BonusStart(true);
  t.SlotInf1_outputCoin(100);
  t.SlotInf1_BonusEnd(30, 3);
  ASSERT_EQ(d.text(8), "100");
  const int bigWrites = d.writes(8);

  table.play(kCountReg, 0);  // a Reg: one JAC set of 8 wins
  table.playTimes(8, kCountJac, 0);
  EXPECT_FALSE(t.SlotInf1.isBonus);
  ASSERT_EQ(grid().recordCount(), 2);
  EXPECT_EQ(d.text(9), "122");  // 10 for the REG, 8 x (15 - 1)
  EXPECT_EQ(d.text(8), "100");
  EXPECT_EQ(d.writes(8), bigWrites);
  EXPECT_EQ(d.text(6), "1");
}

TEST_F(TarnisStatisticsTest, MedalsBoughtDuringABonusCountInTheNextRecordsMoneySpent) {
  t.SlotInf1_BonusStart(true);
  A::pals(t) = 0;
  t.SlotInf1_LackCoin();  // bought inside the bonus
  t.SlotInf1_BonusEnd(30, 3);
  EXPECT_EQ(grid().first()->Gold, 0);
  EXPECT_EQ(grid().TextMatrix(1, 0), "");
  t.SlotInf1_BonusStart(false);
  EXPECT_EQ(t.openScore()->Gold, 1000);
}

// ---- Nested bonuses ----------------------------------------------------------------------------

TEST_F(TarnisStatisticsTest, ARegTakenInsideABigClosesTheBigsRecordAndBothBecomeRows) {
  ScriptedTable table(t);
  t.SlotInf1.Text1(2).setText("50");  // skill-stop rate 50: a stop at 60 misses
  table.play(kCountReg, 60);          // the Reg flag is held
  ASSERT_TRUE(t.SlotInf1.RegFlg());
  table.play(kCountBig, 0);  // the Big begins with the Reg flag still held
  ASSERT_TRUE(t.SlotInf1.isBonus);
  ASSERT_EQ(t.SlotInf1.nowMode, 2);
  table.play(kCountNone, 0);  // Big game 1 draws nothing: the held Reg is taken
  ASSERT_EQ(t.SlotInf1.nowMode, 3);
  EXPECT_EQ(t.bigCount(), 1);
  EXPECT_EQ(t.regCount(), 1);
  ASSERT_EQ(grid().recordCount(), 1);
  const Score* big = grid().first();
  EXPECT_TRUE(big->isBig);
  EXPECT_EQ(big->inGames(), 1);
  EXPECT_EQ(big->inJacs, 0);
  EXPECT_EQ(big->Medals, 15 - 3);
  EXPECT_EQ(big->Tounyu, 6);
  EXPECT_EQ(d.text(8), "12");
  ASSERT_NE(t.openScore(), nullptr);
  EXPECT_FALSE(t.openScore()->isBig);
  EXPECT_EQ(t.openScore()->Hamari, 0);
  EXPECT_EQ(t.openScore()->Tounyu, 0);

  // The Reg's JAC set, then the Big resumes and ends: the Reg's record takes the rest.
  table.playTimes(8, kCountJac, 0);
  ASSERT_TRUE(t.SlotInf1.isBonus);
  ASSERT_EQ(t.SlotInf1.nowMode, 2);
  table.playTimes(29, kCountBigBell, 0);
  EXPECT_FALSE(t.SlotInf1.isBonus);
  ASSERT_EQ(grid().recordCount(), 2);
  const Score* reg = big->getNext();
  EXPECT_FALSE(reg->isBig);
  EXPECT_EQ(reg->Medals, 10 + 8 * (15 - 1) + 29 * (8 - 3));
  EXPECT_EQ(grid().TextMatrix(1, 4), "Big");
  EXPECT_EQ(grid().TextMatrix(2, 4), "Reg");
  EXPECT_EQ(grid().TextMatrix(2, 5), "");
  EXPECT_EQ(t.games(), 1);  // only the missed Reg game was counted
}

TEST_F(TarnisStatisticsTest, ABigTakenInsideARegClosesTheRegsRecordAndBothBecomeRows) {
  ScriptedTable table(t);
  t.SlotInf1.Text1(2).setText("50");
  table.play(kCountBig, 60);  // the Big flag is held
  ASSERT_TRUE(t.SlotInf1.BigFlg());
  table.play(kCountReg, 0);  // the Reg begins
  ASSERT_EQ(t.SlotInf1.nowMode, 3);
  table.play(kCountJac, 0);   // one JAC win
  table.play(kCountNone, 0);  // a JAC game that draws nothing takes the held Big
  ASSERT_EQ(t.SlotInf1.nowMode, 2);
  ASSERT_EQ(grid().recordCount(), 1);
  const Score* reg = grid().first();
  EXPECT_FALSE(reg->isBig);
  EXPECT_EQ(reg->inJacs, 1);
  EXPECT_EQ(reg->inGames(), 0);
  EXPECT_EQ(reg->Medals, 10 + (15 - 1) - 1);
  EXPECT_EQ(d.text(9), "23");

  table.playTimes(30, kCountBigBell, 0);
  EXPECT_FALSE(t.SlotInf1.isBonus);
  ASSERT_EQ(grid().recordCount(), 2);
  const Score* big = reg->getNext();
  EXPECT_TRUE(big->isBig);
  EXPECT_EQ(big->inGames(), 30);
  EXPECT_EQ(big->inJacs, 0);
  EXPECT_EQ(big->Medals, 15 + 30 * (8 - 3));
  EXPECT_EQ(t.bigCount(), 1);
  EXPECT_EQ(t.regCount(), 1);
}

TEST_F(TarnisStatisticsTest, ABonusEndWithNoRecordUnderWayAddsNoRowAndLeavesTheListSound) {
  t.SlotInf1_BonusEnd(30, 1);
  EXPECT_EQ(grid().recordCount(), 0);
  t.SlotInf1_BonusStart(true);
  t.SlotInf1_BonusEnd(30, 3);
  t.SlotInf1_BonusEnd(30, 3);  // a second end for the same bonus
  EXPECT_EQ(grid().recordCount(), 1);
  EXPECT_EQ(grid().first()->getNext(), nullptr);
  EXPECT_EQ(grid().Rows(), 2);
}

// ---- Recomputation -----------------------------------------------------------------------------

TEST_F(TarnisStatisticsTest, ManualPlayRecomputesAfterEveryGameAndAutoPlayEveryTenth) {
  ScriptedTable table(t);
  table.playTimes(3, kCountNone, 50);
  EXPECT_EQ(d.writes(10), 3);

  t.Command2_Click();
  ASSERT_TRUE(t.SlotInf1.isAuto());
  EXPECT_EQ(t.command2Caption(), "停止");
  EXPECT_EQ(d.caption(), "停止");
  int counted = t.games();
  std::vector<std::int32_t> recomputedAt;
  while (t.games() < 25) {
    const int before = d.writes(10);
    t.SlotInf1.Timer1_Timer();
    if (t.games() != counted) {
      counted = t.games();
      if (d.writes(10) != before) recomputedAt.push_back(counted);
    } else {
      EXPECT_EQ(d.writes(10), before) << "a phase that settles no game recomputes nothing";
    }
  }
  EXPECT_EQ(recomputedAt, (std::vector<std::int32_t>{10, 20}));

  // Stopping auto play recomputes at once.
  const int before = d.writes(10);
  t.Command2_Click();
  EXPECT_FALSE(t.SlotInf1.isAuto());
  EXPECT_EQ(d.writes(10), before + 1);
  EXPECT_EQ(t.command2Caption(), "自動");
}

TEST_F(TarnisStatisticsTest, UnderAutoPlayABonusRecomputesAtEveryGameOnlyFromAMultipleOfTen) {
  for (const std::int32_t total : {10, 11}) {
    Tarnis u{standardMachine()};
    FakeMainDisplay e;
    u.setDisplay(&e);
    u.Form_Load();
    ScriptedTable table(u);
    A::games(u) = total;
    A::pals(u) = 500;
    table.play(kCountBig, 0);  // by hand: the Big begins
    u.Command2_Click();
    const int before = e.writes(10);
    // Thirty Big games under auto play, each drawing a bell; the stop repeats the percent 0.
    for (int game = 0; game < 30; ++game) {
      u.SlotInf1.Timer1_Timer();  // coin
      table.random().count(kCountBigBell);
      u.SlotInf1.Timer1_Timer();  // draw
      u.SlotInf1.Timer1_Timer();  // stop
    }
    EXPECT_FALSE(u.SlotInf1.isBonus) << "total " << total;
    EXPECT_EQ(e.writes(10) - before, total % 10 == 0 ? 30 : 0) << "total " << total;
    u.Command2_Click();
  }
}

TEST_F(TarnisStatisticsTest, TheLimitStopsAutoPlayAfterTheGameThatReachesIt) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);  // from here the unscripted draws repeat a count of no role
  t.Text2.setText("12");
  t.Command2_Click();
  tickWhileAuto();
  EXPECT_EQ(t.games(), 12);
  EXPECT_EQ(t.command2Caption(), "自動");
  EXPECT_EQ(d.caption(), "自動");
  EXPECT_EQ(d.text(2), "12");
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_EQ(d.text(10), doubleText(*t.balance()));
  EXPECT_EQ(t.SlotInf1.daiMode(), 0);

  // Past the limit each press of the auto button plays exactly one more counted game.
  for (int more = 1; more <= 3; ++more) {
    t.Command2_Click();
    tickWhileAuto();
    EXPECT_EQ(t.games(), 12 + more);
    EXPECT_EQ(t.command2Caption(), "自動");
  }
  // Under manual play too, every counted game past the limit calls autoStop, which recomputes
  // once more before the game's own recomputation.
  const int before = d.writes(10);
  table.play(kCountNone, 50);
  EXPECT_EQ(t.games(), 16);
  EXPECT_EQ(d.writes(10), before + 2);
  EXPECT_EQ(d.caption(), "自動");
}

TEST_F(TarnisStatisticsTest, ALimitAtOrBelowTheTotalStopsTheNextCountedGame) {
  ScriptedTable table(t);
  table.playTimes(20, kCountNone, 50);
  t.Text2.setText("5");
  t.Command2_Click();
  tickWhileAuto();
  EXPECT_EQ(t.games(), 21);
}

}  // namespace
}  // namespace pachislot
