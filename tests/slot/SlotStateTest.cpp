// The machine's state as a value: a machine put back to another's state stands where it stood,
// shows it on its panel, and plays on press for press as the first one does when both draw the
// same random numbers.
#include <gtest/gtest.h>

#include "SlotTestSupport.h"
#include "runtime/Text.h"
#include "support/ErrorNumber.h"

namespace pachislot::testing_support {
namespace {

// A machine of the role table drawing from its own generator.
struct FreeMachine {
  FreeMachine() { rig.slot.random().setSource(nullptr); }
  SlotRig rig;
  SlotInf& slot() { return rig.slot; }
};

TEST(SlotStateTest, AMachinePutBackToAStatePlaysOnPressForPressAsTheFirstOne) {
  FreeMachine first;
  SlotInf& a = first.slot();
  a.random().seed(11);
  a.selectCombo1(5);
  a.Text1(2).setText("80");
  a.setCheck2(true);
  a.Text1(6).setText("21");

  int bonuses = 0;
  int checkpoints = 0;
  for (int press = 1; press <= 60000; ++press) {
    a.Timer1_Timer();
    if (a.isBonus) ++bonuses;
    if (press % 2999 != 0) continue;
    ++checkpoints;
    const SlotState state = a.state();
    FreeMachine second;
    SlotInf& b = second.slot();
    b.restore(state);
    ASSERT_EQ(b.state(), state) << "press " << press;
    a.random().seed(1000 + static_cast<std::uint64_t>(press));
    b.random().seed(1000 + static_cast<std::uint64_t>(press));
    for (int more = 0; more < 400; ++more) {
      a.Timer1_Timer();
      b.Timer1_Timer();
      ASSERT_EQ(b.state(), a.state()) << "press " << press << " + " << more;
    }
  }
  EXPECT_EQ(checkpoints, 20);
  EXPECT_GT(bonuses, 0) << "the run went through bonuses";
}

TEST(SlotStateTest, ThePanelShowsThePutBackState) {
  SlotState state = FreeMachine().slot().state();
  state.credits = 37;
  state.daiMode = 1;
  state.counter = -4864;
  state.bonusOut = 212;
  state.nowMode = 2;
  state.isBonus = true;
  state.retBonusCount = 12;
  state.retJacGameCount = 1;
  state.bigFlg = false;
  state.regFlg = true;
  state.check1 = {true, false};
  state.check3[0] = true;
  state.check3[4] = true;
  state.option1 = 3;
  state.option2 = 1;
  state.combo1 = 3;
  state.level = 3;
  state.rateText = "90";
  state.stopRate = 90;
  state.check2 = true;
  state.shownNumbers = 0xFF;  // every number box set
  state.shownSymbol = 3;      // the symbol box shows a role's pattern
  state.shownRole = 2;
  state.shownPayout = 10;

  FreeMachine machine;
  SlotInf& slot = machine.slot();
  FakeDisplay& shown = machine.rig.display;
  slot.restore(state);
  EXPECT_EQ(shown.shows("Text1(0)"), "37");
  EXPECT_EQ(shown.shows("Text1(4)"), "-4864");
  EXPECT_EQ(shown.shows("Text1(5)"), "212");
  EXPECT_EQ(shown.shows("Text2(0)"), "18");  // Big small-role games played: 30 - 12
  EXPECT_EQ(shown.shows("Text2(1)"), "1");
  EXPECT_EQ(shown.shows("Text1(2)"), "90");
  const Gain* second = slot.gainTop()->m_pNext.get();
  ASSERT_EQ(second->m_pOption, 2);
  EXPECT_EQ(shown.shows("Text1(1)"), second->Pattern);
  EXPECT_EQ(shown.shows("Text1(3)"), "10");
  EXPECT_TRUE(shown.ticked("Check1(0)"));
  EXPECT_FALSE(shown.ticked("Check1(1)"));
  EXPECT_TRUE(shown.ticked("Check3(0)"));
  EXPECT_TRUE(shown.ticked("Check3(4)"));
  EXPECT_FALSE(shown.ticked("Check3(1)"));
  EXPECT_FALSE(shown.ticked("Command1(0)"));
  EXPECT_TRUE(shown.ticked("Command1(1)"));
  ASSERT_FALSE(shown.option1.empty());
  EXPECT_EQ(shown.option1.back(), 3);
  EXPECT_EQ(shown.option2.back(), 1);
  EXPECT_EQ(shown.combo1.back(), 3);
  EXPECT_EQ(slot.level(), 3);
  EXPECT_TRUE(slot.Check2());
  EXPECT_TRUE(slot.RegFlg());
  EXPECT_EQ(slot.state(), state);
}

TEST(SlotStateTest, BoxesTheMachineHadNotSetStayEmptyWhenPutBack) {
  FreeMachine fresh;
  SlotState state = fresh.slot().state();  // before any game: the number boxes never set
  state.counter = 256;
  state.bonusOut = 15;
  FreeMachine machine;
  machine.slot().restore(state);
  const FakeDisplay& shown = machine.rig.display;
  EXPECT_EQ(shown.shows("Text1(4)"), "");
  EXPECT_EQ(shown.shows("Text1(5)"), "");
  EXPECT_EQ(shown.shows("Text2(0)"), "");
  EXPECT_EQ(shown.shows("Text2(1)"), "");
  EXPECT_EQ(shown.shows("Text1(1)"), "");
  EXPECT_EQ(shown.shows("Text1(3)"), "");
  EXPECT_EQ(machine.slot().Text1Shown(4), "");
  EXPECT_EQ(machine.slot().state(), state);
}

TEST(SlotStateTest, ADrawnRoleTheChainDoesNotHaveIsRefused) {
  FreeMachine machine;
  SlotState state = machine.slot().state();
  state.nowGain = 9;  // the chain has eight roles
  state.credits = 12;
  EXPECT_EQ(errorNumberOf([&] { machine.slot().restore(state); }), 9);
  EXPECT_EQ(machine.slot().Credits(), SlotRig::kStartCredit) << "nothing was put back";
}

}  // namespace
}  // namespace pachislot::testing_support
