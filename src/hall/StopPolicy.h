// How the measured player decides, at the seat, to go on, move or go home (README, "Seat and
// stopping policies"). A policy is asked once on sitting down and after every counted game that
// ends outside a bonus. The policies are the advice's (advice/StoppingPolicy.h: play-on, ev,
// behind-1000, hamari-800, advisor, oracle), at the seat through HallAdvice; play-on needs no
// advice.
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

class HallAdvice;

// The names, in the order reports list them, and a policy by its name: nothing for another name,
// or for one that needs the advice when `advice` is null (every one but play-on). The advice must
// outlive the policy.
const std::vector<std::string>& stopPolicyNames();
std::unique_ptr<StopPolicy> stopPolicy(std::string_view name, const HallAdvice* advice = nullptr);
// Whether the policy of that name needs the advice.
bool stopPolicyNeedsAdvice(std::string_view name);

}  // namespace pachislot::hall
