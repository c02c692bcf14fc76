/*
 * Checks a hall policy field by field and supplies the built-in presets. checkPolicy() works down
 * the policy and returns the first fault it meets, named by the field's dotted path, or nothing
 * when all fields pass. Small helpers check shares, weights, ranges and repeats, and the visitors'
 * part comes last. The presets are built in code by name, and one of them is the default policy.
 */
#include "hall/HallPolicy.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pachislot::hall {
namespace {

Fault fault(std::string where, std::string message) {
  return {std::move(where), std::move(message), 0};
}

// Names one entry of a list, counted from 0: the third normal weight is "weights.normal[2]".
std::string at(const std::string& field, std::size_t index) {
  return field + "[" + std::to_string(index) + "]";
}

bool share(double value) {
  // Both ends are allowed. Infinities and NaN are refused.
  return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

// Weights are relative and need not add up to 1 or 100; what counts is that each is finite and not
// negative and that together they exceed zero. The size is checked first, so a list of the wrong
// length is reported as such before its entries are looked at.
std::optional<Fault> checkWeights(const std::string& field, const std::vector<double>& weights,
                                  std::size_t least, std::size_t most) {
  if (weights.size() < least || weights.size() > most) {
    return fault(field, least == most ? "must hold " + std::to_string(least) + " numbers"
                                      : "must hold " + std::to_string(least) + " to " +
                                            std::to_string(most) + " numbers");
  }
  double sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (!std::isfinite(weights[i]) || weights[i] < 0.0) {
      return fault(at(field, i), "must be a number from 0 up");
    }
    sum += weights[i];
  }
  // All zeros would leave nothing to share out. The sum is tested for being finite as well,
  // because very large weights can each be finite and still overflow together.
  if (!(sum > 0.0) || !std::isfinite(sum)) return fault(field, "must have a positive sum");
  return std::nullopt;
}

std::optional<Fault> checkWeights(const std::string& field, const analysis::Prior& prior) {
  // The least and the most are the same here, so the message asks for one exact count.
  return checkWeights(field, std::vector<double>(prior.begin(), prior.end()), prior.size(),
                      prior.size());
}

// Compares each item with those before it, so the fault names the repeat and not the first use:
// {5, 7, 5} is reported at index 2. The lists are short enough for comparing pairs.
template <class T>
std::optional<Fault> checkEachOnce(const std::string& field, const std::vector<T>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (items[i] == items[j]) return fault(at(field, i), "is given twice");
    }
  }
  return std::nullopt;
}

// Each end is held to the limits before the two are compared, so an end out of bounds is reported
// under its own name. With both in bounds, 500 to 300 is reported at the upper field.
std::optional<Fault> checkRange(const std::string& from, const std::string& to, std::int64_t low,
                                std::int64_t high, std::int64_t least, std::int64_t most) {
  if (low < least || low > most) {
    return fault(from, "must be " + std::to_string(least) + " to " + std::to_string(most));
  }
  if (high < least || high > most) {
    return fault(to, "must be " + std::to_string(least) + " to " + std::to_string(most));
  }
  if (high < low) return fault(to, "must not be below " + from);
  return std::nullopt;
}

std::optional<Fault> checkVisitors(const VisitorModel& v) {
  if (!share(v.openingShare.normal)) {
    return fault("visitors.opening_share.normal", "must be 0 to 1");
  }
  if (!share(v.openingShare.event)) return fault("visitors.opening_share.event", "must be 0 to 1");
  // One loop serves both kinds of day, with the name completing the field's path. NaN needs the
  // isfinite test, as it would pass both comparisons.
  for (const auto& [name, value] : {std::pair{"normal", v.arrivalsPerHour.normal},
                                    std::pair{"event", v.arrivalsPerHour.event}}) {
    if (!std::isfinite(value) || value < 0.0 || value > 60.0) {
      return fault(std::string("visitors.arrivals_per_hour.") + name, "must be 0 to 60");
    }
  }
  if (v.budgets.empty() || v.budgets.size() > 10) {
    return fault("visitors.budget_yen", "must hold 1 to 10 budgets");
  }
  for (std::size_t i = 0; i < v.budgets.size(); ++i) {
    // 1500 lies within the limits but leaves 500 over a whole lot, so it is refused.
    if (v.budgets[i] < 1000 || v.budgets[i] > 100000 || v.budgets[i] % 1000 != 0) {
      return fault(at("visitors.budget_yen", i),
                   "must be whole lots of 1000 yen, 1000 to 100000 (the purse)");
    }
  }
  if (auto f = checkEachOnce("visitors.budget_yen", v.budgets)) return f;
  // Weights and budgets are paired by index, so the counts must agree. As the budgets already
  // number 1 to 10, the size limits passed to checkWeights below are met by then.
  if (v.budgetWeights.size() != v.budgets.size()) {
    return fault("visitors.budget_weights", "must hold one weight per budget");
  }
  if (auto f = checkWeights("visitors.budget_weights", v.budgetWeights, 1, 10)) return f;
  if (!share(v.hamariShare)) return fault("visitors.hamari_quit.share", "must be 0 to 1");
  if (auto f = checkRange("visitors.hamari_quit.from", "visitors.hamari_quit.to", v.hamariFrom,
                          v.hamariTo, 1, 32767)) {
    return f;
  }
  if (!share(v.profitShare)) return fault("visitors.profit_take.share", "must be 0 to 1");
  if (auto f = checkRange("visitors.profit_take.from_yen", "visitors.profit_take.to_yen",
                          v.profitFrom, v.profitTo, 1, 1000000)) {
    return f;
  }
  if (!share(v.advisorShare)) return fault("visitors.advisor_share", "must be 0 to 1");
  return std::nullopt;
}

// Both weight lists add up to 100 and so read as percentages. Digit 7 makes the 7th, 17th and 27th
// event days.
HallPolicy normalPreset() {
  HallPolicy p;
  p.name = "通常営業";
  p.normalWeights = {54, 26, 10, 7.5, 1.5, 1};  // 5 and 6 on 2.5 % of the machines
  p.eventWeights = {40, 25, 15, 12, 5, 3};      // 8 % on the days of 7
  p.eventDays.monthDigits = {7};
  p.sueoki = 0.30;
  p.raise = {0.25, 2000, {60, 30, 10}};
  return p;
}

// Event days fall on the 5th, 15th and 25th. This is the only preset here that sets a tail rule or
// its own visitor figures; what it does not set stays at HallPolicy's defaults.
HallPolicy eventPreset() {
  HallPolicy p;
  p.name = "イベント重視";
  p.normalWeights = {60, 25, 8, 6, 0.6, 0.4};  // a stingy normal day: 1 %
  p.eventWeights = {30, 20, 15, 15, 12, 8};    // 20 % on the days of 5
  p.eventDays.monthDigits = {5};
  p.sueoki = 0.20;
  // A single weight takes the whole share whatever its size, so only the first step can be drawn.
  p.raise = {0.20, 2000, {1}};
  p.tail = TailRule{4};
  p.visitors.openingShare = {0.4, 0.95};
  p.visitors.arrivalsPerHour = {0.5, 1.2};
  return p;
}

// With both chances at 0 a setting is neither kept nor raised. The raise rule still carries one
// positive weight, because checkPolicy() tests the steps even when the chance is 0. The weights
// are left at HallPolicy's defaults.
HallPolicy uniformPreset() {
  HallPolicy p;
  p.name = "一様";
  p.sueoki = 0;
  p.raise = {0, 2000, {1}};
  return p;
}

}  // namespace

bool EventDays::contains(HallDate date) const {
  // One match in any of the three lists is enough, and an empty list matches nothing, so a policy
  // with all three empty has no event days. The last list compares whole dates, so its entries do
  // not recur.
  return std::find(monthDigits.begin(), monthDigits.end(), date.digit()) != monthDigits.end() ||
         std::find(weekdays.begin(), weekdays.end(), date.weekday()) != weekdays.end() ||
         std::find(dates.begin(), dates.end(), date) != dates.end();
}

std::optional<Fault> checkPolicy(const HallPolicy& p, int machines) {
  // The limit counts bytes, not characters: a Japanese character usually takes 3 in UTF-8, so
  // about 66 of them fit.
  if (p.name.empty() || p.name.size() > 200) return fault("name", "must be 1 to 200 bytes");
  if (machines < 1) return fault("machines", "must be at least 1");
  if (p.firstMachine < 1 || p.firstMachine > 99000) {
    return fault("first_machine", "must be 1 to 99000");
  }
  if (auto f = checkWeights("weights.normal", p.normalWeights)) return f;
  if (auto f = checkWeights("weights.event", p.eventWeights)) return f;
  for (std::size_t i = 0; i < p.eventDays.monthDigits.size(); ++i) {
    const int d = p.eventDays.monthDigits[i];
    // The digits are the last digits of the day of the month, so 0 stands for the 10th, 20th and
    // 30th.
    if (d < 0 || d > 9) return fault(at("event_days.month_digits", i), "must be a digit 0 to 9");
  }
  if (auto f = checkEachOnce("event_days.month_digits", p.eventDays.monthDigits)) return f;
  for (std::size_t i = 0; i < p.eventDays.weekdays.size(); ++i) {
    const int w = p.eventDays.weekdays[i];
    // Weekdays are held as 0 for Sunday to 6 for Saturday, though the message speaks in the policy
    // file's names.
    if (w < 0 || w > 6) return fault(at("event_days.weekdays", i), "must be sun to sat");
  }
  if (auto f = checkEachOnce("event_days.weekdays", p.eventDays.weekdays)) return f;
  if (auto f = checkEachOnce("event_days.dates", p.eventDays.dates)) return f;
  if (!share(p.sueoki)) return fault("sueoki", "must be 0 to 1");
  if (!share(p.raise.chance)) return fault("raise.chance", "must be 0 to 1");
  if (p.raise.lossOver < 0 || p.raise.lossOver > 1000000) {
    return fault("raise.loss_over", "must be 0 to 1000000 medals");
  }
  if (auto f = checkWeights("raise.steps", p.raise.steps, 1, 5)) return f;
  // Having no tail rule is valid, so the value is looked at only when the rule is present.
  if (p.tail && (p.tail->atLeast < 1 || p.tail->atLeast > 6)) {
    return fault("tail.at_least", "must be a setting 1 to 6");
  }
  if (p.row) {
    if (p.row->machines < 2 || p.row->machines > 100) {
      return fault("row.machines", "must be 2 to 100");
    }
    // The fixed limits come first, then the island's own size: a row of 5 on an island of 4
    // machines passes the first test and is refused here. An island of one machine can hold no
    // row.
    if (p.row->machines > machines) {
      return fault("row.machines", "must be no more than the " + std::to_string(machines) +
                                       " machines of the island");
    }
    if (p.row->setting < 1 || p.row->setting > 6) {
      return fault("row.setting", "must be a setting 1 to 6");
    }
  }
  return checkVisitors(p.visitors);
}

const std::vector<std::string>& presetNames() {
  // These names must match the ones hallPreset() compares with, so a new preset has to be added in
  // both places. The list is built on the first call and lasts for the program, which keeps the
  // returned reference valid.
  static const std::vector<std::string> names{"通常営業", "イベント重視", "一様"};
  return names;
}

// The name must match exactly. Each call builds a fresh policy, so a caller may change its copy
// without touching the preset.
std::optional<HallPolicy> hallPreset(std::string_view name) {
  if (name == "通常営業") return normalPreset();
  if (name == "イベント重視") return eventPreset();
  if (name == "一様") return uniformPreset();
  return std::nullopt;
}

const HallPolicy& defaultPolicy() {
  // Built once, on the first call, and shared by reference from then on.
  static const HallPolicy policy = normalPreset();
  return policy;
}

}  // namespace pachislot::hall
