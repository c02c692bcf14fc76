// How well the roles drawn in a run fit the machine's table: per machine state, every role's
// draws against its count out of the draw's range (16384), with Pearson's chi-square, its degrees
// of freedom, its p-value and the 99 % critical value, and the same summed over the states. Draws
// on a role whose count is 0 are impossible and make the p-value 0.
//
// RoleTable is the one place the report reads the machine description (its roles, their names
// and counts, the draw's range).
//
// Ownership: plain values. Threads: any.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/MachineDescription.h"
#include "sim/GameTally.h"

namespace pachislot::sim {

// The machine's roles in chain order, named as the machine's panel captions them, with each
// role's counts out of the draw's range per state and setting.
struct RoleTable {
  std::vector<std::string> names;
  std::vector<std::array<std::array<int, kSettingCount>, kStateCount>>
      counts;          // [role][state][level]
  int countRange = 0;  // a drawn count lies in 0 .. countRange - 1
};

RoleTable machineRoles(const MachineDescription& machine);

struct RoleFitRow {
  int count = 0;            // out of the draw's range: the role's, or the rest for no role
  double expectedRate = 0;  // count / the range
  std::int64_t draws = 0;   // draws seen
  std::optional<double> observedRate;  // draws / the state's draws; none without draws
};

struct FitFigures {
  std::optional<double> chiSquare;   // none without draws or without two possible outcomes
  int df = 0;                        // possible outcomes less one
  std::optional<double> pValue;      // with chiSquare; 0 when an impossible role was drawn
  std::optional<double> critical99;  // the value chi-square exceeds with probability 0.01
  std::int64_t impossibleDraws = 0;  // draws of roles whose count is 0
};

struct StateFit {
  int state = 0;
  std::int64_t draws = 0;
  std::vector<RoleFitRow> rows;  // the roles in chain order, then no role
  FitFigures fit;
};

struct RoleFit {
  std::vector<StateFit> states;  // kStateCount
  FitFigures fit;                // the states' chi-squares and degrees of freedom summed
};

// The fit of `draws` (per state: no role in column kDrawNone, role i of the chain in column i)
// at `setting` (1..6).
RoleFit fitRoles(const std::array<std::array<std::int64_t, kDrawKinds>, kStateCount>& draws,
                 int setting, const RoleTable& table);

}  // namespace pachislot::sim
