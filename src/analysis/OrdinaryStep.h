// One step of ordinary play: from the coin phase of a game in the low or the high state to the
// next coin phase. The step holds the coin game, the free games of every replay it wins (played
// in the same state, without a bet), and a bonus won in any of them, played to its end. What
// the step does to the small-role counter is its bet times the bet multiplier and the medals
// paid in its ordinary games times the payout multiplier, or a clearing at a bonus's end; so
// the step depends on the counter only through the state its sign chose, and the steps of the
// counter walk can be added up from one kernel per state and held flags.
//
// Ownership: a plain value built by stepKernel. Blocking and pure.
#pragma once

#include <array>
#include <vector>

#include "analysis/BonusChain.h"

namespace pachislot::analysis {

struct StepKernel {
  // keeps[f][m]: the chance that the step keeps the counter, ends holding the flags f, and paid
  // m medals in its ordinary games (which the counter counts).
  std::array<std::vector<double>, kFlagSets> keeps;
  // clears[f]: the chance that the step ends in a bonus that clears the counter, holding f.
  std::array<double, kFlagSets> clears{};
  PlayTally tally;    // expected figures of the step, its bonus included
  double lost = 0.0;  // chance of the replay chains cut off below the tolerance
};

// The step that begins in `state` (0 low, 1 high) with the flags `held`. `bonuses` gives the
// bonus chains' results by kind and held flag (bonuses[0][f] a Big begun holding f, [1][f] a
// Reg); free games are followed until the chance of another is below `tolerance`.
StepKernel stepKernel(const MachineModel& model, const PlayStyle& style, const StopOdds& odds,
                      const std::array<std::array<BonusResult, kFlagSets>, 2>& bonuses, int state,
                      int held, double tolerance);

}  // namespace pachislot::analysis
