// The stop judgement: the percent and its carry, thresholds, the held flags, payouts, Big, Reg
// and JAC sets, the hazushi rule and the order of the events of a stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SlotTestSupport.h"

namespace pachislot::testing_support {
namespace {

using Events = std::vector<std::string>;

// Fixture for the stop tests. Tests that call game() directly play one machine from start to end;
// the table tests that need a fresh carry, mode and flags for each row build a local SlotRig
// instead and must drive that one. Games played without a percent stop at 0, which is below a rate
// of 1 or more, so a drawn role hits unless the hazushi rule lets it pass.
class StopTest : public SlotFixture {
 protected:
  // The twelve JAC lamps as the machine holds them, first game first; the panel's copy is compared
  // separately.
  std::vector<bool> lamps() const {
    std::vector<bool> on;
    for (int i = 0; i < 12; ++i) on.push_back(slot.Check3(i));
    return on;
  }

  // A Big with `setsPlayed` full JAC sets behind it, standing before Big game `nextGame`.
  static void bigAt(SlotRig& r, int setsPlayed, int nextGame) {
    // A set's bonus-in is itself one Big game, so the bells fill up only the rest: two sets before
    // game 19 take 2 games, 16 bells follow, and 18 of the 30 are played. The caller's rig must
    // still be outside any bonus. A failed ASSERT here leaves this helper, not the calling test.
    r.winBig();
    for (int i = 0; i < setsPlayed; ++i) r.playFullJacSet();
    r.games(nextGame - 1 - setsPlayed, kCountBigBell);
    ASSERT_EQ(30 - r.slot.retBonusCount(), nextGame - 1);
    ASSERT_EQ(r.slot.retJacGameCount(), 3 - setsPlayed);
  }
};

// The mode the machine is brought to before the judged game: a Big is won first for Big and Jac,
// and a bonus-in on top of it for Jac.
enum class Where { Ordinary, Big, Jac };

// One judged game: the role drawn by count, the rate typed into the box, the percent of the stop,
// and whether the role hits.
struct ThresholdCase {
  const char* name;
  Where where;
  int count;
  const char* rate;
  int percent;
  bool hits;
};

// A role hits while the percent is below its threshold, so rate 60 misses at 60. Replays and
// bonus-ins use the larger of the rate and 90: at rate 1 they hit up to 89, at rate 95 up to 94. A
// JAC hits even at rate 1 and percent 99.
TEST_F(StopTest, ThresholdFollowsTheRateWithAFloorForReplaysAndBonusInsAndJacsAlwaysHit) {
  const std::vector<ThresholdCase> cases{
      {"bell at rate 1, percent 0", Where::Ordinary, kCountBell, "1", 0, true},
      {"bell at rate 1, percent 1", Where::Ordinary, kCountBell, "1", 1, false},
      {"bell at rate 100, percent 99", Where::Ordinary, kCountBell, "100", 99, true},
      {"bell at rate 60, percent 60", Where::Ordinary, kCountBell, "60", 60, false},
      {"BIG at rate 1, percent 0", Where::Ordinary, kCountBig, "1", 0, true},
      {"BIG at rate 1, percent 1", Where::Ordinary, kCountBig, "1", 1, false},
      {"REG at rate 1, percent 1", Where::Ordinary, kCountReg, "1", 1, false},
      {"replay at rate 1, percent 89", Where::Ordinary, kCountReplay, "1", 89, true},
      {"replay at rate 1, percent 90", Where::Ordinary, kCountReplay, "1", 90, false},
      {"replay at rate 95, percent 94", Where::Ordinary, kCountReplay, "95", 94, true},
      {"replay at rate 95, percent 95", Where::Ordinary, kCountReplay, "95", 95, false},
      {"bonus-in at rate 1, percent 89", Where::Big, kCountBonusIn, "1", 89, true},
      {"bonus-in at rate 1, percent 90", Where::Big, kCountBonusIn, "1", 90, false},
      {"Big bell at rate 1, percent 1", Where::Big, kCountBigBell, "1", 1, false},
      {"JAC at rate 1, percent 99", Where::Jac, kCountJac, "1", 99, true},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlotRig r;
    if (c.where != Where::Ordinary) r.winBig();
    if (c.where == Where::Jac) r.game(kCountBonusIn);
    r.setStopRate(c.rate);
    // Winning the BIG lifts the credit to 20 - 3 + 15 = 32, and game() would cut that to 20 before
    // the coin press. Setting it here first keeps the credit read below equal to the one the bet
    // is taken from.
    r.slot.setCredits(SlotRig::kStartCredit);
    const std::int16_t credit = r.slot.Credits();
    r.owner.events.clear();

    r.game(c.count, c.percent);

    // AbsorbGame is the last event because no case here ends a bonus; a BonusEnd would come after
    // it.
    EXPECT_EQ(r.owner.events.back(), c.hits ? "AbsorbGame(1)" : "AbsorbGame(0)");
    if (!c.hits) {
      EXPECT_EQ(r.display.shows("Text1(1)"), "ハズシ");
      EXPECT_EQ(r.display.shows("Text1(3)"), "");
      // A miss pays nothing, so the credit falls by exactly the bet.
      EXPECT_EQ(r.slot.Credits(), credit - r.slot.bet());
    }
  }
}

// One stop with a known carry and a raw random value; 2097152 / 2^24 is 1/8, which adds 12.5 to
// the carry.
struct PercentCase {
  const char* name;
  int carry;           // m_iLastPercent before the stop
  std::uint32_t bits;  // r * 2^24
  int percent;
};

// r = 1/8, 3/8, 5/8 and 7/8 put r * 100 on a half. Rounded to the even neighbour, 12.5 on an
// even carry and 37.5 on an odd one go down; rounded up they would come out one higher, and the
// carry would stay one off from then on. Each stop is a bell judged at a rate one above the
// percent, so a percent one too high turns the hit into a miss.
TEST_F(StopTest, PercentAddsTheScaledValueToTheCarryRoundsHalfToEvenAndWraps) {
  const std::vector<PercentCase> cases{
      {"0 + 12.5: the half goes down to 12", 0, 2097152, 12},
      {"1 + 12.5: 13.5 goes up to 14", 1, 2097152, 14},
      {"1 + 37.5: 38.5 goes down to 38", 1, 6291456, 38},
      {"0 + 37.5: the half goes up to 38", 0, 6291456, 38},
      {"50 + 62.5: 112.5 goes down to 112 and wraps to 12", 50, 10485760, 12},
      {"99 + 87.5: 186.5 goes down to 186 and wraps to 86", 99, 14680064, 86},
      {"10 + 25", 10, 4194304, 35},
      {"0 + largest value: 99.99999 wraps to 0", 0, 16777215, 0},
  };
  for (const PercentCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlotRig r;
    r.setStopRate(std::to_string(c.percent + 1).c_str());
    // Plays a game that draws nothing, just to leave the wanted carry behind; with no role and no
    // flag it changes no mode.
    r.game(kCountNone, c.carry);
    ASSERT_EQ(r.slot.lastPercent(), c.carry);
    r.owner.events.clear();

    // The presses are made by hand because game() scripts a percent, while this stop needs the
    // exact bits to reach the rounding.
    r.slot.Command1_Click(0);
    r.script.count(kCountBell);
    r.slot.Command1_Click(1);
    r.script.bits(c.bits);
    r.slot.Command1_Click(2);

    EXPECT_EQ(r.slot.lastPercent(), c.percent);
    EXPECT_EQ(r.owner.events.back(), "AbsorbGame(1)");
  }
}

// At rate 1 a percent of 50 misses, but the flag stays up. The next game draws nothing, so the
// stop judges the held BIG, which now hits, starts the bonus and takes the flag down.
TEST_F(StopTest, MissedBonusKeepsItsFlagForALaterStop) {
  setStopRate("1");
  game(kCountBig, 50);
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_FALSE(slot.isBonus);
  setStopRate("100");
  game(kCountNone);
  EXPECT_FALSE(slot.BigFlg());
  EXPECT_TRUE(slot.isBonus);
  EXPECT_EQ(slot.nowMode, 2);
  EXPECT_EQ(display.shows("Text1(1)"), "７７７");
}

// With no payout there is no outputCoin event at all, and the payout box is empty instead of
// showing 0.
TEST_F(StopTest, NothingDrawnAndNoFlagShowsNoneAndPaysNothing) {
  game(kCountNone);
  EXPECT_EQ(display.shows("Text1(1)"), "None");
  EXPECT_EQ(display.shows("Text1(3)"), "");
  EXPECT_EQ(owner.events, (Events{"inputCoin(3)", "AbsorbGame(0)"}));
}

// Box 0 holds the Reg flag and box 1 the Big flag. The winning Reg clears its own flag only, so
// the Big waits for a later stop without a drawn role.
TEST_F(StopTest, BothFlagsHeldAndNothingDrawnJudgesTheRegFirst) {
  slot.clickCheck1(0, true);
  slot.clickCheck1(1, true);
  game(kCountNone);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(0)", "outputCoin(10)", "AbsorbGame(1)"}));
  EXPECT_FALSE(slot.RegFlg());
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_EQ(slot.nowMode, 3);
}

// A held flag is judged only when nothing is drawn; here the bell pays its 8 and the Big flag is
// left as it was.
TEST_F(StopTest, DrawnRoleIsJudgedWhileAFlagIsHeld) {
  slot.clickCheck1(1, true);
  game(kCountBell);
  EXPECT_EQ(display.shows("Text1(1)"), "ベル");
  EXPECT_EQ(display.shows("Text1(3)"), "8");
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_FALSE(slot.isBonus);
}

// The counter goes from -10 down by 3 * 98 for the bet and up by 15 * 256 for the payout, to 3536.
// The handler samples isBonus inside AbsorbGame to show that the bonus is already on when the
// owner hears of the game.
TEST_F(StopTest, WinningStopRaisesBonusStartBeforeThePayoutAndAbsorbGameLast) {
  slot.setS_Counter(-10);
  std::vector<bool> bonusAtAbsorb;
  owner.onAbsorbGame = [&](bool) { bonusAtAbsorb.push_back(slot.isBonus); };
  game(kCountBig);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(1)", "outputCoin(15)", "AbsorbGame(1)"}));
  // Not a bonus game yet: the BIG's medals count into the counter, and BonusOut starts there.
  EXPECT_EQ(slot.s_Counter(), -10 - 3 * 98 + 15 * 256);
  EXPECT_EQ(slot.BonusOut(), 15);
  EXPECT_EQ(slot.retBonusCount(), 30);
  EXPECT_EQ(slot.retJacGameCount(), 3);
  EXPECT_EQ(display.shows("Text2(0)"), "0");
  EXPECT_EQ(display.shows("Text2(1)"), "3");
  EXPECT_FALSE(display.ticked("Check1(1)"));
  EXPECT_EQ(bonusAtAbsorb, (std::vector<bool>{true}));
}

// AbsorbGame of the last game still sees the bonus on; the flag is down once the stop is over. The
// remaining count returns to 0 while the panel keeps 30 games played. BonusOut ends at 15 + 30 * 5
// = 165.
TEST_F(StopTest, BigEndsAtTheStopOfItsThirtiethGame) {
  winBig();
  const std::int32_t counter = slot.s_Counter();
  games(29, kCountBigBell);
  EXPECT_EQ(slot.nowMode, 2);
  EXPECT_EQ(display.shows("Text2(0)"), "29");
  std::vector<bool> bonusAtAbsorb;
  owner.onAbsorbGame = [&](bool) { bonusAtAbsorb.push_back(slot.isBonus); };
  owner.events.clear();
  game(kCountBigBell);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "outputCoin(8)", "AbsorbGame(1)", "BonusEnd(30,0)"}));
  EXPECT_EQ(bonusAtAbsorb, (std::vector<bool>{true}));
  EXPECT_FALSE(slot.isBonus);
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_EQ(slot.retBonusCount(), 0);
  EXPECT_EQ(display.shows("Text2(0)"), "30");
  EXPECT_EQ(display.shows("Text2(1)"), "0");
  EXPECT_EQ(slot.s_Counter(), counter);  // Big games count into BonusOut only
  EXPECT_EQ(slot.BonusOut(), 15 + 30 * (8 - 3));
}

// The three bonus-ins fall in Big games 1, 6 and 7, so BonusEnd reports 7 games and 3 JAC-ins with
// 23 games unplayed. The Big ends at the stop of the last JAC game, not at the third bonus-in.
TEST_F(StopTest, BigEndsWithItsThirdJacSetAndClearsTheCounter) {
  winBig();
  playFullJacSet();
  games(4, kCountBigBell);
  playFullJacSet();
  EXPECT_EQ(slot.nowMode, 2);
  EXPECT_EQ(slot.retJacGameCount(), 1);
  game(kCountBonusIn);
  games(7, kCountJac);
  EXPECT_EQ(slot.nowMode, 3);
  owner.events.clear();
  game(kCountJac);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(1)", "outputCoin(15)", "AbsorbGame(1)", "BonusEnd(7,3)"}));
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_EQ(slot.s_Counter(), 0);
  EXPECT_FALSE(slot.isBonus);
}

// One machine plays three Bigs in a row, so the counter is set to 0 before each. It must be
// nonzero after the win, or a cleared counter could not be told from a kept one.
TEST_F(StopTest, BigEndingClearsTheCounterOnlyAfterTwoOrMoreJacIns) {
  for (const int sets : {0, 1, 2}) {
    SCOPED_TRACE(sets);
    slot.setS_Counter(0);
    winBig();
    for (int i = 0; i < sets; ++i) playFullJacSet();
    const std::int32_t counter = slot.s_Counter();
    ASSERT_NE(counter, 0);
    // Each set has already used one Big game for its bonus-in, hence 30 - sets bells to reach the
    // end.
    games(30 - sets, kCountBigBell);
    EXPECT_EQ(owner.events.back(), "BonusEnd(30," + std::to_string(sets) + ")");
    EXPECT_EQ(slot.s_Counter(), sets > 1 ? 0 : counter);
  }
}

// One JAC set: the result of each game in order, and the twelve lamps expected after it.
struct JacSetCase {
  const char* name;
  std::string wins;  // W a JAC win, N a JAC game that draws nothing
  std::vector<bool> lamps;
};

// The cases share one Big and use up its three JAC-ins in order, so a fourth case would find none
// left. Lamp i belongs to game i of the set, not to the i-th win: seven wins spread over twelve
// games leave gaps, and eight straight wins leave the last four dark.
TEST_F(StopTest, JacSetEndsAtItsEighthWinOrTwelfthGameWithTheLampsOfTheWins) {
  const std::vector<JacSetCase> cases{
      {"eight wins", "WWWWWWWW", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
      {"seven wins in twelve", "NWNWNWNWNWWW", {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1}},
      {"eighth win in the twelfth", "NNNNWWWWWWWW", {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  winBig();
  int setsLeft = 3;
  for (const JacSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    --setsLeft;
    game(kCountBonusIn);
    ASSERT_EQ(slot.nowMode, 3);
    // The lamps of the previous set stay lit after it ends and go dark when the next bonus-in is
    // won.
    EXPECT_EQ(lamps(), std::vector<bool>(12, false));
    EXPECT_EQ(slot.jacGames(), 12);
    for (std::size_t i = 0; i < c.wins.size(); ++i) {
      // Checked before each game, so a set that ends too early is caught at the game where it
      // happens.
      EXPECT_EQ(slot.nowMode, 3) << "game " << i + 1;
      game(c.wins[i] == 'W' ? kCountJac : kCountJacNone);
    }
    // While JAC-ins are left the Big goes on; the third set ends it.
    EXPECT_EQ(slot.nowMode, setsLeft > 0 ? 2 : 1);
    EXPECT_EQ(lamps(), c.lamps);
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(display.ticked("Check3(" + std::to_string(i) + ")"), c.lamps[i]);
    }
  }
  EXPECT_EQ(owner.events.back(), "BonusEnd(3,3)");
}

// The REG's own stop opens the JAC set without a bonus-in. Its games bet 1 and pay 15, so BonusOut
// grows by 14 a win to 122, while the counter stays where the REG's stop left it. BonusEnd gives
// 30 as its first value for a Reg too.
TEST_F(StopTest, RegRunsOneJacSetAndKeepsTheCounter) {
  slot.setS_Counter(-1000);
  game(kCountReg);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(0)", "outputCoin(10)", "AbsorbGame(1)"}));
  EXPECT_EQ(slot.nowMode, 3);
  EXPECT_EQ(slot.jacIn(), 1);
  EXPECT_TRUE(slot.isBonus);
  EXPECT_EQ(slot.BonusOut(), 10);
  const std::int32_t counter = slot.s_Counter();
  games(7, kCountJac);
  owner.events.clear();
  game(kCountJac);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(1)", "outputCoin(15)", "AbsorbGame(1)", "BonusEnd(30,1)"}));
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_FALSE(slot.isBonus);
  EXPECT_EQ(slot.s_Counter(), counter);
  EXPECT_EQ(slot.BonusOut(), 10 + 8 * (15 - 1));
}

// Three bells and the empty draw make four Big games, so 26 remain after the Reg's set. The Reg
// raises jacIn but takes none of the Big's three JAC-ins, which is why the end reports 1.
TEST_F(StopTest, RegInsideABigResumesTheBigWhileJacInsAreLeft) {
  slot.clickCheck1(0, true);
  game(kCountBig);  // the drawn BIG is judged, the Reg flag stays
  ASSERT_TRUE(slot.RegFlg());
  games(3, kCountBigBell);
  owner.events.clear();
  game(kCountBigNone);  // game 5 draws nothing: the Reg flag is taken
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(0)", "outputCoin(10)", "AbsorbGame(1)"}));
  EXPECT_EQ(slot.nowMode, 3);
  EXPECT_EQ(slot.jacIn(), 1);
  EXPECT_EQ(slot.retJacGameCount(), 3);
  games(8, kCountJac);
  EXPECT_EQ(slot.nowMode, 2);
  EXPECT_TRUE(slot.isBonus);
  EXPECT_EQ(slot.retBonusCount(), 26);
  games(26, kCountBigBell);
  EXPECT_EQ(owner.events.back(), "BonusEnd(30,1)");
}

// The third JAC game draws nothing, so the held BIG is judged on a bet of 1. It drops the
// unfinished set and starts with full counts, and jacIn returns to 0, so the Reg's set is missing
// from BonusEnd.
TEST_F(StopTest, BigFlagHeldIntoARegStartsTheBigInPlaceOfTheJacSet) {
  slot.clickCheck1(1, true);
  slot.clickCheck1(0, true);
  game(kCountNone);  // the Reg first
  ASSERT_EQ(slot.nowMode, 3);
  games(2, kCountJac);
  owner.events.clear();
  game(kCountJacNone);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(1)", "BonusStart(1)", "outputCoin(15)", "AbsorbGame(1)"}));
  EXPECT_EQ(slot.nowMode, 2);
  EXPECT_EQ(slot.retBonusCount(), 30);
  EXPECT_EQ(slot.retJacGameCount(), 3);
  EXPECT_EQ(slot.jacIn(), 0);
  EXPECT_FALSE(slot.BigFlg());
  games(30, kCountBigBell);
  EXPECT_EQ(owner.events.back(), "BonusEnd(30,0)");
}

// A bonus-in drawn in Big game `game` after setsPlayed JAC sets, with the hazushi box ticked or
// not.
struct HazushiCase {
  const char* name;
  int setsPlayed;
  int game;
  bool ticked;
  const char* rate;
  int percent;
  bool hits;
};

// With the box ticked and one JAC-in left, a bonus-in before game 20 misses even at rate 100 and
// percent 0. From game 20 on the usual floor of 90 decides, so rate 50 still hits at 89. More
// JAC-ins left or an unticked box switch the rule off.
TEST_F(StopTest, HazushiLetsTheLastBonusInPassUntilTheSetGame) {
  const std::vector<HazushiCase> cases{
      {"last JAC-in, game 19", 2, 19, true, "100", 0, false},
      {"last JAC-in, game 20, percent 89", 2, 20, true, "50", 89, true},
      {"last JAC-in, game 20, percent 90", 2, 20, true, "50", 90, false},
      {"two JAC-ins left, game 19", 1, 19, true, "100", 0, true},
      {"box unticked, game 19", 2, 19, false, "100", 0, true},
  };
  for (const HazushiCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlotRig r;
    ASSERT_EQ(r.slot.hazushiGames(), 20);
    r.slot.setCheck2(c.ticked);
    // The bonus-ins of this setup land even with the box ticked, since 3 and then 2 JAC-ins are
    // left when they are drawn.
    bigAt(r, c.setsPlayed, c.game);
    r.setStopRate(c.rate);
    r.game(kCountBonusIn, c.percent);
    EXPECT_EQ(r.slot.nowMode, c.hits ? 3 : 2);
    EXPECT_EQ(r.display.shows("Text1(1)"), c.hits ? "リプレイ" : "ハズシ");
    // A hit takes one JAC-in at the bonus-in itself, before its set is played; a miss leaves the
    // number as it was.
    EXPECT_EQ(r.slot.retJacGameCount(), c.hits ? 2 - c.setsPlayed : 3 - c.setsPlayed);
  }
}

// A bonus-in won in the 30th Big game: the Big ends with that JAC set instead of going back to
// Big games with none left.
TEST_F(StopTest, BonusInWonInTheThirtiethBigGameEndsTheBigWithItsJacSet) {
  // The bonus-in is the 30th game, so the game count is 0 while the JAC set still runs and isBonus
  // must stay on. The two unused JAC-ins are dropped at the end, and the bell afterwards shows
  // that an ordinary game does not count the Big games below 0.
  winBig();
  games(29, kCountBigBell);
  game(kCountBonusIn);
  EXPECT_EQ(slot.nowMode, 3);
  EXPECT_EQ(slot.retBonusCount(), 0);
  EXPECT_TRUE(slot.isBonus);
  games(7, kCountJac);
  owner.events.clear();
  game(kCountJac);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(1)", "outputCoin(15)", "AbsorbGame(1)", "BonusEnd(30,1)"}));
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_FALSE(slot.isBonus);
  EXPECT_EQ(slot.retJacGameCount(), 0);
  game(kCountBell);  // an ordinary game again
  EXPECT_EQ(owner.events.back(), "AbsorbGame(1)");
  EXPECT_EQ(slot.retBonusCount(), 0);
}

// The flag set before the BIG survives the win and 29 bells because each of those games draws a
// role; the empty 30th draw takes it. The Reg's set then closes the Big instead of resuming it.
TEST_F(StopTest, RegTakenInTheThirtiethBigGameEndsTheBigWithItsJacSet) {
  slot.clickCheck1(0, true);
  winBig();
  games(29, kCountBigBell);
  game(kCountBigNone);
  ASSERT_EQ(slot.nowMode, 3);
  games(8, kCountJac);
  EXPECT_EQ(owner.events.back(), "BonusEnd(30,1)");
  EXPECT_EQ(slot.nowMode, 1);
  EXPECT_FALSE(slot.isBonus);
}

}  // namespace
}  // namespace pachislot::testing_support
