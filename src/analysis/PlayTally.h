// Expected figures of a stretch of play: what the main window, its record grid and the batch
// simulator count, as expectations (reals) so that they can be weighted and summed.
//
// Ownership: a plain value.
#pragma once

#include <array>

#include "machine/Gain.h"

namespace pachislot::analysis {

struct PlayTally {
  double medalsBet = 0;        // every game
  double medalsPaid = 0;       // every game
  double countedGames = 0;     // games the main window counts (no bonus under way)
  double bigStarts = 0;        // Bigs begun, a Big begun inside a Reg included
  double regStarts = 0;        // Regs begun, a Reg begun inside a Big included
  double bigRecordMedals = 0;  // net medals that go into Big records (paid - bet while open)
  double regRecordMedals = 0;  // the same for Reg records
  double bigGames = 0;         // Big small-role games played
  double bigGameBells = 0;     // bells won in them
  double bonusIns = 0;         // bonus-ins won (JAC-ins)
  std::array<double, kStateCount> draws{};  // games played in each machine state

  // this += weight * other
  void addScaled(const PlayTally& other, double weight) noexcept {
    medalsBet += weight * other.medalsBet;
    medalsPaid += weight * other.medalsPaid;
    countedGames += weight * other.countedGames;
    bigStarts += weight * other.bigStarts;
    regStarts += weight * other.regStarts;
    bigRecordMedals += weight * other.bigRecordMedals;
    regRecordMedals += weight * other.regRecordMedals;
    bigGames += weight * other.bigGames;
    bigGameBells += weight * other.bigGameBells;
    bonusIns += weight * other.bonusIns;
    for (std::size_t s = 0; s < draws.size(); ++s) draws[s] += weight * other.draws[s];
  }
};

}  // namespace pachislot::analysis
