/*
 * Checks the estimator that reads a day's draws one by one and keeps, for each of the six
 * settings, a log-likelihood and the counter that setting would have. A tiny machine gives sums
 * and counters that can be worked by hand, and draws it cannot give must be refused without a
 * trace. Logs that begin mid-day are followed at once but weighed only after the first clearing.
 * Last, days played on the standard machine are replayed against its own states and counters, and
 * logs with one altered field must be read or refused with the sums intact.
 */
#include "analysis/SequenceEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "TinyMachine.h"
#include "machine/StandardMachine.h"
#include "support/PlayedDay.h"

namespace pachislot::analysis {
namespace {

using namespace tiny_machine;

// The chances a setting gives the weighed draws, in the order drawn.
struct ByHand {
  // One list serves settings 1 to 4 because a bet lowers their counters by the same 3, so they
  // pass through the same states; settings 5 and 6 fall by 6 and 9 and part from them.
  std::vector<double> settings14;
  std::vector<double> setting5;
  std::vector<double> setting6;

  // Spreads the three lists over the six settings in order, as sums of logs, which is the form the
  // estimator keeps.
  Sums sums() const {
    const auto sum = [](const std::vector<double>& chances) {
      double s = 0.0;
      for (const double c : chances) s += std::log(c);
      return s;
    };
    const double low = sum(settings14);
    return {low, low, low, low, sum(setting5), sum(setting6)};
  }
};

// By the expected values, a paid ordinary game moves the counter by its payout less 3, 6 or 9
// (settings 1-4 / 5 / 6), while free games and bonus games leave it. The next paid game is low
// when the counter is above 0 and high at 0 or below. In the first case the bell gives 8 - 3 = 5,
// 8 - 6 = 2 and 8 - 9 = -1, so the following game is low, low and high.
TEST(SequenceEstimateTest, ShortSequencesGiveTheLikelihoodsWorkedOutByHand) {
  const auto models = tinyModels();
  struct Case {
    const char* what;
    std::vector<Row> rows;
    ByHand chances;
    std::array<std::int64_t, kSettingCount> counter;  // after the last row
  } cases[] = {
      {"a bell, nothing, a replay and its free game",
       // Counters (settings 1-4 / 5 / 6) at each coin press: 0/0/0, 5/2/-1, 2/-4/-10; the free
       // game keeps the replay game's state (low / high / high); then -1/-10/-19.
       {ordinary(kBell, 8), ordinary(kNone), ordinary(kReplay), ordinary(kNone, 0, 0),
        ordinary(kNone)},
       {{q(4), q(8), q(4), q(8), q(6)},
        {q(4), q(8), q(4), q(6), q(6)},
        {q(4), q(6), q(4), q(6), q(6)}},
       {-4, -4, -4, -4, -16, -28}},
      {"a Big with two JAC-ins clears the counter; its JAC games add nothing",
       // 5/2/-1 before the BIG's coin press, 17/11/5 after its payout; the bonus games leave the
       // counter; the clearing sets it to 0, so the next game is high at every setting.
       {ordinary(kBell, 8), ordinary(kBig, 15), big(kBonusIn, 4), jac(kJac, 15), jac(kNone),
        big(kBell, 8), big(kBonusIn, 4), jac(kJac, 15), jac(kJac, 15), ordinary(kNone)},
       {{q(4), kEven, q(4), q(4), q(4), q(6)},
        {q(4), kEven, q(4), q(8), q(4), q(6)},
        {q(4), kEven, q(4), q(8), q(4), q(6)}},
       {-3, -3, -3, -3, -6, -9}},
      {"a Reg keeps the counter",
       // 7/4/1 after the REG's payout: every setting is low after the Reg, then 4/-2/-8.
       {ordinary(kReg, 10), jac(kJac, 15), jac(kNone), ordinary(kNone), ordinary(kBell, 8)},
       {{kOdd, q(8), q(2)}, {kOdd, q(8), q(4)}, {kOdd, q(8), q(4)}},
       {9, 9, 9, 9, 0, -9}},
      {"a missed BIG is held and taken on a draw of nothing; a Big of three games keeps it",
       // -3/-6/-9 after the miss, 9/3/-3 after the held BIG pays.
       {ordinary(kBig, 0), ordinary(kNone, 15), big(kNone), big(kNone), big(kNone),
        ordinary(kNone)},
       {{kEven, q(6), q(8), q(8), q(8), q(8)},
        {kEven, q(6), q(4), q(4), q(4), q(8)},
        {kEven, q(6), q(4), q(4), q(4), q(6)}},
       {6, 6, 6, 6, -3, -12}},
      {"a held Reg begins inside a Big, whose games go on after its JAC set",
       {ordinary(kReg, 0), ordinary(kBig, 15), big(kNone, 10), jac(kJac, 15), jac(kJac, 15),
        big(kBell, 8), big(kNone), ordinary(kNone)},
       {{kOdd, kEven, q(8), q(4), q(8), q(8)},
        {kOdd, kEven, q(4), q(8), q(4), q(8)},
        {kOdd, kEven, q(4), q(8), q(4), q(6)}},
       {6, 6, 6, 6, -3, -12}},
      {"a bonus-in won in the Big's last game: its JAC set ends the Big",
       {ordinary(kBig, 15), big(kNone), big(kNone), big(kBonusIn, 4), jac(kJac, 15), jac(kJac, 15),
        ordinary(kNone)},
       {{kEven, q(8), q(8), q(4), q(8)},
        {kEven, q(4), q(4), q(4), q(8)},
        {kEven, q(4), q(4), q(4), q(8)}},
       {9, 9, 9, 9, 3, -3}},
      {"a held Big begins inside a Reg's JAC set, and its two JAC-ins clear the counter",
       {ordinary(kBig, 0), ordinary(kReg, 10), jac(kNone, 15), big(kBonusIn, 4), jac(kJac, 15),
        jac(kJac, 15), big(kBonusIn, 4), jac(kNone), jac(kNone), ordinary(kNone)},
       {{kEven, kOdd, q(4), q(4), q(6)},
        {kEven, kOdd, q(4), q(4), q(6)},
        {kEven, kOdd, q(4), q(4), q(6)}},
       {-3, -3, -3, -3, -6, -9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The estimator carries flags, bonus state and counters from draw to draw, so each case needs
    // one of its own.
    SequenceEstimator estimator = estimatorOf(models);
    for (const Row& row : c.rows) {
      // add returns nothing when the draw is taken and otherwise the field at fault with a reason,
      // so a true value means refused throughout these tests.
      const auto bad = estimator.add(row);
      ASSERT_FALSE(bad) << bad->reason;
    }
    const Sums expected = c.chances.sums();
    for (int level = 0; level < kSettingCount; ++level) {
      EXPECT_NEAR(estimator.logLikelihood()[static_cast<std::size_t>(level)],
                  expected[static_cast<std::size_t>(level)], 1e-12)
          << "setting " << level + 1;
      // Counters are whole numbers and must match exactly; only the sums of logs above need a
      // tolerance.
      EXPECT_EQ(estimator.counter(level), c.counter[static_cast<std::size_t>(level)])
          << "setting " << level + 1;
    }
    EXPECT_EQ(estimator.draws(), static_cast<std::int64_t>(c.rows.size()));
    // Draws are numbered from 1. After a reset the counter is known to be 0, so weighing starts
    // with the first draw.
    EXPECT_EQ(estimator.fromDraw(), 1);
  }
}

TEST(SequenceEstimateTest, AWonReplayThatPaysMakesTheNextGameFreeAndCountsItsPayout) {
  // The replay pays 2 here: its win is seen, the next game must be free, and the 2 medals move
  // the counter like any payout.
  SequenceEstimator estimator = estimatorOf(tinyModels(2));
  ASSERT_FALSE(estimator.add(ordinary(kReplay, 2)));
  // A refusal leaves the free game still owed: the same draw with bet 0 is taken right after it.
  const auto bad = estimator.add(ordinary(kNone));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->field, DrawField::Bet);
  ASSERT_FALSE(estimator.add(ordinary(kNone, 0, 0)));
  // One paid game so far: -3 for the bet and +2 for the payout give -1 here, and -9 + 2 = -7 at
  // setting 6. The free game in between moves nothing.
  EXPECT_EQ(estimator.counter(0), -3 + 2);
  EXPECT_EQ(estimator.counter(5), -9 + 2);
  // A replay that misses pays nothing, and the next game takes its bet again.
  ASSERT_FALSE(estimator.add(ordinary(kReplay, 0)));
  // With a replay that pays 2, a payout of 0 shows the miss, so no free game follows and bet 0 is
  // refused.
  EXPECT_TRUE(estimator.add(ordinary(kNone, 0, 0)));
  EXPECT_FALSE(estimator.add(ordinary(kNone)));
}

// Each case first brings the estimator to a situation with draws it must take, then offers one it
// must refuse. With both a Reg and a Big flag held, for example, a draw of nothing can pay the
// Reg's 10 but not the Big's 15, so Paid is the field at fault.
TEST(SequenceEstimateTest, ADrawTheMachineCannotGiveIsNamedByItsFieldAndChangesNothing) {
  const auto models = tinyModels();
  // Settings 1-4 never draw a bell in a Big game and settings 5-6 always draw a role there.
  std::vector<TinyRole> split = tinyRoles();
  split[2].counts[2] = {0, 0, 0, 0, 12, 12};
  const auto splitModels = modelsOf(chainOf(split).get());
  struct Case {
    const char* what;
    // Held by reference, so both sets of models have to be declared before the table and outlive
    // it.
    const std::array<MachineModel, kSettingCount>& models;
    std::vector<Row> before;
    Row bad;
    DrawField field;
  } cases[] = {
      {"a Big game after the Big has played its three",
       models,
       {ordinary(kBig, 15), big(kNone), big(kNone), big(kNone)},
       big(kNone),
       DrawField::Kind},
      {"an ordinary game inside a JAC set",
       models,
       {ordinary(kReg, 10)},
       ordinary(kNone),
       DrawField::Kind},
      {"a bonus-in in an ordinary game", models, {}, ordinary(kBonusIn, 4), DrawField::Role},
      {"a BIG in a Big game", models, {ordinary(kBig, 15)}, big(kBig, 15), DrawField::Role},
      {"a button the role list does not have", models, {}, ordinary(9), DrawField::Role},
      {"a bell paying 5", models, {}, ordinary(kBell, 5), DrawField::Paid},
      {"nothing drawn, no flag held, 15 paid", models, {}, ordinary(kNone, 15), DrawField::Paid},
      {"a held Reg is judged before a held Big",
       models,
       {ordinary(kReg, 0), ordinary(kBig, 0)},
       ordinary(kNone, 15),
       DrawField::Paid},
      {"a JAC that pays nothing", models, {ordinary(kReg, 10)}, jac(kJac, 0), DrawField::Paid},
      {"a bet of 2", models, {}, ordinary(kNone, 0, 2), DrawField::Bet},
      {"a JAC game betting 3",
       models,
       {ordinary(kReg, 10)},
       {DrawKind::Jac, kJac, 3, 15},
       DrawField::Bet},
      {"a free game with no replay before it",
       models,
       {ordinary(kBell, 8)},
       ordinary(kNone, 0, 0),
       DrawField::Bet},
      {"no setting left: a bell rules out 1-4, nothing drawn rules out 5-6",
       splitModels,
       {ordinary(kBig, 15), big(kBell, 8)},
       big(kNone),
       DrawField::Role},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SequenceEstimator estimator = estimatorOf(c.models);
    for (const Row& row : c.before) ASSERT_FALSE(estimator.add(row));
    // Taken after the accepted draws and just before the bad one, to compare against below.
    const Sums log = estimator.logLikelihood();
    const auto counter = estimator.counter(0);
    const auto bad = estimator.add(c.bad);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->field, c.field) << bad->reason;
    EXPECT_FALSE(bad->reason.empty());
    EXPECT_EQ(estimator.draws(), static_cast<std::int64_t>(c.before.size()));
    // Compared exactly, since a refused draw must not touch the sums even by rounding; the draw
    // count and the counter must stay as well.
    EXPECT_EQ(estimator.logLikelihood(), log);
    EXPECT_EQ(estimator.counter(0), counter);
  }
}

TEST(SequenceEstimateTest, ASettingThatCannotGiveADrawIsRuledOutAndTheOthersGoOn) {
  std::vector<TinyRole> split = tinyRoles();
  split[2].counts[2] = {0, 0, 0, 0, 12, 12};
  SequenceEstimator estimator = estimatorOf(modelsOf(chainOf(split).get()));
  // The bell is impossible for settings 1 to 4 but not for 5 and 6, and a draw is refused only
  // when no setting is left to give it.
  for (const Row& row : {ordinary(kBig, 15), big(kBell, 8)}) ASSERT_FALSE(estimator.add(row));
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(estimator.logLikelihood()[static_cast<std::size_t>(level)], kNever);
  }
  // Setting 5 keeps the plain sum of its two draws, the BIG and then the bell, unaffected by the
  // settings that dropped out.
  EXPECT_NEAR(estimator.logLikelihood()[4], std::log(kEven) + std::log(q(12)), 1e-12);
}

TEST(SequenceEstimateTest, AMidDayLogIsWeighedFromTheDrawAfterItsFirstClearing) {
  const auto models = tinyModels();
  // The log opens inside a JAC set with a free game's bet 0 nowhere near a replay, sees a Reg
  // (no clearing), then a Big with two JAC-ins; weighing starts at the draw after it.
  const std::vector<Row> opening = {
      jac(kJac, 15), jac(kNone),    big(kBell, 8),    ordinary(kBell, 8), ordinary(kReg, 10),
      jac(kJac, 15), jac(kJac, 15), ordinary(kNone),  ordinary(kBig, 15), big(kBonusIn, 4),
      jac(kJac, 15), jac(kNone),    big(kBonusIn, 4), jac(kJac, 15),      jac(kNone)};
  const std::vector<Row> rest = {ordinary(kNone),   ordinary(kBell, 8),    ordinary(kNone),
                                 ordinary(kReplay), ordinary(kNone, 0, 0), ordinary(kNone)};
  // Started mid-day, the estimator cannot know the counter until two JAC-ins in one Big clear it
  // to 0.
  SequenceEstimator midDay = estimatorOf(models, DayStart::MidDay);
  for (const Row& row : opening) {
    // Checked before each of the opening's 15 draws, so the counter may become known only with the
    // last one, which ends the Big's second JAC set.
    EXPECT_FALSE(midDay.counter(0));
    ASSERT_FALSE(midDay.add(row));
  }
  EXPECT_EQ(midDay.counter(0), 0);
  // The clearing draw itself is not weighed: with 15 draws in the opening, weighing starts at draw
  // 16.
  EXPECT_EQ(midDay.fromDraw(), static_cast<std::int64_t>(opening.size()) + 1);
  // The opening was followed for its bonus states but has added nothing to any sum.
  EXPECT_EQ(midDay.logLikelihood(), Sums{});
  // A day from the reset also starts with a counter of 0 and no bonus running, so from here on the
  // two estimators must go alike.
  SequenceEstimator fromReset = estimatorOf(models);
  for (const Row& row : rest) {
    ASSERT_FALSE(midDay.add(row));
    ASSERT_FALSE(fromReset.add(row));
    EXPECT_EQ(midDay.counter(5), fromReset.counter(5));
  }
  // Exact equality holds because both add the same logs in the same order, starting from 0.
  EXPECT_EQ(midDay.logLikelihood(), fromReset.logLikelihood());
}

TEST(SequenceEstimateTest, AMidDayLogTakesWhatItsStartHidesButNothingImpossible) {
  const auto models = tinyModels();
  SequenceEstimator estimator = estimatorOf(models, DayStart::MidDay);
  // A free game first (the game before the log may have won a replay), a held Reg paid out of
  // nothing drawn: both possible before the log.
  ASSERT_FALSE(estimator.add(ordinary(kNone, 0, 0)));
  // Nothing is drawn yet 10 is paid, which only a Reg flag held from before the log explains; from
  // a reset this draw would be refused.
  ASSERT_FALSE(estimator.add(ordinary(kNone, 10)));
  // The Reg is known from its start: two JAC games, then an ordinary game.
  ASSERT_FALSE(estimator.add(jac(kJac, 15)));
  ASSERT_FALSE(estimator.add(jac(kJac, 15)));
  // The Reg's set is over after its two JAC games, so a third is wrong in its kind even though the
  // log began mid-day.
  const auto bad = estimator.add(jac(kJac, 15));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->field, DrawField::Kind);
  // The Reg flag was taken: nothing drawn now pays 15 only from a held Big flag.
  ASSERT_FALSE(estimator.add(ordinary(kNone, 15)));
  // No clearing has been seen, so there is no first weighed draw and the sums are still 0,
  // although the draws themselves were checked.
  EXPECT_FALSE(estimator.fromDraw());
  EXPECT_EQ(estimator.logLikelihood(), Sums{});
  // A true value is a refusal: the 15 above began a Big, so an ordinary game does not fit.
  EXPECT_TRUE(estimator.add(ordinary(kNone, 10)));   // a Big game comes next
  const auto again = estimator.add(big(kNone, 10));  // a Reg flag can no longer be held...
  ASSERT_TRUE(again);
  EXPECT_EQ(again->field, DrawField::Paid);
}

// Each refused set of models would make a log ambiguous or the weighing wrong, and create must
// answer with an error and no estimator.
TEST(SequenceEstimateTest, ModelsTheLogCannotFollowAreRefused) {
  const auto chain = chainOf(tinyRoles());
  auto mixed = modelsOf(chain.get());
  // Setting 4 comes from a chain whose replay pays 2, so the six models no longer describe one
  // machine.
  mixed[3] = modelsOf(chainOf(tinyRoles(2)).get())[3];
  std::vector<TinyRole> jacBySetting = tinyRoles();
  // JAC games are left out of the likelihood, which is right only if their odds are the same at
  // each setting; here setting 6 differs, 10 against 12.
  jacBySetting[5].counts[3] = {12, 12, 12, 12, 12, 10};
  std::vector<TinyRole> silentBig = tinyRoles();
  // A BIG taken and a BIG missed are told apart by the payout alone, so a BIG that pays 0 would
  // hide its own start.
  silentBig[0].medals = 0;
  std::vector<TinyRole> alike = tinyRoles();
  // With both paying 15, a held flag paid out early in a mid-day log could be either bonus.
  alike[1].medals = 15;
  struct Case {
    const char* what;
    std::array<MachineModel, kSettingCount> models;
    DayStart start;
  } cases[] = {
      {"two chains", mixed, DayStart::Reset},
      {"JAC odds by setting", modelsOf(chainOf(jacBySetting).get()), DayStart::Reset},
      {"a BIG paying nothing", modelsOf(chainOf(silentBig).get()), DayStart::Reset},
      {"BIG and REG alike, mid-day", modelsOf(chainOf(alike).get()), DayStart::MidDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SequenceOutcome outcome = SequenceEstimator::create(c.models, c.start);
    EXPECT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.estimator);
  }
  // The same chain is accepted from a reset, where the log itself shows which flag was won and is
  // held.
  EXPECT_FALSE(SequenceEstimator::create(modelsOf(chainOf(alike).get())).error);
}

// --- the machine itself -------------------------------------------------------------------

double chanceIn(const MachineModel& model, int state, int role) {
  // A state's list holds only the roles that can be drawn, and position 0 stands for nothing
  // drawn, which takes what the others leave: roles of 0.2 and 0.1 leave it 0.7. A role absent
  // from the list gets 0.
  double none = 1.0;
  for (const RoleChance& r : model.roles[static_cast<std::size_t>(state)]) {
    if (r.position == role) return r.chance;
    none -= r.chance;
  }
  return role == 0 ? none : 0.0;
}

// The played day gives the machine's own state and counter beside each row, so an estimator
// reading only the rows must arrive at the same values at the setting played. The other settings'
// counters are imagined and have nothing to be compared with.
TEST(SequenceEstimateTest, UnderTheTrueSettingTheReplayedCounterIsTheMachinesGameByGame) {
  const MachineDescription& machine = standardMachine();
  const std::unique_ptr<Gain> chain = machine.buildRoleChain();
  const auto models = modelsOf(chain.get(), machine.incValues, machine.decValues, machine.rules);
  struct Style {
    testing_support::DayStyle day;
    int draws;
  } styles[] = {{{6, "100", false}, 20000}, {{5, "80", true}, 20000}, {{1, "25", false}, 40000}};
  for (const Style& style : styles) {
    SCOPED_TRACE(style.day.setting);
    // Settings count from 1, the estimator's levels from 0.
    const int level = style.day.setting - 1;
    SequenceEstimator estimator = estimatorOf(models);
    double path = 0.0;  // the machine's own chances along its own states
    int replays = 0;
    int clearings = 0;
    int draw = 0;
    for (const testing_support::PlayedDraw& played :
         testing_support::playDay(style.day, style.draws, 20240601)) {
      ++draw;
      // Bet 0 marks the free game that follows a won replay.
      if (played.row.bet == 0) ++replays;
      if (played.cleared) ++clearings;
      const auto bad = estimator.add(played.row);
      ASSERT_FALSE(bad) << "draw " << draw << ": " << bad->reason;
      // ASSERT rather than EXPECT: after one wrong state or counter the later draws would fail as
      // well and bury the first cause.
      ASSERT_EQ(estimator.lastState(level), played.state) << "draw " << draw;
      ASSERT_EQ(estimator.counter(level), played.counter) << "draw " << draw;
      ASSERT_EQ(estimator.countedGames(), played.counted) << "draw " << draw;
      // State 3 is the JAC game, whose chances do not depend on the setting; the estimator adds
      // nothing for it, so the path must not either.
      if (played.state != 3) {
        path += std::log(
            chanceIn(models[static_cast<std::size_t>(level)], played.state, played.row.role));
      }
    }
    // The tolerance is relative because rounding grows with the size of a sum over tens of
    // thousands of draws.
    EXPECT_NEAR(estimator.logLikelihood()[static_cast<std::size_t>(level)], path,
                1e-12 * std::abs(path));
    // The comparison tests free games and clearings only if the day held enough of them.
    EXPECT_GT(replays, 100);
    EXPECT_GT(clearings, 5);
  }
}

// A day's log with one field of one draw changed at random: the estimator either refuses a draw
// at or after the change, leaving what it had, or takes the whole log; its sums stay numbers or
// -infinity and never grow above 0.
TEST(SequenceEstimateTest, ALogWithOneFieldChangedAnywhereIsReadOrRefusedCleanly) {
  std::vector<Row> day;
  for (const testing_support::PlayedDraw& played :
       testing_support::playDay({5, "60", true}, 400, 5)) {
    day.push_back(played.row);
  }
  // Made once and copied for each trial, so that each log is read from the same untouched start.
  const SequenceEstimator fresh = *SequenceEstimator::create(standardMachine()).estimator;
  std::uint64_t state = 12345;
  // A generator with a fixed seed, so a failing trial comes back on the next run. The upper bits
  // are used because the low bits of such a generator repeat after short periods.
  const auto next = [&state](std::uint64_t below) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % below;
  };
  int refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<Row> log = day;
    const std::size_t at = next(log.size());
    Row& row = log[at];
    // The new value may equal the old one or be just as possible, so some of the logs are rightly
    // read to the end.
    switch (next(4)) {
      case 0:
        row.kind = static_cast<DrawKind>(next(3));
        break;
      case 1:
        row.role = static_cast<std::uint8_t>(next(12));
        break;
      case 2:
        row.bet = static_cast<std::int16_t>(next(5));
        break;
      default:
        row.paid = static_cast<std::int16_t>(next(17));
        break;
    }
    SequenceEstimator estimator = fresh;
    for (std::size_t i = 0; i < log.size(); ++i) {
      // Copied before each draw, because a refusal must leave the sums as they were just before
      // it.
      const Sums before = estimator.logLikelihood();
      if (const auto bad = estimator.add(log[i])) {
        // Up to the change the rows are those of a real day. A refusal may come later than the
        // change, when a possible but wrong value only clashes with a following draw.
        EXPECT_GE(i, at) << "a draw before the change was refused: " << bad->reason;
        EXPECT_EQ(estimator.logLikelihood(), before);
        EXPECT_EQ(estimator.draws(), static_cast<std::int64_t>(i));
        ++refused;
        break;
      }
    }
    // Holds for logs read whole and for those cut short: each term is the log of a chance of at
    // most 1, so a sum cannot pass 0, and a ruled-out setting must not turn into NaN.
    for (const double sum : estimator.logLikelihood()) {
      EXPECT_FALSE(std::isnan(sum));
      EXPECT_LE(sum, 0.0);
    }
  }
  // More than a third of the trials must end in a refusal, or the checks in that branch would
  // hardly have run.
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace pachislot::analysis
