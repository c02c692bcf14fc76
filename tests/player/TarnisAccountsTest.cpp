// Start-up, the purse and the held medals, the first game, shortages and overflow, and the bounds
// of the purse, the tallies and the counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "TarnisTestSupport.h"
#include "entry/Module1.h"
#include "player/Tarnis.h"
#include "runtime/Text.h"

namespace pachislot {
namespace {

using testing_support::FakeMainDisplay;
using testing_support::kCountBell;
using testing_support::kCountNone;
using testing_support::RecordingWarningSink;
using testing_support::ScriptedTable;
using A = TarnisTestAccess;

// Together with the minimum below, this is the range of the 32-bit tallies. The bound cases start
// a field a few units inside it, so that one ordinary event would carry it past the end.
constexpr std::int32_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kI32Min = std::numeric_limits<std::int32_t>::min();

// Every test here gets a window that has already started up with a recording display attached, so
// a test begins with 100000 yen, nothing in the tray and credit 0.
class TarnisAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The display is attached before Form_Load because start-up itself writes the money and tray
    // boxes. Attached afterwards, it would miss those first texts.
    t.setDisplay(&d);
    Module1::setWarningSink(&warnings);
    t.Form_Load();
  }
  // The sink is set through a static call and so outlives a single test, while the recorder dies
  // with the fixture. Without this reset the next test would start with a dangling pointer.
  void TearDown() override { Module1::setWarningSink(nullptr); }

  Tarnis t{standardMachine()};
  FakeMainDisplay d;
  RecordingWarningSink warnings;
};

TEST_F(TarnisAccountsTest, StartUpShowsThePurseAnEmptyTrayAndTheDesignedControls) {
  EXPECT_EQ(d.text(0), "100000");
  EXPECT_EQ(d.text(1), "0");
  EXPECT_EQ(t.startMoney(), 100000);
  EXPECT_EQ(t.money(), 100000);
  EXPECT_EQ(t.pals(), 0);
  EXPECT_EQ(t.autoGames(), 6000);
  EXPECT_EQ(t.Text2.text(), "6000");
  EXPECT_EQ(t.Combo1.text(), "7");
  EXPECT_EQ(t.command2Caption(), "自動");
  EXPECT_TRUE(t.scoreGraph().isShown());
  // The machine is registered and reset: coin button live, credit 0, high state.
  EXPECT_NE(t.SlotInf1.gainTop(), nullptr);
  EXPECT_EQ(t.SlotInf1.daiMode(), 0);
  EXPECT_EQ(t.SlotInf1.Credits(), 0);
  EXPECT_EQ(t.SlotInf1.nowMode, 1);
  // The statistics stay empty until first computed; nothing is known of the balance yet.
  for (int box = 2; box <= 10; ++box) {
    // A box never written has no value at all. That differs from a box written with dashes, which
    // is what a computed figure without a result shows.
    EXPECT_FALSE(d.text(box).has_value()) << "Text1(" << box << ")";
  }
  EXPECT_FALSE(t.balance().has_value());
}

// The slot tests give the machine its multiplier tables themselves; this is the main window's
// own start-up. Wired the wrong way round the counter falls by 256 a medal bet and rises by 98 a
// medal paid, and the machine stays in the high state almost all the time.
TEST(TarnisStartUpTest, StartUpGivesTheMachineTheBetAndPayoutMultipliersOfEverySetting) {
  // Settings count from 1 here. The multipliers are the amounts the counter falls for each medal
  // bet and rises for each medal paid.
  struct Case {
    int setting;
    std::int32_t betMultiplier;
    std::int32_t payoutMultiplier;
  };
  const Case cases[] = {{1, 98, 256}, {2, 98, 256},  {3, 98, 256},
                        {4, 98, 256}, {5, 101, 256}, {6, 104, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.setting));
    Tarnis t{standardMachine()};
    t.Form_Load();
    SlotInf& s = t.SlotInf1;
    // The list index is zero-based, so setting 1 is entry 0. The setting is chosen before the coin
    // press because the bet multiplier checked below depends on it.
    s.selectCombo1(c.setting - 1);
    ScriptedTable table(t);
    // The check is on the change from this value, so it does not depend on where start-up leaves
    // the counter.
    const std::int32_t start = s.s_Counter();

    // With credit 0 this press first runs the shortage path, then bets 3. At setting 6 the counter
    // falls by 3 * 104 = 312.
    s.Command1_Click(0);
    ASSERT_EQ(s.daiMode(), 1);
    EXPECT_EQ(s.s_Counter(), start - 3 * c.betMultiplier);

    // Each scripted draw must be in place before the press that uses it: the count decides the
    // role at button 1, the percentage decides at button 2 whether the role is hit.
    table.random().count(kCountBell);
    s.Command1_Click(1);
    table.random().percent(0);
    s.Command1_Click(2);
    // This check is fatal because the next line assumes a payout of 8. At setting 1 the whole game
    // then moves the counter by -294 + 2048 = +1754.
    ASSERT_EQ(t.coinOut(), 8);  // the bell was won
    EXPECT_EQ(s.s_Counter(), start - 3 * c.betMultiplier + 8 * c.payoutMultiplier);
  }
}

// One lot costs 1000 yen and gives 50 medals; 10 go into the machine and 3 of those are bet,
// leaving 40 held and 7 credited. At rate 7 those 47 medals make 6 whole lots, so the balance is
// 99000 + 600 - 100000 = -400.
TEST_F(TarnisAccountsTest, TheFirstGameByHandBuysOneLotAndShowsMinus400AtRate7) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);
  EXPECT_EQ(t.money(), 99000);
  EXPECT_EQ(t.pals(), 40);
  EXPECT_EQ(t.SlotInf1.Credits(), 7);
  EXPECT_EQ(t.gold(), 1000);
  EXPECT_EQ(t.coinIn(), 3);
  EXPECT_EQ(t.coinOut(), 0);
  EXPECT_EQ(d.text(0), "99000");
  EXPECT_EQ(d.text(1), "40");
  EXPECT_EQ(d.text(2), "1");
  EXPECT_EQ(d.text(3), "1");
  EXPECT_EQ(d.text(5), "---");
  EXPECT_EQ(d.text(7), "---");
  EXPECT_EQ(d.text(10), "-400");
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_DOUBLE_EQ(*t.balance(), -400.0);
}

TEST_F(TarnisAccountsTest, TheBalanceValuesTrayAndCreditInWholeLotsOf100YenAtTheChosenRate) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);  // 40 held + 7 credited = 47 medals, 99000 yen in hand
  struct Case {
    const char* rate;
    const char* shown;
  };
  // Each result is the whole lots in 47 medals times 100, less the 1000 yen spent: rate 6 gives 7
  // lots and -300, rate 48 gives none and -1000, rate 0.5 gives 94 and +8400. The text is read as
  // a leading number, so a space before it and letters after it do no harm.
  const Case cases[] = {{"5", "-100"},   {"6", "-300"},  {"7", "-400"},  {"10", "-600"},
                        {"7.5", "-400"}, {" 8", "-500"}, {"47", "-900"}, {"48", "-1000"},
                        {"9kg", "-500"}, {"0.5", "8400"}};
  for (const Case& c : cases) {
    t.Combo1.setText(c.rate);
    // No computation is called for here: changing the text of the rate box is enough to refresh
    // the balance.
    EXPECT_EQ(d.text(10), c.shown) << "rate " << c.rate;
  }
}

TEST_F(TarnisAccountsTest, PickingAnEntryOfTheRateListRecomputesTheBalance) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);
  // The game has already written this box, so the picks are counted from here.
  const int before = d.writes(10);
  t.pickCombo1(0);  // "5"
  EXPECT_EQ(t.Combo1.text(), "5");
  EXPECT_EQ(d.text(10), "-100");
  t.pickCombo1(5);  // "10"
  EXPECT_EQ(t.Combo1.text(), "10");
  EXPECT_EQ(d.text(10), "-600");
  // Two picks make exactly two writes. A pick that computed once for the text change and once more
  // for the selection would fail here.
  EXPECT_EQ(d.writes(10), before + 2);
  // The entries run from index 0 to 5. An index past the end must leave both the rate and the
  // balance box alone.
  t.pickCombo1(6);  // no such entry
  EXPECT_EQ(t.Combo1.text(), "10");
  EXPECT_EQ(d.writes(10), before + 2);
}

TEST_F(TarnisAccountsTest, ARateThatIsNoPositiveNumberShowsDashesUntilItIsOneAgain) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);
  // These texts read as no number, as zero or as a negative number, and none of them can serve as
  // a divisor for the medals.
  for (const char* rate : {"", "abc", "0", "-7", "0.0", " "}) {
    t.Combo1.setText(rate);
    EXPECT_EQ(d.text(10), "---") << "rate '" << rate << "'";
    EXPECT_FALSE(t.balance().has_value()) << "rate '" << rate << "'";
    // Play goes on with an unknown balance.
    table.play(kCountNone, 50);
    EXPECT_EQ(d.text(10), "---") << "rate '" << rate << "'";
  }
  // Six more games have been played by now, so the box is compared with the kept balance and not
  // with a figure worked out by hand.
  t.Combo1.setText("7");
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_EQ(d.text(10), doubleText(*t.balance()));
}

TEST_F(TarnisAccountsTest, ABalanceThatIsNoFiniteNumberShowsDashesAsWell) {
  ScriptedTable table(t);
  table.play(kCountNone, 50);  // 47 medals held and credited
  // A positive rate so small that 47 medals are worth more than any double.
  for (const char* rate : {"1e-310", "4.9e-324", "1e-305"}) {
    t.Combo1.setText(rate);
    EXPECT_EQ(d.text(10), "---") << "rate '" << rate << "'";
    EXPECT_FALSE(t.balance().has_value()) << "rate '" << rate << "'";
  }
  // Small but still finite: the balance is a number again.
  t.Combo1.setText("1e-303");
  // This is fatal because the next line dereferences the optional.
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_EQ(d.text(10), doubleText(*t.balance()));
  EXPECT_NE(d.text(10), "---");
}

// The tray before a shortage, and the money, tray, credit and money spent on medals expected after
// it.
struct ShortageCase {
  std::int32_t held;
  std::int32_t moneyAfter;
  std::int32_t heldAfter;
  std::int16_t creditAfter;
  std::int32_t goldAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ShortageCase& c, std::ostream* os) {
  *os << c.held << " held";
}

// Deriving from the fixture keeps its start-up and its sink handling; the second base adds only
// the parameter.
class TarnisShortageTest : public TarnisAccountsTest,
                           public ::testing::WithParamInterface<ShortageCase> {};

TEST_P(TarnisShortageTest, AShortageBuysALotOnlyBelowThreeHeldAndInsertsAtMostTen) {
  const ShortageCase& c = GetParam();
  // The tray is set directly and the handler called without a coin press. Credit is 0 at this
  // point, so the credit afterwards is exactly the number of medals inserted.
  A::pals(t) = c.held;
  t.SlotInf1_LackCoin();
  EXPECT_EQ(t.money(), c.moneyAfter);
  EXPECT_EQ(t.pals(), c.heldAfter);
  EXPECT_EQ(t.SlotInf1.Credits(), c.creditAfter);
  EXPECT_EQ(t.gold(), c.goldAfter);
  EXPECT_EQ(d.text(0), std::to_string(c.moneyAfter));
  EXPECT_EQ(d.text(1), std::to_string(c.heldAfter));
  // Inserted medals are neither bet nor paid.
  EXPECT_EQ(t.coinIn(), 0);
  EXPECT_EQ(t.coinOut(), 0);
}

// The cases sit on both sides of the two limits. With 2 held a lot is bought, and 2 + 50 - 10
// leaves 42; with 3 held, enough for one bet, all 3 go in and no money is spent. With 10 held the
// tray is emptied exactly, and with 25 held 15 stay behind.
INSTANTIATE_TEST_SUITE_P(
    HeldMedals, TarnisShortageTest,
    ::testing::Values(ShortageCase{0, 99000, 40, 10, 1000}, ShortageCase{1, 99000, 41, 10, 1000},
                      ShortageCase{2, 99000, 42, 10, 1000}, ShortageCase{3, 100000, 0, 3, 0},
                      ShortageCase{9, 100000, 0, 9, 0}, ShortageCase{10, 100000, 0, 10, 0},
                      ShortageCase{25, 100000, 15, 10, 0}));

// An empty purse does not stop play, so code that reads the money must accept negative values.
TEST_F(TarnisAccountsTest, LotsAreStillBoughtWithNoMoneyLeftAndTheMoneyBoxGoesNegative) {
  A::money(t) = 0;
  t.SlotInf1_LackCoin();
  EXPECT_EQ(t.money(), -1000);
  EXPECT_EQ(d.text(0), "-1000");
  EXPECT_EQ(t.pals(), 40);
}

// The credit holds at most 50: 45 + 15 makes 60, so 10 go to the tray. The paid tally takes the
// full 15, not the 5 that fitted, and the 45 inserted medals do not count as paid.
TEST_F(TarnisAccountsTest, AnOverflowingPayoutGoesBackToTheTrayAndCountsWholeAsPaid) {
  t.SlotInf1.InsertCoins(45);
  t.SlotInf1.incCredits(15, false);
  EXPECT_EQ(t.SlotInf1.Credits(), 50);
  EXPECT_EQ(t.pals(), 10);
  EXPECT_EQ(d.text(1), "10");
  EXPECT_EQ(t.coinOut(), 15);
}

TEST(TarnisMinMaxTest, MinAndMaxPickTheSecondOnlyWhenItIsStrictlyBeyondTheFirst) {
  EXPECT_EQ(Tarnis::Min(10, 3), 3);
  EXPECT_EQ(Tarnis::Min(3, 10), 3);
  EXPECT_EQ(Tarnis::Min(-5, -5), -5);
  EXPECT_EQ(Tarnis::Max(10, 3), 10);
  EXPECT_EQ(Tarnis::Max(3, 10), 10);
  // The distance between these two values does not fit in 32 bits, so a comparison made by
  // subtracting them would fail here.
  EXPECT_EQ(Tarnis::Max(kI32Min, kI32Max), kI32Max);
}

// The balance must come from the accounts themselves and not from the text of a box, since no box
// exists here.
TEST(TarnisHeadlessTest, WithNoDisplayNothingIsShownButTheBalanceIsStillKept) {
  Tarnis t{standardMachine()};
  t.Form_Load();
  ScriptedTable table(t);
  table.play(kCountNone, 50);
  EXPECT_EQ(t.games(), 1);
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_DOUBLE_EQ(*t.balance(), -400.0);
}

// The balance is the one last computed: medals bought after it leave it as it was, with and without
// a display, until the next computation values them.
TEST(TarnisHeadlessTest, TheBalanceStaysAsLastComputedUntilTheNextComputation) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "headless");
    Tarnis t{standardMachine()};
    FakeMainDisplay d;
    if (shown) t.setDisplay(&d);
    t.Form_Load();
    ScriptedTable table(t);
    table.play(kCountNone, 50);  // 40 held + 7 credited, 99000 yen: -400 at rate 7
    t.BuyMedals();               // 90 held + 7, 98000 yen: -700 once computed
    ASSERT_TRUE(t.balance().has_value());
    EXPECT_DOUBLE_EQ(*t.balance(), -400.0);
    // The state snapshot carries the same last computed value and does not trigger a fresh
    // computation.
    EXPECT_EQ(t.state().balance, std::optional<double>(-400.0));
    t.CalcSyusi();
    ASSERT_TRUE(t.balance().has_value());
    // The 97 medals make 13 whole lots at rate 7, so 98000 + 1300 - 100000 = -700.
    EXPECT_DOUBLE_EQ(*t.balance(), -700.0);
    if (shown) {
      EXPECT_EQ(d.text(10), "-700");
    }
    // A rate picked from the list is read at the computation the pick runs.
    t.pickCombo1(0);  // "5": 97 medals make 19 lots of 100 yen
    ASSERT_TRUE(t.balance().has_value());
    EXPECT_DOUBLE_EQ(*t.balance(), -100.0);
  }
}

// A field pushed past its bound stays at the bound; play goes on.
struct BoundCase {
  // A case puts one field near its bound, triggers a single event and checks the result. The name
  // also becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::function<void(Tarnis&)> setUp;
  std::function<void(Tarnis&)> act;
  std::function<void(const Tarnis&)> check;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.name;
}

class TarnisBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(TarnisBoundTest, AFieldAtItsBoundSaturatesInsteadOfOverflowing) {
  const BoundCase& c = GetParam();
  Tarnis t{standardMachine()};
  FakeMainDisplay d;
  t.setDisplay(&d);
  // Start-up comes before the case's own set-up because it puts the accounts at their starting
  // values, which would overwrite a field set earlier.
  t.Form_Load();
  c.setUp(t);
  ASSERT_NO_THROW(c.act(t));
  c.check(t);
}

// Each starting value lies closer to the bound than the event's step. Money begins 400 above the
// minimum and a lot takes 1000; the tray begins 20 below the maximum and a lot adds 50. The bonus
// counts and the record's run and medals stop at the 16-bit limits, the other fields at the 32-bit
// ones.
INSTANTIATE_TEST_SUITE_P(
    Fields, TarnisBoundTest,
    ::testing::Values(BoundCase{"MoneyAtTheBottom", [](Tarnis& x) { A::money(x) = kI32Min + 400; },
                                [](Tarnis& x) { x.BuyMedals(); },
                                [](const Tarnis& x) { EXPECT_EQ(x.money(), kI32Min); }},
                      BoundCase{"GoldAtTheTop", [](Tarnis& x) { A::gold(x) = kI32Max - 10; },
                                [](Tarnis& x) { x.BuyMedals(); },
                                [](const Tarnis& x) { EXPECT_EQ(x.gold(), kI32Max); }},
                      BoundCase{"HeldMedalsAtTheTopOnBuying",
                                [](Tarnis& x) { A::pals(x) = kI32Max - 20; },
                                [](Tarnis& x) { x.BuyMedals(); },
                                [](const Tarnis& x) { EXPECT_EQ(x.pals(), kI32Max); }},
                      BoundCase{"HeldMedalsAtTheTopOnOverflow",
                                [](Tarnis& x) { A::pals(x) = kI32Max - 20; },
                                [](Tarnis& x) { x.SlotInf1_OverCoin(50); },
                                [](const Tarnis& x) { EXPECT_EQ(x.pals(), kI32Max); }},
                      BoundCase{"MedalsInAtTheTop", [](Tarnis& x) { A::coinIn(x) = kI32Max - 1; },
                                [](Tarnis& x) { x.SlotInf1_inputCoin(3); },
                                [](const Tarnis& x) { EXPECT_EQ(x.coinIn(), kI32Max); }},
                      BoundCase{"MedalsOutAtTheTop", [](Tarnis& x) { A::coinOut(x) = kI32Max - 1; },
                                [](Tarnis& x) { x.SlotInf1_outputCoin(15); },
                                [](const Tarnis& x) { EXPECT_EQ(x.coinOut(), kI32Max); }},
                      BoundCase{"GamesAndHamariAtTheTop",
                                [](Tarnis& x) {
                                  // One counted game raises both fields, so both are put at the
                                  // top and must saturate independently.
                                  A::games(x) = kI32Max;
                                  A::hamari(x) = kI32Max;
                                },
                                [](Tarnis& x) { x.SlotInf1_AbsorbGame(false); },
                                [](const Tarnis& x) {
                                  EXPECT_EQ(x.games(), kI32Max);
                                  EXPECT_EQ(x.hamari(), kI32Max);
                                }},
                      BoundCase{"BigCountAtTheTop", [](Tarnis& x) { A::bigCount(x) = 32767; },
                                [](Tarnis& x) { x.SlotInf1_BonusStart(true); },
                                [](const Tarnis& x) { EXPECT_EQ(x.bigCount(), 32767); }},
                      BoundCase{"RegCountAtTheTop", [](Tarnis& x) { A::regCount(x) = 32767; },
                                [](Tarnis& x) { x.SlotInf1_BonusStart(false); },
                                [](const Tarnis& x) { EXPECT_EQ(x.regCount(), 32767); }},
                      BoundCase{"RecordHamariBeyond16Bits", [](Tarnis& x) { A::hamari(x) = 40000; },
                                [](Tarnis& x) { x.SlotInf1_BonusStart(true); },
                                [](const Tarnis& x) { EXPECT_EQ(x.score()->Hamari, 32767); }},
                      BoundCase{"RecordTounyuBeyond32Bits",
                                [](Tarnis& x) {
                                  // The record takes medals in less medals out. The negative paid
                                  // tally is there only to push that difference to 10 above the
                                  // 32-bit maximum, although each tally fits by itself.
                                  A::coinIn(x) = kI32Max;
                                  A::coinOut(x) = -10;
                                },
                                [](Tarnis& x) { x.SlotInf1_BonusStart(true); },
                                [](const Tarnis& x) { EXPECT_EQ(x.score()->Tounyu, kI32Max); }},
                      BoundCase{"RecordMedalsAboveTheTop",
                                [](Tarnis& x) {
                                  // The bonus has to begin first: it opens the record, and the
                                  // 40000 medals paid afterwards then count as won during it.
                                  x.SlotInf1_BonusStart(true);
                                  A::coinOut(x) = 40000;
                                },
                                [](Tarnis& x) { x.SlotInf1_BonusEnd(30, 3); },
                                [](const Tarnis& x) {
                                  EXPECT_EQ(x.score()->Medals, 32767);
                                  // The grid row must show the limited value too, so record and
                                  // display agree.
                                  EXPECT_EQ(x.scoreGraph().ScoreGrid1.TextMatrix(1, 7), "32767");
                                }},
                      BoundCase{"RecordMedalsBelowTheBottom",
                                [](Tarnis& x) {
                                  // The mirror case: 40000 medals bet during the bonus with
                                  // nothing paid give -40000, which stops at the 16-bit minimum.
                                  x.SlotInf1_BonusStart(false);
                                  A::coinIn(x) = 40000;
                                },
                                [](Tarnis& x) { x.SlotInf1_BonusEnd(30, 1); },
                                [](const Tarnis& x) { EXPECT_EQ(x.score()->Medals, -32768); }}),
    [](const ::testing::TestParamInfo<BoundCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pachislot
