// Where a continuation of the day starts: the machine of the seen day under one setting, as a
// day's state that a MachinePlay is put back to. Everything of it comes from what the player saw:
// the setting is the one drawn for the continuation, the small-role counter is the sequence
// estimate's replay of it under that setting, the state of a replay's free game the replay's, the
// bonus under way, the held flags and a replay won as the draws tell them (a free game next as the
// panel shows it, where it is shown), the purse as shown.
//
// What the draws leave open is taken so: on a day whose role list kept its bonus draws back (a
// hidden day) the flags are drawn at the chances the reading gives them under the setting (what
// the player was shown, read over the flags held unseen: SequenceEstimator::flagChances); any
// other flag the draws do not tell (a log from mid-day, before the flag could show) is not held; a
// replay that pays nothing, drawn last, is won at its chance (the skill-stop rate, at least the
// floor at which replays always stop); the course and counter of a mid-day log that has shown no
// bonus and no clearing yet are those of an ordinary game with the counter at 0. The rest is a
// fresh day's with the player's style typed in; the records and the day's data start empty, and the
// counted games from 0.
//
// Ownership: a value (the fresh day's state). Threads: stateFor is const and keeps nothing.
#pragma once

#include "advice/MachinePlay.h"
#include "advice/SeenDay.h"
#include "machine/MachineDescription.h"
#include "player/DayState.h"
#include "runtime/Random.h"

namespace pachislot::advice {

class ContinuationStart {
 public:
  ContinuationStart(const MachineDescription& machine, const PlaySetup& setup);

  // The state at `setting` (1..6; another raises std::invalid_argument); `random` decides the
  // flags of a concealed reading (one value) and a replay the draws leave open (one value), and
  // draws nothing else.
  DayState stateFor(const SeenDay& day, int setting, UniformRandom& random) const;

 private:
  DayState m_fresh;
  int m_replayPercent = 100;  // a replay stops below this percent
};

}  // namespace pachislot::advice
