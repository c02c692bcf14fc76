// How the measured player decides, at the seat, to go on, move or go home (README, "Seat and
// stopping policies"). A policy is asked once on sitting down and after every counted game that
// ends outside a bonus. Built in: play-on (to closing) and oracle (knows the setting: plays the
// day out where its payout rate is above 100 %, else goes home at once). The advisor's policies
// (src/advice) come in through this interface.
//
// Ownership: policies are plain objects made by stopPolicy(). Threads: a policy is used by one
// player at a time; make one per worker.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hall/HallEstimate.h"
#include "hall/HallView.h"

namespace pachislot::hall {

enum class StopChoice { Continue, Move, Quit };

// What a policy may read at the seat: the hall (the seat's sitting through it), the estimate of
// the machine when the player sat down, and (for the oracle alone) the setting.
struct StopContext {
  PlayerHall* hall = nullptr;
  int machine = 0;
  const HallEstimator* estimator = nullptr;
  SettingChances atSitting{};  // the hall estimate of the machine when the player sat
  bool justSat = false;        // asked on sitting down, before the first game
  std::optional<int> setting;  // the hall's secret: only the oracle reads it
};

class StopPolicy {
 public:
  virtual ~StopPolicy() = default;
  virtual std::string name() const = 0;
  virtual StopChoice decide(const StopContext& context) = 0;
};

const std::vector<std::string>& stopPolicyNames();
std::unique_ptr<StopPolicy> stopPolicy(std::string_view name);

}  // namespace pachislot::hall
