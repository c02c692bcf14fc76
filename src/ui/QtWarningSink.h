// Shows the numeric entry check's warnings as a modal message box with a warning icon and an OK
// button; warn returns when the player has closed it. Installed with Module1::setWarningSink at
// start-up.
#pragma once

#include <string_view>

#include "entry/EntryControl.h"

namespace pachislot {

class QtWarningSink final : public WarningSink {
 public:
  void warn(std::string_view message, std::string_view title) override;
};

}  // namespace pachislot
