// The points of a day worth keeping, as the main window's logic reaches them: a bonus has ended
// (its record is in the list), auto play has stopped; and, for a listener that wants it, each game.
// Each is told once the handler's own work is done, still inside the machine's phase that raised
// it: a listener that wants the day as it stands between two presses waits for the phase to end.
//
// Threads: called on the thread that plays the game.
#pragma once

namespace pachislot {

class DayMilestones {
 public:
  virtual ~DayMilestones() = default;
  virtual void bonusEnded() = 0;
  virtual void autoPlayStopped() = 0;
  // A game has been counted in (any game, a bonus game too), before the machine's phase ends a
  // bonus it finished; a listener that keeps a clock by the games (a hall's) hears it here.
  virtual void gameEnded() {}
};

}  // namespace pachislot
