// The play style the machine judges its stops by, and a listener told when it changes: the
// skill-stop rate and the hazushi games that the rate and hazushi boxes last gave the machine, and
// whether the hazushi box is ticked. A window that shows figures for the style the machine plays
// listens here rather than to the boxes' typing, which the machine takes only once an edit is
// finished (and not at all when it is no positive number).
//
// Ownership: the listener is attached to the machine from outside and not owned; it must outlive
// the attachment. Threads: called on the thread that plays the game, inside the operation that
// changed the style (the box's change handler, the hazushi box's click).
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/MachineRules.h"

namespace pachislot {

// The rate a stop is judged by: a stop's percent lies below the percent range (100), so any rate
// above it plays as the range itself (150 as 100, a stop that can hit always does).
constexpr int playedStopRate(int stopRate) noexcept {
  return std::min(stopRate, static_cast<int>(kMachineRules.percentRange));
}

struct SlotPlayStyle {
  std::int16_t stopRate = 0;      // percent: a stop that can hit does below it
  std::int16_t hazushiGames = 0;  // Big small-role games before the hazushi, when it is ticked
  bool hazushiTicked = false;     // the hazushi box

  bool operator==(const SlotPlayStyle&) const = default;
};

class PlayStyleListener {
 public:
  virtual ~PlayStyleListener() = default;
  // The machine plays by `style` from now on; called only when it differs from the style before.
  virtual void playStyleChanged(const SlotPlayStyle& style) = 0;
};

}  // namespace pachislot
