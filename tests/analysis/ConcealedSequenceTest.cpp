// The reading of a day whose role list kept its bonus draws back, against every way the hidden
// flags and the stop's percents could have gone (summed by brute force over a small machine of
// four percents with a chain far from even), and against the machine's own play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TinyMachine.h"
#include "analysis/PercentCarry.h"
#include "analysis/SequenceEstimate.h"
#include "machine/StandardMachine.h"
#include "support/PlayedDay.h"

namespace pachislot::analysis {
namespace {

using namespace tiny_machine;

constexpr int kPercents = 4;

// The tiny machine with four percents: a replay and a bonus-in hit below 3 at least, and a JAC
// only below 3, so that every kind of stop can miss.
MachineRules fourPercentRules() {
  MachineRules rules = tinyRules();
  rules.percentRange = kPercents;
  rules.floorPercent = 3;
  rules.jacPercent = 3;
  return rules;
}

// A chain whose next percent depends strongly on the last one, of a grid of 16.
PercentCarry skewedCarry() {
  const PercentCarryOutcome made =
      PercentCarry::fromCounts({{7, 5, 3, 1}, {1, 2, 6, 7}, {4, 0, 4, 8}, {2, 9, 1, 4}}, 16);
  if (made.error) throw std::logic_error(*made.error);
  return *made.carry;
}

std::array<MachineModel, kSettingCount> fourPercentModels() {
  return modelsOf(chainOf(tinyRoles()).get(), kTinyInc, kTinyDec, fourPercentRules());
}

double chanceOf(const MachineModel& model, int state, int role) {
  double none = 1.0;
  double chance = 0.0;
  for (const RoleChance& r : model.roles[static_cast<std::size_t>(state)]) {
    none -= r.chance;
    if (r.position == role) chance += r.chance;
  }
  return role == 0 ? none : chance;
}

// The machine as the rules say it plays (written out here on its own, not the estimator's
// course): its counter, state, flags, replay and bonus, and the last percent.
struct Machine {
  std::int64_t counter = 0;
  int mode = 1;  // nowMode: 0 low, 1 high, 2 Big small-role game, 3 JAC game
  bool bonusGame = false;
  bool big = false;
  bool reg = false;
  bool replay = false;
  int gamesLeft = 0;
  int jacInsLeft = 0;
  int jacIn = 0;
  int jacGames = 0;
  int jacHits = 0;
  int percent = 0;
};

const std::vector<TinyRole>& roles() {
  static const std::vector<TinyRole> kRoles = tinyRoles();
  return kRoles;
}

// One game with the role drawn and the stop's percent given: the row the log shows, with the
// bonus draws kept back when the style says so.
Row playGame(Machine& m, int level, int role, int percent, const DrawStyle& style) {
  const MachineRules rules = fourPercentRules();
  Row row;
  if (m.replay) {
    row.bet = 0;
    m.replay = false;
  } else {
    if (m.mode == 0 || m.mode == 1) {
      m.mode = m.counter > 0 ? 0 : 1;
      m.bonusGame = false;
    } else {
      m.bonusGame = true;
    }
    row.bet = m.mode == 3 ? rules.jacBet : rules.bet;
    if (!m.bonusGame) m.counter -= row.bet * static_cast<std::int64_t>(kTinyDec[level]);
  }
  row.kind = m.mode == 2 ? DrawKind::Big : m.mode == 3 ? DrawKind::Jac : DrawKind::Ordinary;
  const std::int16_t drawnAttrib = role == 0 ? -1 : roles()[role - 1].attrib;
  if (drawnAttrib == kAttribBig) m.big = true;
  if (drawnAttrib == kAttribReg) m.reg = true;
  const bool kept =
      style.bonusConcealed && (drawnAttrib == kAttribBig || drawnAttrib == kAttribReg);
  row.role = static_cast<std::uint8_t>(kept ? 0 : role);

  int judged = role;
  if (judged == 0 && m.reg) judged = kReg;
  if (judged == 0 && m.big) judged = kBig;
  if (m.mode == 2) --m.gamesLeft;
  m.percent = percent;
  row.paid = 0;
  if (judged != 0) {
    const TinyRole& r = roles()[judged - 1];
    const int floor = std::max<int>(rules.floorPercent, style.stopRate);
    int threshold = style.stopRate;
    if (r.attrib == kAttribReplay) threshold = floor;
    if (r.attrib == kAttribBonusIn) {
      threshold =
          style.hazushiGames > rules.bigGames - m.gamesLeft && m.jacInsLeft == 1 ? 0 : floor;
    }
    if (r.attrib == kAttribJac) threshold = rules.jacPercent;
    if (percent < threshold) {
      switch (r.attrib) {
        case kAttribReplay:
          m.replay = true;
          break;
        case kAttribReg:
          m.jacHits = 0;
          m.jacGames = rules.jacSetGames;
          m.jacIn = 1;
          m.mode = 3;
          m.reg = false;
          break;
        case kAttribBig:
          m.gamesLeft = rules.bigGames;
          m.jacInsLeft = rules.bigJacIns;
          m.jacIn = 0;
          m.mode = 2;
          m.big = false;
          break;
        case kAttribBonusIn:
          ++m.jacIn;
          m.jacHits = 0;
          m.jacGames = rules.jacSetGames;
          m.mode = 3;
          if (m.jacInsLeft > 0) --m.jacInsLeft;
          break;
        case kAttribJac:
          ++m.jacHits;
          break;
        default:
          break;
      }
      row.paid = r.medals;
      if (!m.bonusGame) m.counter += r.medals * static_cast<std::int64_t>(kTinyInc[level]);
    }
  }
  bool ends = false;
  if (m.mode == 2) {
    ends = m.gamesLeft == 0;
  } else if (m.mode == 3) {
    --m.jacGames;
    if (m.jacHits == rules.jacSetWins || m.jacGames == 0) {
      if (m.jacInsLeft > 0 && m.gamesLeft > 0) {
        m.mode = 2;
      } else {
        ends = true;
      }
    }
  }
  if (ends) {
    m.mode = 1;
    m.gamesLeft = 0;
    m.jacInsLeft = 0;
    if (m.jacIn >= rules.resetJacIns) m.counter = 0;
  }
  return row;
}

// Every way to the log under one setting: the chance of the log as shown, and of it with each
// flag held at its end.
struct Sum {
  double all = 0.0;
  double big = 0.0;
  double reg = 0.0;
};

void walk(const std::vector<Row>& rows, const std::vector<DrawStyle>& styles, std::size_t at,
          const Machine& m, double chance, int level, const MachineModel& model,
          const PercentCarry& carry, Sum& sum) {
  if (at == rows.size()) {
    sum.all += chance;
    if (m.big) sum.big += chance;
    if (m.reg) sum.reg += chance;
    return;
  }
  // The state the draw is made in: the coin press's (a free game's is the game's before).
  Machine coin = m;
  if (!coin.replay && (coin.mode == 0 || coin.mode == 1)) coin.mode = coin.counter > 0 ? 0 : 1;
  for (int role = 0; role <= static_cast<int>(roles().size()); ++role) {
    for (int percent = 0; percent < kPercents; ++percent) {
      Machine next = m;
      const double drawn = chanceOf(model, coin.mode, role);
      if (drawn <= 0.0) continue;
      const Row row = playGame(next, level, role, percent, styles[at]);
      if (!(row == rows[at])) continue;
      const double step = drawn * static_cast<double>(carry.transitions(m.percent, percent)) /
                          static_cast<double>(carry.grid());
      walk(rows, styles, at + 1, next, chance * step, level, model, carry, sum);
    }
  }
}

Sum bruteForce(const std::vector<Row>& rows, const std::vector<DrawStyle>& styles, int level) {
  const auto models = fourPercentModels();
  Sum sum;
  walk(rows, styles, 0, Machine{}, 1.0, level, models[static_cast<std::size_t>(level)],
       skewedCarry(), sum);
  return sum;
}

// The same from a start of several machines, each with its chance.
Sum bruteForceFrom(const std::vector<Row>& rows, const std::vector<DrawStyle>& styles, int level,
                   const std::vector<std::pair<Machine, double>>& starts) {
  const auto models = fourPercentModels();
  Sum sum;
  for (const auto& [machine, chance] : starts) {
    walk(rows, styles, 0, machine, chance, level, models[static_cast<std::size_t>(level)],
         skewedCarry(), sum);
  }
  return sum;
}

SequenceEstimator concealedReading() {
  return estimatorOf(fourPercentModels(), DayStart::Reset, BonusDraws::Concealed, skewedCarry());
}

// Compares the reading of a log with the sum over every way to it, setting by setting: the
// chance of the log, and of each flag held at its end. Returns whether any setting can give it.
bool expectReadAsSummed(const std::vector<Row>& rows, const std::vector<DrawStyle>& styles) {
  SequenceEstimator reading = concealedReading();
  std::optional<DrawFault> fault;
  for (std::size_t i = 0; i < rows.size() && !fault; ++i) fault = reading.add(rows[i], styles[i]);
  bool possible = false;
  for (int level = 0; level < kSettingCount; ++level) {
    possible = possible || bruteForce(rows, styles, level).all > 0.0;
  }
  EXPECT_EQ(fault.has_value(), !possible) << (fault ? fault->reason : std::string("no fault"));
  if (fault) return false;
  for (int level = 0; level < kSettingCount; ++level) {
    SCOPED_TRACE(level + 1);
    const Sum sum = bruteForce(rows, styles, level);
    const double log = reading.logLikelihood()[static_cast<std::size_t>(level)];
    if (sum.all == 0.0) {
      EXPECT_EQ(log, kNever);
      EXPECT_FALSE(reading.heldFlags(level));
      continue;
    }
    EXPECT_NEAR(log, std::log(sum.all), 1e-12);
    const auto held = reading.heldFlags(level);
    EXPECT_TRUE(held.has_value());
    if (held) {
      EXPECT_NEAR(held->big, sum.big / sum.all, 1e-12);
      EXPECT_NEAR(held->reg, sum.reg / sum.all, 1e-12);
    }
  }
  return possible;
}

DrawStyle concealedAt(int rate, int hazushi = 0) {
  return {static_cast<std::int16_t>(rate), static_cast<std::int16_t>(hazushi), true};
}
DrawStyle shownAt(int rate, int hazushi = 0) {
  return {static_cast<std::int16_t>(rate), static_cast<std::int16_t>(hazushi), false};
}

TEST(ConcealedSequenceTest, ShortLogsAreReadAsTheSumOverEveryWayTheFlagsAndPercentsWent) {
  const DrawStyle c2 = concealedAt(2);
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<DrawStyle> styles;
  } cases[] = {
      {"nothing shown, then a bell and a Big out of nothing shown",
       {ordinary(kNone), ordinary(kBell, 8), ordinary(kNone, 15), big(kNone), big(kBonusIn, 4),
        jac(kJac, 15), jac(kNone)},
       {c2, c2, c2, c2, c2, c2, c2}},
      {"a Reg drawn unseen and missed is taken inside the Big drawn unseen after it",
       {ordinary(kNone), ordinary(kNone, 15), big(kNone, 10), jac(kJac, 15), jac(kJac, 15),
        big(kNone), big(kNone), ordinary(kNone)},
       {c2, c2, c2, c2, c2, c2, c2, c2}},
      {"a Big flag held unseen is taken in a Reg's JAC game",
       {ordinary(kNone), ordinary(kNone, 10), jac(kNone, 15), big(kNone), big(kNone), big(kNone),
        ordinary(kNone)},
       {c2, concealedAt(3), c2, c2, c2, c2, c2}},
      {"a replay and its free game, then the draws shown and a flag held from before taken",
       {ordinary(kNone), ordinary(kReplay), ordinary(kNone, 0, 0), ordinary(kNone, 15),
        big(kBell, 8), big(kNone), big(kNone), ordinary(kNone)},
       {concealedAt(1), concealedAt(1), concealedAt(1), shownAt(3), shownAt(3), shownAt(3),
        shownAt(3), shownAt(3)}},
      {"a replay missed: the next game bets",
       {ordinary(kReplay), ordinary(kNone), ordinary(kReplay), ordinary(kNone, 0, 0)},
       {concealedAt(1), c2, concealedAt(4), c2}},
      {"hazushi lets the last JAC-in pass until the third Big game",
       {ordinary(kNone, 15), big(kBonusIn, 4), jac(kJac, 15), jac(kNone), big(kBonusIn),
        big(kBell, 8), ordinary(kNone)},
       {concealedAt(2, 3), concealedAt(2, 3), concealedAt(2, 3), concealedAt(2, 3),
        concealedAt(2, 3), concealedAt(2, 3), concealedAt(2, 3)}},
      {"with hazushi at 2 the last JAC-in may come in the second Big game",
       {ordinary(kNone, 15), big(kBonusIn, 4), jac(kJac, 15), jac(kNone), big(kBonusIn, 4),
        jac(kJac, 15), jac(kNone), ordinary(kNone)},
       {concealedAt(2, 2), concealedAt(2, 2), concealedAt(2, 2), concealedAt(2, 2),
        concealedAt(2, 2), concealedAt(2, 2), concealedAt(2, 2), concealedAt(2, 2)}},
      {"two flags held unseen: the Reg is judged first",
       {ordinary(kNone), ordinary(kNone), ordinary(kNone, 10), jac(kJac, 0), jac(kNone),
        ordinary(kNone, 15)},
       {c2, c2, c2, c2, c2, c2}},
      {"the draws shown from the start: a BIG in the role list, missed and taken later",
       {ordinary(kBig), ordinary(kBell), ordinary(kNone, 15), big(kNone), big(kNone), big(kNone)},
       {shownAt(2), shownAt(2), shownAt(2), shownAt(2), shownAt(2), shownAt(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.rows.size(), c.styles.size());
    EXPECT_TRUE(expectReadAsSummed(c.rows, c.styles)) << "a log the machine can give";
  }
}

TEST(ConcealedSequenceTest, LogsNoWayGivesAreRefusedAtTheDrawThatNoWayGives) {
  const DrawStyle c2 = concealedAt(2);
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<DrawStyle> styles;
  } cases[] = {
      {"a Reg paid out of nothing with no flag ever drawn unseen",
       {ordinary(kBell, 8), ordinary(kNone, 10)},
       {shownAt(2), shownAt(2)}},
      {"the last JAC-in won before the hazushi game",
       {ordinary(kNone, 15), big(kBonusIn, 4), jac(kJac, 15), jac(kNone), big(kBonusIn, 4)},
       {concealedAt(2, 3), concealedAt(2, 3), concealedAt(2, 3), concealedAt(2, 3),
        concealedAt(2, 3)}},
      {"a stop rate of 4 misses nothing: a Reg drawn unseen cannot be held into a Big",
       {ordinary(kNone), ordinary(kNone, 15), big(kNone, 10)},
       {concealedAt(4), concealedAt(4), concealedAt(4)}},
      {"a replay that always hits, and a bet after it",
       {ordinary(kReplay), ordinary(kNone)},
       {concealedAt(4), c2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(expectReadAsSummed(c.rows, c.styles));
    // The reading stops at the last draw, and keeps what it had before it.
    SequenceEstimator reading = concealedReading();
    for (std::size_t i = 0; i + 1 < c.rows.size(); ++i)
      ASSERT_FALSE(reading.add(c.rows[i], c.styles[i]));
    const auto before = reading.logLikelihood();
    EXPECT_TRUE(reading.add(c.rows.back(), c.styles.back()));
    EXPECT_EQ(reading.logLikelihood(), before);
    EXPECT_EQ(reading.draws(), static_cast<std::int64_t>(c.rows.size() - 1));
  }
}

// Logs played at random by the rules machine above, with styles changing at random (the rate,
// hazushi, the draws concealed or not), each read and summed; and each with one field changed,
// which the reading refuses exactly when no way gives it.
TEST(ConcealedSequenceTest, RandomShortLogsAreReadAsSummedAndChangedOnesRefusedWhenNoWayGivesThem) {
  const auto models = fourPercentModels();
  std::uint64_t state = 88172645463325252ull;
  const auto next = [&state](std::uint64_t below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % below;
  };
  int read = 0;
  int refused = 0;
#ifdef PACHISLOT_SHORT_TESTS
  const int logs = 40;
#else
  const int logs = 300;
#endif
  for (int trial = 0; trial < logs; ++trial) {
    const int level = static_cast<int>(next(kSettingCount));
    const auto length = static_cast<std::size_t>(3 + next(4));
    std::vector<Row> rows;
    std::vector<DrawStyle> styles;
    Machine m;
    DrawStyle style = concealedAt(1 + static_cast<int>(next(4)));
    for (std::size_t i = 0; i < length; ++i) {
      if (next(4) == 0) {
        style = {static_cast<std::int16_t>(1 + next(4)), static_cast<std::int16_t>(next(2) * 3),
                 next(3) != 0};
      }
      Machine coin = m;
      if (!coin.replay && (coin.mode == 0 || coin.mode == 1)) coin.mode = coin.counter > 0 ? 0 : 1;
      // A role by its chance (at least something drawn often enough to reach the bonuses).
      const MachineModel& model = models[static_cast<std::size_t>(level)];
      int role = 0;
      double u = static_cast<double>(next(1u << 20)) / (1u << 20);
      for (int r = 1; r <= static_cast<int>(roles().size()) && role == 0; ++r) {
        const double chance = chanceOf(model, coin.mode, r) * 3.0;  // bonuses come more often
        if (u < chance) {
          role = r;
        } else {
          u -= chance;
        }
      }
      if (chanceOf(model, coin.mode, role) <= 0.0) role = 0;
      const int percent = static_cast<int>(next(kPercents));
      rows.push_back(playGame(m, level, role, percent, style));
      styles.push_back(style);
    }
    SCOPED_TRACE(trial);
    if (expectReadAsSummed(rows, styles)) ++read;
    // One field changed.
    Row& changed = rows[next(rows.size())];
    switch (next(3)) {
      case 0:
        changed.role = static_cast<std::uint8_t>(next(roles().size() + 1));
        break;
      case 1:
        changed.paid = static_cast<std::int16_t>(std::array<int, 6>{0, 2, 4, 8, 10, 15}[next(6)]);
        break;
      default:
        changed.kind = static_cast<DrawKind>(next(3));
        break;
    }
    if (!expectReadAsSummed(rows, styles)) ++refused;
  }
  EXPECT_EQ(read, logs) << "every log played is read";
  EXPECT_GT(refused, logs / 5);
}

// A log from mid-day is weighed from the draw after its first clearing: no Big flag can be held
// there, a Reg flag may or may not (weighed alike), and the percent is at its long-run law. The
// weighed draws' chance is the sum over those starts.
TEST(ConcealedSequenceTest, AMidDayLogIsWeighedFromItsFirstClearingWithTheRegFlagHeldOrNotAlike) {
  const DrawStyle c2 = concealedAt(2);
  const std::vector<Row> opening = {ordinary(kNone, 15), big(kBonusIn, 4), jac(kJac, 15),
                                    jac(kNone),          big(kBonusIn, 4), jac(kJac, 15),
                                    jac(kNone)};
  const std::vector<Row> rest = {ordinary(kNone), ordinary(kNone, 10), jac(kJac, 15),
                                 jac(kNone),      ordinary(kBell, 8),  ordinary(kNone, 15)};
  SequenceEstimator reading =
      estimatorOf(fourPercentModels(), DayStart::MidDay, BonusDraws::Concealed, skewedCarry());
  for (const Row& row : opening) {
    EXPECT_FALSE(reading.heldFlags(0)) << "nothing weighed before the clearing";
    ASSERT_FALSE(reading.add(row, c2));
  }
  ASSERT_EQ(reading.fromDraw(), static_cast<std::int64_t>(opening.size()) + 1);
  EXPECT_EQ(reading.logLikelihood(), Sums{});
  ASSERT_TRUE(reading.heldFlags(0));
  EXPECT_EQ(reading.heldFlags(0)->big, 0.0);
  EXPECT_NEAR(reading.heldFlags(0)->reg, 0.5, 1e-15);
  for (const Row& row : rest) ASSERT_FALSE(reading.add(row, c2));

  const PercentCarry carry = skewedCarry();
  std::vector<std::pair<Machine, double>> starts;
  for (const bool reg : {false, true}) {
    for (int p = 0; p < kPercents; ++p) {
      Machine m;
      m.reg = reg;
      m.percent = p;
      starts.push_back({m, 0.5 * carry.law()[static_cast<std::size_t>(p)]});
    }
  }
  const std::vector<DrawStyle> styles(rest.size(), c2);
  for (int level = 0; level < kSettingCount; ++level) {
    SCOPED_TRACE(level + 1);
    const Sum sum = bruteForceFrom(rest, styles, level, starts);
    ASSERT_GT(sum.all, 0.0);
    EXPECT_NEAR(reading.logLikelihood()[static_cast<std::size_t>(level)], std::log(sum.all), 1e-12);
    EXPECT_NEAR(reading.heldFlags(level)->big, sum.big / sum.all, 1e-12);
    EXPECT_NEAR(reading.heldFlags(level)->reg, sum.reg / sum.all, 1e-12);
  }
}

// --- the machine itself -------------------------------------------------------------------

DrawStyle styleOf(const testing_support::DayStyle& day, bool concealed) {
  return {static_cast<std::int16_t>(std::atoi(day.stopRate)),
          static_cast<std::int16_t>(day.hazushi ? 20 : 0), concealed};
}

// Long days of the machine, shown as a hidden day shows them: every draw is read, under the
// true setting the flags the machine holds are never ruled out (a flag it holds has a chance,
// and one it does not hold is not certain), and the chance of the log is that of the draws'
// path times the stops' (a number, not -infinity).
TEST(ConcealedSequenceTest, TheMachinesConcealedDaysAreReadAndTheFlagsItHoldsNeverRuledOut) {
  struct Case {
    testing_support::DayStyle day;
    int draws;
  } cases[] = {
#ifdef PACHISLOT_SHORT_TESTS
      {{3, "10", true}, 3000},
#else
      {{6, "100", false}, 8000},
      {{5, "80", true}, 8000},
      {{1, "25", false}, 8000},
      {{3, "10", true}, 12000},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.stopRate);
    const int level = c.day.setting - 1;
    SequenceEstimator reading =
        *SequenceEstimator::create(standardMachine(), DayStart::Reset, BonusDraws::Concealed)
             .estimator;
    const DrawStyle style = styleOf(c.day, true);
    int held = 0;
    int draw = 0;
    for (const testing_support::PlayedDraw& played :
         testing_support::playDay(c.day, c.draws, 20240601)) {
      ++draw;
      const auto bad = reading.add(testing_support::concealedRow(played.row), style);
      ASSERT_FALSE(bad) << "draw " << draw << ": " << bad->reason;
      ASSERT_EQ(reading.counter(level), played.counter) << "draw " << draw;
      const auto flags = reading.heldFlags(level);
      ASSERT_TRUE(flags) << "draw " << draw;
      if (played.bigHeld) {
        EXPECT_GT(flags->big, 0.0) << "draw " << draw;
      } else {
        EXPECT_LT(flags->big, 1.0) << "draw " << draw;
      }
      if (played.regHeld) {
        EXPECT_GT(flags->reg, 0.0) << "draw " << draw;
      } else {
        EXPECT_LT(flags->reg, 1.0) << "draw " << draw;
      }
      if (played.bigHeld || played.regHeld) ++held;
      if (c.day.stopRate == std::string("100")) {
        ASSERT_EQ(flags->big, 0.0) << "nothing is held at a rate of 100";
        ASSERT_EQ(flags->reg, 0.0);
      }
    }
    EXPECT_GT(reading.logLikelihood()[static_cast<std::size_t>(level)], kNever);
    if (c.day.stopRate != std::string("100")) {
      EXPECT_GT(held, 5);
    }
  }
}

// With the draws shown, the reading over the hidden states gives the settings the same odds
// against one another as the reading of the draws alone: it adds to every setting alike the
// chance of the stops and of the JAC games.
TEST(ConcealedSequenceTest, WithTheDrawsShownItWeighsTheSettingsAsTheReadingOfTheDrawsDoes) {
  for (const testing_support::DayStyle& day :
       {testing_support::DayStyle{4, "100", false}, testing_support::DayStyle{2, "70", true}}) {
    SCOPED_TRACE(day.stopRate);
    SequenceEstimator shown = *SequenceEstimator::create(standardMachine()).estimator;
    SequenceEstimator summed =
        *SequenceEstimator::create(standardMachine(), DayStart::Reset, BonusDraws::Concealed)
             .estimator;
    for (const testing_support::PlayedDraw& played : testing_support::playDay(day, 6000, 77)) {
      ASSERT_FALSE(shown.add(played.row));
      ASSERT_FALSE(summed.add(played.row, styleOf(day, false)));
    }
    const auto& a = shown.logLikelihood();
    const auto& b = summed.logLikelihood();
    for (std::size_t s = 1; s < kSettingCount; ++s) {
      EXPECT_NEAR(b[s] - b[0], a[s] - a[0], 1e-9 * std::abs(a[0])) << "setting " << s + 1;
    }
    EXPECT_LT(b[0], a[0]) << "the stops' chance is in it";
  }
}

// A reading with the draws shown refuses a draw whose bonus was kept back, and a concealed
// reading refuses a BIG or REG shown while the draws were concealed.
TEST(ConcealedSequenceTest, EachReadingRefusesTheDrawsItCannotWeigh) {
  SequenceEstimator shown = estimatorOf(tinyModels());
  auto bad = shown.add(ordinary(kNone), concealedAt(50));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->field, DrawField::Role);
  EXPECT_EQ(shown.draws(), 0);
  SequenceEstimator concealed = estimatorOf(tinyModels(), DayStart::Reset, BonusDraws::Concealed);
  bad = concealed.add(ordinary(kBig, 15), concealedAt(50));
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->field, DrawField::Role);
  EXPECT_FALSE(concealed.add(ordinary(kBig, 15), shownAt(50)));
  // Machines a concealed reading cannot follow.
  std::vector<TinyRole> alike = tinyRoles();
  alike[1].medals = 15;
  EXPECT_TRUE(SequenceEstimator::create(modelsOf(chainOf(alike).get()), DayStart::Reset,
                                        BonusDraws::Concealed)
                  .error);
  MachineRules wide = tinyRules();
  wide.percentRange = PercentCarry::kMostRange + 1;
  EXPECT_TRUE(
      SequenceEstimator::create(modelsOf(chainOf(tinyRoles()).get(), kTinyInc, kTinyDec, wide),
                                DayStart::Reset, BonusDraws::Concealed)
          .error);
  EXPECT_FALSE(SequenceEstimator::create(modelsOf(chainOf(alike).get())).error);
}

// Calibration by the machine's play, at a low skill-stop rate where flags are often held: under
// the true setting the chance the reading gives a flag held is, summed over many moments far
// apart, the number of moments the machine held it; and over many short days whose settings are
// drawn evenly, the posterior's chance of each setting summed over the days is the number of
// days of that setting. Eight comparisons, each at |z| < 3.23 (0.125 % each, 1 % in all for a
// correct reading).
TEST(ConcealedSequenceTest, TheReadingsChancesAreCalibratedByTheMachinesPlay) {
#ifdef PACHISLOT_SHORT_TESTS
  GTEST_SKIP() << "the calibration plays too long under a sanitizer";
#endif
  const auto fresh =
      *SequenceEstimator::create(standardMachine(), DayStart::Reset, BonusDraws::Concealed)
           .estimator;
  constexpr double kZ = 3.23;
  // The flags, every 60 draws of long days.
  struct Tally {
    double expected = 0.0;
    double variance = 0.0;
    int seen = 0;
    void add(double p, bool held) {
      expected += p;
      variance += p * (1.0 - p);
      seen += held ? 1 : 0;
    }
    double z() const { return (seen - expected) / std::sqrt(variance); }
  };
  Tally big;
  Tally reg;
  for (int day = 0; day < 30; ++day) {
    const testing_support::DayStyle style{1 + day % 6, day % 2 == 0 ? "10" : "25", day % 4 < 2};
    SequenceEstimator reading = fresh;
    int draw = 0;
    for (const testing_support::PlayedDraw& played :
         testing_support::playDay(style, 6000, 5150 + static_cast<std::uint64_t>(day))) {
      ASSERT_FALSE(reading.add(testing_support::concealedRow(played.row), styleOf(style, true)));
      if (++draw % 60 != 0) continue;
      const auto flags = reading.heldFlags(style.setting - 1);
      ASSERT_TRUE(flags);
      big.add(flags->big, played.bigHeld);
      reg.add(flags->reg, played.regHeld);
    }
  }
  EXPECT_GT(big.expected, 40.0);
  EXPECT_GT(reg.expected, 25.0);
  EXPECT_LT(std::abs(big.z()), kZ) << big.seen << " held, " << big.expected << " expected";
  EXPECT_LT(std::abs(reg.z()), kZ) << reg.seen << " held, " << reg.expected << " expected";

  // The settings, over short days.
  std::array<Tally, kSettingCount> settings{};
  std::uint64_t pick = 0x9E3779B97F4A7C15ull;
  for (int day = 0; day < 240; ++day) {
    pick = pick * 6364136223846793005ull + 1442695040888963407ull;
    const int setting = 1 + static_cast<int>((pick >> 33) % kSettingCount);
    const testing_support::DayStyle style{setting, "20", true};
    SequenceEstimator reading = fresh;
    for (const testing_support::PlayedDraw& played :
         testing_support::playDay(style, 400, 900 + static_cast<std::uint64_t>(day))) {
      ASSERT_FALSE(reading.add(testing_support::concealedRow(played.row), styleOf(style, true)));
    }
    const auto& log = reading.logLikelihood();
    const double top = *std::max_element(log.begin(), log.end());
    double sum = 0.0;
    for (const double l : log) sum += std::exp(l - top);
    for (int s = 0; s < kSettingCount; ++s) {
      settings[static_cast<std::size_t>(s)].add(
          std::exp(log[static_cast<std::size_t>(s)] - top) / sum, s + 1 == setting);
    }
  }
  for (int s = 0; s < kSettingCount; ++s) {
    const Tally& t = settings[static_cast<std::size_t>(s)];
    EXPECT_LT(std::abs(t.z()), kZ)
        << "setting " << s + 1 << ": " << t.seen << " days, " << t.expected << " expected";
  }
}

}  // namespace
}  // namespace pachislot::analysis
