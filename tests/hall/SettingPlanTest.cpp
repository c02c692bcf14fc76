/*
 * Tests how a day's settings are drawn and how likely each one is. drawSettings first runs a chain
 * for each machine (keep yesterday's setting, raise it after a loss, or draw afresh) and on event
 * days lays the tail and the row over the result. settingChances gives the probabilities of the
 * same process. The statistical tests draw thousands of days from fixed seeds and compare the
 * counts with the policy's chances or with settingChances, while the others check exact placement
 * and worked probabilities. The simulated days feed their settings back as the next day's
 * yesterday where the chain is under test.
 */
#include "hall/SettingPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "hall/HallDraws.h"
#include "sim/Statistics.h"

namespace pachislot::hall {
namespace {

// Consecutive machine numbers: 20 from 1101 run to 1120, so every last digit occurs twice.
std::vector<int> island(int machines, int first = 1101) {
  std::vector<int> numbers(static_cast<std::size_t>(machines));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

// A policy that uses every rule: event days by weekday and by digit, a chain that keeps, raises
// by several steps and draws afresh, 末尾 and 並び.
HallPolicy everyRule() {
  HallPolicy p;
  p.name = "every rule";
  p.normalWeights = {40, 25, 15, 10, 6, 4};
  p.eventWeights = {10, 15, 20, 20, 20, 15};
  // Weekday 6 is Saturday; together with the digit below, a date is an event day when either one
  // fits.
  p.eventDays.weekdays = {6};
  p.eventDays.monthDigits = {5};
  p.sueoki = 0.3;
  // A chance of 0.4 after losing more than 1000 medals, by one, two or three settings in the
  // proportion 5:3:2.
  p.raise = {0.4, 1000, {5, 3, 2}};
  p.tail = TailRule{4};
  // Three machines in a row at setting 6. On an island of 20 the row can start at 20 - 3 + 1 = 18
  // places, the number the tests below divide by.
  p.row = RowRule{3, 6};
  return p;
}

// Pearson's statistic of `counts` against `chances` (summing to 1).
double chiSquare(const std::vector<std::int64_t>& counts, const std::vector<double>& chances) {
  const double n = static_cast<double>(std::accumulate(counts.begin(), counts.end(), 0LL));
  double x = 0.0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double e = n * chances[i];
    x += (static_cast<double>(counts[i]) - e) * (static_cast<double>(counts[i]) - e) / e;
  }
  return x;
}

// Scales weights to chances that sum to 1, as chiSquare needs: 5, 3, 2 become 0.5, 0.3, 0.2. The
// sum must be positive.
std::vector<double> normalised(const std::vector<double>& weights) {
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  std::vector<double> out;
  for (double w : weights) out.push_back(w / sum);
  return out;
}

// Two-sided: whether `hits` of `n` trials lie within the family's share of the binomial's tails.
bool binomialHolds(std::int64_t hits, std::int64_t n, double chance, double alpha) {
  const double mean = static_cast<double>(n) * chance;
  const double sd = std::sqrt(static_cast<double>(n) * chance * (1.0 - chance));
  const double z = std::abs(static_cast<double>(hits) - mean) / sd;
  // The normal tail: P(|Z| > z) = erfc(z / sqrt 2).
  return std::erfc(z / std::sqrt(2.0)) > alpha;
}

// Runs one hall over many days in a row and sorts the chain's outcomes into tallies, one for each
// rule of the policy. The tallies are then tested together, with the error level shared among
// them.
TEST(SettingPlanTest, SettingsDrawnOverManyDaysFollowThePolicyAsAFamilyAtOnePercent) {
#ifdef PACHISLOT_HALL_SHORT_TESTS
  constexpr int kDays = 1500;
#else
  constexpr int kDays = 6000;
#endif
  const HallPolicy policy = everyRule();
  const std::vector<int> numbers = island(20);
  const HallDate first = *parseHallDate("2025-01-01");
  UniformRandom draws;
  draws.seed(20250101, 7);
  // The nets come from a stream of their own, so that drawing them does not shift the draws of the
  // settings.
  UniformRandom nets;
  nets.seed(20250101, 8);
  std::vector<Yesterday> yesterday;
  std::vector<std::int64_t> freshNormal(6, 0), freshEvent(6, 0), steps(3, 0);
  std::int64_t withYesterday = 0, kept = 0, lostNotKept = 0, raised = 0;
  // One cell for each place where a row of three can start among 20 machines.
  std::vector<std::int64_t> rowStarts(18, 0);
  for (int d = 0; d < kDays; ++d) {
    const HallDate date = first.plus(d);
    const DrawnSettings drawn =
        drawSettings(policy, date, numbers, yesterday.empty() ? nullptr : &yesterday, draws);
    const bool event = policy.isEvent(date);
    for (std::size_t m = 0; m < numbers.size(); ++m) {
      // Counts the chain's result, not the final setting: on event days the tail and the row may
      // replace it, which would distort the weights under test.
      if (drawn.chain[m] == SettingRule::Fresh) {
        ++(event ? freshEvent : freshNormal)[static_cast<std::size_t>(drawn.chained[m] - 1)];
      }
      // On the first day there is no yesterday, so it adds to the fresh draws but not to the
      // trials of keeping and raising.
      if (yesterday.empty()) continue;
      ++withYesterday;
      const Yesterday& y = yesterday[m];
      if (drawn.chain[m] == SettingRule::Kept) {
        ++kept;
        EXPECT_EQ(drawn.chained[m], y.setting);
        continue;
      }
      // A machine that did not lose enough must not be raised. It is also no trial of the raise,
      // so it is passed over before lostNotKept is counted.
      if (!lostEnough(policy.raise, y.net)) {
        EXPECT_NE(drawn.chain[m], SettingRule::Raised);
        continue;
      }
      // The raise is tried after keeping has failed, so its chance of 0.4 applies to the machines
      // that lost and were not kept, not to every loser.
      ++lostNotKept;
      if (drawn.chain[m] != SettingRule::Raised) continue;
      ++raised;
      const int step = drawn.chained[m] - y.setting;
      // From 3 the largest step still lands on 6 in full. From 4 a step of 3 would be cut to 2,
      // and counting it would spoil the 5:3:2 proportion.
      if (y.setting <= 3) {  // no raise of these is cut at 6
        ASSERT_GE(step, 1);
        ASSERT_LE(step, 3);
        ++steps[static_cast<std::size_t>(step - 1)];
      } else {  // raised, or at 6 already and kept there
        EXPECT_TRUE(drawn.chained[m] > y.setting || drawn.chained[m] == 6);
      }
    }
    // On other days rowStart is -1 and must not be used as an index.
    if (event) ++rowStarts[static_cast<std::size_t>(drawn.rowStart)];
    yesterday.clear();
    for (std::size_t m = 0; m < numbers.size(); ++m) {
      // Half the machines lose more than the 上げ rule's medals, half win a little.
      const std::int64_t net = drawChance(0.5, nets) ? -1500 : 300;
      // Tomorrow's chain starts from the final setting, with tail and row included, since that is
      // what the machine really ran at.
      yesterday.push_back({drawn.settings[m], net});
    }
  }
  // Six comparisons, each at a sixth of 1 %: a correct draw fails at most 1 % of seeds.
  constexpr double kAlpha = 0.01 / 6;
  const std::vector<double> normal = normalised({40, 25, 15, 10, 6, 4});
  const std::vector<double> eventChances = normalised({10, 15, 20, 20, 20, 15});
  // Six settings whose counts sum to a fixed total leave five degrees of freedom. The steps and
  // the row starts below have 2 and 17 for the same reason.
  EXPECT_LT(chiSquare(freshNormal, normal), sim::chiSquareCritical(5, kAlpha));
  EXPECT_LT(chiSquare(freshEvent, eventChances), sim::chiSquareCritical(5, kAlpha));
  EXPECT_LT(chiSquare(steps, normalised({5, 3, 2})), sim::chiSquareCritical(2, kAlpha));
  EXPECT_LT(chiSquare(rowStarts, std::vector<double>(18, 1.0 / 18)),
            sim::chiSquareCritical(17, kAlpha));
  EXPECT_TRUE(binomialHolds(kept, withYesterday, 0.3, kAlpha)) << kept << " of " << withYesterday;
  EXPECT_TRUE(binomialHolds(raised, lostNotKept, 0.4, kAlpha)) << raised << " of " << lostNotKept;
  // The event days are the policy's: Saturdays and the days of 5.
  std::int64_t eventDays = std::accumulate(rowStarts.begin(), rowStarts.end(), 0LL);
  // Counted from the calendar and not through isEvent, so the rule is checked independently. A
  // Saturday that is also a day of 5 counts once.
  std::int64_t expected = 0;
  for (int d = 0; d < kDays; ++d) {
    const HallDate date = first.plus(d);
    expected += date.weekday() == 6 || date.digit() == 5 ? 1 : 0;
  }
  EXPECT_EQ(eventDays, expected);
}

TEST(SettingPlanTest, TailAndRowLieExactlyWhereTheyShouldOnEveryEventDayAndNowhereElse) {
  const HallPolicy policy = everyRule();
  const std::vector<int> numbers = island(20);
  const HallDate first = *parseHallDate("2025-03-01");
  UniformRandom draws;
  draws.seed(3, 3);
  // Every machine starts at setting 1 with a heavy loss. The loss stays for the whole run while
  // the settings are carried on from day to day, so raises remain possible throughout.
  std::vector<Yesterday> yesterday(20, Yesterday{1, -5000});
  int eventDays = 0;
  for (int d = 0; d < 400; ++d) {
    const HallDate date = first.plus(d);
    const DrawnSettings drawn = drawSettings(policy, date, numbers, &yesterday, draws);
    if (!policy.isEvent(date)) {
      EXPECT_EQ(drawn.rowStart, -1);
      EXPECT_EQ(drawn.settings, drawn.chained);
      for (SettingRule rule : drawn.rules) {
        EXPECT_TRUE(rule != SettingRule::Tail && rule != SettingRule::Row);
      }
    } else {
      ++eventDays;
      ASSERT_GE(drawn.rowStart, 0);
      ASSERT_LE(drawn.rowStart, 17);
      for (std::size_t m = 0; m < numbers.size(); ++m) {
        // Works out from rowStart and the machine number which rule should have the last word on
        // this machine.
        const bool inRow =
            static_cast<int>(m) >= drawn.rowStart && static_cast<int>(m) < drawn.rowStart + 3;
        const bool inTail = numbers[m] % 10 == date.digit();
        // The row is asked first: a machine that lies in both the row and the tail gets the row's
        // setting and is recorded under it.
        if (inRow) {
          EXPECT_EQ(drawn.settings[m], 6);
          EXPECT_EQ(drawn.rules[m], SettingRule::Row);
        } else if (inTail) {
          // The tail lifts a setting but does not lower it: a chained 2 becomes 4, a chained 5
          // stays 5. The rule is recorded as Tail in both cases.
          EXPECT_EQ(drawn.settings[m], std::max(4, drawn.chained[m]));
          EXPECT_EQ(drawn.rules[m], SettingRule::Tail);
        } else {
          EXPECT_EQ(drawn.settings[m], drawn.chained[m]);
          EXPECT_EQ(drawn.rules[m], drawn.chain[m]);
        }
      }
    }
    for (std::size_t m = 0; m < numbers.size(); ++m) yesterday[m].setting = drawn.settings[m];
  }
  // The 400 days hold 58 Saturdays, so passing 60 needs the days of 5 as well.
  EXPECT_GT(eventDays, 60);
}

// Without a yesterday there is nothing to keep or to raise, so the chain can give no other rule
// than Fresh.
TEST(SettingPlanTest, AHallsFirstDayDrawsEverySettingAfresh) {
  const HallPolicy policy = everyRule();
  UniformRandom draws;
  draws.seed(1, 1);
  const DrawnSettings drawn =
      drawSettings(policy, *parseHallDate("2025-01-01"), island(20), nullptr, draws);
  for (SettingRule rule : drawn.chain) EXPECT_EQ(rule, SettingRule::Fresh);
}

TEST(SettingPlanTest, TheChancesOfTheChainAreKnownAnswers) {
  HallPolicy p = everyRule();
  const HallDate normal = *parseHallDate("2025-01-01");  // a Wednesday of digit 1
  const HallDate event = *parseHallDate("2025-01-05");   // digit 5
  ASSERT_FALSE(p.isEvent(normal));
  ASSERT_TRUE(p.isEvent(event));
  // Yesterday's setting is passed as a distribution, index 0 standing for setting 1. Here the
  // whole weight lies on setting 2.
  const SettingChances certainly2{0, 1, 0, 0, 0, 0};
  const double keep = 0.3, raise = 0.4;
  const double w[6] = {0.40, 0.25, 0.15, 0.10, 0.06, 0.04};
  // Yesterday at 2 and not lost: kept, else afresh.
  {
    const SettingChances c = settingChances(p, normal, 0, 20, 1101, certainly2, false);
    for (int s = 0; s < 6; ++s) {
      // Setting 2 comes to 0.3 + 0.7 * 0.25 = 0.475, and setting 1, reached by a fresh draw alone,
      // to 0.7 * 0.40 = 0.28.
      const double expected = (s == 1 ? keep : 0.0) + (1 - keep) * w[s];
      EXPECT_NEAR(c[static_cast<std::size_t>(s)], expected, 1e-15) << s + 1;
    }
  }
  // Yesterday at 2 and lost: kept, raised by 1, 2 or 3 (5:3:2), else afresh.
  {
    const SettingChances c = settingChances(p, normal, 0, 20, 1101, certainly2, true);
    // Where a raise from 2 lands: settings 3, 4 and 5. Setting 3 then has 0.7 * 0.4 * 0.5 + 0.7 *
    // 0.6 * 0.15 = 0.203.
    const double up[6] = {0, 0, 0.5, 0.3, 0.2, 0};
    for (int s = 0; s < 6; ++s) {
      const double expected =
          (s == 1 ? keep : 0.0) + (1 - keep) * raise * up[s] + (1 - keep) * (1 - raise) * w[s];
      EXPECT_NEAR(c[static_cast<std::size_t>(s)], expected, 1e-15) << s + 1;
    }
  }
  // Yesterday at 5 and lost: a raise of any step is cut at 6.
  {
    const SettingChances c =
        settingChances(p, normal, 0, 20, 1101, SettingChances{0, 0, 0, 0, 1, 0}, true);
    // The three steps all end at 6, so the raise counts in full: 0.28 + 0.42 * 0.04 = 0.2968.
    EXPECT_NEAR(c[5], (1 - keep) * raise + (1 - keep) * (1 - raise) * w[5], 1e-15);
  }
  // An event day: the machine ending in 5 is at least 4; the first machine lies in the row
  // only when the row starts there (1 of 18), the fifth in 3 of them.
  {
    // Three places of the island: the eleventh machine is off the tail and covered by three row
    // starts, the fifth is on the tail, the first is covered by one start. No yesterday is given,
    // so the event weights apply directly.
    const SettingChances fresh = settingChances(p, event, 10, 20, 1111, std::nullopt, false);
    const SettingChances tail = settingChances(p, event, 4, 20, 1105, std::nullopt, false);
    const SettingChances edge = settingChances(p, event, 0, 20, 1101, std::nullopt, false);
    const double ew[6] = {0.10, 0.15, 0.20, 0.20, 0.20, 0.15};
    // Stops before setting 6, which also receives the chance of lying in the row and is checked
    // separately.
    for (int s = 0; s < 5; ++s) {
      EXPECT_NEAR(fresh[static_cast<std::size_t>(s)], ew[s] * 15.0 / 18.0, 1e-15);
      EXPECT_NEAR(edge[static_cast<std::size_t>(s)], ew[s] * 17.0 / 18.0, 1e-15);
    }
    EXPECT_NEAR(fresh[5], ew[5] * 15.0 / 18.0 + 3.0 / 18.0, 1e-15);
    EXPECT_NEAR(tail[0] + tail[1] + tail[2], 0.0, 1e-15);
    // Settings 1 to 3 are lifted to 4 and add their weight to it: 0.65 * 15 / 18, about 0.542.
    EXPECT_NEAR(tail[3], (0.10 + 0.15 + 0.20 + 0.20) * 15.0 / 18.0, 1e-15);
    EXPECT_NEAR(tail[5], 0.15 * 15.0 / 18.0 + 3.0 / 18.0, 1e-15);
  }
}

TEST(SettingPlanTest, TheChancesAreThoseTheDrawGivesAtOnePercent) {
  // Yesterday's settings fixed and every machine lost: today's draws per machine against the
  // chances the estimate weighs them by, on event days (tail and row) and normal days, pooled.
  const HallPolicy policy = everyRule();
  const std::vector<int> numbers = island(20);
  std::vector<Yesterday> yesterday;
  // The settings run 1 to 6 in turn and the loss is beyond the 1000 medals, so the raise is open
  // to every machine and is cut at 6 for the high ones.
  for (int m = 0; m < 20; ++m) yesterday.push_back({1 + m % 6, -3000});
  UniformRandom draws;
  draws.seed(99, 99);
  const HallDate first = *parseHallDate("2025-01-01");
#ifdef PACHISLOT_HALL_SHORT_TESTS
  constexpr int kDays = 1200;
#else
  constexpr int kDays = 4000;
#endif
  // counts[kind][machine][setting]
  std::vector<std::vector<std::vector<std::int64_t>>> counts(
      2, std::vector<std::vector<std::int64_t>>(20, std::vector<std::int64_t>(6, 0)));
  const HallDate normalDay = *parseHallDate("2025-01-01");
  const HallDate eventDay = *parseHallDate("2025-01-05");
  for (int d = 0; d < kDays; ++d) {
    // The two dates take turns, which gives both kinds of day half of the draws. Yesterday stays
    // the same, so the days are independent repetitions.
    const HallDate date = d % 2 == 0 ? normalDay : eventDay;
    (void)first;
    const DrawnSettings drawn = drawSettings(policy, date, numbers, &yesterday, draws);
    for (std::size_t m = 0; m < 20; ++m) {
      // This time the final setting is counted, because settingChances includes the tail and the
      // row.
      ++counts[static_cast<std::size_t>(d % 2)][m][static_cast<std::size_t>(drawn.settings[m] - 1)];
    }
  }
  double x = 0.0;
  int cells = 0;
  int groups = 0;
  for (int kind = 0; kind < 2; ++kind) {
    const HallDate date = kind == 0 ? normalDay : eventDay;
    for (int m = 0; m < 20; ++m) {
      SettingChances y{};
      y[static_cast<std::size_t>(yesterday[static_cast<std::size_t>(m)].setting - 1)] = 1.0;
      const SettingChances c =
          settingChances(policy, date, m, 20, numbers[static_cast<std::size_t>(m)], y, true);
      const auto& n = counts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(m)];
      const double total = static_cast<double>(std::accumulate(n.begin(), n.end(), 0LL));
      int used = 0;
      for (std::size_t s = 0; s < 6; ++s) {
        // An impossible setting, such as 1 to 3 on a tail machine on the event day, must not have
        // been drawn at all. It is kept out of the statistic, where it would divide by zero.
        if (c[s] == 0.0) {
          EXPECT_EQ(n[s], 0) << "machine " << m << " setting " << s + 1;
          continue;
        }
        const double e = total * c[s];
        x += (static_cast<double>(n[s]) - e) * (static_cast<double>(n[s]) - e) / e;
        ++used;
      }
      cells += used;
      ++groups;
    }
  }
  // Each machine on each kind of day has a fixed total, which costs one degree of freedom. A
  // machine with six possible settings adds 5, a tail machine on the event day, with three, adds
  // 2.
  EXPECT_LT(x, sim::chiSquareCritical(cells - groups, 0.01)) << cells - groups << " df";
}

}  // namespace
}  // namespace pachislot::hall
