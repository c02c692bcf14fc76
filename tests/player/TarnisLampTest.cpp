// The three bonus lamps, driven by the lamp tick from the machine's state.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "TarnisTestSupport.h"
#include "player/Tarnis.h"

namespace pachislot {
namespace {

using testing_support::FakeMainDisplay;

constexpr std::uint32_t DY = kDarkYellow;
constexpr std::uint32_t Y = kYellow;
constexpr std::uint32_t DR = kDarkRed;
constexpr std::uint32_t R = kRed;

struct Tick {
  std::int16_t nowMode;
  bool blinkAfter;
  std::uint32_t left, right, middle;
  bool setsColours;  // the tick sets all three, left, right, middle; otherwise none
};

TEST(TarnisLampTest, TheLampsBlinkInTwoTickCyclesInBonusStatesAndComeBackToRestOnce) {
  Tarnis t{standardMachine()};
  FakeMainDisplay d;
  t.setDisplay(&d);
  t.Form_Load();
  ASSERT_EQ(t.SlotInf1.nowMode, 1);

  const Tick ticks[] = {
      // At start-up in the high state the designed colours stay and no tick sets any.
      {1, false, DY, DY, DR, false},
      {1, false, DY, DY, DR, false},
      // Big small-role games: only the middle lamp changes, dark red first.
      {2, true, DY, DY, DR, true},
      {2, false, DY, DY, R, true},
      {2, true, DY, DY, DR, true},
      // A JAC set after a Big tick that left the phase bright: dark sides and red middle first.
      {3, false, DY, DY, R, true},
      {3, true, Y, Y, DR, true},
      {3, false, DY, DY, R, true},
      // Back in an ordinary state: rest colours once, then nothing.
      {1, false, DY, DY, DR, true},
      {0, false, DY, DY, DR, false},
      {1, false, DY, DY, DR, false},
      // The next bonus starts in the phase the last one left.
      {2, true, DY, DY, DR, true},
      {2, false, DY, DY, R, true},
      // A state the machine never has: the lamps stay as they are.
      {7, false, DY, DY, R, false},
      // Back to rest from a red middle lamp.
      {0, false, DY, DY, DR, true},
      {0, false, DY, DY, DR, false},
  };
  int step = 0;
  for (const Tick& tick : ticks) {
    d.lampCalls.clear();
    t.SlotInf1.nowMode = tick.nowMode;
    t.Timer1_Timer();
    EXPECT_EQ(TarnisTestAccess::blink(t), tick.blinkAfter) << "tick " << step;
    EXPECT_EQ(t.lampColor(Lamp::Shape1Left), tick.left) << "tick " << step;
    EXPECT_EQ(t.lampColor(Lamp::Shape1Right), tick.right) << "tick " << step;
    EXPECT_EQ(t.lampColor(Lamp::Shape2), tick.middle) << "tick " << step;
    if (tick.setsColours) {
      const std::vector<std::pair<Lamp, std::uint32_t>> expected{{Lamp::Shape1Left, tick.left},
                                                                 {Lamp::Shape1Right, tick.right},
                                                                 {Lamp::Shape2, tick.middle}};
      EXPECT_EQ(d.lampCalls, expected) << "tick " << step;
    } else {
      EXPECT_TRUE(d.lampCalls.empty()) << "tick " << step;
    }
    ++step;
  }
}

TEST(TarnisLampTest, WithNoDisplayTheLampsAreKeptAllTheSame) {
  Tarnis t{standardMachine()};
  t.Form_Load();
  t.SlotInf1.nowMode = 3;
  t.Timer1_Timer();
  EXPECT_EQ(t.lampColor(Lamp::Shape1Left), kYellow);
  EXPECT_EQ(t.lampColor(Lamp::Shape1Right), kYellow);
  EXPECT_EQ(t.lampColor(Lamp::Shape2), kDarkRed);
  t.SlotInf1.nowMode = 1;
  t.Timer1_Timer();
  EXPECT_EQ(t.lampColor(Lamp::Shape1Left), kDarkYellow);
  EXPECT_EQ(t.lampColor(Lamp::Shape2), kDarkRed);
}

}  // namespace
}  // namespace pachislot
