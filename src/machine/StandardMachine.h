// The simulated machine: its eight roles with their odds, in lottery order, and the two
// per-setting multipliers of the small-role counter. Fixed data, built at start-up.
#pragma once

#include <array>
#include <memory>

#include "machine/Gain.h"

namespace pachislot {

// Payout and bet multipliers of the small-role counter, index 0..5 for settings 1..6.
inline constexpr std::array<double, kSettingCount> kIncValues{256, 256, 256, 256, 256, 256};
inline constexpr std::array<double, kSettingCount> kDecValues{98, 98, 98, 98, 101, 104};

// The symbol of the bell, the small role that Big small-role games pay more often at higher
// settings (what the setting estimate counts).
inline constexpr const char* kBellPattern = "ベル";

// Builds the eight roles (７７７, ＢＡＲ, プラム, ベル, チェリー, and the replay, bonus-in and JAC
// roles, all three "リプレイ") from their odds and links them in that order. Returns the head;
// the caller owns the chain. Every m_pOption is still kNoOption.
std::unique_ptr<Gain> buildRoleChain();

}  // namespace pachislot
