// The hall's policy: how it sets its machines day by day (the weights of the six settings on a
// normal and on an event day, which days are event days, 据え置き, 上げ after a bad day, 末尾 and
// 並び on event days) and the crowd that plays them (visitors' arrivals and the rules their
// sessions end by). A plain value that the policy file (hall/PolicyFile.h) reads and writes, with
// the three presets the program ships.
//
// Ownership: plain values. Threads: any; the presets are built on first use under the language's
// guard for statics and never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/SettingEstimate.h"
#include "hall/HallDate.h"
#include "runtime/Outcome.h"

namespace pachislot::hall {

// A figure that differs between normal and event days.
struct ByDayKind {
  double normal = 0;
  double event = 0;
  bool operator==(const ByDayKind&) const = default;
};

// Which days are event days: any day that one of the three names.
struct EventDays {
  std::vector<int> monthDigits;  // 0..9: the days of the month that end in the digit
  std::vector<int> weekdays;     // 0 Sunday .. 6 Saturday
  std::vector<HallDate> dates;   // single days

  bool contains(HallDate date) const;
  bool operator==(const EventDays&) const = default;
};

// 上げ: a machine whose players lost more than `lossOver` medals yesterday (its counter ended at
// a net of -lossOver - 1 or lower) and whose setting is not kept is raised, with `chance`, by one
// or more settings (never past 6); otherwise its setting is drawn afresh.
struct RaiseRule {
  double chance = 0;               // 0..1
  std::int64_t lossOver = 2000;    // medals
  std::vector<double> steps{1.0};  // weights of a raise by 1, 2, ... settings (1..5 of them)
  bool operator==(const RaiseRule&) const = default;
};

// 末尾: on an event day every machine whose number ends in the day's digit is set to at least
// this setting.
struct TailRule {
  int atLeast = 4;  // 1..6
  bool operator==(const TailRule&) const = default;
};

// 並び: on an event day a block of adjacent machines, placed at random on the island, is set to
// one setting (after 末尾, so the block holds exactly its setting).
struct RowRule {
  int machines = 3;  // 2..100, and no more than the island has
  int setting = 6;   // 1..6
  bool operator==(const RowRule&) const = default;
};

// The other players (README, "The hall"): the share of machines taken at opening, arrivals at a
// free machine through the day, and the rules a visitor's session ends by.
struct VisitorModel {
  ByDayKind openingShare{0.5, 0.9};     // 0..1 of the machines taken at 10:00
  ByDayKind arrivalsPerHour{0.6, 0.9};  // visitors per free machine and hour, on average, 0..60
  std::vector<std::int32_t> budgets{10000, 20000, 30000, 50000};  // yen, 1000..100000 in lots
  std::vector<double> budgetWeights{30, 35, 20, 15};
  double hamariShare = 0.6;        // visitors who quit at a long hamari, 0..1
  std::int32_t hamariFrom = 500;   // counted games of their own since their last bonus,
  std::int32_t hamariTo = 1200;    // drawn evenly in from..to (1..32767)
  double profitShare = 0.35;       // visitors who take a profit and go, 0..1
  std::int32_t profitFrom = 5000;  // yen of balance, drawn evenly in from..to (1..10^6)
  std::int32_t profitTo = 30000;
  // Visitors who end their session by the advisor's rule instead of the three above (the
  // budget and closing time still end it); 0..1. Until a hall is given an advisor they play by
  // the rules above.
  double advisorShare = 0;
  bool operator==(const VisitorModel&) const = default;
};

struct HallPolicy {
  std::string name;
  int firstMachine = 1101;  // the first machine's number; the others follow it (1..99000)
  analysis::Prior normalWeights{1, 1, 1, 1, 1, 1};
  analysis::Prior eventWeights{1, 1, 1, 1, 1, 1};
  EventDays eventDays;
  double sueoki = 0;  // 据え置き: the chance a machine keeps yesterday's setting, 0..1
  RaiseRule raise;
  std::optional<TailRule> tail;
  std::optional<RowRule> row;
  VisitorModel visitors;

  bool isEvent(HallDate date) const { return eventDays.contains(date); }
  const analysis::Prior& weightsOn(HallDate date) const {
    return isEvent(date) ? eventWeights : normalWeights;
  }
  bool operator==(const HallPolicy&) const = default;
};

// Whether every field lies in its range (the ranges above): nothing when it does, else the
// first field that does not, named as the policy file names it ("raise.steps[1]"), with what is
// wrong. `machines` is the island's size, which the first number and the 並び must fit.
std::optional<Fault> checkPolicy(const HallPolicy& policy, int machines = 20);

// The presets, by their names: 通常営業 (normal days with settings 5 and 6 on 2.5 % of the
// machines, 据え置き 30 %, event days on the 7th, 17th and 27th), イベント重視 (event days on the
// 5th, 15th and 25th with 5 and 6 on 20 % and 末尾) and 一様 (every setting alike, nothing
// kept). The names in the order a list shows them.
const std::vector<std::string>& presetNames();
std::optional<HallPolicy> hallPreset(std::string_view name);
// The preset a hall plays when it is given none: 通常営業.
const HallPolicy& defaultPolicy();

}  // namespace pachislot::hall
