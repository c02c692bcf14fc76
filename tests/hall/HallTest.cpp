/*
 * Checks the hall day by day and the guests who play in it. A Hall gives today's HallDay, which is
 * advanced and closed; next() then moves its record into the history and draws the following day
 * from it. A GuestWorld lays a guest over a closed day, and playGuestDay leads that guest by a
 * seat policy and a stopping policy. The later tests put the advice's rules into those two places
 * and into the visitors of a MachineDay. A day has to be closed before its settings can be read,
 * and read before next() is called.
 */
#include "hall/Hall.h"

#include <gtest/gtest.h>

#include "analysis/Analysis.h"
#include "hall/GuestDay.h"
#include "hall/GuestWorld.h"
#include "hall/HallAdvice.h"
#include "machine/StandardMachine.h"

namespace pachislot::hall {
namespace {

// The base hall, returned by value so that each test can change its own copy. The seed is fixed
// and the row rule replaces the preset's.
HallConfig smallHall(int machines = 8) {
  HallConfig c;
  c.machines = machines;
  c.seed = 77;
  c.policy = *hallPreset("イベント重視");
  c.policy.row = RowRule{2, 6};
  return c;
}

// Analysed once at the first call; the static keeps the figures alive for the references handed
// out.
const std::array<analysis::SettingFigures, 6>& figures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), PlayStyle{});
  return outcome.figures;
}

// The advice's rules on fewer kept paths than a run's, made once for the suite.
const HallAdvice& smallAdvice() {
  // The rules are made for the policy of smallHall. The shared pointer is static, so plain
  // pointers and references to the advice stay valid through the whole suite.
  static const std::shared_ptr<const HallAdvice> advice = [] {
    HallAdviceSetup setup;
    setup.paths = 48;
    setup.readPaths = 16;
    setup.threads = 2;
    return HallAdvice::make(standardMachine(), smallHall().policy, setup, figures()).value();
  }();
  return *advice;
}

// Whole-day game counts in machine order, a short print of a day by which two halls can be
// compared.
std::vector<std::int64_t> gamesOf(const HallDay& day) {
  std::vector<std::int64_t> games;
  for (int m = 0; m < day.machines(); ++m) games.push_back(day.day(m).counter().games());
  return games;
}

// Runs two halls of one seed and one of another side by side for three days.
TEST(HallTest, ASeedGivesTheSameHallDayAfterDayAndAnotherSeedAnother) {
  Hall a(standardMachine(), smallHall(), 40, 2);
  Hall b(standardMachine(), smallHall(), 40, 2);
  HallConfig other = smallHall();
  other.seed = 78;
  Hall c(standardMachine(), other, 40, 2);
  bool differs = false;
  for (int d = 0; d < 3; ++d) {
    a.today().close();
    b.today().close();
    c.today().close();
    EXPECT_EQ(a.today().settings(), b.today().settings());
    EXPECT_EQ(gamesOf(a.today()), gamesOf(b.today()));
    // One differing day is enough, as a single day of another seed could by chance agree.
    differs = differs || gamesOf(a.today()) != gamesOf(c.today());
    a.next();
    b.next();
    c.next();
  }
  EXPECT_TRUE(differs);
}

// Looks at the history on both sides of a change of day: filled before the first day, then moved
// on by one.
TEST(HallTest, TheFirstDayShowsTheWeekBeforeItAndEachDayJoinsTheHistoryAtClosing) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  HallDay& first = hall.today();
  EXPECT_EQ(first.date(), *parseHallDate("2025-01-01"));
  for (int m = 0; m < first.machines(); ++m) {
    const auto past = first.past(m);
    ASSERT_EQ(past.size(), static_cast<std::size_t>(kHistoryDays));
    for (int d = 0; d < kHistoryDays; ++d) {
      // The oldest day comes first: index 0 is kHistoryDays before today, and the last index is
      // yesterday.
      EXPECT_EQ(past[static_cast<std::size_t>(d)].date, first.date().plus(d - kHistoryDays));
    }
    EXPECT_EQ(first.number(m), 1101 + m);
  }
  first.close();
  // Summary and setting are copied before next(), which replaces the day they are read from.
  const DaySummary closing = first.day(3).counter().summary();
  const int setting = first.settings()[3];
  hall.next();
  EXPECT_EQ(hall.today().date(), *parseHallDate("2025-01-02"));
  EXPECT_EQ(hall.today().past(3).back().counter, closing);
  // The history keeps the setting beside the counter, while past() above is asked only for what
  // was shown.
  EXPECT_EQ(hall.history(3).back().setting, setting);
  // The length stays the same, so the oldest day has dropped out for the new one.
  EXPECT_EQ(hall.history(3).size(), static_cast<std::size_t>(kHistoryDays));
}

// settings() throws until the day is closed, at 16:00 as at opening, and then gives the same
// values as secret(), which the hall drew for the day.
TEST(HallTest, TheSettingsAreTheHallsSecretUntilClosing) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  EXPECT_THROW(static_cast<void>(hall.today().settings()), std::logic_error);
  hall.today().advanceTo(6 * 36000);
  EXPECT_THROW(static_cast<void>(hall.today().settings()), std::logic_error);
  hall.today().close();
  EXPECT_EQ(hall.today().settings(), hall.today().secret().settings);
}

TEST(HallTest, EachDaysSettingsComeFromYesterdaysAsThePolicySays) {
  HallConfig config = smallHall(10);
  config.policy.sueoki = 0.5;
  // A raise has a chance of 0.8 after a loss of more than 500 medals, and goes up by one step.
  config.policy.raise = {0.8, 500, {1}};
  Hall hall(standardMachine(), config, 0, 0);
  int kept = 0, raised = 0;
  for (int d = 0; d < 20; ++d) {
    HallDay& day = hall.today();
    day.close();
    const DrawnSettings& drawn = day.secret();
    for (int m = 0; m < day.machines(); ++m) {
      // The day is closed but next() has not run, so the last entry of the history is still
      // yesterday.
      const ClosedDay& yesterday = hall.history(m).back();
      const auto i = static_cast<std::size_t>(m);
      if (drawn.chain[i] == SettingRule::Kept) {
        ++kept;
        EXPECT_EQ(drawn.chained[i], yesterday.setting);
      }
      if (drawn.chain[i] == SettingRule::Raised) {
        ++raised;
        EXPECT_LT(yesterday.shown.counter.net, -500);
        // The raise is capped: from 3 it goes to 4, while 6 stays 6.
        EXPECT_EQ(drawn.chained[i], std::min(6, yesterday.setting + 1));
      }
    }
    hall.next();
  }
  // Twenty days of ten machines give 200 draws. The low bounds only make sure that both branches
  // above were really tested.
  EXPECT_GT(kept, 50);
  EXPECT_GT(raised, 5);
}

// A guest sits down at opening, plays, waits an hour in the seat and leaves, while the other
// machines go on.
TEST(HallTest, TheCountersGrowWithTheClockAndAGuestSitsOnlyAtAFreeMachine) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  HallDay& day = hall.today();
  ASSERT_TRUE(day.free(0));  // the guest is first in line at opening
  day.sit(0);
  EXPECT_FALSE(day.free(0));
  EXPECT_THROW(day.sit(1), std::logic_error);
  for (int g = 0; g < 300; ++g) ASSERT_TRUE(day.playGame().has_value());
  // The guest's games drive the day: its clock stands where the seat's machine stands.
  EXPECT_EQ(day.clock(), day.day(0).clock());
  // Fewer counted games than the 300 calls are allowed for, as not each call need add to the
  // counter.
  EXPECT_GE(day.counter(0).games, 250);
  std::int64_t before = 0;
  for (int m = 1; m < day.machines(); ++m) before += day.counter(m).games;
  // A HallDay waits until a time of day, so the hour is added to the present clock; HallFloor's
  // wait takes a length instead.
  day.wait(day.clock() + 36000);
  std::int64_t after = 0;
  for (int m = 1; m < day.machines(); ++m) after += day.counter(m).games;
  EXPECT_GT(after, before);
  const SittingResult sat = day.leave();
  // The guest had the machine from opening, so its counter holds nobody else's games.
  EXPECT_EQ(sat.games, day.counter(0).games);
  EXPECT_THROW(day.leave(), std::logic_error);
  day.close();
  EXPECT_FALSE(day.free(0));
}

// Sets a guest into a closed day and checks that only the machine sat at departs from it.
TEST(HallTest, AGuestWorldIsTheClosedDayWhereTheGuestNeverSat) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  HallDay& day = hall.today();
  day.close();
  GuestWorld world(standardMachine(), day);
  world.wait(3 * 36000);
  int seat = -1;
  for (int m = 0; m < world.machines() && seat < 0; ++m) {
    if (world.free(m)) seat = m;
  }
  ASSERT_GE(seat, 0);
  // The closed day's counter as it stood at the world's clock. Sitting down must take the machine
  // over at exactly this point, neither losing nor adding games.
  const CounterView before = day.day(seat).counter().at(world.clock());
  world.sit(seat);
  EXPECT_EQ(world.counter(seat).games, before.games);
  EXPECT_EQ(world.counter(seat).net, before.net);
  for (int g = 0; g < 2000; ++g) world.playGame();
  world.leave();
  world.wait(kClosing);
  EXPECT_EQ(world.touched(), 1);
  for (int m = 0; m < world.machines(); ++m) {
    // The guest's machine is left out, since its day went another way from the moment of sitting
    // down.
    if (m == seat) continue;
    EXPECT_EQ(world.counter(m).games, day.day(m).counter().games());
    EXPECT_EQ(world.counter(m).net, day.day(m).counter().net());
  }
}

// Asks each seat policy at the same moment of the same closed day, and checks its choice against
// what that policy goes by.
TEST(HallTest, TheSeatPoliciesChooseAsTheirNamesSay) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  HallDay& day = hall.today();
  day.close();
  const HallEstimator estimator(smallHall().policy, figures(), 8);
  UniformRandom stream;
  stream.seed(1, 1);
  // The context carries the estimator, the player's stream, the machines already left and the true
  // settings, which the oracle chooses by.
  SeatContext context{&estimator, &stream, {}, &day.settings()};
  GuestWorld world(standardMachine(), day);
  const int oracle = *seatPolicy("oracle")->choose(world, context);
  for (int m = 0; m < 8; ++m)
    EXPECT_LE(day.settings()[static_cast<std::size_t>(m)],
              day.settings()[static_cast<std::size_t>(oracle)]);
  const int best = *seatPolicy("best-counts")->choose(world, context);
  for (int m = 0; m < 8; ++m) {
    EXPECT_LE(estimator.expectedPayout(estimator.estimate(world, m)),
              estimator.expectedPayout(estimator.estimate(world, best)));
  }
  const int kept = *seatPolicy("sueoki")->choose(world, context);
  bool anyLoser = false;
  for (int m = 0; m < 8; ++m) anyLoser = anyLoser || world.past(m).back().counter.net < 0;
  // Without a machine that lost yesterday, the check on the next line would have nothing to choose
  // from.
  ASSERT_TRUE(anyLoser);
  EXPECT_LT(world.past(kept).back().counter.net, 0);
  // A machine already left is not offered again, so the oracle has to name another one.
  context.left = {oracle};
  EXPECT_NE(*seatPolicy("oracle")->choose(world, context), oracle);
  // The random seat takes one value of the player's stream a choice.
  UniformRandom copy = stream;
  seatPolicy("random")->choose(world, context);
  // The copy was taken before the choice and is moved on one step by hand. If the streams then
  // agree, the choice took exactly one value.
  copy.next();
  EXPECT_EQ(stream.next(), copy.next());
  // An unknown name gives a null pointer, not a default policy.
  EXPECT_EQ(seatPolicy("nothing"), nullptr);
}

// Moves at the first look after 200 games, then goes home after 100 more.
class MoveThenQuit final : public StopPolicy {
 public:
  std::string name() const override { return "test"; }
  StopChoice decide(const StopContext& c) override {
    // The look on sitting down is passed over, so a sitting has games before it can end.
    if (c.justSat) return StopChoice::Continue;
    const std::int64_t games = c.hall->session().games();
    // The session counts afresh at each sitting: 200 games are needed before the move, then 100 of
    // the second sitting before going home.
    if (games >= (m_moved ? 100 : 200)) {
      if (!m_moved) {
        m_moved = true;
        return StopChoice::Move;
      }
      return StopChoice::Quit;
    }
    return StopChoice::Continue;
  }

 private:
  bool m_moved = false;
};

// Leads a guest through a move and a quit, then through a full day of play-on.
TEST(HallTest, AGuestsDayMovesAndQuitsAsItsStoppingPolicySays) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  hall.today().close();
  const HallEstimator estimator(smallHall().policy, figures(), 8);
  UniformRandom stream;
  stream.seed(5, 5);
  auto seat = seatPolicy("most-games");
  MoveThenQuit stop;
  GuestWorld world(standardMachine(), hall.today());
  GuestPlan plan;
  // The plan holds plain pointers, so seat, stop, estimator, stream and hall must outlive
  // playGuestDay.
  plan.seat = seat.get();
  plan.stop = &stop;
  plan.estimator = &estimator;
  plan.stream = &stream;
  plan.settings = &hall.today().settings();
  const GuestResult result = playGuestDay(world, plan);
  EXPECT_EQ(result.sittings, 2);
  // 200 games at the first machine and 100 at the second.
  EXPECT_EQ(result.games, 300);
  EXPECT_TRUE(result.quit);
  EXPECT_TRUE(result.played);
  EXPECT_EQ(world.touched(), 2);
  // Played to closing with play-on, the day has about 8000 games at one machine.
  auto playOn = stopPolicy("play-on");
  // A new world is needed, as the first has already run and holds two changed machines; the plan
  // is used again with only its stop replaced.
  GuestWorld again(standardMachine(), hall.today());
  plan.stop = playOn.get();
  const GuestResult whole = playGuestDay(again, plan);
  EXPECT_EQ(whole.sittings, 1);
  EXPECT_FALSE(whole.quit);
  EXPECT_GT(whole.games, 7000);
}

TEST(HallTest, TheOracleGoesHomeWhenNoFreeMachinePays) {
  HallConfig config = smallHall(4);
  // The whole weight is on setting 1 for both kinds of day, and the rules that could lift a
  // machine above it are switched off below.
  config.policy.normalWeights = {1, 0, 0, 0, 0, 0};
  config.policy.eventWeights = {1, 0, 0, 0, 0, 0};
  config.policy.row.reset();
  config.policy.tail.reset();
  config.policy.sueoki = 0;
  config.policy.raise.chance = 0;
  Hall hall(standardMachine(), config, 0, 0);
  hall.today().close();
  const HallEstimator estimator(config.policy, figures(), 4);
  auto seat = seatPolicy("oracle");
  auto stop = stopPolicy("oracle", &smallAdvice());
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stopPolicy("oracle"), nullptr);  // the oracle's stop is the advice's
  GuestWorld world(standardMachine(), hall.today());
  GuestPlan plan;
  plan.seat = seat.get();
  plan.stop = stop.get();
  plan.estimator = &estimator;
  plan.settings = &hall.today().settings();
  const GuestResult result = playGuestDay(world, plan);
  EXPECT_EQ(result.games, 0);
  EXPECT_EQ(result.yen, 0.0);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(world.touched(), 1);  // sat down, saw setting 1, went home
}

// Six days, each played by six stopping policies on a world of its own.
TEST(HallTest, TheAdvicesStoppingPoliciesPlayAtTheSeatAsTheirNamesSay) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  const HallEstimator estimator(smallHall().policy, figures(), 8);
  int behindQuits = 0, hamariQuits = 0;
  for (int d = 0; d < 6; ++d) {
    hall.today().close();
    for (const char* name : {"behind-1000", "hamari-800", "ev", "advisor", "oracle", "play-on"}) {
      SCOPED_TRACE(name);
      auto seat = seatPolicy("random");
      auto stop = stopPolicy(name, &smallAdvice());
      ASSERT_NE(stop, nullptr);
      UniformRandom stream;
      // Seeded by the day and not by the policy, so on a given day the policies start from the
      // same random choices.
      stream.seed(9, static_cast<std::uint64_t>(d));
      GuestWorld world(standardMachine(), hall.today());
      GuestPlan plan;
      plan.seat = seat.get();
      plan.stop = stop.get();
      plan.estimator = &estimator;
      plan.stream = &stream;
      plan.settings = &hall.today().settings();
      const GuestResult result = playGuestDay(world, plan);
      EXPECT_LE(result.sittings, kMaxSittings);
      // play-on never gets up, so it has one sitting and no quit.
      if (std::string(name) == "play-on") {
        EXPECT_FALSE(result.quit);
        EXPECT_EQ(result.sittings, 1);
      }
      if (std::string(name) == "behind-1000" && result.quit) {
        ++behindQuits;
        // It got up 1000 medals down, at the first counted game it could be: each loses 3 at most.
        EXPECT_LE(result.yen, -1000 * 100 / 7 + 100);
      }
      if (std::string(name) == "hamari-800" && result.quit) {
        ++hamariQuits;
        EXPECT_GE(result.games, 1);
      }
    }
    hall.next();
  }
  // The checks above run only after a quit, so at least one must have happened for them to mean
  // anything.
  EXPECT_GT(behindQuits + hamariQuits, 0);
}

// Checks how visitors' sittings end when the whole share of them plays by the advice.
TEST(HallTest, VisitorsWhoPlayByTheAdviceGetUpByItsRuleTheirBudgetOrClosing) {
  HallPolicy policy = smallHall().policy;
  policy.visitors.advisorShare = 1.0;
  policy.visitors.arrivalsPerHour = {2, 2};
  const std::unique_ptr<VisitorAdvisor> advisor = smallAdvice().visitorAdvisor(policy);
  int byAdvice = 0;
  for (std::uint64_t d = 0; d < 6; ++d) {
    MachinePlan plan;
    plan.setting = 1 + static_cast<int>(d);
    // The game and visitor streams have separate numbers, 0 to 5 and 100 to 105, so no stream
    // serves twice; the settings run from 1 to 6.
    plan.gameStream = d;
    plan.visitorStream = 100 + d;
    plan.visitors = policy.visitors;
    MachineDay day(standardMachine(), plan, advisor.get());
    day.close();
    for (const Sitting& s : day.sittings()) {
      EXPECT_TRUE(s.end == SittingEnd::Advisor || s.end == SittingEnd::Budget ||
                  s.end == SittingEnd::Closing);
      if (s.end == SittingEnd::Advisor) {
        ++byAdvice;
        EXPECT_EQ(s.games % 100, 0);  // the rule looks every 100 games of their own
      }
    }
  }
  // Makes sure the advice's own ending was met and not only the other two.
  EXPECT_GT(byAdvice, 0);
}

// A stand-in for an advice policy: says `choice` with the next look after `every` games, and
// keeps the games played at each look it was asked.
class EveryNGames final : public advice::StoppingPolicy {
 public:
  // The list of looks belongs to the test, as the policy itself is given away in a unique_ptr. It
  // must outlive the policy.
  EveryNGames(int every, analysis::Choice choice, std::vector<int>* looks)
      : m_every(every), m_choice(choice), m_looks(looks) {}
  const std::string& name() const noexcept override { return m_name; }
  // Says that no posterior is needed, which lets the test below leave the plan without an
  // estimator.
  bool readsPosterior() const noexcept override { return false; }
  advice::Decision decide(const advice::Look& look) const override {
    m_looks->push_back(look.gamesPlayed);
    // Continues below 300 games and gives the fixed choice from there on, asking in each case for
    // the next look after m_every games.
    return {look.gamesPlayed >= 300 ? m_choice : analysis::Choice::Continue, m_every};
  }

 private:
  std::string m_name = "every";
  int m_every;
  analysis::Choice m_choice;
  std::vector<int>* m_looks;
};

// Runs a move and a quit on a normal day and a quit on an event day, and checks when the policy
// was asked and what came of it.
TEST(HallTest, AnAdvicePolicyIsAskedWhenItSaidAndItsChoiceIsTakenAsItIs) {
  // A normal day and an event day (the 5th): each kind of day asks its own policy.
  for (const auto& [date, choice, expected] :
       {std::tuple{"2025-01-04", analysis::Choice::Move, 2},
        std::tuple{"2025-01-05", analysis::Choice::Quit, 1},
        std::tuple{"2025-01-04", analysis::Choice::Quit, 1}}) {
    SCOPED_TRACE(date);
    HallConfig config = smallHall();
    config.firstDate = *parseHallDate(date);
    Hall hall(standardMachine(), config, 0, 0);
    hall.today().close();
    ASSERT_EQ(hall.today().eventDay(), std::string(date) == "2025-01-05");
    std::vector<int> normalLooks, eventLooks;
    auto stop = adviceAtSeat("every", std::make_unique<EveryNGames>(7, choice, &normalLooks),
                             std::make_unique<EveryNGames>(7, choice, &eventLooks));
    auto seat = seatPolicy("most-games");
    GuestWorld world(standardMachine(), hall.today());
    GuestPlan plan;
    plan.seat = seat.get();
    plan.stop = stop.get();
    plan.settings = &hall.today().settings();
    const GuestResult result = playGuestDay(world, plan);
    const std::vector<int>& looks = world.eventDay() ? eventLooks : normalLooks;
    // The policy of the other kind of day must not have been asked even once.
    EXPECT_TRUE((world.eventDay() ? normalLooks : eventLooks).empty());
    ASSERT_GE(looks.size(), 44u);
    // The looks fall at 0, 7, 14 and so on. Index 42 is 294 games, still below 300, and index 43
    // is 301, where the choice is first given.
    for (std::size_t i = 0; i < 44; ++i) EXPECT_EQ(looks[i], static_cast<int>(7 * i)) << i;
    if (expected == 1) {
      EXPECT_EQ(result.sittings, 1);
      EXPECT_TRUE(result.quit);
      EXPECT_EQ(result.games, 301);  // the first look at 300 games or more: 43 looks of 7
    } else {
      EXPECT_GE(result.sittings, 2);  // moved on, and on
    }
  }
}

// Compares what an advice policy is shown with the world's own counter, session and estimate, on
// sitting down and after 500 games.
TEST(HallTest, TheAdvicesPoliciesSeeTheSeatAsADayShowsIt) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  hall.today().close();
  const HallEstimator estimator(smallHall().policy, figures(), 8);
  GuestWorld world(standardMachine(), hall.today());
  // A free machine that others have played since its last bonus.
  int machine = -1;
  // Looks every five minutes from 11:00 until before 20:00, stopping as soon as a machine is
  // found.
  for (Tenths at = 36000; machine < 0 && at < 10 * 36000; at += 3000) {
    world.wait(at);
    for (int m = 0; m < world.machines() && machine < 0; ++m) {
      if (world.free(m) && world.counter(m).sinceBonus > 0) machine = m;
    }
  }
  ASSERT_GE(machine, 0);
  // A copy from before the sitting, to tell the others' run and bonuses from the guest's.
  const CounterView before = world.counter(machine);
  world.sit(machine);
  StopContext sat;
  sat.hall = &world;
  sat.machine = machine;
  // On sitting down: the machine's run so far, whoever played it.
  EXPECT_EQ(seatLook(sat, false).hamari, before.sinceBonus);
  EXPECT_EQ(seatLook(sat, false).gamesPlayed, 0);
  while (world.session().games() < 500 || world.session().inBonus()) world.playGame();
  // The loop above goes on past 500 games if a bonus is running, so the look is taken in ordinary
  // play.
  StopContext context;
  context.hall = &world;
  context.machine = machine;
  context.estimator = &estimator;
  context.setting = 5;
  const advice::Look look = seatLook(context, true);
  EXPECT_EQ(look.gamesPlayed, 500);
  EXPECT_EQ(look.gamesLeft, gamesLeftAt(world.clock()));
  EXPECT_GT(look.gamesLeft, 0);
  // The guest sat down at 11:00 or later, so fewer games are left than a full day of 8000 less the
  // 500 played.
  EXPECT_LT(look.gamesLeft, 8000 - 500);
  EXPECT_EQ(look.net, world.session().net());
  EXPECT_EQ(look.held, world.session().medalsHeld());
  // The machine's run without a bonus on its counter, the others' games before the sitting in it.
  EXPECT_EQ(look.hamari, world.counter(machine).sinceBonus);
  // Only without a new bonus does the run grow by the full 500; a bonus in the sitting would have
  // started it again.
  if (world.counter(machine).bigs + world.counter(machine).regs == before.bigs + before.regs) {
    EXPECT_EQ(look.hamari, before.sinceBonus + 500);
  }
  EXPECT_EQ(look.setting, 5);
  const SettingChances expected = estimator.estimate(world, machine);
  // Index 0 stands for setting 1, in the same order as the estimate.
  for (std::size_t s = 0; s < 6; ++s) EXPECT_DOUBLE_EQ(look.posterior[s], expected[s]);
  // With false the posterior is not worked out and stays at zero, so it must not be taken for an
  // estimate.
  const advice::Look unread = seatLook(context, false);
  for (double p : unread.posterior) EXPECT_EQ(p, 0.0);
}

// Works out the value of each machine by the advice's rule and compares the best with the seat
// chosen.
TEST(HallTest, TheAdvisorsSeatIsTheFreeMachineItValuesMostOrNoneWhenNoneIsWorthPlaying) {
  Hall hall(standardMachine(), smallHall(), 0, 0);
  hall.today().close();
  const HallEstimator estimator(smallHall().policy, figures(), 8);
  GuestWorld world(standardMachine(), hall.today());
  // The stream is null, as this policy chooses by value and not by chance.
  SeatContext context{&estimator, nullptr, {}, &hall.today().settings()};
  auto seat = seatPolicy("advisor", &smallAdvice());
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seatPolicy("advisor"), nullptr);
  const std::optional<int> chosen = seat->choose(world, context);
  const analysis::StopRule& rule = smallAdvice().rule(world.eventDay());
  const int left = gamesLeftAt(world.clock());
  // Starting from zero means that a best still at zero says no machine is worth playing, and then
  // no seat may be chosen.
  double best = 0.0;
  for (int m = 0; m < world.machines(); ++m) {
    best = std::max(best, rule.choose(estimator.estimate(world, m), left, 0, true).play);
  }
  if (best > 0.0) {
    ASSERT_TRUE(chosen.has_value());
    // The values are compared and not the indices, so either of two equally good machines would
    // do.
    EXPECT_DOUBLE_EQ(rule.choose(estimator.estimate(world, *chosen), left, 0, true).play, best);
  } else {
    EXPECT_FALSE(chosen.has_value());
  }
  // The ends of the scale: 8000 games are left at opening and none at closing.
  EXPECT_EQ(gamesLeftAt(kOpening), 8000);
  EXPECT_EQ(gamesLeftAt(kClosing), 0);
  EXPECT_GT(moveGames(), 10);
}

}  // namespace
}  // namespace pachislot::hall
