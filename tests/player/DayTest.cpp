// A day at the machine: made before its start-up, started once, with or without its data, on
// the machine its description gives; a new day starts from start-up values whatever the last one
// played.
#include "player/Day.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "machine/StandardMachine.h"
#include "record/DayData.h"

namespace pachislot {
namespace {

double fixedClock() {
  return 0.25;
}

// Auto-plays the day to `games` counted games from the fixed stream `seed`.
void autoPlay(Day& day, int games, std::uint64_t seed) {
  day.slot().random().seed(seed);
  day.tarnis().Text2.setText(std::to_string(games));
  day.tarnis().Command2_Click();
  for (int tick = 0; day.slot().isAuto() && tick < 1000 * (games + 100); ++tick) {
    day.slot().Timer1_Timer();
  }
  ASSERT_FALSE(day.slot().isAuto());
}

TEST(DayTest, StartsAtTheMachinesStartUpOnce) {
  Day day(standardMachine());
  day.slot().setTimeOfDay(&fixedClock);
  EXPECT_FALSE(day.started());
  EXPECT_EQ(day.slot().gainTop(), nullptr);  // no role chain before the start-up
  EXPECT_EQ(day.tarnis().money(), 0);
  EXPECT_FALSE(day.scoreGraph().isShown());

  day.start();
  EXPECT_TRUE(day.started());
  EXPECT_NE(day.slot().gainTop(), nullptr);
  EXPECT_EQ(day.slot().daiMode(), 0);
  EXPECT_EQ(day.slot().nowMode, 1);
  EXPECT_EQ(day.tarnis().money(), Tarnis::kStartMoney);
  EXPECT_EQ(day.tarnis().pals(), 0);
  EXPECT_TRUE(day.scoreGraph().isShown());

  // A second start-up would register the role chain again (error 1000) and refill the purse.
  day.slot().Command1_Click(0);  // the first coin press buys a lot
  const std::int32_t money = day.tarnis().money();
  ASSERT_EQ(money, Tarnis::kStartMoney - Tarnis::kLotPrice);
  EXPECT_NO_THROW(day.start());
  EXPECT_EQ(day.tarnis().money(), money);
  EXPECT_EQ(day.slot().daiMode(), 1);
}

TEST(DayTest, KeepsItsDataGameByGameOnlyWhenAskedTo) {
  Day kept(standardMachine());
  Day bare(standardMachine(), Day::Data::NotKept);
  ASSERT_NE(kept.data(), nullptr);
  EXPECT_EQ(bare.data(), nullptr);
  for (Day* day : {&kept, &bare}) {
    day->start();
    autoPlay(*day, 300, 11);
  }
  EXPECT_EQ(kept.data()->counts().games, 300);
  EXPECT_EQ(kept.data()->series().size(), 300u);
  // Without the data the day plays the very same games.
  EXPECT_EQ(bare.tarnis().games(), kept.tarnis().games());
  EXPECT_EQ(bare.tarnis().medalsPaidTotal(), kept.tarnis().medalsPaidTotal());
  EXPECT_EQ(bare.tarnis().money(), kept.tarnis().money());
}

TEST(DayTest, ANewDayStartsFromStartUpValuesWhateverTheLastOnePlayed) {
  Day first(standardMachine());
  first.start();
  autoPlay(first, 2000, 5);
  ASSERT_GT(first.tarnis().bigCount() + first.tarnis().regCount(), 0);

  Day next(standardMachine());
  next.start();
  EXPECT_EQ(next.tarnis().money(), Tarnis::kStartMoney);
  EXPECT_EQ(next.tarnis().pals(), 0);
  EXPECT_EQ(next.tarnis().games(), 0);
  EXPECT_EQ(next.tarnis().bigCount(), 0);
  EXPECT_EQ(next.tarnis().regCount(), 0);
  EXPECT_EQ(next.tarnis().medalsBetTotal(), 0);
  EXPECT_EQ(next.slot().s_Counter(), 0);
  EXPECT_EQ(next.slot().Credits(), 0);
  EXPECT_EQ(next.scoreGraph().ScoreGrid1.first(), nullptr);
  EXPECT_EQ(next.data()->counts().games, 0);
  EXPECT_TRUE(next.data()->series().empty());
}

// The standard machine but for its roles and its counter's bet multipliers.
MachineDescription otherMachine() {
  MachineDescription machine = standardMachine();
  machine.roles.resize(2);  // the Big and the Reg only
  machine.roles[0].pattern = "ＢＩＧ";
  machine.decValues = {200, 190, 180, 170, 160, 150};
  return machine;
}

TEST(DayTest, PlaysTheMachineItsDescriptionGives) {
  const MachineDescription machine = otherMachine();
  Day day(machine);
  EXPECT_EQ(&day.machine(), &machine);
  EXPECT_EQ(&day.tarnis().machine(), &machine);
  day.start();

  // The role chain is the description's.
  const Gain* first = day.slot().gainTop();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Pattern, "ＢＩＧ");
  ASSERT_NE(first->m_pNext, nullptr);
  EXPECT_EQ(first->m_pNext->Pattern, "ＢＡＲ");
  EXPECT_EQ(first->m_pNext->m_pNext, nullptr);

  // The counter falls by the bet times the description's bet multiplier of the setting.
  for (int level = 0; level < kSettingCount; ++level) {
    Day atLevel(machine);
    atLevel.start();
    atLevel.slot().selectCombo1(level);
    atLevel.slot().Command1_Click(0);
    EXPECT_EQ(atLevel.slot().s_Counter(),
              -3 * static_cast<std::int32_t>(machine.decValues[static_cast<std::size_t>(level)]))
        << "setting " << level + 1;
  }
}

TEST(DayTest, RefusesAMachineWithRulesOtherThanThoseTheGameIsBuiltWith) {
  MachineDescription machine = standardMachine();
  machine.rules.bigGames = 24;
  EXPECT_THROW(Day{machine}, std::invalid_argument);
  machine.rules = kMachineRules;
  EXPECT_NO_THROW(Day{machine});
}

}  // namespace
}  // namespace pachislot
