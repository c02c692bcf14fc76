// The simulated machine: its eight roles (７７７, ＢＡＲ, プラム, ベル, チェリー, and the replay,
// bonus-in and JAC roles, all three "リプレイ") with their odds in lottery order, the two
// per-setting multipliers of the small-role counter (payout 256 at every setting, bet 98, 98, 98,
// 98, 101, 104), the rules it plays by (kMachineRules) and its bell, "ベル".
//
// Ownership: one description for the whole process, built on first use and never changed; the
// reference stays valid until the program ends. Threads: safe to call and to read from any
// thread (the first call builds it under the language's guard for statics).
#pragma once

#include "machine/MachineDescription.h"

namespace pachislot {

const MachineDescription& standardMachine();

}  // namespace pachislot
