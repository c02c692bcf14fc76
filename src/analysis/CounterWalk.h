// The small-role counter between two clearings, as a walk over its exact values. At the coin
// phase of every ordinary game the counter's sign picks the state (above 0 low, else high); a
// step of ordinary play (OrdinaryStep.h) moves it by inc * m - dec * bet, m the medals its
// ordinary games paid, or ends the walk with a bonus that clears it to 0. Since every payout
// moves the counter by a multiple of inc, the counter is written c = inc * q + r with
// 0 <= r < inc: a step moves q by a whole number and r by the same amount -dec * bet (mod inc)
// every time, so after n steps from a clearing every way through has the same r. The walk
// therefore follows the chance of every (q, held flags) after 0, 1, 2, ... steps, with r known
// from n, and the counter's exact value decides each state; nothing of it is rounded.
//
// The walk starts at a clearing (counter 0, the high state next) with some flags held and runs
// until the chance of not having cleared again is below a tolerance. It gives the expected
// number of steps begun in each state with each set of flags, and the chance of each set of
// flags held at the next clearing. Cells whose chance falls below a floor are dropped at the
// edges of the walk's range; what is dropped or left at the end is reported.
//
// Below 0 every step is drawn in the high state, so the value of the counter no longer matters
// to the step, only to when it rises above 0 again. With a fold floor, the walk's deep edge is
// folded, a column of cells at a time, into a pool per set of flags, which goes on by the high
// step's chances without a counter, while the column's chance times its chance of ever rising
// above 0 again before a clearing (ReturnBound.h) is below the floor. Near its end the walk also
// stops early once its cells above 0 and twice the rising chance of those at or below 0 are below
// the tolerance: the ones above are dropped, the others pooled. Until a pooled way would have
// risen above 0, the pool follows it exactly; the sum of those chances is reported (`folded`) as
// a bound on what pooling moved. The pool's steps after the walk's end are summed in closed form.
//
// Ownership: a plain function over the kernels. Blocking and pure.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/OrdinaryStep.h"

namespace pachislot::analysis {

struct WalkResult {
  // occupancy[s][f]: expected steps begun in state s (0 low, 1 high) holding flags f.
  std::array<std::array<double, kFlagSets>, 2> occupancy{};
  // clearings[f]: the chance that the walk ends at a clearing holding flags f.
  std::array<double, kFlagSets> clearings{};
  double lost = 0.0;        // chance dropped at the range's edges, cut from replay chains or
                            // left when the walk stopped
  double folded = 0.0;      // chance that a way folded into the pool would have risen above 0
                            // again before clearing (a bound, summed over the folded columns)
  double decay = 0.0;       // the share of the walk (pool included) that clears per step at the
                            // end
  std::int64_t steps = 0;   // steps followed
  std::int64_t widest = 0;  // the widest range of q followed
  bool settled = false;     // false: the step bound was reached before the tolerance
};

struct WalkLimits {
  double tolerance = 1e-15;  // stop when less than this has not cleared yet
  double cellFloor = 1e-24;  // drop edge cells below this
  double foldFloor = 0.0;    // fold deep columns whose chance of rising again is below this;
                             // 0 folds nothing and follows every cell
  std::int64_t stepBound = 1'000'000;
};

// kernels[s][f]: the step from state s holding f. inc and dec are the counter's multipliers and
// `bet` the ordinary bet.
WalkResult walkCounter(const std::array<std::array<StepKernel, kFlagSets>, 2>& kernels,
                       std::int32_t inc, std::int32_t dec, std::int32_t bet, int startFlags,
                       const WalkLimits& limits);

}  // namespace pachislot::analysis
