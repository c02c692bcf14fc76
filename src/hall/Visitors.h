// The other players of one machine's day (README, "The hall"): who comes to it and when, and the
// rules each one's session ends by. Drawn in full for the day before it is played, from the
// machine's own stream of visitors, so that who would come does not depend on who is seated: a
// visitor who finds the machine taken goes elsewhere (out of this machine's day).
//
// Arrivals: at opening the machine is taken with the day kind's opening share; then visitors
// come to it while it is free as a Poisson process whose rate follows the hall's day (a quiet
// afternoon, the evening after work, a thin last hour), at the day kind's arrivals per hour on
// average. Each brings a budget, and with their shares a hamari at which they quit, a profit at
// which they take it and go, or the advisor's rule.
//
// Ownership: plain values. Threads: any, each caller with a stream of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "hall/HallClock.h"
#include "hall/HallPolicy.h"
#include "runtime/Random.h"

namespace pachislot::hall {

struct Visitor {
  Tenths arrival = 0;
  std::int32_t budget = 0;      // yen they may spend on medals
  std::int32_t hamariQuit = 0;  // quit after this many counted games of their own with no bonus
                                // (0: never)
  std::int32_t profitTake = 0;  // go once a bonus ends with a balance of this many yen (0: never)
  bool advisor = false;         // end by the advisor's rule (with the budget and closing time)
  bool operator==(const Visitor&) const = default;
};

// The arrival rate's shape over the hours from 10:00, a factor of the day's average (the hours
// weighed by their length average 1); the last slot is 22:00-22:45.
inline constexpr int kArrivalSlots = 13;
double arrivalShape(int slot);

// The day's visitors in the order they arrive, for a machine on a day of that kind.
std::vector<Visitor> drawVisitors(const VisitorModel& model, bool eventDay, UniformRandom& stream);

}  // namespace pachislot::hall
