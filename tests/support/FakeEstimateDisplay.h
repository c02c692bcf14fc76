// An EstimateDisplay that keeps what the estimate's panel would show: the last posterior, the
// state whose words replaced its words, if any came after it, and the prior it names.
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
  void showPrior(const std::optional<analysis::Prior>& shownWeights) override {
    hallWeights = shownWeights;
    ++priors;
  }

  std::array<double, kSettingCount> posterior{};
  std::optional<analysis::EstimateState> state;  // none while the posterior's words show
  std::string error;
  int posteriors = 0;                          // posteriors shown
  std::optional<analysis::Prior> hallWeights;  // none: uniform
  int priors = 0;                              // priors shown
};

}  // namespace pachislot::testing_support
