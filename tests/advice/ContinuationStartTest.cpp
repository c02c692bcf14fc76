// Where a continuation starts: under the day's true setting, the machine built from what the
// player saw stands where the real one stands, and plays on the very games the real one plays from
// the same stream; under another setting only the setting and the counter differ.
#include "advice/ContinuationStart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "advice/AdviceTestSupport.h"

namespace pachislot::advice {
namespace {

using testing::freshReading;
using testing::PressedDay;

struct DayCase {
  int setting;
  PlayStyle style;
  std::uint64_t stream;
};
// Stop 80 misses bonus-ins and flags, stop 20 holds flags for games; stop 100 with hazushi 1 misses
// the last JAC-in at once.
const DayCase kDays[] = {{6, {80, 20}, 1}, {1, {}, 2}, {5, {100, 1}, 3}, {3, {20, 25}, 4}};

// Whether the continuation's machine stands as the real one, for every field that plays.
void expectSameStanding(const SlotState& built, const SlotState& real) {
  EXPECT_EQ(built.level, real.level);
  EXPECT_EQ(built.isBonus, real.isBonus);
  EXPECT_EQ(built.nowMode, real.nowMode);
  EXPECT_EQ(built.counter, real.counter);
  EXPECT_EQ(built.bigFlg, real.bigFlg);
  EXPECT_EQ(built.regFlg, real.regFlg);
  EXPECT_EQ(built.daiMode, real.daiMode);
  EXPECT_EQ(built.credits, real.credits);
  EXPECT_EQ(built.retBonusCount, real.retBonusCount);
  EXPECT_EQ(built.retJacGameCount, real.retJacGameCount);
  EXPECT_EQ(built.stopRate, real.stopRate);
  EXPECT_EQ(built.hazushiGames, real.hazushiGames);
  EXPECT_EQ(built.check2, real.check2);
  // The bonus-game mark is the next coin press's to set.
  if (real.isBonus) {
    EXPECT_EQ(built.jacIn, real.jacIn);
  }
  if (real.nowMode == 3) {
    EXPECT_EQ(built.jacGames, real.jacGames);
    EXPECT_EQ(built.jacHits, real.jacHits);
  }
}

TEST(ContinuationStartTest, UnderTheTrueSettingTheMachineStandsWhereTheRealOneStands) {
  int bonuses = 0;
  int flags = 0;
  int freeGames = 0;
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.setting);
    const PlaySetup setup{c.style, "7"};
    const ContinuationStart start(standardMachine(), setup);
    PressedDay pressed(c.setting, c.style, c.stream);
    analysis::SequenceEstimator reading = freshReading();
    std::size_t taken = 0;
    UniformRandom unused;
    for (int draw = 1; draw <= 8000; ++draw) {
      pressed.playDraw();
      const auto log = pressed.day().data()->log();
      for (; taken < log.size(); ++taken) ASSERT_FALSE(reading.add(log[taken]));
      const SeenDay seen = seeDay(pressed.day(), reading);
      const DayState built = start.stateFor(seen, c.setting, unused);
      const DayState real = pressed.day().state();
      SCOPED_TRACE(draw);
      expectSameStanding(built.slot, real.slot);
      EXPECT_EQ(built.accounts.money, real.accounts.money);
      EXPECT_EQ(built.accounts.pals, real.accounts.pals);
      bonuses += real.slot.isBonus ? 1 : 0;
      flags += real.slot.bigFlg || real.slot.regFlg ? 1 : 0;
      freeGames += real.slot.daiMode == 1 ? 1 : 0;
      if (::testing::Test::HasFailure()) return;
    }
  }
  // The days went through what the standing must carry.
  EXPECT_GT(bonuses, 100);
  EXPECT_GT(flags, 100);
  EXPECT_GT(freeGames, 100);
}

TEST(ContinuationStartTest, UnderTheTrueSettingTheContinuationPlaysTheRealDaysGames) {
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.setting);
    const PlaySetup setup{c.style, "7"};
    const ContinuationStart start(standardMachine(), setup);
    PressedDay pressed(c.setting, c.style, c.stream + 10);
    for (const int draws : {1, 37, 240, 411, 1000}) {
      pressed.playDraws(draws);
      analysis::SequenceEstimator reading = freshReading();
      for (const DrawRecord& draw : pressed.day().data()->log()) ASSERT_FALSE(reading.add(draw));
      UniformRandom unused;
      DayState built = start.stateFor(seeDay(pressed.day(), reading), c.setting, unused);
      const DayState real = pressed.day().state();
      // The carried count and percent are the generator's, not the player's: taken over, the
      // same stream then draws the same games.
      built.slot.lastCount = real.slot.lastCount;
      built.slot.lastPercent = real.slot.lastPercent;
      const UniformRandom stream = pressed.day().slot().random();
      MachinePlay fromReal(standardMachine(), real, stream);
      MachinePlay fromSeen(standardMachine(), built, stream);
      fromReal.play(400);
      fromSeen.play(400);
      ASSERT_TRUE(std::equal(fromReal.log().begin(), fromReal.log().end(), fromSeen.log().begin(),
                             fromSeen.log().end()))
          << "after " << pressed.day().data()->log().size() << " draws";
      EXPECT_EQ(fromSeen.balance() - fromSeen.startBalance(),
                fromReal.balance() - fromReal.startBalance());
      EXPECT_EQ(fromSeen.purse(), fromReal.purse());
    }
  }
}

TEST(ContinuationStartTest, UnderAnotherSettingOnlyTheSettingAndItsCounterDiffer) {
  PressedDay pressed(2, {}, 21);
  pressed.playDraws(1800);
  analysis::SequenceEstimator reading = freshReading();
  for (const DrawRecord& draw : pressed.day().data()->log()) ASSERT_FALSE(reading.add(draw));
  const ContinuationStart start(standardMachine(), PlaySetup{});
  const SeenDay seen = seeDay(pressed.day(), reading);
  UniformRandom unused;
  const DayState two = start.stateFor(seen, 2, unused);
  for (int setting = 1; setting <= kSettingCount; ++setting) {
    SCOPED_TRACE(setting);
    DayState other = start.stateFor(seen, setting, unused);
    EXPECT_EQ(other.slot.level, setting - 1);
    EXPECT_EQ(other.slot.combo1, setting - 1);
    EXPECT_EQ(other.slot.counter, *reading.counter(setting - 1));
    other.slot.level = two.slot.level;
    other.slot.combo1 = two.slot.combo1;
    other.slot.counter = two.slot.counter;
    other.slot.s_CounterBk = two.slot.s_CounterBk;
    other.slot.nowMode = two.slot.nowMode;  // a free game's state is the setting's own
    EXPECT_EQ(other, two);
  }
  EXPECT_THROW((void)start.stateFor(seen, 0, unused), std::invalid_argument);
}

TEST(ContinuationStartTest, AReplayTheDrawsLeaveOpenIsWonAtItsChance) {
  // A log ending in a replay drawn (it pays nothing, so the draws cannot tell whether it stopped).
  analysis::SequenceEstimator reading = freshReading();
  const auto roles = standardMachine().roles;
  std::uint8_t replay = 0;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (roles[i].attrib == kAttribReplay) replay = static_cast<std::uint8_t>(i + 1);
  }
  ASSERT_NE(replay, 0);
  ASSERT_FALSE(reading.add({DrawKind::Ordinary, replay, 3, 0}));
  ASSERT_EQ(reading.standing().replayWon, analysis::Told::Unknown);
  const SeenDay seen{reading, Purse{}, std::nullopt};
  for (const int rate : {100, 95, 50}) {
    SCOPED_TRACE(rate);
    const ContinuationStart start(standardMachine(), PlaySetup{{rate, std::nullopt}, "7"});
    UniformRandom random;
    random.seed(3, 3);
    int free = 0;
    constexpr int kTries = 20000;
    for (int i = 0; i < kTries; ++i) free += start.stateFor(seen, 1, random).slot.daiMode;
    // Replays stop below the rate, and always below 90.
    const double chance = std::max(rate, 90) / 100.0;
    const double sd = std::sqrt(chance * (1 - chance) / kTries);
    EXPECT_NEAR(free / static_cast<double>(kTries), chance, 3.4 * sd + 1e-12);
  }
  // The panel's word wins over the draws'.
  const SeenDay shown{reading, Purse{}, false};
  UniformRandom random;
  EXPECT_EQ(
      ContinuationStart(standardMachine(), PlaySetup{}).stateFor(shown, 1, random).slot.daiMode, 0);
}

}  // namespace
}  // namespace pachislot::advice
