// The panel 判断 as DayAdvice feeds it: the advice's figures for the day, or why there are none.
// Plain values only; the data window's panel shows them, the tests' fakes keep them.
//
// Threads: called on the window thread.
#pragma once

#include <string_view>

#include "advice/Advice.h"

namespace pachislot::advice {

enum class AdviceState {
  Off,        // nothing asked yet
  Computing,  // the figures of the day are being made
  Shown,      // the figures shown are the latest made
  Failed,     // the making failed (the message says why)
};

class AdviceDisplay {
 public:
  virtual ~AdviceDisplay() = default;
  virtual void showAdvice(const AdviceFigures& figures) = 0;
  virtual void showAdviceState(AdviceState state, std::string_view error) = 0;
};

}  // namespace pachislot::advice
