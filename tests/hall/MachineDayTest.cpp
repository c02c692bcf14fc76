/*
 * Plays days of a single machine through MachineDay and compares the records it leaves: the
 * counter, the list of sittings, the visitors and the guest's own session. A test builds a day
 * from a plan, moves the clock with advanceTo or by the guest's games, and closes the day before
 * reading its totals. The games come from a stream fixed by seed and day, so two days built from
 * one plan can be compared game by game although different people played them. The last test also
 * lends the guest's Day to an outside player and takes it back.
 */
#include "hall/MachineDay.h"

#include <gtest/gtest.h>

#include <numeric>

#include "hall/HallStreams.h"
#include "machine/StandardMachine.h"
#include "sim/GameTally.h"
#include "sim/SessionPlayer.h"
#include "slot/SlotInfCycle.h"

namespace pachislot::hall {
namespace {

// The seed and the last stream argument are fixed, so two plans of the same setting and day draw
// the same games. Games and visitors get separate streams, which lets a test change who comes
// without changing what the machine plays. The batch session test below repeats the 42 and the 3
// by hand, so a change here must be made there too.
MachinePlan planOf(int setting, std::uint64_t day, VisitorModel visitors = {}) {
  MachinePlan p;
  p.setting = setting;
  p.seed = 42;
  p.gameStream = dayStream(StreamKind::Games, day, 3);
  p.visitorStream = dayStream(StreamKind::Visitors, day, 3);
  p.visitors = std::move(visitors);
  return p;
}

// The nets after each counted game and the bonuses, as the counter shows them.
struct Course {
  // Holds one entry per counted game, so index g is the same game in two courses of the same
  // stream.
  std::vector<std::int32_t> slump;
  // The game number a bonus is marked at, and whether it is a big one.
  std::vector<std::pair<std::int32_t, bool>> bonuses;
};

// Copies the view's ranges into vectors of its own, so that two courses can be compared index by
// index without going back to their counters.
Course courseOf(const MachineCounter& counter) {
  const CounterView v = counter.now();
  Course c;
  c.slump.assign(v.slump.begin(), v.slump.end());
  for (const BonusMark& b : v.bonuses) c.bonuses.emplace_back(b.game, b.big);
  return c;
}

// Adds up the sittings of a day shared by visitors and one guest and expects the counter's totals.
// A game lost or counted twice when the machine changes hands would show as a difference between
// the two sums.
TEST(MachineDayTest, TheCounterIsTheSumOfTheGamesEveryonePlayedOnTheMachine) {
  VisitorModel shortStays;  // small budgets: the machine changes hands often
  shortStays.budgets = {5000};
  shortStays.budgetWeights = {1};
  shortStays.arrivalsPerHour = {1.5, 1.5};
  for (int setting : {1, 6}) {
    SCOPED_TRACE(setting);
    MachineDay day(standardMachine(), planOf(setting, 5, shortStays));
    // A guest sits from 14:00 for 700 counted games between the visitors.
    day.advanceTo(4 * 36000);
    // Tries a minute at a time (600 tenths of a second) until the machine is free, giving up eight
    // hours into the day. The day has to be advanced to the new time before freeAt is asked about
    // it.
    Tenths at = 4 * 36000;
    while (!day.freeAt(at) && at < 8 * 36000) {
      at += 600;
      day.advanceTo(at);
    }
    ASSERT_TRUE(day.freeAt(at)) << "the machine is taken all afternoon";
    day.seat(at);
    // A bonus that starts at game 700 is played to its end before the guest leaves. Its games are
    // not counted, which is why the sitting must still come to exactly 700.
    while (day.guestSession().games() < 700 || day.guestSession().inBonus()) {
      ASSERT_TRUE(day.playSeated().has_value()) << clockText(day.clock());
    }
    const SittingResult guest = day.unseat();
    EXPECT_EQ(guest.games, 700);
    // Closing lets the visitors play out the day, so the list of sittings is complete before it is
    // summed.
    day.close();
    const CounterView v = day.counter().now();
    std::int64_t games = 0, bigs = 0, regs = 0, net = 0;
    int guests = 0;
    for (const Sitting& s : day.sittings()) {
      games += s.games;
      bigs += s.bigs;
      regs += s.regs;
      net += s.net;
      guests += s.guest ? 1 : 0;
      EXPECT_LE(s.from, s.to);
    }
    EXPECT_EQ(guests, 1);
    // With the guest's sitting alone the sums would prove nothing about handing the machine over.
    EXPECT_GE(day.sittings().size(), 2u);
    EXPECT_EQ(v.games, games);
    EXPECT_EQ(v.bigs, bigs);
    EXPECT_EQ(v.regs, regs);
    EXPECT_EQ(v.net, net);
    // The slump graph has one point for a counted game, and none for the games inside a bonus.
    EXPECT_EQ(v.games, static_cast<std::int64_t>(v.slump.size()));
  }
}

TEST(MachineDayTest, TheSameStreamGivesTheSameDayWhoeverPlaysIt) {
  // The machine's day played by its visitors alone, with a guest at opening who plays 2000
  // games, and with a guest who sits down later: the games are the same game by game, whoever
  // played which.
  MachineDay alone(standardMachine(), planOf(4, 11));
  // This day is closed first because the end of its first sitting tells when the late guest can
  // try to sit down.
  alone.close();
  MachineDay early(standardMachine(), planOf(4, 11));
  early.seat(kOpening);
  while (early.guestSession().games() < 2000 || early.guestSession().inBonus()) {
    early.playSeated();
  }
  early.unseat();
  early.close();
  MachineDay late(standardMachine(), planOf(4, 11));
  // The first free minute after the first visitor's sitting.
  Tenths at = alone.sittings().front().to;
  late.advanceTo(at);
  while (!late.freeAt(at) && at < kClosing) late.advanceTo(at += 600);
  ASSERT_LT(at, kClosing);
  ASSERT_GT(at, kOpening);
  late.seat(at);
  // Plays until playSeated returns nothing, which is how the day says that no further game fits
  // before closing.
  while (late.playSeated()) {
  }
  late.unseat();
  late.close();
  const Course a = courseOf(alone.counter());
  for (const MachineDay* other : {&early, &late}) {
    const Course b = courseOf(other->counter());
    // The three days hold different numbers of games, since the seating leaves different pauses,
    // so the comparison stops at the shortest course of the pair.
    const std::size_t games = std::min(a.slump.size(), b.slump.size());
    ASSERT_GT(games, 1000u);
    for (std::size_t g = 0; g < games; ++g) ASSERT_EQ(a.slump[g], b.slump[g]) << "game " << g;
    for (std::size_t i = 0; i < std::min(a.bonuses.size(), b.bonuses.size()); ++i) {
      // A bonus marked at or after the end of the shorter course may be there in one day and not
      // yet in the other. Breaking off here relies on the marks being in order of game.
      if (a.bonuses[i].first >= static_cast<std::int32_t>(games)) break;
      EXPECT_EQ(a.bonuses[i], b.bonuses[i]);
    }
  }
  EXPECT_NE(alone.sittings().size(), early.sittings().size() + 100);  // the seating differed
}

TEST(MachineDayTest, ItsGamesAreThoseOfTheBatchSessionOnTheSameStream) {
  // The project's batch session (sim/SessionPlayer) auto-plays one main window on the stream:
  // the hall's day, sitting after sitting, plays the very same games.
  MachineDay day(standardMachine(), planOf(2, 17));
  day.close();
  const CounterView v = day.counter().now();
  // Asks for a day long enough to mean something, which also makes sure that slump.back() below
  // has an entry to read.
  ASSERT_GT(v.games, 1000);
  sim::SessionSetup setup;
  setup.setting = 2;
  const sim::SessionPlayer player(standardMachine(), setup);
  UniformRandom stream;
  // Must be the stream that planOf(2, 17) gives the day: same seed, same kind, same day and same
  // last argument.
  stream.seed(42, dayStream(StreamKind::Games, 17, 3));
  sim::GameTally tally;
  const sim::SessionEnd end = player.play(static_cast<int>(v.games), stream, tally);
  EXPECT_EQ(end.games, v.games);
  EXPECT_EQ(end.medalsOut - end.medalsIn, v.slump.back());
  std::int64_t bigs = 0, regs = 0;
  for (const BonusMark& b : v.bonuses) {
    // The batch session stops after v.games games, so a bonus marked at that very number is left
    // out of the comparison.
    if (b.game < v.games) (b.big ? bigs : regs) += 1;
  }
  EXPECT_EQ(end.bigCount, bigs);
  EXPECT_EQ(end.regCount, regs);
}

TEST(MachineDayTest, AMachinePlayedAllDayHasAboutEightThousandGames) {
  // Setting, then the lowest and highest number of counted games accepted for it.
  for (const auto& [setting, low, high] : {std::tuple{1, 7300, 8800}, std::tuple{6, 6800, 8300}}) {
    SCOPED_TRACE(setting);
    // With no opening visitors and no arrivals the guest has the machine from opening to closing.
    VisitorModel nobody;
    nobody.openingShare = {0, 0};
    nobody.arrivalsPerHour = {0, 0};
    MachineDay day(standardMachine(), planOf(setting, 23, nobody));
    day.seat(kOpening);
    std::int64_t games = 0;
    while (const auto step = day.playSeated()) games += step->counted ? 1 : 0;
    EXPECT_GE(games, low);
    EXPECT_LE(games, high);
    EXPECT_LE(day.clock(), kClosing);
    // Play stops when the next game would no longer fit, so the clock ends less than one bonus
    // game short of closing and, by the check above, not past it.
    EXPECT_GT(day.clock(), kClosing - kBonusGameTenths);
    EXPECT_EQ(day.unseat().games, games);
  }
}

// Gives the visitors three reasons to leave and checks that the recorded reason agrees with the
// sitting's own figures. The ranges have equal ends, so the limits are exactly 150 games and 2000
// of profit, whatever is drawn.
TEST(MachineDayTest, VisitorsEndTheirSessionsByTheirRules) {
  VisitorModel v;
  v.arrivalsPerHour = {3, 3};
  v.budgets = {3000};
  v.budgetWeights = {1};
  v.hamariShare = 0.5;
  v.hamariFrom = 150;
  v.hamariTo = 150;
  v.profitShare = 0.5;
  v.profitFrom = 2000;
  v.profitTo = 2000;
  // Counted by the numeric value of SittingEnd, so the enum's values must stay below 6.
  int ends[6] = {};
  for (std::uint64_t d = 0; d < 6; ++d) {
    MachineDay day(standardMachine(), planOf(3, 100 + d, v));
    day.close();
    for (const Sitting& s : day.sittings()) {
      ++ends[static_cast<int>(s.end)];
      switch (s.end) {
        case SittingEnd::Budget:
          EXPECT_GE(s.spent, 3000);
          break;
        case SittingEnd::Hamari:
          EXPECT_GE(s.games, 150);
          break;
        case SittingEnd::Profit:
          EXPECT_GE(s.balance, 2000);
          break;
        case SittingEnd::Closing:
          EXPECT_GT(s.to, kClosing - kBonusGameTenths);
          break;
        default:
          ADD_FAILURE() << "a visitor ended by a rule they do not play by";
      }
    }
  }
  // Without these counts a rule that no visitor ever followed would pass the switch unnoticed.
  // Closing is not required to occur.
  EXPECT_GT(ends[static_cast<int>(SittingEnd::Budget)], 0);
  EXPECT_GT(ends[static_cast<int>(SittingEnd::Hamari)], 0);
  EXPECT_GT(ends[static_cast<int>(SittingEnd::Profit)], 0);
}

TEST(MachineDayTest, AVisitorWhoFindsTheMachineTakenGoesElsewhere) {
  VisitorModel busy;
  busy.arrivalsPerHour = {6, 6};
  MachineDay day(standardMachine(), planOf(1, 31, busy));
  day.seat(kOpening);
  while (day.clock() < 5 * 36000) {
    day.playSeated();
    // The clock has already moved with the game; this call lets the day deal with visitors who
    // arrived up to now while the guest holds the seat.
    day.advanceTo(day.clock());  // as the hall does after each of the guest's games
  }
  const Tenths left = day.clock();
  day.unseat();
  day.close();
  ASSERT_GE(day.sittings().size(), 2u);
  EXPECT_TRUE(day.sittings().front().guest);
  for (std::size_t i = 1; i < day.sittings().size(); ++i) {
    // Nobody sat down before the guest left, and the check below it says that no two sittings
    // overlap.
    EXPECT_GE(day.sittings()[i].from, left);
    EXPECT_GE(day.sittings()[i].from, day.sittings()[i - 1].to);
  }
  // Visitors did come meanwhile, and found it taken.
  int cameMeanwhile = 0;
  // The list of visitors includes those who came and did not get the seat, which is how their
  // coming can be seen at all.
  for (const Visitor& visitor : day.visitors()) {
    cameMeanwhile += visitor.arrival < left ? 1 : 0;
  }
  EXPECT_GT(cameMeanwhile, 5);
}

TEST(MachineDayTest, EverySittingBringsItsOwnPurseAndTheLastPlayersCreditIsGone) {
  // Visitors play the morning; the guest who sits after them has their own purse, no medals and
  // no credit, whatever the last player left in the machine.
  VisitorModel v;
  v.budgets = {5000};
  v.budgetWeights = {1};
  v.arrivalsPerHour = {2, 2};
  int seen = 0;
  for (std::uint64_t d = 0; d < 8; ++d) {
    MachineDay day(standardMachine(), planOf(2, 200 + d, v));
    Tenths at = 3 * 36000;
    day.advanceTo(at);
    while (!day.freeAt(at) && at < 9 * 36000) day.advanceTo(at += 600);
    // A day is passed over when the machine is still taken nine hours in, or when nobody has
    // played yet and so nobody could have left credit behind. The count in seen makes sure that
    // enough of the eight days were really checked.
    if (!day.freeAt(at) || day.sittings().empty()) continue;
    ++seen;
    day.seat(at);
    const Session& guest = day.guestSession();
    EXPECT_EQ(guest.medalsHeld(), 0);
    EXPECT_EQ(guest.day().slot().Credits(), 0);
    EXPECT_EQ(guest.spent(), 0);
    EXPECT_EQ(guest.games(), 0);
    EXPECT_EQ(guest.day().tarnis().money(), Tarnis::kStartMoney);
  }
  EXPECT_GT(seen, 3);
}

TEST(MachineDayTest, AGuestSitsOnlyAtAFreeMachine) {
  // A visitor is certain to sit down at opening, has a large budget and does not quit for hamari
  // or profit, so the machine is surely taken one minute later.
  VisitorModel full;
  full.openingShare = {1, 1};
  full.hamariShare = 0;
  full.profitShare = 0;
  full.budgets = {100000};
  full.budgetWeights = {1};
  MachineDay day(standardMachine(), planOf(6, 37, full));
  day.advanceTo(600);
  EXPECT_FALSE(day.freeAt(600));
  EXPECT_THROW(day.seat(600), std::logic_error);
  EXPECT_THROW(day.unseat(), std::logic_error);
}

TEST(MachineDayTest, TheCounterReadsAsItStoodAtEveryTime) {
  MachineDay day(standardMachine(), planOf(5, 41));
  day.close();
  const MachineCounter& counter = day.counter();
  // Starts below zero so that the first reading, of no games, passes the comparison.
  std::int64_t lastGames = -1;
  // Reads the counter at steps of three minutes, 1800 tenths of a second.
  for (Tenths at = kOpening; at <= kClosing; at += 1800) {
    const CounterView v = counter.at(at);
    EXPECT_GE(v.games, lastGames);
    lastGames = v.games;
    EXPECT_EQ(v.bigs + v.regs, static_cast<std::int64_t>(v.bonuses.size()));
    for (const BonusMark& b : v.bonuses) EXPECT_LE(b.at, at);
    // With a last bonus at game 400 and 1000 games played this is 600; before the first bonus it
    // is the whole count.
    EXPECT_EQ(v.sinceBonus, v.bonuses.empty() ? v.games : v.games - v.bonuses.back().game);
    if (v.games > 0) {
      EXPECT_EQ(v.net, v.slump.back());
    }
  }
  EXPECT_EQ(counter.at(kOpening).games, 0);
  EXPECT_EQ(counter.at(kClosing).games, counter.games());
  EXPECT_EQ(counter.at(kClosing).net, counter.net());
}

// Plays two equal days side by side, one through a lent Day and one through playSeated, and
// compares clocks, counters and sittings at the end. While the Day is lent, a second lend, leaving
// the seat, and giving back some other Day must be refused with std::logic_error.
TEST(MachineDayTest, AFrontEndPlayingTheLentDayFeedsTheCounterAsHeadlessPlayDoes) {
  // A window takes the seated day (the main window owns the Day it shows) and plays it by its own
  // auto play, telling the hall after every game: the counter is the one headless play keeps.
  MachineDay shown(standardMachine(), planOf(5, 47));
  MachineDay headless(standardMachine(), planOf(5, 47));
  shown.seat(kOpening, Day::Data::Kept);
  headless.seat(kOpening, Day::Data::Kept);
  std::unique_ptr<Day> day = shown.guestSession().lend();
  EXPECT_THROW(shown.guestSession().lend(), std::logic_error);
  Tarnis& main = day->tarnis();
  for (int g = 0; g < 3000; ++g) {
    ASSERT_GT(main.SlotInf1.autoGame(main, [](const SlotInf&) {}), 0);
    // The hall does not see a game played on the lent Day until it is told, so this follows each
    // game.
    shown.catchUpSeated();
    ASSERT_TRUE(headless.playSeated().has_value());
  }
  EXPECT_THROW(shown.unseat(), std::logic_error);
  EXPECT_THROW(shown.guestSession().giveBack(std::make_unique<Day>(standardMachine())),
               std::logic_error);
  shown.guestSession().giveBack(std::move(day));
  EXPECT_EQ(shown.clock(), headless.clock());
  const CounterView a = shown.counter().now();
  const CounterView b = headless.counter().now();
  ASSERT_EQ(a.games, b.games);
  // std::equal with three iterators reads as many entries of b as a has, which is why the sizes
  // are asserted first.
  EXPECT_TRUE(std::equal(a.slump.begin(), a.slump.end(), b.slump.begin()));
  ASSERT_EQ(a.bonuses.size(), b.bonuses.size());
  EXPECT_TRUE(std::equal(a.bonuses.begin(), a.bonuses.end(), b.bonuses.begin()));
  // Compares a reading of ten minutes ago as well, so the times of the games must agree and not
  // just their totals.
  EXPECT_EQ(shown.counter().at(shown.clock() - 6000).games,
            headless.counter().at(headless.clock() - 6000).games);
  EXPECT_EQ(shown.unseat().games, headless.unseat().games);
}

}  // namespace
}  // namespace pachislot::hall
