// The machine at one setting as the exact analysis sees it: for every machine state the roles
// that can be drawn there with the exact chance of drawing each, the counter's two multipliers,
// the BIG and REG roles that held flags stand for, and the rule numbers.
//
// The chance of a role is exact for the game's draw: the count is the carried one,
// round(r * 16384 + last) mod 16384 with halves to the even number and r = k / 2^24, k uniform
// over its 24-bit grid. Whatever the carried count, an even count is then reached by 1025 of the
// 2^24 values of k and an odd one by 1023, so the counts of successive games are independent and
// a role's chance is the sum of these weights over the counts it takes.
//
// Ownership: a value type, built from a role chain that it does not keep.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/Gain.h"
#include "machine/MachineRules.h"

namespace pachislot::analysis {

// One role that can be drawn in a state, with the chance of drawing it.
struct RoleChance {
  std::int16_t attrib = kAttribSmall;
  std::int16_t medals = 0;
  bool bell = false;  // the "ベル", whose wins in Big small-role games tell settings apart
  double chance = 0.0;
  int position = 0;  // its place in the chain, 1 for the head: its button in the role list
};

struct MachineModel {
  std::array<std::vector<RoleChance>, kStateCount> roles;  // per state, in chain order
  std::int32_t incValue = 0;  // the counter's payout multiplier at this setting
  std::int32_t decValue = 0;  // its bet multiplier
  // The medals of the BIG and REG roles that a held flag stands for (the last role of each kind
  // in the chain, as the machine registers them); none when the chain has no such role.
  std::optional<std::int16_t> bigMedals;
  std::optional<std::int16_t> regMedals;
  MachineRules rules;
};

struct ModelOutcome {
  std::optional<std::string> error;  // what the analysis cannot model; the model is unset then
  MachineModel model;
};

// The model of the chain that starts at `head` at setting index `level` (0..5), with the
// counter's multiplier tables as the machine takes them (rounded to 16 bits). The analysis
// models small roles, replays, BIG and REG in states 0 and 1, small roles and bonus-ins in
// state 2 and small roles and JACs in state 3; a role drawn elsewhere, a negative payout or
// count, or tables the machine would refuse come back as an error.
// The roles whose pattern is `bellPattern` are the bell.
ModelOutcome buildModel(const Gain* head, std::span<const double> incValues,
                        std::span<const double> decValues, int level, const MachineRules& rules,
                        std::string_view bellPattern);

// The chance of drawing one of the counts first .. last - 1 (0 <= first <= last <= range).
double countChance(std::int32_t first, std::int32_t last, const MachineRules& rules);

}  // namespace pachislot::analysis
