/*
 * Merges one tally into another, counter by counter and cell by cell, so that partial runs can be
 * combined into a total.
 */
#include "sim/GameTally.h"

namespace pachislot::sim {

// A counter added to GameTally must be added here too, or merging drops it.
void GameTally::add(const GameTally& other) noexcept {
  sessions += other.sessions;
  games += other.games;
  medalsIn += other.medalsIn;
  medalsOut += other.medalsOut;
  bigCount += other.bigCount;
  regCount += other.regCount;
  bigRecords += other.bigRecords;
  bigMedals += other.bigMedals;
  regRecords += other.regRecords;
  regMedals += other.regMedals;
  lots += other.lots;
  ledgerBreaks += other.ledgerBreaks;
  recordBreaks += other.recordBreaks;
  for (std::size_t state = 0; state < draws.size(); ++state) {
    for (std::size_t kind = 0; kind < draws[state].size(); ++kind) {
      draws[state][kind] += other.draws[state][kind];
    }
  }
}

}  // namespace pachislot::sim
