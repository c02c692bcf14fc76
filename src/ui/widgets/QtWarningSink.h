// Shows the numeric entry check's warnings as a modal message box with a warning icon and an OK
// button; warn returns when the player has closed it. Installed with Module1::setWarningSink at
// start-up.
//
// The box runs an event loop of its own while it is open, in which the timers go on ticking; it
// holds play meanwhile (PlayHold), so that no game phase runs behind it.
//
// Threads: the GUI thread only; warn blocks until the player closes the box.
#pragma once

#include <string_view>

#include "entry/EntryControl.h"

namespace pachislot {

class QtWarningSink final : public WarningSink {
 public:
  void warn(std::string_view message, std::string_view title) override;
};

}  // namespace pachislot
