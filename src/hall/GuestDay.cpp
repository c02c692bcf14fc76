/*
 * Drives a guest through a hall day: wait for the arrival, then repeat choosing, sitting, playing
 * and getting up, with the hall keeping the clock and the seat while the two policies answer
 * questions. The seating context spans the day, so machines moved away from stay listed in it;
 * each sitting gets a new stop context.
 */
#include "hall/GuestDay.h"

#include <map>
#include <stdexcept>

namespace pachislot::hall {

GuestResult playGuestDay(PlayerHall& hall, const GuestPlan& plan) {
  if (plan.seat == nullptr || plan.stop == nullptr || plan.settings == nullptr) {
    throw std::logic_error("a guest's day needs its two policies and the day's settings");
  }
  GuestResult result;
  std::map<int, std::int64_t> gamesAt;  // per machine
  SeatContext seating{plan.estimator, plan.stream, {}, plan.settings};
  hall.wait(plan.arrival);
  const auto settle = [&](int machine) {
    const SittingResult sat = hall.leave();
    result.yen += sat.balance;
    result.games += sat.games;
    gamesAt[machine] += sat.games;
    if ((*plan.settings)[static_cast<std::size_t>(machine)] >= 4) result.highGames += sat.games;
  };
  while (hall.clock() < kClosing && result.sittings < kMaxSittings) {
    const std::optional<int> chosen = plan.seat->choose(hall, seating);
    if (!chosen) {
      result.quit = true;
      break;
    }
    const int machine = *chosen;
    StopContext context;
    context.hall = &hall;
    context.machine = machine;
    context.estimator = plan.estimator;
    // Read before sit(), so the estimate at sitting holds none of this sitting's games.
    if (plan.estimator != nullptr) context.atSitting = plan.estimator->estimate(hall, machine);
    context.setting = (*plan.settings)[static_cast<std::size_t>(machine)];
    hall.sit(machine);
    ++result.sittings;
    result.played = true;
    context.justSat = true;
    StopChoice choice = plan.stop->decide(context);
    context.justSat = false;
    while (choice == StopChoice::Continue) {
      const std::optional<GameStep> step = hall.playGame();
      if (!step) break;  // closing
      // A game that is not counted or ends inside a bonus leaves the choice at Continue, so play
      // goes on unasked.
      if (step->counted && !hall.session().inBonus()) choice = plan.stop->decide(context);
    }
    settle(machine);
    if (choice == StopChoice::Quit) {
      // A quit decided on the game that reaches closing does not count as leaving early.
      result.quit = hall.clock() < kClosing;
      break;
    }
    if (choice == StopChoice::Continue) break;  // played to closing
    seating.left.push_back(machine);
    hall.wait(hall.clock() + kMoveTenths);
  }
  std::int64_t most = 0;
  for (const auto& [machine, games] : gamesAt) {
    // The strict comparison keeps the lower machine index on a tie and leaves the setting at 0
    // when no counted game was played.
    if (games > most) {
      most = games;
      result.mainSetting = (*plan.settings)[static_cast<std::size_t>(machine)];
    }
  }
  return result;
}

}  // namespace pachislot::hall
