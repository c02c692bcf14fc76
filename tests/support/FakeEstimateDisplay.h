// An EstimateDisplay that keeps what the estimate's panel would show: the last posterior, and
// the state whose words replaced its words, if any came after it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "analysis/EstimateDisplay.h"

namespace pachislot::testing_support {

class FakeEstimateDisplay final : public analysis::EstimateDisplay {
 public:
  void showPosterior(const std::array<double, kSettingCount>& shown) override {
    posterior = shown;
    state.reset();  // the posterior's own words
    ++posteriors;
  }
  void showEstimateState(analysis::EstimateState shownState, std::string_view shownError) override {
    state = shownState;
    error = std::string(shownError);
  }

  std::array<double, kSettingCount> posterior{};
  std::optional<analysis::EstimateState> state;  // none while the posterior's words show
  std::string error;
  int posteriors = 0;  // posteriors shown
};

}  // namespace pachislot::testing_support
