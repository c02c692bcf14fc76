/*
 * Checks the floor a player walks: its tiles, clock, sittings, closing and the replay of kept
 * sittings. A test builds a floor from a fixed seed, waits, sits at a machine, plays through the
 * session's lent day or through playGame, then leaves or closes and compares the tiles with the
 * day beneath them. Because the seed fixes the hall, two floors built alike can be held against
 * each other, and several tests rest on this. The order is wait, sit, play, leave, close, and
 * sitting after closing throws.
 */
#include "hall/HallAdvice.h"
#include "hall/HallFloor.h"
#include "hall/SittingPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "slot/SlotInfCycle.h"

namespace pachislot::hall {
namespace {

// Six machines and a fixed seed: two floors built from the same seed hold the same hall, which the
// tests comparing two floors count on.
HallConfig floorHall(std::uint64_t seed = 5) {
  HallConfig c;
  c.machines = 6;
  c.seed = seed;
  c.policy = *hallPreset("通常営業");
  return c;
}

// The analysis runs at the first call and is kept in a static, so the reference returned stays
// valid for every later test.
const std::array<analysis::SettingFigures, 6>& figures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), PlayStyle{});
  return outcome.figures;
}

// Plays `games` games at the seat as a window would: on the lent day's own auto play, a game
// at a time, the floor caught up after each.
void playAtSeat(HallFloor& floor, int games) {
  // The lent day is owned here until giveBack takes it again. Fewer than `games` games are played
  // if closing comes near, since the loop also stops once the next game no longer fits.
  Session& session = floor.session();
  std::unique_ptr<Day> day = session.lend();
  for (int g = 0; g < games && floor.gameFits(); ++g) {
    day->tarnis().SlotInf1.autoGame(day->tarnis(), [](const SlotInf&) {});
    floor.catchUp();
  }
  session.giveBack(std::move(day));
}

// Tiles are compared with the day's own counters at 13:00 and again after closing, when the
// settings may at last be shown.
TEST(HallFloorTest, EveryTileShowsItsMachinesCounterAndNoSettingUntilClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  // Time runs in tenths of a second from opening at 10:00, so 36000 is one hour.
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
    // The history is full even on the first day, before this floor has closed a day.
    EXPECT_EQ(tile.past.size(), static_cast<std::size_t>(kHistoryDays));
    EXPECT_FALSE(tile.setting.has_value()) << m;
    // The estimate is a chance for each setting, so it sums to one. The start value must be 0.0,
    // as an int 0 would make accumulate cut each partial sum to a whole number.
    EXPECT_NEAR(std::accumulate(tile.estimate.begin(), tile.estimate.end(), 0.0), 1.0, 1e-9);
  }
  const ClosingResult& closing = floor.close();
  ASSERT_EQ(closing.settings.size(), 6u);
  for (int m = 0; m < floor.machines(); ++m) {
    EXPECT_EQ(floor.tile(m).setting, closing.settings[static_cast<std::size_t>(m)]) << m;
    // At closing the tile has reached the machine's whole-day counter; before that it shows only
    // the games up to the clock.
    EXPECT_EQ(floor.tile(m).counter.games, floor.day().day(m).counter().games());
  }
}

// Follows one sitting from sitting down to leaving. The machine's counter and the clock are read
// first, so that the others' earlier games can be told from the player's.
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
  // Two optionals are compared, so this also holds when no other machine is free and bestFree is
  // empty.
  EXPECT_NE(floor.bestFree(), free) << "the seat is no move";
  playAtSeat(floor, 400);
  // The count comes from the session, not from the 400 asked for, because not each game run need
  // be a counted one.
  const std::int64_t played = floor.session().games();
  EXPECT_GT(played, 200);
  EXPECT_EQ(floor.tile(*free).counter.games, before + played);
  // Only a lower bound: bonus games take time too, on top of the counted games.
  EXPECT_GE(floor.clock(), sat + played * kGameTenths);
  const SeatTaken& taken = floor.leave();
  EXPECT_EQ(taken.number, 1101 + *free);
  EXPECT_EQ(taken.result.games, played);
  EXPECT_EQ(taken.result.from, sat);
  // This is the only sitting of the day, so the floor's total is its balance.
  EXPECT_DOUBLE_EQ(floor.yen(), taken.result.balance);
  EXPECT_THROW(floor.leave(), std::logic_error);
  EXPECT_TRUE(floor.tile(*free).free);
}

// A window may catch up after many games at once (a run of games between two frames): each draw
// is timed by the state its log says it was played in, so the clock and the bonuses' times are
// those of the hall playing the same games itself.
TEST(HallFloorTest, CatchingUpAfterARunOfGamesTimesThemAsTheHallPlaysThem) {
  // Both floors share seed and waiting time. One plays on the lent day with late catching up, the
  // other one playGame at a time.
  HallFloor window(standardMachine(), floorHall(), figures());
  HallFloor hall(standardMachine(), floorHall(), figures());
  window.wait(9000);
  hall.wait(9000);
  int machine = 0;
  while (!window.tile(machine).free) ++machine;
  // The index found on one floor serves for both, since they are the same hall at the same time.
  window.sit(machine);
  hall.sit(machine);
  Session& session = window.session();
  std::unique_ptr<Day> day = session.lend();
  // 40 runs of 37 games, 1480 in all, with a single catchUp after each run.
  for (int run = 0; run < 40; ++run) {
    for (int g = 0; g < 37; ++g) {
      day->tarnis().SlotInf1.autoGame(day->tarnis(), [](const SlotInf&) {});
    }
    window.catchUp();
  }
  // The draws are read while the day is still held here, because moving it into giveBack empties
  // the pointer.
  const std::int64_t draws = day->data()->counts().draws;
  session.giveBack(std::move(day));
  for (std::int64_t d = 0; d < draws; ++d) ASSERT_TRUE(hall.playGame().has_value());
  EXPECT_EQ(window.clock(), hall.clock());
  const CounterView a = window.day().counter(machine);
  const CounterView b = hall.day().counter(machine);
  // With more than three bonuses the runs did cross bonus states, and back() below has an element
  // to read.
  ASSERT_GT(b.bonuses.size(), 3u);
  EXPECT_EQ(a.games, b.games);
  EXPECT_EQ(a.bonuses.back().at, b.bonuses.back().at);
}

// The floor's wait takes a length of time, not a time of day: four hours from opening lead to
// 14:00, and twenty more would pass closing, so the clock is held at kClosing.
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

// Tests the exact edge: with just one game's length left a game fits, and a tenth of a second
// later it does not.
TEST(HallFloorTest, AGameFitsOnlyWhileItEndsByClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.wait(kClosing - kGameTenths);
  EXPECT_TRUE(floor.gameFits());
  floor.wait(1);
  EXPECT_FALSE(floor.gameFits());
}

// Seated in a bonus, the next game is a bonus game.
TEST(HallFloorTest, InABonusTheNextGameFitsOnlyWhileABonusGameEndsByClosing) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.wait(36000);
  int machine = 0;
  while (!floor.tile(machine).free) ++machine;
  floor.sit(machine);
  while (!floor.session().inBonus()) ASSERT_TRUE(floor.playGame().has_value());
  // The wait is the rest of the day less one bonus game, measured from the present clock, so
  // exactly one bonus game still fits.
  floor.wait(kClosing - kBonusGameTenths - floor.clock());
  EXPECT_TRUE(floor.gameFits());
  floor.wait(kGameTenths);
  // What is left is kBonusGameTenths less kGameTenths, enough for an ordinary game but not for a
  // bonus game. This shows that the session's state decides which length is used.
  EXPECT_FALSE(floor.gameFits()) << "an ordinary game would fit";
  EXPECT_FALSE(floor.playGame().has_value()) << "as the hall plays it";
}

// At 16:00 no free tile may have a higher payout than the chosen one; equal payouts are allowed.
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

// Three sittings chosen by bestFree and a fourth at the last machine again, the fourth still open
// when the floor closes.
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
  // Taken while the fourth sitting is open. Its balance is not yet in yen(), so closing must add
  // exactly that one.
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
  // Builds the expected score order: each machine once, in the order first sat at. bestFree may
  // pick a machine again, so duplicates are dropped here and not only for the fourth sitting.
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
    // A setting is named only when its share reaches kNamingShare, and only a named one can be a
    // hit, however right the likeliest was.
    EXPECT_EQ(score.named, score.share >= HallFloor::kNamingShare);
    EXPECT_EQ(score.hit, score.named && score.likeliest == score.setting);
  }
  // The oracle sat at the best setting there was and played it out.
  EXPECT_TRUE(closing.oracle.played);
  EXPECT_GT(closing.oracle.games, 4000);
  EXPECT_EQ(closing.oracle.mainSetting,
            *std::max_element(closing.settings.begin(), closing.settings.end()))
      << "a machine of the best setting is free at 12:00 on this seed";
  // The addresses are compared: a second close hands back the same result object and does not
  // score the day again.
  EXPECT_EQ(&floor.close(), &closing) << "closing once";
  EXPECT_THROW(floor.sit(0), std::logic_error);
}

TEST(HallFloorTest, TheNextDayShowsTodaysCounterAmongItsLastDays) {
  HallFloor floor(standardMachine(), floorHall(), figures());
  floor.sit(0);
  playAtSeat(floor, 200);
  floor.close();
  // Read before nextDay, after which floor.day() is the new day and its counters start over.
  const std::int64_t closedAt = floor.day().day(0).counter().games();
  floor.nextDay();
  EXPECT_EQ(floor.dayIndex(), 1u);
  EXPECT_FALSE(floor.closed());
  EXPECT_TRUE(floor.seats().empty());
  EXPECT_EQ(floor.clock(), kOpening);
  ASSERT_EQ(floor.tile(0).past.size(), static_cast<std::size_t>(kHistoryDays));
  EXPECT_EQ(floor.tile(0).past.back().counter.games, closedAt);
}

// A sitting kept as its draws, their styles and its last press plays again to the same day: every
// machine's counter and the clock as they were, on a hall that has gone on to a second day too.
TEST(HallFloorTest, KeptSittingsPlayAgainToTheSameCounters) {
  // Plays three sittings over two days, keeps them as SittingPlay records, and replays the records
  // on a fresh floor of the same seed.
  HallFloor played(standardMachine(), floorHall(), figures());
  std::vector<std::vector<SittingPlay>> days(2);
  // Plays one sitting on the lent day and records it: where and when it began, the style of each
  // draw, and the phase the machine was left in.
  const auto playWindowStyle = [&](int day, int machine, std::vector<int> rates, int gamesEach) {
    SittingPlay play;
    play.machine = machine;
    play.satAt = played.clock();
    Session& session = played.sit(machine);
    std::unique_ptr<Day> lent = session.lend();
    SlotInf& slot = lent->slot();
    for (const int rate : rates) {
      slot.Text1(2).setText(std::to_string(rate));
      for (int g = 0; g < gamesEach; ++g) {
        lent->tarnis().SlotInf1.autoGame(lent->tarnis(), [](const SlotInf&) {});
        const PlayStyle style = slot.playStyle();
        // The flag tells a style without hazushi from one whose hazushi is 0, as both pass 0 as
        // the value.
        play.addDraw(style.stopRate, style.hazushi.value_or(0), style.hazushi.has_value());
        played.catchUp();
      }
    }
    // Auto play is stopped before the press by hand, and the phase is read after the press, so the
    // record holds a machine left partway.
    if (slot.isAuto()) slot.autoStop();
    slot.Command1_Click(slot.daiMode());  // a coin in, and up
    play.phase = slot.daiMode();
    session.giveBack(std::move(lent));
    played.leave();
    days[static_cast<std::size_t>(day)].push_back(play);
  };
  played.wait(6000);
  playWindowStyle(0, 1, {100, 20, 60}, 150);
  played.wait(1800);
  playWindowStyle(0, 4, {100}, 300);
  // Draws of one style gather in one stretch: 450 draws at three rates make three stretches.
  ASSERT_EQ(days[0][0].stretches.size(), 3u);
  played.nextDay();
  played.wait(20000);
  playWindowStyle(1, 2, {30, 100}, 200);
  played.wait(600);

  // The text kept reads back whole.
  for (const auto& day : days) {
    for (const SittingPlay& play : day) EXPECT_EQ(readPlayText(playText(play)), play);
  }
  HallFloor again(standardMachine(), floorHall(), figures());
  // The target clock is needed because the last wait came after the last sitting, and no record
  // holds it.
  replayHall(again, days, played.clock(), false);
  EXPECT_EQ(again.dayIndex(), 1u);
  EXPECT_EQ(again.clock(), played.clock());
  for (int m = 0; m < again.machines(); ++m) {
    const CounterView a = played.day().counter(m);
    const CounterView b = again.day().counter(m);
    EXPECT_EQ(a.games, b.games) << m;
    EXPECT_EQ(a.bigs, b.bigs) << m;
    EXPECT_EQ(a.net, b.net) << m;
    EXPECT_EQ(played.tile(m).past.back(), again.tile(m).past.back()) << m;
  }
  // seats() holds the present day only: one sitting, though the first day had two.
  ASSERT_EQ(again.seats().size(), 1u);
  EXPECT_EQ(again.seats()[0].result.games, played.seats()[0].result.games);
}

// Each text breaks one rule of the form accepted at the end, such as a missing part, a letter, a
// rate of 101 or a stretch of no draws, and reading gives nothing rather than a part.
TEST(HallFloorTest, AKeptSittingTextThatDoesNotReadWholeGivesNothing) {
  for (const char* text :
       {"", "1 0 0", "1 0 3 7", "1 -5 0 7", "x 0 0 7", "1 0 0 7 10:100:0", "1 0 0 7 10:101:0:0",
        "1 0 0 7 0:100:0:0", "1 0 0 7 10:100:0:2", "1 999999 0 7"}) {
    EXPECT_FALSE(readPlayText(text).has_value()) << text;
  }
  EXPECT_TRUE(readPlayText("1 0 0 7 10:100:0:0").has_value());
}

// Given the advice, closing plays its day too from the player's arrival, on the same streams:
// the same closed day played by the advice's seat and stopping rule, whose games at a high
// setting are counted as the player's are.
TEST(HallFloorTest, ClosingWithTheAdvicePlaysItsDayFromTheArrival) {
  // The advice is made from few paths, so the test checks relations between results and no fixed
  // amounts.
  HallAdviceSetup setup;
  setup.paths = 48;
  setup.readPaths = 16;
  const HallConfig config = floorHall(13);
  const auto advice = HallAdvice::make(standardMachine(), config.policy, setup, figures());
  ASSERT_TRUE(advice.ok()) << advice.fault().text();
  HallFloor floor(standardMachine(), config, figures());
  floor.wait(3 * 36000);
  int machine = 0;
  while (!floor.tile(machine).free) ++machine;
  floor.sit(machine);
  playAtSeat(floor, 300);
  // The advice is passed as a plain pointer; the `advice` result above owns it and outlives the
  // call.
  const ClosingResult& closing = floor.close(advice.value().get());
  ASSERT_TRUE(closing.advisor.has_value());
  EXPECT_LE(closing.advisor->highGames, closing.advisor->games);
  // There was one sitting, so its games count as high in full when the setting is 4 or more, and
  // otherwise not at all.
  const bool high = closing.settings[static_cast<std::size_t>(machine)] >= 4;
  EXPECT_EQ(closing.highGames, high ? closing.games : 0);
  // The same seat policy on the same day again gives the same day.
  HallFloor again(standardMachine(), config, figures());
  again.wait(3 * 36000);
  again.sit(machine);
  playAtSeat(again, 300);
  const ClosingResult& twice = again.close(advice.value().get());
  EXPECT_DOUBLE_EQ(twice.advisor->yen, closing.advisor->yen);
  EXPECT_EQ(twice.advisor->games, closing.advisor->games);
  // Without advice, closing leaves the advisor's result empty.
  EXPECT_FALSE(HallFloor(standardMachine(), config, figures()).close().advisor.has_value());
}

}  // namespace
}  // namespace pachislot::hall
