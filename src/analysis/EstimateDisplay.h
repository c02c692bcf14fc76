// The setting estimate's panel as DayAnalysis feeds it: the posterior over the six settings, or
// why there is none, and the prior it is made with. Plain values only; the data window's panel
// shows them (bars and words), the tests' fakes keep them.
//
// Threads: called on the window thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analysis/SettingEstimate.h"
#include "machine/Gain.h"

namespace pachislot::analysis {

enum class EstimateState {
  Off,        // no estimator is given
  NoTable,    // there is no table to estimate with
  Computing,  // the table of the style played is being made
  Failed,     // the estimator could not make it
};

class EstimateDisplay {
 public:
  virtual ~EstimateDisplay() = default;
  // The chance of settings 1..6 (all 0 for none shown), and the words that go with it.
  virtual void showPosterior(const std::array<double, kSettingCount>& posterior) = 0;
  // Words in place of the posterior's; `error` is the estimator's message when it failed.
  virtual void showEstimateState(EstimateState state, std::string_view error) = 0;
  // The prior the posterior is made with: the hall weights of settings 1..6, or none for a
  // uniform prior.
  virtual void showPrior(const std::optional<Prior>& hallWeights) = 0;
};

}  // namespace pachislot::analysis
