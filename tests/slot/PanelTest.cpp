// The panel: its creation, the role list, the setting, rate and hazushi boxes, the bonus flag
// boxes and auto play.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SlotTestSupport.h"
#include "runtime/RuntimeError.h"
#include "support/FakePlayStyleListener.h"

namespace pachislot::testing_support {
namespace {

using Events = std::vector<std::string>;

// No Reset has run on this machine, so none of the three buttons is live yet. The numeric rate and
// hazushi games must already agree with the texts "100" and "20" in their boxes.
TEST(PanelCreationTest, StartsAtSettingOneWithRateAndHazushiFromTheBoxes) {
  SlotInf slot;
  EXPECT_EQ(slot.Combo1ListIndex(), 0);
  EXPECT_EQ(slot.level(), 0);
  EXPECT_EQ(slot.stopRate(), 100);
  EXPECT_EQ(slot.hazushiGames(), 20);
  EXPECT_EQ(slot.Text1(2).text(), "100");
  EXPECT_EQ(slot.Text1(6).text(), "20");
  EXPECT_FALSE(slot.isAuto());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(slot.Command1Enabled(i));
  EXPECT_FALSE(slot.Check2());
}

// What each box shows, as a panel made over the machine later reads it: the designed texts
// before anything was shown, then whatever the machine last showed in the box.
TEST(PanelCreationTest, TheMachineKnowsWhatEveryBoxShows) {
  // Made without a display or a game, so the getters can only answer with the designed texts. The
  // valid indices are 0 to 6 for Text1 and 0 to 1 for Text2, and the first index past either end
  // throws.
  const SlotInf fresh;
  const std::array<const char*, 7> designed{"0", "", "100", "", "", "", "20"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(fresh.Text1Shown(i), designed[static_cast<std::size_t>(i)]);
  EXPECT_EQ(fresh.Text2Shown(0), "");
  EXPECT_EQ(fresh.Text2Shown(1), "");
  EXPECT_THROW((void)fresh.Text1Shown(7), std::out_of_range);
  EXPECT_THROW((void)fresh.Text2Shown(2), std::out_of_range);

  SlotRig rig;
  // Compares the machine's own record of its boxes with what the display was last sent. A box the
  // display never received reads "<never shown>" there, and the machine must then answer with the
  // designed text, not with an empty string. The check is repeated after each kind of game because
  // each one writes a different set of boxes.
  const auto expectSameAsShown = [&rig, &designed](const char* after) {
    SCOPED_TRACE(after);
    for (int i = 0; i < 7; ++i) {
      const std::string name = "Text1(" + std::to_string(i) + ")";
      const std::string shown = rig.display.shows(name);
      EXPECT_EQ(rig.slot.Text1Shown(i),
                shown == "<never shown>" ? designed[static_cast<std::size_t>(i)] : shown)
          << name;
    }
    // The Text2 boxes have no designed text, so one that was never shown must read as empty.
    for (int i = 0; i < 2; ++i) {
      const std::string name = "Text2(" + std::to_string(i) + ")";
      const std::string shown = rig.display.shows(name);
      EXPECT_EQ(rig.slot.Text2Shown(i), shown == "<never shown>" ? "" : shown) << name;
    }
  };
  expectSameAsShown("reset");
  rig.game(kCountNone);
  expectSameAsShown("a game that draws nothing");
  rig.game(kCountPlum);
  expectSameAsShown("a plum");
  // The rate is lowered first so that the percent of 99 in the next game misses the bell.
  rig.setStopRate("50");
  rig.game(kCountBell, 99);
  expectSameAsShown("a missed bell");
  rig.game(kCountReplay);
  expectSameAsShown("a replay");
  rig.winBig();
  expectSameAsShown("the BIG");
  rig.playFullJacSet();
  expectSameAsShown("a JAC set");
  // The last JAC game leaves its replay pattern and its payout of 15 in the boxes. Text2(1) holds
  // the JAC-ins still left: one of the three is used, so 2.
  EXPECT_EQ(rig.slot.Text1Shown(1), "リプレイ");
  EXPECT_EQ(rig.slot.Text1Shown(3), "15");
  EXPECT_EQ(rig.slot.Text2Shown(1), "2");
}

TEST(RoleListTest, RegisteringTheChainAddsOneButtonPerRoleInChainOrder) {
  SlotInf slot;
  FakeDisplay display;
  // The display has to be attached before the chain, because the buttons are announced while
  // setGain runs.
  slot.setDisplay(&display);
  slot.setGain(standardMachine().buildRoleChain());

  const std::vector<std::string> captions{"BIG：７７７(15)",           "REG：ＢＡＲ(10)",
                                          "子役：プラム(10)",          "子役：ベル(8)",
                                          "子役：チェリー(2)",         "リプレイ：リプレイ(0)",
                                          "ボーナスイン：リプレイ(4)", "Jac：リプレイ(15)"};
  // The sizes are asserted, not just expected, because the loop below reads display.added by
  // position without a bounds check.
  ASSERT_EQ(display.added.size(), captions.size());  // with "なし", nine buttons
  // Button 0 is "なし", so the first role gets button 1 while its entry in the recorded list is at i
  // - 1.
  int i = 1;
  for (const Gain* role = slot.gainTop(); role != nullptr; role = role->m_pNext.get(), ++i) {
    const FakeDisplay::AddedOption& added = display.added[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(added.index, i);
    EXPECT_EQ(added.caption, captions[static_cast<std::size_t>(i - 1)]);
    // Buttons are stacked 306 apart from 666 down: the first role is at 666, the second at 972 and
    // the eighth at 666 + 7 * 306 = 2808, the value checked after the loop.
    EXPECT_FLOAT_EQ(added.top, 666.0f + 306.0f * static_cast<float>(i - 1));
    EXPECT_FLOAT_EQ(added.left, 240.0f);
    EXPECT_EQ(role->m_pOption, i);
  }
  EXPECT_FLOAT_EQ(display.added.back().top, 2808.0f);
}

TEST(RoleListTest, SecondRegistrationFailsWithError1000AndChangesNothing) {
  SlotInf slot;
  FakeDisplay display;
  slot.setDisplay(&display);
  slot.setGain(standardMachine().buildRoleChain());
  const Gain* first = slot.gainTop();

  std::unique_ptr<Gain> second = standardMachine().buildRoleChain();
  // The raw head is remembered so that the test can tell afterwards whether the caller still owns
  // the same chain.
  const Gain* secondHead = second.get();
  try {
    // std::move only offers the chain. The refusal must come before ownership is taken, since a
    // pointer already moved from would be null when the caller looks at it again.
    slot.setGain(std::move(second));
    FAIL() << "a second chain was registered";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 1000);
    EXPECT_EQ(e.source(), "SlotInf");
    EXPECT_EQ(e.description(), "オブジェクトは登録済みです");
  }
  EXPECT_EQ(second.get(), secondHead);  // still the caller's
  EXPECT_EQ(slot.gainTop(), first);
  EXPECT_EQ(display.added.size(), 8u);
  // The refused chain must also be unmarked: its head has received no button index, and the
  // display has heard of no more than the first eight.
  EXPECT_EQ(second->m_pOption, kNoOption);
}

// Null does not count as a registration, so it must not trigger the error that a second chain
// gets.
TEST(RoleListTest, NullRegistersNothingAndAChainIsAcceptedAfterIt) {
  SlotInf slot;
  FakeDisplay display;
  slot.setDisplay(&display);
  slot.setGain(nullptr);
  EXPECT_EQ(slot.gainTop(), nullptr);
  EXPECT_TRUE(display.added.empty());
  slot.setGain(standardMachine().buildRoleChain());
  EXPECT_NE(slot.gainTop(), nullptr);
  EXPECT_EQ(display.added.size(), 8u);
}

TEST(RoleListTest, WithoutADisplayTheRolesStillGetTheirButtonIndices) {
  SlotInf slot;
  slot.setGain(standardMachine().buildRoleChain());
  int i = 1;
  for (const Gain* role = slot.gainTop(); role != nullptr; role = role->m_pNext.get()) {
    EXPECT_EQ(role->m_pOption, i++);
  }
  // Ending at 9 proves that eight roles were visited; with an empty chain the loop would check
  // nothing and still pass.
  EXPECT_EQ(i, 9);
}

// One text typed into a box of a fresh machine, with the number the machine then uses and the text
// left in the box. The two can differ: "abc" leaves "0" in the rate box while the rate is 100.
struct EntryCase {
  int box;
  const char* typed;
  std::int16_t field;  // the rate or hazushi games afterwards
  const char* shown;   // the box's text afterwards
};

TEST(EntryBoxTest, RateAndHazushiBoxesTakeOnlyPositiveWholeNumbers) {
  // A fraction is rounded (12.6 gives 13) and a minus sign is dropped (-50 gives 50), and the box
  // is rewritten to match. Text without a number and zero leave "0", an empty box stays empty, and
  // the machine then plays with its starting 100 or 20. 40000 does not fit the 16-bit field, whose
  // largest value is 32767.
  const std::vector<EntryCase> cases{
      {2, "abc", 100, "0"}, {2, "12.6", 13, "13"}, {2, "-50", 50, "50"},  {2, "0", 100, "0"},
      {2, "", 100, ""},     {2, "75", 75, "75"},   {6, "12.6", 13, "13"}, {6, "abc", 20, "0"},
      {6, "", 20, ""},      {2, "40000", 100, ""},  // too large: the check empties the box
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.box) + " <- \"" + c.typed + "\"");
    SlotInf slot;
    FakeDisplay display;
    slot.setDisplay(&display);
    // The check runs inside setText, so the number, the box and the display can all be read
    // straight after it.
    slot.Text1(c.box).setText(c.typed);
    EXPECT_EQ(c.box == 2 ? slot.stopRate() : slot.hazushiGames(), c.field);
    EXPECT_EQ(slot.Text1(c.box).text(), c.shown);
    EXPECT_EQ(display.shows("Text1(" + std::to_string(c.box) + ")"), c.shown);
  }
}

// Asking for a box that cannot be edited throws, while a change notice for such a box is quietly
// ignored.
TEST(EntryBoxTest, OnlyTheRateAndHazushiBoxesAreEditable) {
  SlotInf slot;
  EXPECT_THROW(slot.Text1(3), RuntimeError);
  slot.Text1_Change(3);  // another box's change does nothing
  EXPECT_EQ(slot.stopRate(), 100);
}

TEST(PlayStyleTest, TheListenerIsToldTheStyleTheMachinePlaysOnceWhenItChanges) {
  using testing_support::FakePlayStyleListener;
  struct Case {
    const char* what;
    bool tickedBefore;  // the hazushi box ticked before the listener is attached
    int box;            // 2 the rate, 6 the hazushi games; 0 the hazushi box
    const char* typed;  // the box's new text; for the hazushi box "1" ticks it, "" unticks it
    std::vector<PlayStyle> told;
  };
  // The listener hears about the style that is played, not about the boxes. Hazushi games of 35
  // with the box unticked still play as no hazushi, and a rate of 150 still plays as 100, so
  // neither is told. Typing 12.6 changes the box twice, once by hand and once by the rewrite to
  // 13, yet must be told once.
  const std::vector<Case> cases{
      {"a new rate", false, 2, "80", {{80, std::nullopt}}},
      {"a rewritten rate, told once", false, 2, "12.6", {{13, std::nullopt}}},
      {"new hazushi games with the box ticked", true, 6, "35", {{100, 35}}},
      {"new hazushi games with the box unticked: the style played is the same", false, 6, "35", {}},
      {"the same rate written otherwise", false, 2, "100.0", {}},
      {"no number", false, 2, "abc", {}},
      {"zero", true, 6, "0", {}},
      {"an empty box", false, 2, "", {}},
      {"too large for the box", false, 2, "40000", {}},
      {"a rate above 100 plays as 100", false, 2, "150", {}},
      {"the hazushi box ticked", false, 0, "1", {{100, 20}}},
      {"the hazushi box unticked", true, 0, "", {{100, std::nullopt}}},
      {"the hazushi box left as it was", false, 0, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotInf slot;
    // Ticked before the listener is attached, so that this preparation does not appear among the
    // styles told.
    slot.setCheck2(c.tickedBefore);
    FakePlayStyleListener listener;
    slot.setPlayStyleListener(&listener);
    if (c.box == 0) {
      slot.setCheck2(*c.typed != '\0');
    } else {
      slot.Text1(c.box).setText(c.typed);
    }
    EXPECT_EQ(listener.told, c.told);
    // Whatever was told, the style reported must equal the one worked out from the rate, the
    // hazushi games and the tick as they now stand.
    EXPECT_EQ(slot.playStyle(), playedStyle(slot.stopRate(), slot.hazushiGames(), slot.Check2()));
  }
}

TEST(PlayStyleTest, ADetachedListenerHearsNothingAndAttachingTellsNothing) {
  testing_support::FakePlayStyleListener listener;
  SlotInf slot;
  slot.Text1(2).setText("90");  // before the attachment: the style it starts from
  slot.setPlayStyleListener(&listener);
  EXPECT_TRUE(listener.told.empty());
  slot.setCheck2(true);
  slot.setCheck2(true);           // ticked again: nothing changes
  slot.Text1(2).setText("90.4");  // rewritten to 90: the rate it had
  slot.setPlayStyleListener(nullptr);
  slot.Text1(6).setText("25");
  // Attaching must take the current style as the one to compare with. Measured against the older
  // 90 with 20 games, the rewrite to 25 below would look like a change and add a third entry to
  // the list.
  slot.setPlayStyleListener(&listener);  // takes the style as it stands: 90 with 25 games
  slot.Text1(6).setText("25.2");         // rewritten to 25: the games it had
  slot.setCheck2(false);
  EXPECT_EQ(listener.told, (std::vector<PlayStyle>{{90, 20}, {90, std::nullopt}}));
}

// Only rates above 100 are cut down: 99 passes unchanged and 101 becomes 100. Without the tick the
// hazushi games are left out of the style altogether.
TEST(PlayStyleTest, TheStyleIsPlayedAsTheBoxesGiveIt) {
  EXPECT_EQ(playedStyle(150, 20, false), (PlayStyle{100, std::nullopt}));
  EXPECT_EQ(playedStyle(80, 21, true), (PlayStyle{80, 21}));
  EXPECT_EQ(playedStopRate(99), 99);
  EXPECT_EQ(playedStopRate(101), 100);
}

class SettingTest : public SlotFixture {};

// Each column gets its own multiplier, so a wrong column shows up in the result. The list index is
// zero-based: setting six is index and level 5.
TEST_F(SettingTest, SettingSixUsesTheSixthOddsColumnAndMultipliers) {
  const std::array<double, 6> inc{1, 2, 3, 4, 5, 6};
  const std::array<double, 6> dec{10, 20, 30, 40, 50, 60};
  slot.SetIncValue(inc);
  slot.SetDecValue(dec);
  display.combo1.clear();
  slot.selectCombo1(5);
  EXPECT_EQ(slot.level(), 5);
  EXPECT_EQ(slot.Combo1ListIndex(), 5);
  EXPECT_EQ(display.combo1, (std::vector<int>{5}));

  // Count 100 in state 1 falls on プラム at setting 1 (88..156) and on ＢＡＲ at setting 6
  // (68..116).
  slot.setS_Counter(0);
  game(kCountBell, 0);  // bell pays 8
  // Coins put in are weighted by the sixth dec value and coins paid by the sixth inc value: -3 *
  // 60 + 8 * 6 = -132.
  EXPECT_EQ(slot.s_Counter(), -3 * 60 + 8 * 6);
  script.count(100);
  slot.Command1_Click(0);
  slot.Command1_Click(1);
  EXPECT_EQ(slot.nowGain()->Pattern, "ＢＡＲ");
  // The flag is already held after the draw press, before the reels are stopped.
  EXPECT_TRUE(slot.RegFlg());
}

TEST_F(SettingTest, ChoosingTheSameSettingAgainRaisesNothing) {
  slot.selectCombo1(3);
  display.combo1.clear();
  slot.selectCombo1(3);
  EXPECT_TRUE(display.combo1.empty());
  EXPECT_EQ(slot.level(), 3);
  // Valid indices are 0 to 5. A refused index must leave the level as it was.
  EXPECT_THROW(slot.selectCombo1(6), RuntimeError);
  EXPECT_EQ(slot.level(), 3);
}

class FlagBoxTest : public SlotFixture {};

// Check1(1) stands for BIG and Check1(0) for REG. A click on one box sets only its own flag, and
// there is no third box.
TEST_F(FlagBoxTest, TickingTheBigBoxByHandHoldsTheFlagAndUntickingClearsIt) {
  slot.clickCheck1(1, true);
  EXPECT_TRUE(slot.BigFlg());
  EXPECT_TRUE(slot.Check1(1));
  slot.clickCheck1(1, false);
  EXPECT_FALSE(slot.BigFlg());
  slot.clickCheck1(0, true);
  EXPECT_TRUE(slot.RegFlg());
  EXPECT_FALSE(slot.BigFlg());
  EXPECT_THROW(slot.clickCheck1(2, true), RuntimeError);
}

TEST_F(FlagBoxTest, FlagTickedByHandIsJudgedAtTheNextStopThatDrawsNothing) {
  // No bonus is drawn in this game, so the one that starts can only come from the flag ticked
  // here. Winning it uses the flag up and unticks the box.
  slot.clickCheck1(1, true);
  game(kCountNone);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "BonusStart(1)", "outputCoin(15)", "AbsorbGame(1)"}));
  EXPECT_FALSE(slot.Check1(1));
}

TEST_F(FlagBoxTest, ClickHandlerConfirmsTheBoxValue) {
  slot.clickCheck1(0, true);
  slot.setRegFlg(false);  // unticks the box, whose click confirms the flag
  EXPECT_FALSE(slot.RegFlg());
  EXPECT_FALSE(slot.Check1(0));
  // The handler copies the box into the flag, so running it again on an unticked box changes
  // nothing.
  slot.Check1_Click(0);
  EXPECT_FALSE(slot.RegFlg());
}

// A timer that ticks the machine only while it runs, as a real one would.
class TestTimer final : public AutoTimer {
 public:
  explicit TestTimer(SlotInf& slot) : m_slot(slot) {}
  void setInterval(int milliseconds) override { m_iInterval = milliseconds; }
  int interval() const override { return m_iInterval; }
  // An interval of 0 means stopped, so a tick after autoStop presses nothing.
  void tick() {
    if (m_iInterval > 0) m_slot.Timer1_Timer();
  }

 private:
  SlotInf& m_slot;
  int m_iInterval = 0;
};

class AutoPlayTest : public SlotFixture {};

TEST_F(AutoPlayTest, EachTickPressesExactlyTheLiveButton) {
  TestTimer timer(slot);
  slot.setTimer(&timer);
  EXPECT_FALSE(slot.isAuto());
  slot.autoStart();
  EXPECT_TRUE(slot.isAuto());
  EXPECT_EQ(timer.interval(), 1);
  EXPECT_EQ(owner.events, (Events{"autoStart"}));

  // One game is three ticks, with daiMode going 0 to 1 on the coins, 1 to 2 on the draw and 2 to 0
  // on the stop. Each scripted number is supplied just before the tick that uses it: the count
  // before the draw, the percent before the stop.
  owner.events.clear();
  timer.tick();
  EXPECT_EQ(slot.daiMode(), 1);
  EXPECT_EQ(owner.events, (Events{"inputCoin(3)"}));
  script.count(kCountBell);
  timer.tick();
  EXPECT_EQ(slot.daiMode(), 2);
  EXPECT_EQ(slot.lastCount(), kCountBell);
  script.percent(0);
  timer.tick();
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_EQ(owner.events, (Events{"inputCoin(3)", "outputCoin(8)", "AbsorbGame(1)"}));

  // After a won replay the game takes two ticks.
  owner.events.clear();
  timer.tick();
  script.count(kCountReplay);
  timer.tick();
  script.percent(0);
  timer.tick();
  // A won replay goes straight back to 1, with the next game ready to draw. That is why the events
  // below hold a single inputCoin(3) for two games.
  EXPECT_EQ(slot.daiMode(), 1);
  script.count(kCountNone);
  timer.tick();
  script.percent(0);
  timer.tick();
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_EQ(owner.events,
            (Events{"inputCoin(3)", "outputCoin(0)", "AbsorbGame(1)", "AbsorbGame(0)"}));
  // An empty script shows that the ticks used exactly the numbers supplied, so no press was
  // skipped or repeated.
  EXPECT_TRUE(script.empty());
}

TEST_F(AutoPlayTest, OwnerStoppingInsideAbsorbGameEndsTheTicks) {
  TestTimer timer(slot);
  slot.setTimer(&timer);
  // Auto play is stopped from within the stop press itself, while the machine is still in the
  // middle of its own handler.
  owner.onAbsorbGame = [this](bool) { slot.autoStop(); };
  slot.autoStart();
  owner.events.clear();
  timer.tick();
  script.count(kCountBell);
  timer.tick();
  script.percent(0);
  timer.tick();  // the stop runs to its end, autoStop inside it
  EXPECT_FALSE(slot.isAuto());
  EXPECT_EQ(timer.interval(), 0);
  EXPECT_EQ(owner.events, (Events{"inputCoin(3)", "outputCoin(8)", "AbsorbGame(1)", "autoStop"}));
  // With the interval at 0 these ticks reach no button: daiMode stays 0 and the four events stay
  // the only ones.
  for (int i = 0; i < 5; ++i) timer.tick();
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_EQ(owner.events.size(), 4u);
}

// With no timer set, isAuto still has to follow autoStart and autoStop, so the machine keeps a
// timer of its own that never ticks by itself in this test.
TEST(AutoPlayWithoutTimerTest, TheBuiltInTimerTellsWhetherAutoPlayRuns) {
  SlotInf slot;
  EXPECT_FALSE(slot.isAuto());
  slot.autoStart();
  EXPECT_TRUE(slot.isAuto());
  slot.autoStop();
  EXPECT_FALSE(slot.isAuto());
  slot.Timer1_Timer();  // nothing live before Reset: nothing is pressed
  EXPECT_EQ(slot.daiMode(), 0);
  EXPECT_EQ(slot.s_CounterBk, 0);
}

}  // namespace
}  // namespace pachislot::testing_support
