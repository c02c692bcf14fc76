#include "hall/HallFloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "slot/SlotInfCycle.h"

namespace pachislot::hall {
namespace {

HallConfig floorHall(std::uint64_t seed = 5) {
  HallConfig c;
  c.machines = 6;
  c.seed = seed;
  c.policy = *hallPreset("通常営業");
  return c;
}

const std::array<analysis::SettingFigures, 6>& figures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), analysis::PlayStyle{});
  return outcome.figures;
}

// Plays `games` games at the seat as a window would: on the lent day's own auto play, a game
// at a time, the floor caught up after each.
void playAtSeat(HallFloor& floor, int games) {
  Session& session = floor.session();
  std::unique_ptr<Day> day = session.lend();
  for (int g = 0; g < games && floor.gameFits(); ++g) {
    day->tarnis().SlotInf1.autoGame(day->tarnis(), [](const SlotInf&) {});
    floor.catchUp();
  }
  session.giveBack(std::move(day));
}

TEST(HallFloorTest, EveryTileShowsItsMachinesCounterAndNoSettingUntilClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.wait(3 * 36000);  // 13:00
  EXPECT_EQ(floor.clock(), 3 * 36000);
  for (int m = 0; m < floor.machines(); ++m) {
    const Tile tile = floor.tile(m);
    const CounterView counter = floor.day().counter(m);
    EXPECT_EQ(tile.number, 1101 + m);
    EXPECT_EQ(tile.counter.games, counter.games);
    EXPECT_EQ(tile.counter.bigs, counter.bigs);
    EXPECT_EQ(tile.counter.regs, counter.regs);
    EXPECT_EQ(tile.counter.sinceBonus, counter.sinceBonus);
    EXPECT_EQ(tile.free, floor.day().free(m));
    EXPECT_EQ(tile.past.size(), static_cast<std::size_t>(kHistoryDays));
    EXPECT_FALSE(tile.setting.has_value()) << m;
    EXPECT_NEAR(std::accumulate(tile.estimate.begin(), tile.estimate.end(), 0.0), 1.0, 1e-9);
  }
  const ClosingResult& closing = floor.close();
  ASSERT_EQ(closing.settings.size(), 6u);
  for (int m = 0; m < floor.machines(); ++m) {
    EXPECT_EQ(floor.tile(m).setting, closing.settings[static_cast<std::size_t>(m)]) << m;
    EXPECT_EQ(floor.tile(m).counter.games, floor.day().day(m).counter().games());
  }
}

TEST(HallFloorTest, TheSeatsGamesGoIntoItsCounterAndTheSittingIntoTheDay) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.wait(36000);
  const auto free = floor.bestFree();
  ASSERT_TRUE(free.has_value());
  const std::int64_t before = floor.tile(*free).counter.games;
  const Tenths sat = floor.clock();
  floor.sit(*free);
  EXPECT_TRUE(floor.tile(*free).seated);
  EXPECT_FALSE(floor.tile(*free).free);
  EXPECT_NE(floor.bestFree(), free) << "the seat is no move";
  playAtSeat(floor, 400);
  const std::int64_t played = floor.session().games();
  EXPECT_GT(played, 200);
  EXPECT_EQ(floor.tile(*free).counter.games, before + played);
  EXPECT_GE(floor.clock(), sat + played * kGameTenths);
  const SeatTaken& taken = floor.leave();
  EXPECT_EQ(taken.number, 1101 + *free);
  EXPECT_EQ(taken.result.games, played);
  EXPECT_EQ(taken.result.from, sat);
  EXPECT_DOUBLE_EQ(floor.yen(), taken.result.balance);
  EXPECT_THROW(floor.leave(), std::logic_error);
  EXPECT_TRUE(floor.tile(*free).free);
}

// A window may catch up after many games at once (a run of games between two frames): each draw
// is timed by the state its log says it was played in, so the clock and the bonuses' times are
// those of the hall playing the same games itself.
TEST(HallFloorTest, CatchingUpAfterARunOfGamesTimesThemAsTheHallPlaysThem) {
  HallFloor window(standardMachine(), floorHall(), figures());
  HallFloor hall(standardMachine(), floorHall(), figures());
  window.wait(9000);
  hall.wait(9000);
  int machine = 0;
  while (!window.tile(machine).free) ++machine;
  window.sit(machine);
  hall.sit(machine);
  Session& session = window.session();
  std::unique_ptr<Day> day = session.lend();
  for (int run = 0; run < 40; ++run) {
    for (int g = 0; g < 37; ++g) {
      day->tarnis().SlotInf1.autoGame(day->tarnis(), [](const SlotInf&) {});
    }
    window.catchUp();
  }
  const std::int64_t draws = day->data()->counts().draws;
  session.giveBack(std::move(day));
  for (std::int64_t d = 0; d < draws; ++d) ASSERT_TRUE(hall.playGame().has_value());
  EXPECT_EQ(window.clock(), hall.clock());
  const CounterView a = window.day().counter(machine);
  const CounterView b = hall.day().counter(machine);
  ASSERT_GT(b.bonuses.size(), 3u);
  EXPECT_EQ(a.games, b.games);
  EXPECT_EQ(a.bonuses.back().at, b.bonuses.back().at);
}

TEST(HallFloorTest, WhileThePlayerWaitsTheOthersPlayOnAndTheClockStopsAtClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  std::int64_t at10 = 0;
  for (int m = 0; m < floor.machines(); ++m) at10 += floor.tile(m).counter.games;
  floor.wait(4 * 36000);
  std::int64_t at14 = 0;
  for (int m = 0; m < floor.machines(); ++m) at14 += floor.tile(m).counter.games;
  EXPECT_GT(at14, at10 + 1000) << "six machines over four hours";
  floor.wait(20 * 36000);
  EXPECT_EQ(floor.clock(), kClosing);
  EXPECT_FALSE(floor.gameFits());
}

TEST(HallFloorTest, AGameFitsOnlyWhileABonusGameEndsByClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.wait(kClosing - kBonusGameTenths);
  EXPECT_TRUE(floor.gameFits());
  floor.wait(1);
  EXPECT_FALSE(floor.gameFits());
}

TEST(HallFloorTest, TheBestFreeMachineIsTheFreeOneTheEstimateExpectsMostOf) {
  HallFloor floor(standardMachine(), floorHall(9), figures());
  floor.wait(6 * 36000);
  const std::optional<int> best = floor.bestFree();
  ASSERT_TRUE(best.has_value());
  for (int m = 0; m < floor.machines(); ++m) {
    const Tile tile = floor.tile(m);
    if (tile.free) {
      EXPECT_LE(tile.payout, floor.tile(*best).payout) << m;
    }
  }
  EXPECT_TRUE(floor.tile(*best).free);
}

TEST(HallFloorTest, ClosingScoresEachMachinePlayedAndPlaysTheOracleFromTheArrival) {
  HallFloor floor(standardMachine(), floorHall(11), figures());
  floor.wait(2 * 36000);
  const Tenths arrival = floor.clock();
  std::vector<int> sat;
  for (int round = 0; round < 3; ++round) {
    const auto machine = floor.bestFree();
    ASSERT_TRUE(machine.has_value());
    floor.sit(*machine);
    sat.push_back(*machine);
    playAtSeat(floor, 300);
    floor.leave();
  }
  floor.sit(sat.back());  // back to the one just left: one score for it
  playAtSeat(floor, 100);
  const double seatedYen = floor.yen();
  const ClosingResult& closing = floor.close();
  EXPECT_EQ(closing.arrival, arrival);
  EXPECT_EQ(closing.seats.size(), 4u) << "the seat at closing is left";
  double yen = 0;
  std::int64_t games = 0;
  for (const SeatTaken& seat : closing.seats) {
    yen += seat.result.balance;
    games += seat.result.games;
  }
  EXPECT_DOUBLE_EQ(closing.yen, yen);
  EXPECT_DOUBLE_EQ(closing.yen, seatedYen + closing.seats.back().result.balance);
  EXPECT_EQ(closing.games, games);
  std::vector<int> numbers;
  for (int m : sat) {
    if (std::find(numbers.begin(), numbers.end(), 1101 + m) == numbers.end()) {
      numbers.push_back(1101 + m);
    }
  }
  ASSERT_EQ(closing.scores.size(), numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const SeatScore& score = closing.scores[i];
    EXPECT_EQ(score.number, numbers[i]);
    EXPECT_EQ(score.setting, closing.settings[static_cast<std::size_t>(score.number - 1101)]);
    EXPECT_EQ(score.named, score.share >= HallFloor::kNamingShare);
    EXPECT_EQ(score.hit, score.named && score.likeliest == score.setting);
  }
  // The oracle sat at the best setting there was and played it out.
  EXPECT_TRUE(closing.oracle.played);
  EXPECT_GT(closing.oracle.games, 4000);
  EXPECT_EQ(closing.oracle.mainSetting,
            *std::max_element(closing.settings.begin(), closing.settings.end()))
      << "a machine of the best setting is free at 12:00 on this seed";
  EXPECT_EQ(&floor.close(), &closing) << "closing once";
  EXPECT_THROW(floor.sit(0), std::logic_error);
}

TEST(HallFloorTest, TheNextDayShowsTodaysCounterAmongItsLastDays) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.sit(0);
  playAtSeat(floor, 200);
  floor.close();
  const std::int64_t closedAt = floor.day().day(0).counter().games();
  floor.nextDay();
  EXPECT_EQ(floor.dayIndex(), 1u);
  EXPECT_FALSE(floor.closed());
  EXPECT_TRUE(floor.seats().empty());
  EXPECT_EQ(floor.clock(), kOpening);
  ASSERT_EQ(floor.tile(0).past.size(), static_cast<std::size_t>(kHistoryDays));
  EXPECT_EQ(floor.tile(0).past.back().counter.games, closedAt);
}

}  // namespace
}  // namespace pachislot::hall
