// Credit, bets and payouts, the two tallies and the properties' displays.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "SlotTestSupport.h"
#include "runtime/RuntimeError.h"

namespace pachislot::testing_support {
namespace {

using Events = std::vector<std::string>;
using Texts = std::vector<std::string>;

class CreditTest : public SlotFixture {
 protected:
  // Empties the credit and gives it `credit` medals again, with a clean log and display.
  void startWithCredit(std::int16_t credit) {
    // The credit is set before the history is cleared, because setting it also shows in the credit
    // box. In the other order this starting value would stand first in the texts that creditShown
    // is compared with.
    slot.setCredits(credit);
    owner.events.clear();
    display.history.clear();
    // A handler left by an earlier case would top up again. The case where the owner inserts
    // nothing follows one that inserts 10, and its bet would then go through.
    owner.onLackCoin = nullptr;
  }
};

struct BetCase {
  const char* name;
  std::int16_t credit;
  std::int16_t insertedOnLack;  // 0: the owner inserts nothing
  bool taken;
  Texts creditShown;  // what the credit box shows, in order, after the start
  Events events;
};

// The shortage is settled inside the bet: decCredits raises LackCoin, the handler calls
// InsertCoins on the same slot, and the credit is judged again once the event returns. From 2
// medals with 10 inserted the box shows 12 and then 12 - 3 = 9. A refused bet leaves credit,
// counter and display as they were.
TEST_F(CreditTest, BetTakesMedalsAfterTheOwnerToppedUpTheCreditDuringLackCoin) {
  const std::vector<BetCase> cases{
      {"short, owner inserts 10", 2, 10, true, {"12", "9"}, {"LackCoin", "inputCoin(3)"}},
      {"short, owner inserts nothing", 2, 0, false, {}, {"LackCoin"}},
      {"credit equals the bet", 3, 0, true, {"0"}, {"inputCoin(3)"}},
  };
  for (const BetCase& c : cases) {
    SCOPED_TRACE(c.name);
    startWithCredit(c.credit);
    const std::int32_t counter = slot.s_Counter();
    if (c.insertedOnLack > 0) {
      owner.onLackCoin = [this, &c] { slot.InsertCoins(c.insertedOnLack); };
    }
    EXPECT_EQ(slot.decCredits(3, false), c.taken);
    EXPECT_EQ(display.historyOf("Text1(0)"), c.creditShown);
    EXPECT_EQ(owner.events, c.events);
    EXPECT_EQ(slot.s_Counter(), c.taken ? counter - 98 * 3 : counter);
    if (!c.taken) {
      EXPECT_EQ(slot.Credits(), c.credit);
    }
  }
}

// With no owner there is nobody to ask for medals, so a short bet fails at once, while a covered
// one still goes through and counts.
TEST(CreditWithoutOwnerTest, ShortCreditFailsAndChangesNothing) {
  SlotInf slot;
  slot.SetDecValue(standardMachine().decValues);
  slot.InsertCoins(2);
  EXPECT_FALSE(slot.decCredits(3, false));
  EXPECT_EQ(slot.Credits(), 2);
  EXPECT_EQ(slot.s_Counter(), 0);
  EXPECT_TRUE(slot.decCredits(2, false));
  EXPECT_EQ(slot.Credits(), 0);
  EXPECT_EQ(slot.s_Counter(), -98 * 2);
}

struct PayoutCase {
  const char* name;
  std::int16_t credit;
  std::int16_t payout;
  bool bonusGame;
  std::int16_t creditAfter;
  std::int32_t counterGain;
  std::int16_t bonusOutGain;
  Events events;
};

// The cap trims the credit but not the tally: 48 + 15 = 63 leaves 50 and reports 13 over, yet
// outputCoin and the counter take the full 15, a gain of 15 * 256 = 3840. At 35 + 15 the credit
// lands exactly on 50 and no OverCoin comes.
TEST_F(CreditTest, PayoutCapsTheCreditAndCountsIntoTheTallyOfTheGame) {
  const std::vector<PayoutCase> cases{
      {"over the cap", 48, 15, false, 50, 15 * 256, 0, {"OverCoin(13)", "outputCoin(15)"}},
      {"up to the cap", 35, 15, false, 50, 15 * 256, 0, {"outputCoin(15)"}},
      {"in a bonus game", 10, 15, true, 25, 0, 15, {"outputCoin(15)"}},
      {"nothing paid", 10, 0, false, 10, 0, 0, {"outputCoin(0)"}},
  };
  for (const PayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    startWithCredit(c.credit);
    slot.isBonusGame = c.bonusGame;
    const std::int32_t counter = slot.s_Counter();
    const std::int16_t bonusOut = slot.BonusOut();
    slot.incCredits(c.payout, false);
    EXPECT_EQ(slot.Credits(), c.creditAfter);
    EXPECT_EQ(slot.s_Counter(), counter + c.counterGain);
    EXPECT_EQ(slot.BonusOut(), bonusOut + c.bonusOutGain);
    EXPECT_EQ(display.shows("Text1(3)"), std::to_string(c.payout));
    EXPECT_EQ(owner.events, c.events);
  }
}

// Inserting obeys the same cap of 50 as a payout, so 45 + 10 reports 5 over, but it is not counted
// as a win.
TEST_F(CreditTest, InsertedMedalsNeverMoveATallyNorThePayoutBox) {
  for (const bool bonusGame : {false, true}) {
    SCOPED_TRACE(bonusGame ? "bonus game" : "ordinary game");
    startWithCredit(45);
    slot.isBonusGame = bonusGame;
    const std::int32_t counter = slot.s_Counter();
    const std::int16_t bonusOut = slot.BonusOut();
    slot.InsertCoins(10);
    EXPECT_EQ(slot.Credits(), 50);
    EXPECT_EQ(owner.events, (Events{"OverCoin(5)"}));
    EXPECT_EQ(slot.s_Counter(), counter);
    EXPECT_EQ(slot.BonusOut(), bonusOut);
    EXPECT_TRUE(display.historyOf("Text1(3)").empty());
  }
}

// BonusOut is a net figure: a bet in a bonus game comes off it without a multiplier, 20 - 1 = 19,
// just as a payout is added.
TEST_F(CreditTest, BetInABonusGameLowersBonusOutAndLeavesTheCounter) {
  startWithCredit(10);
  slot.isBonusGame = true;
  slot.setBonusOut(20);
  const std::int32_t counter = slot.s_Counter();
  EXPECT_TRUE(slot.decCredits(1, false));
  EXPECT_EQ(slot.BonusOut(), 19);
  EXPECT_EQ(slot.s_Counter(), counter);
  EXPECT_EQ(display.shows("Text1(5)"), "19");
}

TEST_F(CreditTest, UncountedBetTakesTheMedalsOnly) {
  startWithCredit(10);
  const std::int32_t counter = slot.s_Counter();
  EXPECT_TRUE(slot.decCredits(3, true));
  EXPECT_EQ(slot.Credits(), 7);
  EXPECT_EQ(slot.s_Counter(), counter);
  EXPECT_TRUE(owner.events.empty());
}

// Halves go to the even neighbour, so 98.5 becomes 98 and 99.5 becomes 100, and the counter reads
// -98 and then -198. Rounding halves up would already give -99 after the first bet.
TEST_F(CreditTest, MultipliersAreRoundedHalfToEvenAndAShortListIsRejected) {
  const std::array<double, 7> values{98.5, 99.5, 100.4, 1, 2, 3, 1000};  // the 7th is ignored
  slot.SetDecValue(values);
  slot.isBonusGame = false;
  startWithCredit(50);
  slot.decCredits(1, false);  // setting 1: 98.5 -> 98
  EXPECT_EQ(slot.s_Counter(), -98);
  slot.selectCombo1(1);  // setting 2: 99.5 -> 100
  slot.decCredits(1, false);
  EXPECT_EQ(slot.s_Counter(), -198);

  const std::array<double, 5> shortList{1, 2, 3, 4, 5};
  try {
    slot.SetIncValue(shortList);
    FAIL() << "a list of five was accepted";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrSubscript);
  }
}

struct PropertyCase {
  const char* name;
  void (*set)(SlotInf&);
  const char* control;
  const char* text;
};

// The Big games box shows games played and not games left: 30 - 30 gives 0 and 30 - 0 gives 30.
// The JAC-in box shows the number left as it is.
TEST_F(CreditTest, EachPropertyShowsItsValueInItsBox) {
  const std::vector<PropertyCase> cases{
      {"credit", [](SlotInf& s) { s.setCredits(7); }, "Text1(0)", "7"},
      {"counter", [](SlotInf& s) { s.setS_Counter(-294); }, "Text1(4)", "-294"},
      {"bonus payout", [](SlotInf& s) { s.setBonusOut(-3); }, "Text1(5)", "-3"},
      {"30 Big games left", [](SlotInf& s) { s.setRetBonusCount(30); }, "Text2(0)", "0"},
      {"no Big game left", [](SlotInf& s) { s.setRetBonusCount(0); }, "Text2(0)", "30"},
      {"JAC-ins left", [](SlotInf& s) { s.setRetJacGameCount(2); }, "Text2(1)", "2"},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(slot);
    EXPECT_EQ(display.shows(c.control), c.text);
  }
}

// Stepping through the phases in turn also shows that the previous phase's button is switched off,
// in the slot's own state and on the display.
TEST_F(CreditTest, PhasePropertyEnablesOnlyItsButton) {
  for (std::int16_t mode = 0; mode < 3; ++mode) {
    slot.setDaiMode(mode);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(slot.Command1Enabled(i), i == mode);
      EXPECT_EQ(display.ticked("Command1(" + std::to_string(i) + ")"), i == mode);
    }
  }
}

TEST_F(CreditTest, FlagPropertiesTickTheirBoxes) {
  slot.setBigFlg(true);
  EXPECT_TRUE(slot.Check1(1));
  EXPECT_TRUE(display.ticked("Check1(1)"));
  EXPECT_FALSE(slot.Check1(0));
  slot.setRegFlg(true);
  slot.setBigFlg(false);
  EXPECT_FALSE(display.ticked("Check1(1)"));
  EXPECT_TRUE(display.ticked("Check1(0)"));
  EXPECT_TRUE(slot.RegFlg());
  EXPECT_FALSE(slot.BigFlg());
}

// The slot itself keeps the flags, the live button and the credit, so reading them back must not
// depend on an attached display.
TEST(SlotWithoutDisplayTest, PropertiesKeepThePanelModel) {
  SlotInf slot;
  slot.setDaiMode(2);
  slot.setBigFlg(true);
  slot.setCredits(12);
  EXPECT_TRUE(slot.Command1Enabled(2));
  EXPECT_FALSE(slot.Command1Enabled(0));
  EXPECT_TRUE(slot.Check1(1));
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_EQ(slot.Credits(), 12);
}

}  // namespace
}  // namespace pachislot::testing_support
