// The role list of a day whose setting is hidden: a BIG or REG drawn shows "なし" until it is
// lined up, and a stop that misses one shows "None"; the game itself is the same game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotTestSupport.h"

namespace pachislot::testing_support {
namespace {

using Events = std::vector<std::string>;

class ConcealedDrawTest : public SlotFixture {
 protected:
  void SetUp() override { slot.setBonusDrawsConcealed(true); }
};

// Draws, by the count drawn, with the rate at 1 so that a percent of 95 misses everything
// but a JAC: what the role list selects, what the log is told the list showed, and the flags.
TEST_F(ConcealedDrawTest, ABonusDrawnShowsNothingInTheRoleListAndIsHeldAllTheSame) {
  struct Case {
    const char* what;
    int count;
    int option;  // the role list's button
    bool big;
    bool reg;
  } cases[] = {
      {"a BIG", kCountBig, 0, true, false},     {"a REG", kCountReg, 0, false, true},
      {"a bell", kCountBell, 4, false, false},  {"a replay", kCountReplay, 6, false, false},
      {"nothing", kCountNone, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotRig r;
    r.slot.setBonusDrawsConcealed(true);
    r.setStopRate("1");
    r.game(c.count, 95);
    EXPECT_EQ(r.slot.Option1Selected(), c.option);
    ASSERT_FALSE(r.display.option1.empty());
    EXPECT_EQ(r.display.option1.back(), c.option);
    EXPECT_EQ(r.slot.drawShown(), c.option);
    EXPECT_EQ(r.slot.BigFlg(), c.big);
    EXPECT_EQ(r.slot.RegFlg(), c.reg);
    // A stop that missed a bonus looks like one with nothing to judge; other misses are ハズシ.
    EXPECT_EQ(r.display.shows("Text1(1)"), c.big || c.reg || c.option == 0 ? "None" : "ハズシ");
    EXPECT_EQ(r.slot.Text1Shown(1), r.display.shows("Text1(1)"));
    EXPECT_EQ(r.display.shows("Text1(3)"), "");
  }
}

TEST_F(ConcealedDrawTest, AHeldFlagMissedShowsNoneAndLinedUpShowsItsSymbolAndPays) {
  setStopRate("1");
  game(kCountBig, 50);
  game(kCountNone, 50);  // the held Big judged and missed
  EXPECT_EQ(display.shows("Text1(1)"), "None");
  EXPECT_EQ(slot.Option1Selected(), 0);
  EXPECT_TRUE(slot.BigFlg());
  owner.events.clear();
  game(kCountNone, 0);  // and lined up
  EXPECT_EQ(display.shows("Text1(1)"), "７７７");
  EXPECT_EQ(display.shows("Text1(3)"), "15");
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(1)", "outputCoin(15)", "AbsorbGame(1)"}));
  EXPECT_EQ(slot.Option1Selected(), 0) << "the role list still shows the draw of nothing";
  // A bonus drawn and lined up in its own game shows the same.
  SlotRig r;
  r.slot.setBonusDrawsConcealed(true);
  r.game(kCountReg, 0);
  EXPECT_EQ(r.slot.Option1Selected(), 0);
  EXPECT_EQ(r.display.shows("Text1(1)"), "ＢＡＲ");
  EXPECT_EQ(r.display.shows("Text1(3)"), "10");
}

// The same stream plays the same game concealed or not: the events, the medals, the flags and
// the state; only the role list and the symbol box of a missed bonus differ.
TEST_F(ConcealedDrawTest, ConcealedOrNotTheMachinePlaysTheSameGame) {
  SlotRig shown;
  shown.setStopRate("30");
  setStopRate("30");
  const std::vector<std::pair<int, int>> games = {
      {kCountBig, 60},  {kCountNone, 80}, {kCountReg, 10},    {kCountBell, 90},
      {kCountNone, 70}, {kCountNone, 5},  {kCountBigNone, 5}, {kCountNone, 0}};
  for (const auto& [count, percent] : games) {
    if (slot.nowMode == 2 && count == kCountNone) continue;
    game(count, percent);
    shown.game(count, percent);
    EXPECT_EQ(owner.events, shown.owner.events);
    SlotState a = slot.state();
    SlotState b = shown.slot.state();
    a.option1 = b.option1;
    a.shownSymbol = b.shownSymbol;
    EXPECT_EQ(a, b);
  }
}

// Shown again between the draw and the stop (the answer), the game's bonus is in the list; shown
// again between games, the list stays as it was.
TEST_F(ConcealedDrawTest, ShownAgainBeforeTheStopTheBonusDrawnIsInTheList) {
  slot.Command1_Click(0);
  script.count(kCountBig);
  slot.Command1_Click(1);
  EXPECT_EQ(slot.Option1Selected(), 0);
  EXPECT_EQ(slot.drawShown(), 0);
  slot.setBonusDrawsConcealed(false);
  EXPECT_EQ(slot.Option1Selected(), 1);
  EXPECT_EQ(display.option1.back(), 1);
  EXPECT_EQ(slot.drawShown(), 1);
  script.percent(0);
  slot.Command1_Click(2);

  SlotRig r;
  r.slot.setBonusDrawsConcealed(true);
  r.setStopRate("1");
  r.game(kCountReg, 50);
  const std::size_t selections = r.display.option1.size();
  r.slot.setBonusDrawsConcealed(false);
  EXPECT_EQ(r.slot.Option1Selected(), 0);
  EXPECT_EQ(r.display.option1.size(), selections);
  r.game(kCountReg, 50);
  EXPECT_EQ(r.slot.Option1Selected(), 2) << "drawn in the open: shown";
  EXPECT_EQ(r.display.shows("Text1(1)"), "ハズシ");
}

}  // namespace
}  // namespace pachislot::testing_support
