// Whether play is held: while a box the player must answer first is open over the windows (an
// entry warning, the prior's refusal, the save dialog and its questions, the history's question,
// the practice's dialogs), no game phase runs, at any pace. Such a box runs an event loop of its
// own, or shuts the windows to the player's input, while the timers go on ticking: every entry
// point that would run a game phase asks held() first and does nothing while it is true. A box that
// leaves the windows open to the player (the notice of a store fault) holds nothing.
//
// Threads: the GUI thread only; exec blocks until the box is closed.
#pragma once

class QDialog;
class QWidget;

namespace pachislot {

class PlayHold {
 public:
  static bool held() noexcept { return s_iHolds > 0; }

  // Holds play while it lives, also when it goes by an exception out of a box's loop.
  class Scope {
   public:
    Scope() noexcept { ++s_iHolds; }
    ~Scope() { --s_iHolds; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Runs the box's own loop to its end with play held; what QDialog::exec returns.
  static int exec(QDialog& box);
  // Holds play while `window` (a box opened with show()) is shown: from its show to its hide, or
  // to its end.
  static void whileShown(QWidget& window);

 private:
  static inline int s_iHolds = 0;
};

}  // namespace pachislot
