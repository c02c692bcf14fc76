// How the measured player chooses a machine, among the free ones at the clock (README, "Seat and
// stopping policies"):
// - random: any free machine, evenly;
// - most-games: the one played most today, then most over its last week (a busy machine is a
//   trusted one);
// - best-counts: the highest payout rate the hall estimate expects from today's and the last
//   week's counters with the hall's policy;
// - sueoki: yesterday's best loser, kept: of the machines whose players lost yesterday, the one
//   whose yesterday's counts read best (the payout the counts estimate expects from that day
//   alone); of all of them when none lost;
// - advisor: the advice's value of a seat (HallAdvice): the free machine whose best plan by the
//   stopping rule, from its hall estimate and the games left, is worth the most yen; none when
//   none is worth more than going home;
// - oracle: knows the settings: the highest free setting (the best payout), the lowest number
//   of those.
// Ties go to the lowest number. A machine just left is not chosen again the same day.
//
// Ownership: policies are plain objects made by seatPolicy(); the context lends what they read.
// Threads: a policy is used by one player at a time; make one per worker.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hall/HallEstimate.h"
#include "hall/HallView.h"
#include "runtime/Random.h"

namespace pachislot::hall {

// What a policy may read besides the hall: the estimate, the player's own stream, the machines
// already left today, and (for the oracle alone) today's settings.
struct SeatContext {
  const HallEstimator* estimator = nullptr;
  UniformRandom* stream = nullptr;
  std::vector<int> left;
  const std::vector<int>* settings = nullptr;  // the hall's secret
};

class SeatPolicy {
 public:
  virtual ~SeatPolicy() = default;
  virtual std::string name() const = 0;
  // The machine to sit at now (a free one), or nothing: no free machine is worth it, go home.
  virtual std::optional<int> choose(const HallView& hall, const SeatContext& context) = 0;
};

class HallAdvice;

// The policies' names, in the order reports list them, and a policy by its name: nothing for
// another name, or for advisor without the advice (which must outlive the policy).
const std::vector<std::string>& seatPolicyNames();
std::unique_ptr<SeatPolicy> seatPolicy(std::string_view name, const HallAdvice* advice = nullptr);
bool seatPolicyNeedsAdvice(std::string_view name);

}  // namespace pachislot::hall
