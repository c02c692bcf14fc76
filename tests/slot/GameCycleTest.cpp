// The game cycle: the coin phase with its choice of state, the draw arithmetic and lookup, a
// replay's free game, and Reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotTestSupport.h"

namespace pachislot::testing_support {
namespace {

using Events = std::vector<std::string>;

class GameCycleTest : public SlotFixture {};

struct CoinCase {
  const char* name;
  std::int32_t counter;
  std::int16_t modeBefore;
  std::int16_t modeAfter;
  int option2After;  // -1: the selection is left as it was
  bool bonusGame;
  std::int16_t bet;
};

// A counter above 0 leads to state 0, and a counter of 0 or below to state 1; the rows with 1 and
// 0 stand on the two sides of that line. States 2 and 3 are kept along with the selection, and
// state 3 bets 1 medal instead of 3.
TEST_F(GameCycleTest, CoinPhaseChoosesLowOrHighByTheSignOfTheCounter) {
  const std::vector<CoinCase> cases{
      {"counter 1 in high", 1, 1, 0, 0, false, 3},
      {"counter 0 in low", 0, 0, 1, 1, false, 3},
      {"negative counter in low", -500, 0, 1, 1, false, 3},
      {"Big game", 700, 2, 2, -1, true, 3},
      {"JAC game", 700, 3, 3, -1, true, 1},
  };
  for (const CoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    slot.setDaiMode(0);
    slot.setS_Counter(c.counter);
    slot.nowMode = c.modeBefore;
    // Starts from the opposite value, so the check below passes only if the press itself sets the
    // flag.
    slot.isBonusGame = !c.bonusGame;
    display.option2.clear();
    const int option2Before = slot.Option2Selected();
    owner.events.clear();

    slot.Command1_Click(0);

    EXPECT_EQ(slot.nowMode, c.modeAfter);
    EXPECT_EQ(slot.isBonusGame, c.bonusGame);
    EXPECT_EQ(slot.bet(), c.bet);
    // The backup is taken before the bet, so it holds the counter without the bet's cost.
    EXPECT_EQ(slot.s_CounterBk, c.counter);
    EXPECT_EQ(slot.daiMode(), 1);
    EXPECT_EQ(owner.events, (Events{"inputCoin(" + std::to_string(c.bet) + ")"}));
    if (c.option2After < 0) {
      EXPECT_EQ(slot.Option2Selected(), option2Before);
      EXPECT_TRUE(display.option2.empty());
    } else {
      EXPECT_EQ(slot.Option2Selected(), c.option2After);
      EXPECT_EQ(display.option2, (std::vector<int>{c.option2After}));
    }
  }
}

// The state and the backup are settled before the bet is tried, so a refused bet leaves both of
// them changed while the phase and the credit stay.
TEST_F(GameCycleTest, ShortCreditLeavesTheCoinButtonLiveWithTheStateChosen) {
  owner.onLackCoin = nullptr;
  slot.setCredits(2);
  slot.setS_Counter(5);
  slot.Command1_Click(0);
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_TRUE(slot.Command1Enabled(0));
  EXPECT_EQ(slot.nowMode, 0);
  EXPECT_EQ(slot.s_CounterBk, 5);
  EXPECT_EQ(slot.Credits(), 2);
}

struct DrawCase {
  const char* name;
  int carry;           // m_iLastCount before the draw
  std::uint32_t bits;  // r * 2^24
  std::int16_t count;
};

TEST_F(GameCycleTest, DrawAddsTheScaledValueToTheCarryRoundsHalfToEvenAndWraps) {
  const std::vector<DrawCase> cases{
      {"16000 + 500.25", 16000, 512256, 116},  // 500.25 * 1024
      {"0 + 100.5", 0, 102912, 100},           // 100.5 * 1024: the half goes down to 100
      {"1 + 100.5", 1, 102912, 102},           // 101.5 goes up to 102
      {"0 + 16383.5", 0, 16776704, 0},         // 16384 wraps to 0
      {"0 + largest value", 0, 16777215, 0},  {"16383 + 0", 16383, 0, 16383},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first press only brings lastCount to the wanted carry; the second press is the one under
    // test.
    script.count(c.carry);
    slot.Command1_Click(1);
    ASSERT_EQ(slot.lastCount(), c.carry);
    script.bits(c.bits);
    slot.Command1_Click(1);
    EXPECT_EQ(slot.lastCount(), c.count);
  }
}

TEST_F(GameCycleTest, DrawSelectsTheDrawnRoleAndSetsItsFlag) {
  struct Case {
    int count;
    int option;
    bool big;
    bool reg;
  };
  // State 1, setting 1: 0..54 ７７７, 55..87 ＢＡＲ, 88..156 プラム, 5459 and above nothing.
  const std::vector<Case> cases{
      {16000, 0, false, false}, {100, 3, false, false}, {54, 1, true, false}, {55, 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // A flag stays held through later draws, so one set by the previous case has to be cleared by
    // hand.
    slot.setBigFlg(false);
    slot.setRegFlg(false);
    slot.nowMode = 1;
    script.count(c.count);
    slot.Command1_Click(1);
    EXPECT_EQ(slot.Option1Selected(), c.option);
    EXPECT_EQ(display.option1.back(), c.option);
    EXPECT_EQ(slot.nowGain() == nullptr, c.option == 0);
    EXPECT_EQ(slot.BigFlg(), c.big);
    EXPECT_EQ(slot.RegFlg(), c.reg);
    EXPECT_EQ(display.ticked("Check1(1)"), c.big);
    EXPECT_EQ(display.ticked("Check1(0)"), c.reg);
    EXPECT_EQ(slot.daiMode(), 2);
  }
}

TEST_F(GameCycleTest, BigDrawnWhileARegFlagIsHeldHoldsBoth) {
  slot.setRegFlg(true);
  script.count(kCountBig);
  slot.Command1_Click(1);
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_TRUE(slot.RegFlg());
  EXPECT_TRUE(slot.Check1(0));
  EXPECT_TRUE(slot.Check1(1));
}

// The replay pays 0 medals but leaves the cycle at the draw phase, with replay() already back to
// false. The next game therefore has no coin phase: no inputCoin, no new backup and no change of
// credit. After its stop the coin phase is next again.
TEST_F(GameCycleTest, WonReplayMakesTheNextPressTheDrawWithNoBet) {
  game(kCountReplay);
  EXPECT_EQ(display.shows("Text1(3)"), "0");
  EXPECT_EQ(display.shows("Text1(1)"), "リプレイ");
  EXPECT_EQ(slot.daiMode(), 1);
  EXPECT_FALSE(slot.replay());
  EXPECT_EQ(owner.events, (Events{"inputCoin(3)", "outputCoin(0)", "AbsorbGame(1)"}));

  owner.events.clear();
  const std::int32_t backup = slot.s_CounterBk;
  const std::int16_t credit = slot.Credits();
  slot.setS_Counter(slot.s_Counter() + 1000);  // a new coin phase would take it
  game(kCountNone);
  EXPECT_EQ(owner.events, (Events{"AbsorbGame(0)"}));
  EXPECT_EQ(slot.s_CounterBk, backup);
  EXPECT_EQ(slot.Credits(), credit);
  EXPECT_EQ(slot.daiMode(), 0);
}

TEST_F(GameCycleTest, ResetStartsTheCycleAndKeepsTheCounter) {
  // The bell game moves the counter by 8 * 256 - 3 * 98 = 1754, so a Reset that cleared the
  // counter would be noticed.
  game(kCountBell);
  slot.setBigFlg(true);
  slot.setRegFlg(true);
  slot.nowMode = 0;
  slot.setDaiMode(2);
  const std::int32_t counter = slot.s_Counter();
  const std::int16_t lastCount = slot.lastCount();
  const std::int16_t lastPercent = slot.lastPercent();

  slot.random().setSource(nullptr);
  slot.Reset();

  EXPECT_EQ(display.shows("Text1(0)"), "0");
  EXPECT_EQ(slot.Credits(), 0);
  EXPECT_TRUE(display.ticked("Command1(0)"));
  EXPECT_FALSE(display.ticked("Command1(1)"));
  EXPECT_FALSE(display.ticked("Command1(2)"));
  EXPECT_EQ(display.option1.back(), 0);
  EXPECT_EQ(slot.nowGain(), nullptr);
  EXPECT_FALSE(slot.BigFlg());
  EXPECT_FALSE(slot.RegFlg());
  EXPECT_FALSE(display.ticked("Check1(0)"));
  EXPECT_FALSE(display.ticked("Check1(1)"));
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_EQ(slot.s_Counter(), counter);
  EXPECT_EQ(slot.lastCount(), lastCount);
  EXPECT_EQ(slot.lastPercent(), lastPercent);
}

TEST_F(GameCycleTest, ResetReseedsTheGeneratorFromTheTimeOfDay) {
  // An installed source would be drawn from instead of the generator that Reset reseeds.
  slot.random().setSource(nullptr);
  slot.setTimeOfDay([] { return 0.25; });
  slot.Reset();
  UniformRandom same;
  same.reseedFromTimeOfDay(0.25);
  // The second seed must give a different run; without it the test would also pass for a generator
  // that ignores its seed.
  UniformRandom other;
  other.reseedFromTimeOfDay(0.75);
  std::vector<float> machine;
  std::vector<float> expected;
  std::vector<float> different;
  for (int i = 0; i < 16; ++i) {
    machine.push_back(slot.random().next());
    expected.push_back(same.next());
    different.push_back(other.next());
  }
  EXPECT_EQ(machine, expected);
  EXPECT_NE(machine, different);
}

TEST_F(GameCycleTest, OtherButtonIndicesDoNothing) {
  const std::int16_t credit = slot.Credits();
  slot.Command1_Click(3);
  slot.Command1_Click(-1);
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_EQ(slot.Credits(), credit);
  EXPECT_TRUE(owner.events.empty());
}

// The draw press is given straight after Reset, with no coin press. Having no chain ends like a
// draw that hits no role: no Gain, button 0 selected and the stop phase next.
TEST(GameCycleWithoutChainTest, DrawWithNoRegisteredChainDrawsNothing) {
  SlotInf slot;
  slot.Reset();
  slot.Command1_Click(1);
  EXPECT_EQ(slot.nowGain(), nullptr);
  EXPECT_EQ(slot.Option1Selected(), 0);
  EXPECT_EQ(slot.daiMode(), 2);
  EXPECT_FALSE(slot.BigFlg());
}

}  // namespace
}  // namespace pachislot::testing_support
