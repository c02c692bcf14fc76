// Shows the numeric entry check's warnings as a modal message box with a warning icon and an OK
// button; warn returns when the player has closed it. Installed with Module1::setWarningSink at
// start-up.
//
// The box runs an event loop of its own while it is open, in which the timers go on ticking.
// Whatever would run the game from a timer or a press asks showing() first and does nothing while
// a warning is open, so that no game phase runs behind the box.
//
// Threads: the GUI thread only; warn blocks until the player closes the box.
#pragma once

#include <string_view>

#include "entry/EntryControl.h"

namespace pachislot {

class QtWarningSink final : public WarningSink {
 public:
  void warn(std::string_view message, std::string_view title) override;

  // True while a warning box of any sink is open.
  static bool showing() noexcept { return s_iOpen > 0; }

 private:
  static inline int s_iOpen = 0;
};

}  // namespace pachislot
