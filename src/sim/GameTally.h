// The figures that sessions of play add up to: medals, games, bonuses, bonus records, the roles
// drawn per machine state, and the checks of the medal ledger. Plain sums, so the tallies of
// blocks add up in any grouping.
#pragma once

#include <array>
#include <cstdint>

#include "machine/Gain.h"

namespace pachislot::sim {

// What a draw fell on, as the role button Option1(i) it selects: 0 no role, i the i-th role of
// the machine's chain. A machine of up to kDrawKinds - 1 roles can be tallied; a power of two,
// so that the tally's row of a state is found by a shift on every draw.
inline constexpr int kDrawNone = 0;
inline constexpr int kDrawKinds = 16;

struct GameTally {
  std::int64_t sessions = 0;
  std::int64_t games = 0;      // counted games, as the main window counts them
  std::int64_t medalsIn = 0;   // medals bet, every game
  std::int64_t medalsOut = 0;  // medals paid, every game
  std::int64_t bigCount = 0;
  std::int64_t regCount = 0;
  std::int64_t bigRecords = 0;  // finished bonuses in the record grids, and their net medals
  std::int64_t bigMedals = 0;
  std::int64_t regRecords = 0;
  std::int64_t regMedals = 0;
  std::int64_t lots = 0;  // lots of 50 medals bought
  // Sessions whose medals do not balance: 50 x lots + paid - bet against held + credit.
  std::int64_t ledgerBreaks = 0;
  // Sessions whose bet and paid totals disagree with the main window's own bonus records and
  // open tallies (the records' medals put in less their medals won, plus what is still open).
  std::int64_t recordBreaks = 0;
  // Draws per machine state and what they fell on (kDrawNone: the count fell on no role).
  std::array<std::array<std::int64_t, kDrawKinds>, kStateCount> draws{};

  void add(const GameTally& other) noexcept;
};

}  // namespace pachislot::sim
