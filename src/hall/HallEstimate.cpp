/*
 * Estimates a machine's setting by walking its past days in order, then today. For each day the
 * policy's chain predicts the chances from the belief so far, and the day's counter then reweighs
 * them. The results are arrays of six chances, where index s stands for setting s + 1.
 */
#include "hall/HallEstimate.h"

#include <stdexcept>

namespace pachislot::hall {
namespace {

// Multiplies two sets of chances and scales the products back to a sum of 1. If only two settings
// have a chance, 0.6 and 0.4 weighed by 0.25 and 0.75 give 0.15 and 0.30, so 1/3 and 2/3.
SettingChances times(const SettingChances& a, const SettingChances& b) {
  SettingChances out{};
  double sum = 0.0;
  for (std::size_t s = 0; s < out.size(); ++s) {
    out[s] = a[s] * b[s];
    sum += out[s];
  }
  if (!(sum > 0.0)) return a;  // counts no setting can give: the chain's chances stand
  for (double& p : out) p /= sum;
  return out;
}

}  // namespace

HallEstimator::HallEstimator(HallPolicy policy,
                             const std::array<analysis::SettingFigures, 6>& figures, int machines)
    : m_policy(std::move(policy)), m_figures(figures), m_machines(machines) {
  for (int s = 0; s < 6; ++s) {
    // Later code uses the array index as the setting, so the figures must come in the order 1 to
    // 6.
    if (m_figures[static_cast<std::size_t>(s)].setting != s + 1) {
      throw std::invalid_argument("the hall estimate needs the figures of the six settings");
    }
  }
}

SettingChances HallEstimator::weigh(std::int64_t games, std::int64_t bigs,
                                    std::int64_t regs) const {
  analysis::Observation o;
  o.games = games;
  o.bigs = bigs;
  o.regs = regs;
  const analysis::EstimateOutcome outcome = analysis::estimateSetting(o, m_figures);
  if (outcome.error) {
    SettingChances flat{};
    // Equal chances leave the prediction unchanged in times(), so a counter that cannot be weighed
    // counts for nothing.
    flat.fill(1.0 / 6.0);
    return flat;
  }
  return outcome.estimate.posterior;
}

SettingChances HallEstimator::estimate(int index, int number, std::span<const PastDay> past,
                                       HallDate today, const CounterView& counter) const {
  // No belief and no loss before the first day: the chain starts afresh there. With an empty
  // `past` the loop is skipped and today is predicted the same way.
  std::optional<SettingChances> belief;
  bool lost = false;
  for (const PastDay& day : past) {
    const SettingChances predicted =
        settingChances(m_policy, day.date, index, m_machines, number, belief, lost);
    belief = times(predicted, weigh(day.counter.games, day.counter.bigs, day.counter.regs));
    // Set after the day's prediction, because a day's loss bears on the next day's setting and not
    // on its own.
    lost = lostEnough(m_policy.raise, day.counter.net);
  }
  const SettingChances predicted =
      settingChances(m_policy, today, index, m_machines, number, belief, lost);
  return times(predicted, weigh(counter.games, counter.bigs, counter.regs));
}

SettingChances HallEstimator::estimate(const HallView& hall, int machine) const {
  return estimate(machine, hall.number(machine), hall.past(machine), hall.date(),
                  hall.counter(machine));
}

SettingChances HallEstimator::prior(int index, int number, HallDate today) const {
  return settingChances(m_policy, today, index, m_machines, number, std::nullopt, false);
}

SettingChances HallEstimator::countsAlone(const CounterView& counter) const {
  return weigh(counter.games, counter.bigs, counter.regs);
}

double HallEstimator::expectedPayout(const SettingChances& chances) const {
  double rate = 0.0;
  // A mean weighted by the chances: 0.5 on a rate of 0.98 and 0.5 on 1.02 expect 1.00.
  for (std::size_t s = 0; s < chances.size(); ++s) rate += chances[s] * m_figures[s].payoutRate;
  return rate;
}

}  // namespace pachislot::hall
