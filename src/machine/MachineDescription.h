// A machine as data: its roles in lottery order with their odds, the two per-setting multipliers
// of the small-role counter, its rule numbers and the symbol of its bell. Everything that plays,
// solves or reports a machine reads it from one of these: the main window's start-up builds the
// machine's role chain and multipliers from it, the exact analysis models it, the batch report
// names its roles and counts. A second machine is a second value.
//
// Ownership: a plain value; buildRoleChain hands the caller a chain of its own each time, so the
// description itself is never changed by play. Threads: const use from any number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/Gain.h"
#include "machine/MachineRules.h"

namespace pachislot {

// One role: its odds denominators by state (rows 0..3) and setting (1..6), an entry x meaning
// odds of 1 in x and 0 never drawn, then what it is.
struct RoleDescription {
  std::array<std::array<double, kSettingCount>, kStateCount> odds{};
  std::int16_t attrib = kAttribSmall;
  std::int16_t medals = 0;
  std::string pattern;
  // Its name in the day's game log ("bell", "bonus_in"): plain ASCII, one word, unique in the
  // machine. Empty gives "role" and its place in the chain.
  std::string name;

  bool operator==(const RoleDescription&) const = default;
};

struct MachineDescription {
  std::vector<RoleDescription> roles;  // in chain order, which is the order of the lottery
  // Payout and bet multipliers of the small-role counter, index 0..5 for settings 1..6.
  std::array<double, kSettingCount> incValues{};
  std::array<double, kSettingCount> decValues{};
  MachineRules rules;
  // The symbol of the bell, the small role whose wins in Big small-role games tell the settings
  // apart (what the setting estimate counts).
  std::string bellPattern;

  // Builds the roles from their odds and links them in chain order. Returns the head (null for
  // no roles); the caller owns the chain. Every m_pOption is still kNoOption. A denominator too
  // small for a 16-bit count raises error 6, as the role's setProbs does.
  std::unique_ptr<Gain> buildRoleChain() const;

  // The roles' names in the day's game log by their button in the role list: "none" for nothing
  // drawn, then each role's name in chain order.
  std::vector<std::string> logNames() const;

  bool operator==(const MachineDescription&) const = default;
};

}  // namespace pachislot
