// An AdviceDisplay that keeps what it was last shown, for the tests of the panel 判断's logic and,
// later, of its window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "advice/AdviceDisplay.h"

namespace pachislot::testing_support {

class FakeAdviceDisplay final : public advice::AdviceDisplay {
 public:
  void showAdvice(const advice::AdviceFigures& figures) override {
    shown = figures;
    ++advices;
  }
  void showAdviceState(advice::AdviceState s, std::string_view why) override {
    state = s;
    error = why;
  }

  std::optional<advice::AdviceFigures> shown;
  int advices = 0;
  advice::AdviceState state = advice::AdviceState::Off;
  std::string error;
};

}  // namespace pachislot::testing_support
