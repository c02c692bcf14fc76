// The priors a player picks by name: what share of a hall's machines stand at each setting on the
// kind of day played. The weights are percentages of the machines (they sum to 100):
//
// - 一様 ("uniform"): 1 each, nothing known of the hall.
// - 通常営業 ("normal"): 55, 25, 12, 5.5, 1.5, 1. A hall earns on an ordinary day, so its machines
//   together pay back less than they take even from a player of full skill stop (98.7 % at these
//   weights); most stand at 1, each step up about half as common as the one below it, and 5 and 6
//   together on 2.5 % of the machines.
// - イベント日 ("event"): 30, 20, 15, 15, 10, 10. On an event day the hall puts a fifth of its
//   machines at 5 or 6 and raises the rest a step (4 as common as 3): the machines together pay
//   a full-skill player back more than he bets (102.2 %), a player at stop 80 with hazushi 20 not
//   (95.1 %).
//
// Pure functions on constants. Threads: any.
#pragma once

#include <array>
#include <string_view>

#include "analysis/PriorText.h"
#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

struct PriorPreset {
  const char* key;   // as a command line takes it: "uniform", "normal", "event"
  const char* name;  // as the windows show it: "一様", "通常営業", "イベント日"
  Prior weights;     // percent of the machines at settings 1..6
};

inline constexpr std::array<PriorPreset, 3> kPriorPresets{{
    {"uniform", "一様", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    {"normal", "通常営業", {55.0, 25.0, 12.0, 5.5, 1.5, 1.0}},
    {"event", "イベント日", {30.0, 20.0, 15.0, 15.0, 10.0, 10.0}},
}};

// The preset of that key or name (exactly, blanks around it allowed); null for none.
const PriorPreset* findPriorPreset(std::string_view text);

// A preset by its key or name, or six weights as readPrior reads them. An error names the
// presets when the text is neither.
PriorReading readPriorChoice(std::string_view text);

}  // namespace pachislot::analysis
