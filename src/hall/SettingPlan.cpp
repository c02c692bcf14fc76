/*
 * Draws a day's settings for the machines, and works out the chances of one machine's setting
 * under the same policy. drawSettings first runs a chain for each machine, then on event days lays
 * the tail rule and the row over the result, in that order. settingChances takes the same steps on
 * six probabilities, with the loss given as a flag. A rule or an order changed in one must be
 * changed in the other, or the chances stop matching the draw.
 */
#include "hall/SettingPlan.h"

#include <algorithm>
#include <stdexcept>

#include "hall/HallDraws.h"

namespace pachislot::hall {
namespace {

SettingChances normalised(const analysis::Prior& weights) {
  double sum = 0.0;
  for (double w : weights) sum += w;
  SettingChances out{};
  for (std::size_t s = 0; s < out.size(); ++s) out[s] = weights[s] / sum;
  return out;
}

// The chance that the 並び block covers machine `index`: the block's starts that cover it over
// all its starts.
double rowCover(const RowRule& row, int index, int machines) {
  // A block of 3 among 10 machines has 8 starts, 0 to 7. Machine 0 is covered by start 0 alone,
  // 1/8, while machine 5 is covered by starts 3 to 5, 3/8. A block longer than the hall has no
  // start and covers nothing, just as the draw skips it.
  const int starts = machines - row.machines + 1;
  if (starts <= 0) return 0.0;
  const int lowest = std::max(0, index - row.machines + 1);
  const int highest = std::min(index, starts - 1);
  return highest < lowest ? 0.0 : static_cast<double>(highest - lowest + 1) / starts;
}

bool inTail(const HallPolicy& policy, HallDate date, int number) {
  return policy.tail.has_value() && number % 10 == date.digit();
}

}  // namespace

bool lostEnough(const RaiseRule& rule, std::int64_t net) {
  // The comparison is strict: with lossOver at 1000, a net of -1000 does not count and -1001 does.
  return net < -rule.lossOver;
}

DrawnSettings drawSettings(const HallPolicy& policy, HallDate date, const std::vector<int>& numbers,
                           const std::vector<Yesterday>* yesterday, UniformRandom& stream) {
  const auto machines = numbers.size();
  if (yesterday != nullptr && yesterday->size() != machines) {
    throw std::invalid_argument("yesterday's settings must be one per machine");
  }
  const bool event = policy.isEvent(date);
  const analysis::Prior& weights = event ? policy.eventWeights : policy.normalWeights;
  DrawnSettings out;
  out.settings.resize(machines);
  out.rules.resize(machines);
  out.chain.resize(machines);
  out.chained.resize(machines);
  for (std::size_t m = 0; m < machines; ++m) {
    // All the machine's draws are made before any branch looks at them, so its outcome does not
    // shift the values the next machines get.
    const bool keep = drawChance(policy.sueoki, stream);
    const bool raise = drawChance(policy.raise.chance, stream);
    const auto step = static_cast<int>(drawIndex(policy.raise.steps, stream)) + 1;
    const int fresh = static_cast<int>(drawIndex(
                          std::span<const double>(weights.data(), weights.size()), stream)) +
                      1;
    int setting = fresh;
    SettingRule rule = SettingRule::Fresh;
    if (yesterday != nullptr) {
      const Yesterday& y = (*yesterday)[m];
      if (keep) {
        setting = y.setting;
        rule = SettingRule::Kept;
      } else if (raise && lostEnough(policy.raise, y.net)) {
        setting = std::min(6, y.setting + step);
        rule = SettingRule::Raised;
      }
    }
    out.settings[m] = setting;
    out.rules[m] = rule;
    // Copied before the event rules, which overwrite settings and rules but leave these two alone.
    out.chain[m] = rule;
    out.chained[m] = setting;
  }
  if (!event) return out;
  if (policy.tail) {
    for (std::size_t m = 0; m < machines; ++m) {
      if (inTail(policy, date, numbers[m])) {
        out.settings[m] = std::max(out.settings[m], policy.tail->atLeast);
        out.rules[m] = SettingRule::Tail;
      }
    }
  }
  if (policy.row && policy.row->machines <= static_cast<int>(machines)) {
    const auto starts = static_cast<std::int64_t>(machines) - policy.row->machines + 1;
    out.rowStart = static_cast<int>(drawWhole(0, starts - 1, stream));
    for (int m = out.rowStart; m < out.rowStart + policy.row->machines; ++m) {
      // Set outright, so the block can also lower a setting that the tail rule had lifted.
      out.settings[static_cast<std::size_t>(m)] = policy.row->setting;
      out.rules[static_cast<std::size_t>(m)] = SettingRule::Row;
    }
  }
  return out;
}

SettingChances settingChances(const HallPolicy& policy, HallDate date, int index, int machines,
                              int number, const std::optional<SettingChances>& yesterday,
                              bool lost) {
  const bool event = policy.isEvent(date);
  const SettingChances fresh = normalised(event ? policy.eventWeights : policy.normalWeights);
  SettingChances today = fresh;
  if (yesterday) {
    const SettingChances steps = [&] {
      SettingChances s{};
      double sum = 0.0;
      for (double w : policy.raise.steps) sum += w;
      for (std::size_t k = 0; k < policy.raise.steps.size() && k < s.size(); ++k) {
        s[k] = policy.raise.steps[k] / sum;
      }
      return s;
    }();
    const double keep = policy.sueoki;
    const double raise = lost ? policy.raise.chance : 0.0;
    today.fill(0.0);
    for (int y = 1; y <= 6; ++y) {
      const double p = (*yesterday)[static_cast<std::size_t>(y - 1)];
      if (p == 0.0) continue;
      // With keep 0.5 and raise 0.4, p splits into 0.5 p kept, 0.2 p raised and 0.3 p drawn
      // afresh; the parts add up to p, so the total is unchanged.
      today[static_cast<std::size_t>(y - 1)] += p * keep;
      for (std::size_t k = 0; k < policy.raise.steps.size(); ++k) {
        // Steps past 6 pile up on 6: from setting 5, every step lands there.
        const int to = std::min(6, y + static_cast<int>(k) + 1);
        today[static_cast<std::size_t>(to - 1)] += p * (1.0 - keep) * raise * steps[k];
      }
      for (std::size_t s = 0; s < today.size(); ++s) {
        today[s] += p * (1.0 - keep) * (1.0 - raise) * fresh[s];
      }
    }
  }
  if (!event) return today;
  if (inTail(policy, date, number)) {
    // With atLeast 4, the chances of 1 to 3 move onto 4, as the maximum does in the draw.
    const auto floor = static_cast<std::size_t>(policy.tail->atLeast - 1);
    for (std::size_t s = 0; s < floor; ++s) {
      today[floor] += today[s];
      today[s] = 0.0;
    }
  }
  if (policy.row) {
    const double cover = rowCover(*policy.row, index, machines);
    // Being covered replaces whatever came before, so a cover of 3/8 leaves 5/8 of each chance and
    // gives 3/8 to the row's setting.
    for (double& p : today) p *= 1.0 - cover;
    today[static_cast<std::size_t>(policy.row->setting - 1)] += cover;
  }
  return today;
}

}  // namespace pachislot::hall
