// One session of the batch simulator: a fresh main window (Tarnis, headless) that owns its
// machine, started up and given its settings through its own controls, then auto-played to a
// limit of counted games by ticking the machine's auto-play timer, as the desktop timer does.
// The game is the windows' own code; the session only reads figures off it.
//
// Ownership: the player owns nothing between sessions; each play() creates its main window and
// destroys it at the end. The random stream is the caller's: it is handed to the machine after
// start-up and taken back when the session ends, so consecutive sessions continue one stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "record/DataDisplay.h"
#include "runtime/Random.h"
#include "sim/GameTally.h"

namespace pachislot::sim {

// What the player types into the windows before auto play.
struct SessionSetup {
  int setting = 1;                 // 1..6, picked in the machine's setting box
  int stopRate = 100;              // the skill-stop rate box
  std::optional<int> hazushi;      // ticks the hazushi box and types the games
  std::string exchangeRate = "7";  // the exchange-rate box
  bool keepDay = false;            // attaches the day's data to the window (a day of a day run)
};

// How one session ended.
struct SessionEnd {
  std::int64_t games = 0;
  std::int64_t medalsIn = 0;
  std::int64_t medalsOut = 0;
  std::int64_t lots = 0;
  std::int64_t held = 0;
  std::int64_t credit = 0;
  std::int64_t bigCount = 0;
  std::int64_t regCount = 0;
  std::optional<double> balance;  // the main window's balance in yen once auto play stopped
  bool ledgerBalances = false;    // 50 x lots + paid - bet == held + credit
  bool recordsAgree = false;      // the totals agree with the window's records and tallies
  std::optional<DayCounts> day;   // the day's counts, when the setup keeps the day
};

class SessionPlayer {
 public:
  explicit SessionPlayer(SessionSetup setup);

  // Plays a session of `limit` counted games (1..32767) and adds its figures to `tally`.
  SessionEnd play(int limit, UniformRandom& stream, GameTally& tally) const;

 private:
  SessionSetup m_setup;
};

}  // namespace pachislot::sim
