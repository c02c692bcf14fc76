// One row of the analysis table: a setting's long-run figures for a skill-stop rate and hazushi,
// as the data window shows them and the setting estimate reads them.
//
// Ownership: a plain value.
#pragma once

namespace pachislot::analysis {

struct SettingRow {
  int setting = 1;             // 1..6
  double bigsPerGame = 0;      // Bigs per counted game
  double regsPerGame = 0;      // Regs per counted game
  double payoutRate = 0;       // medals paid / medals bet
  double bigGameBellRate = 0;  // chance that a Big small-role game wins a bell
  // The same among the Big small-role games that are no JAC-in, and among those that draw no
  // bonus-in (SettingFigures).
  double bellGivenNoJacIn = 0;
  double bellGivenNoBonusIn = 0;
};

}  // namespace pachislot::analysis
