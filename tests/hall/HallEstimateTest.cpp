#include "hall/HallEstimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Analysis.h"
#include "hall/Hall.h"
#include "machine/StandardMachine.h"

namespace pachislot::hall {
namespace {

const std::array<analysis::SettingFigures, 6>& figures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), PlayStyle{});
  return outcome.figures;
}

PastDay pastDay(HallDate date, std::int64_t games, std::int64_t bigs, std::int64_t regs,
                std::int64_t net) {
  return {date, false, {games, bigs, regs, net, 0}};
}

SettingChances product(const SettingChances& a, const SettingChances& b) {
  SettingChances out{};
  double sum = 0;
  for (std::size_t s = 0; s < 6; ++s) sum += (out[s] = a[s] * b[s]);
  for (double& p : out) p /= sum;
  return out;
}

void expectNear(const SettingChances& a, const SettingChances& b, double tolerance) {
  for (std::size_t s = 0; s < 6; ++s) EXPECT_NEAR(a[s], b[s], tolerance) << "setting " << s + 1;
}

const HallDate kToday = *parseHallDate("2025-01-09");  // a Thursday of digit 9

std::vector<PastDay> week() {
  return {pastDay(kToday.plus(-3), 7000, 30, 20, 1500),
          pastDay(kToday.plus(-2), 5000, 12, 10, -2600),
          pastDay(kToday.plus(-1), 8000, 28, 25, 400)};
}

TEST(HallEstimateTest, WithNothingSeenTheEstimateIsTheDaysWeights) {
  const HallPolicy policy = *hallPreset("通常営業");
  const HallEstimator estimator(policy, figures(), 20);
  const SettingChances c = estimator.estimate(0, 1101, {}, kToday, CounterView{});
  const double sum = 100.0;
  for (std::size_t s = 0; s < 6; ++s) EXPECT_NEAR(c[s], policy.normalWeights[s] / sum, 1e-12);
  expectNear(estimator.prior(0, 1101, kToday), c, 1e-15);
}

TEST(HallEstimateTest, AHallThatKeepsEverySettingReadsEveryDayAsOne) {
  HallPolicy policy = *hallPreset("通常営業");
  policy.sueoki = 1.0;
  const HallEstimator estimator(policy, figures(), 20);
  CounterView today;
  today.games = 3000;
  today.bigs = 14;
  today.regs = 9;
  SettingChances expected = estimator.prior(0, 1101, kToday.plus(-3));
  for (const PastDay& d : week()) {
    expected = product(expected, estimator.weigh(d.counter.games, d.counter.bigs, d.counter.regs));
  }
  expected = product(expected, estimator.weigh(3000, 14, 9));
  expectNear(estimator.estimate(0, 1101, week(), kToday, today), expected, 1e-12);
}

TEST(HallEstimateTest, AHallThatDrawsAfreshEveryDayLeavesYesterdayOut) {
  HallPolicy policy = *hallPreset("通常営業");
  policy.sueoki = 0;
  policy.raise.chance = 0;
  const HallEstimator estimator(policy, figures(), 20);
  CounterView today;
  today.games = 2500;
  today.bigs = 6;
  today.regs = 11;
  expectNear(estimator.estimate(0, 1101, week(), kToday, today),
             product(estimator.prior(0, 1101, kToday), estimator.countsAlone(today)), 1e-12);
}

TEST(HallEstimateTest, ALossYesterdayRaisesTheChancesOfHigherSettingsByTheRaiseRule) {
  HallPolicy policy = *hallPreset("通常営業");
  const HallEstimator estimator(policy, figures(), 20);
  std::vector<PastDay> lost = week();
  std::vector<PastDay> won = week();
  lost.back().counter.net = -2500;
  won.back().counter.net = 2500;
  const SettingChances afterLoss = estimator.estimate(0, 1101, lost, kToday, CounterView{});
  const SettingChances afterWin = estimator.estimate(0, 1101, won, kToday, CounterView{});
  EXPECT_GT(afterLoss[2] + afterLoss[3] + afterLoss[4] + afterLoss[5],
            afterWin[2] + afterWin[3] + afterWin[4] + afterWin[5]);
  EXPECT_LT(afterLoss[0], afterWin[0]);
}

TEST(HallEstimateTest, TodaysCounterAloneIsTheCountsEstimateWithEqualWeights) {
  const HallEstimator estimator(*hallPreset("一様"), figures(), 20);
  analysis::Observation o;
  o.games = 4321;
  o.bigs = 17;
  o.regs = 14;
  CounterView today;
  today.games = o.games;
  today.bigs = o.bigs;
  today.regs = o.regs;
  expectNear(estimator.countsAlone(today),
             analysis::estimateSetting(o, figures()).estimate.posterior, 1e-15);
  expectNear(estimator.estimate(0, 1101, week(), kToday, today), estimator.countsAlone(today),
             1e-12);
}

// Over many hall days, read at a time of each day drawn evenly: the estimate scores better than
// the policy's weights alone and than today's counter alone, and in every bin well filled the
// settings come true about as often as the estimate says. A day's machines share its event and
// its 並び block, and a machine its kept settings from one day to the next, so the bins' cases
// are not independent: each bin's gap between what came true and what was said is judged by its
// spread between groups of ten days (Student's t on 29 degrees of freedom). Eleven comparisons
// (two losses, up to nine bins) at 0.05 % each: a correct estimate fails at most 1 % of seeds
// (0.7 % of 300 seeds, tried).
TEST(HallEstimateTest, TheHallEstimateIsCalibratedOverManyHallDays) {
#ifdef PACHISLOT_HALL_SHORT_TESTS
  constexpr int kGroups = 10;
  constexpr double kT = 5.29;  // t, 9 df, 0.05 % two-sided
#else
  constexpr int kGroups = 30;
  constexpr double kT = 3.92;  // t, 29 df, 0.05 % two-sided
#endif
  constexpr int kGroupDays = 10;
  HallConfig config;
  config.policy = *hallPreset("イベント重視");
  config.policy.eventDays.weekdays = {6, 0};  // more event days: every rule is read often
  config.policy.row = RowRule{3, 6};
  config.seed = 20250301;
  const HallEstimator estimator(config.policy, figures(), config.machines);
  Hall hall(standardMachine(), config, 0, 0);
  UniformRandom cuts;
  cuts.seed(config.seed, 1);
  double loss = 0, priorLoss = 0, todayLoss = 0;
  std::int64_t cases = 0;
  std::array<std::int64_t, 10> binCases{};
  // Per bin, the gap (came true less said) of each group of days.
  std::array<std::vector<double>, 10> gaps;
  for (int g = 0; g < kGroups; ++g) {
    for (auto& gap : gaps) gap.push_back(0.0);
    for (int d = 0; d < kGroupDays; ++d) {
      HallDay& day = hall.today();
      day.close();
      const auto cut = static_cast<Tenths>(cuts.next() * kClosing);
      for (int m = 0; m < day.machines(); ++m) {
        const CounterView counter = day.day(m).counter().at(cut);
        const SettingChances c =
            estimator.estimate(m, day.number(m), day.past(m), day.date(), counter);
        const int setting = day.settings()[static_cast<std::size_t>(m)];
        const auto at = static_cast<std::size_t>(setting - 1);
        loss -= std::log(c[at]);
        priorLoss -= std::log(estimator.prior(m, day.number(m), day.date())[at]);
        todayLoss -= std::log(estimator.countsAlone(counter)[at]);
        ++cases;
        for (std::size_t s = 0; s < 6; ++s) {
          const auto bin = static_cast<std::size_t>(std::min(9, static_cast<int>(c[s] * 10)));
          ++binCases[bin];
          gaps[bin].back() += (s == at ? 1.0 : 0.0) - c[s];
        }
      }
      hall.next();
    }
  }
  EXPECT_LT(loss / cases, priorLoss / cases);
  EXPECT_LT(loss / cases, todayLoss / cases);
  int binsRead = 0;
  for (std::size_t b = 0; b < 10; ++b) {
    if (binCases[b] < 300) continue;
    ++binsRead;
    double sum = 0, squares = 0;
    for (double gap : gaps[b]) {
      sum += gap;
      squares += gap * gap;
    }
    const double n = kGroups;
    const double mean = sum / n;
    const double sd = std::sqrt((squares - n * mean * mean) / (n - 1));
    EXPECT_LE(std::abs(mean), kT * sd / std::sqrt(n))
        << "bin " << b << ": " << sum << " more came true than said over " << binCases[b]
        << " cases";
  }
  EXPECT_GE(binsRead, 4);
}

}  // namespace
}  // namespace pachislot::hall
