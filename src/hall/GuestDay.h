// The measured player's day in the hall: arrives at a time, chooses a seat by a seat policy,
// plays it game by game and asks a stopping policy after every counted game outside a bonus
// whether to go on, move (to the seat policy's next choice, a short walk later) or go home; gets
// up at closing. The day's yen is the sum of its sittings' balances, each cashed at getting up.
//
// Ownership: a function over borrowed parts. Threads: one, the hall's.
#pragma once

#include <cstdint>
#include <vector>

#include "hall/HallClock.h"
#include "hall/SeatPolicy.h"
#include "hall/StopPolicy.h"

namespace pachislot::hall {

// A move takes the walk and a look at the next machine's counter.
inline constexpr Tenths kMoveTenths = 1200;  // two minutes
// A bound on sittings a day, so that a policy that moves at every look cannot loop.
inline constexpr int kMaxSittings = 40;

struct GuestResult {
  double yen = 0;              // the day's balance over every sitting
  std::int64_t games = 0;      // counted games played
  std::int64_t highGames = 0;  // of them at a setting of 4 to 6
  std::int64_t sittings = 0;
  bool played = false;  // sat down at all
  bool quit = false;    // went home before closing
  // The setting of the machine played longest (0 when none was played).
  int mainSetting = 0;
};

struct GuestPlan {
  Tenths arrival = kOpening;
  SeatPolicy* seat = nullptr;
  StopPolicy* stop = nullptr;
  const HallEstimator* estimator = nullptr;
  UniformRandom* stream = nullptr;             // the player's own draws
  const std::vector<int>* settings = nullptr;  // the day's settings, for the oracle and the tally
};

GuestResult playGuestDay(PlayerHall& hall, const GuestPlan& plan);

}  // namespace pachislot::hall
