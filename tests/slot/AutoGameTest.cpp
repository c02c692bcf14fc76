// A whole game of auto play per call (SlotInf::autoGame) against the auto-play ticks: from the same
// random stream the two press the same buttons in the same order, so every event, everything
// shown and every field of the machine come out the same, also when an owner refuses medals,
// stops auto play inside an event or a display is attached.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "SlotTestSupport.h"
#include "slot/SlotInfCycle.h"

namespace pachislot::testing_support {
namespace {

// Everything of the machine a test can read, as one text per field.
std::vector<std::string> fieldsOf(SlotInf& slot) {
  std::vector<std::string> f = {
      std::to_string(slot.Credits()),
      std::to_string(slot.daiMode()),
      std::to_string(slot.BigFlg()),
      std::to_string(slot.RegFlg()),
      std::to_string(slot.s_Counter()),
      std::to_string(slot.BonusOut()),
      std::to_string(slot.retBonusCount()),
      std::to_string(slot.retJacGameCount()),
      std::to_string(slot.isBonus),
      std::to_string(slot.isBonusGame),
      std::to_string(slot.nowMode),
      std::to_string(slot.s_CounterBk),
      std::to_string(slot.lastCount()),
      std::to_string(slot.lastPercent()),
      std::to_string(slot.bet()),
      std::to_string(slot.replay()),
      std::to_string(slot.jacIn()),
      std::to_string(slot.jacGames()),
      std::to_string(slot.jacHits()),
      std::to_string(slot.Option1Selected()),
      std::to_string(slot.Option2Selected()),
      std::to_string(slot.isAuto()),
      std::to_string(slot.random().last()),
  };
  for (int i = 0; i < 2; ++i) f.push_back("Check1 " + std::to_string(slot.Check1(i)));
  for (int i = 0; i < 12; ++i) f.push_back("Check3 " + std::to_string(slot.Check3(i)));
  for (int i = 0; i < kCommandCount; ++i) {
    f.push_back("Command1 " + std::to_string(slot.Command1Enabled(i)));
  }
  for (int i = 0; i <= 6; ++i) f.push_back("Text1 " + slot.Text1Shown(i));
  for (int i = 0; i < 2; ++i) f.push_back("Text2 " + slot.Text2Shown(i));
  return f;
}

struct Case {
  const char* what;
  bool shown;           // a display attached
  int refuseEvery;      // the owner inserts nothing at every n-th shortage (0: never)
  bool stopInLackCoin;  // the owner stops auto play at its 5th shortage
  int stopRate;
};

// One machine of the pair: the standard machine, reset, seeded, at the case's style, with an
// owner that inserts medals on shortage (or refuses them) and stops auto play after 3000 settled
// games.
class Rig {
 public:
  explicit Rig(const Case& c) : m_case(c) {
    slot.setOwner(&owner);
    if (c.shown) slot.setDisplay(&display);
    slot.setTimeOfDay(&fixedClock);
    slot.setGain(standardMachine().buildRoleChain());
    slot.SetIncValue(standardMachine().incValues);
    slot.SetDecValue(standardMachine().decValues);
    slot.Reset();
    slot.random().seed(77, 3);
    slot.Text1(2).setText(std::to_string(c.stopRate));
    slot.setCheck2(true);
    owner.onLackCoin = [this] {
      ++m_shortages;
      if (m_case.stopInLackCoin && m_shortages == 5) slot.autoStop();
      if (m_case.refuseEvery > 0 && m_shortages % m_case.refuseEvery == 0) return;
      slot.InsertCoins(10);
    };
    owner.onAbsorbGame = [this](bool) {
      if (++settled == 3000) slot.autoStop();
    };
    slot.autoStart();
  }

  SlotInf slot;
  FakeOwner owner;
  FakeDisplay display;
  int settled = 0;
  std::int64_t draws = 0;
  std::int64_t presses = 0;

 private:
  Case m_case;
  int m_shortages = 0;
};

class AutoGameTest : public ::testing::TestWithParam<Case> {};

TEST_P(AutoGameTest, PlaysTheGamesTheTicksPlayPressForPress) {
  const Case& c = GetParam();
  Rig ticked(c);
  Rig gameByGame(c);

  // The ticks, as the panel's timer gives them; a draw is seen when the stop is live after one.
  while (ticked.slot.isAuto()) {
    ticked.slot.Timer1_Timer();
    ++ticked.presses;
    if (ticked.slot.daiMode() == 2) ++ticked.draws;
    ASSERT_LT(ticked.presses, 100000);
  }
  while (gameByGame.slot.isAuto()) {
    const int presses =
        gameByGame.slot.autoGame(gameByGame.owner, [&gameByGame](const SlotInf& machine) {
          EXPECT_EQ(machine.daiMode(), 2);  // right after the draw
          ++gameByGame.draws;
        });
    ASSERT_GE(presses, 1);
    ASSERT_LE(presses, 3);
    gameByGame.presses += presses;
    ASSERT_LT(gameByGame.presses, 100000);
  }

  EXPECT_GT(ticked.draws, 10);
  EXPECT_EQ(gameByGame.presses, ticked.presses);
  EXPECT_EQ(gameByGame.draws, ticked.draws);
  EXPECT_EQ(gameByGame.settled, ticked.settled);
  EXPECT_EQ(gameByGame.owner.events, ticked.owner.events);
  EXPECT_EQ(fieldsOf(gameByGame.slot), fieldsOf(ticked.slot));
  EXPECT_EQ(gameByGame.display.history, ticked.display.history);
  EXPECT_EQ(gameByGame.display.ticks, ticked.display.ticks);
  EXPECT_EQ(gameByGame.display.option1, ticked.display.option1);
  EXPECT_EQ(gameByGame.display.option2, ticked.display.option2);
}

INSTANTIATE_TEST_SUITE_P(Owners, AutoGameTest,
                         ::testing::Values(Case{"Plain", false, 0, false, 100},
                                           Case{"Shown", true, 0, false, 100},
                                           Case{"StopRate60", false, 0, false, 60},
                                           Case{"RefusesMedals", true, 3, false, 80},
                                           Case{"StopsInLackCoin", true, 0, true, 100}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.what);
                         });

// A source of its own numbers (an LCG), so that a draw from it differs from the machine's stream.
class StepSource final : public RandomSource {
 public:
  std::uint32_t next24() override {
    m_state = m_state * 1103515245u + 12345u;
    return (m_state >> 8) & 0xFFFFFFu;
  }

 private:
  std::uint32_t m_state = 1;
};

// A scripted source installed or taken away inside a game (in a shortage's event, before the
// draw, or right after the draw, before the stop) is drawn from at the very next draw, in a game
// played whole as in one played tick by tick.
TEST(AutoGameSourceTest, ASourceInstalledOrRemovedInsideAGameIsDrawnFromAtTheNextDraw) {
  const Case plain{"Plain", false, 0, false, 100};
  Rig ticked(plain);
  Rig gameByGame(plain);
  StepSource tickedSource;
  StepSource gameSource;
  // Shortages 4 to 7 draw from the source, from the coin of the 4th on; so do draws 300 to 449,
  // from the stop of the 300th on.
  const auto inShortage = [](Rig& rig, StepSource& source, int& shortages) {
    ++shortages;
    if (shortages == 4) rig.slot.random().setSource(&source);
    if (shortages == 8) rig.slot.random().setSource(nullptr);
    rig.slot.InsertCoins(10);
  };
  const auto afterDraw = [](Rig& rig, StepSource& source) {
    ++rig.draws;
    if (rig.draws == 300) rig.slot.random().setSource(&source);
    if (rig.draws == 450) rig.slot.random().setSource(nullptr);
  };
  int tickedShortages = 0;
  int gameShortages = 0;
  ticked.owner.onLackCoin = [&] { inShortage(ticked, tickedSource, tickedShortages); };
  gameByGame.owner.onLackCoin = [&] { inShortage(gameByGame, gameSource, gameShortages); };

  while (ticked.slot.isAuto()) {
    ticked.slot.Timer1_Timer();
    if (ticked.slot.daiMode() == 2) afterDraw(ticked, tickedSource);
    ASSERT_LT(++ticked.presses, 100000);
  }
  while (gameByGame.slot.isAuto()) {
    gameByGame.presses += gameByGame.slot.autoGame(
        gameByGame.owner, [&](const SlotInf&) { afterDraw(gameByGame, gameSource); });
    ASSERT_LT(gameByGame.presses, 100000);
  }

  EXPECT_GT(tickedShortages, 8);
  EXPECT_GT(ticked.draws, 450);
  EXPECT_EQ(gameByGame.presses, ticked.presses);
  EXPECT_EQ(gameByGame.owner.events, ticked.owner.events);
  EXPECT_EQ(fieldsOf(gameByGame.slot), fieldsOf(ticked.slot));
  // The source was drawn from as often in both.
  EXPECT_EQ(gameSource.next24(), tickedSource.next24());
}

TEST(AutoGameEdgeTest, PressesNothingWhenAutoPlayIsOffOrNoButtonIsLive) {
  SlotRig rig;
  int drawn = 0;
  const auto countDraw = [&drawn](const SlotInf&) { ++drawn; };
  EXPECT_EQ(rig.slot.autoGame(rig.owner, countDraw), 0);  // auto play off
  EXPECT_TRUE(rig.owner.events.empty());

  SlotInf unreset;
  FakeOwner owner;
  unreset.setOwner(&owner);
  unreset.autoStart();
  EXPECT_EQ(unreset.autoGame(owner, countDraw), 0);  // no button live before Reset
  EXPECT_EQ(drawn, 0);
}

TEST(AutoGameEdgeTest, AGameStartedAtTheStopPressesTheStopOnly) {
  SlotRig rig;
  rig.slot.Command1_Click(0);
  rig.script.count(kCountBell);
  rig.slot.Command1_Click(1);
  rig.slot.autoStart();
  rig.script.percent(0);
  int drawn = 0;
  EXPECT_EQ(rig.slot.autoGame(rig.owner, [&drawn](const SlotInf&) { ++drawn; }), 1);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(rig.slot.daiMode(), 0);
}

TEST(AutoGameEdgeTest, RefusesAnOwnerTheMachineDoesNotReportTo) {
  SlotRig rig;
  rig.slot.autoStart();
  FakeOwner stranger;
  EXPECT_THROW(rig.slot.autoGame(stranger, [](const SlotInf&) {}), std::invalid_argument);
  EXPECT_EQ(rig.slot.daiMode(), 0);
}

}  // namespace
}  // namespace pachislot::testing_support
