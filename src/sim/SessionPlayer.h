// One session of the batch simulator: a fresh Day of the machine (the main window's logic,
// headless, with its machine and records), started up and given its settings through its own
// controls, then auto-played to a limit of counted games, a game at a time, pressing what the
// machine's auto-play timer presses as the desktop timer ticks it (SlotInf::autoGame). The game
// is the windows' own code; the session only reads figures off it.
//
// Ownership: the player owns nothing between sessions; each play() makes its Day and lets it go
// at the end. The description is the caller's and must outlive the player. The random stream is
// the caller's: it is handed to the machine after start-up and taken back when the session ends,
// so consecutive sessions continue one stream.
// Threads: play() is const and keeps nothing, so one player may play on several threads at once,
// each with its own stream and tally.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/SequenceEstimate.h"
#include "machine/MachineDescription.h"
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
  bool keepDay = false;            // the Day keeps its data (a day of a day run)
  // With keepDay: the day's game log is read draw by draw by a copy of this estimator (not
  // owned; it must outlive the session).
  const analysis::SequenceEstimator* sequence = nullptr;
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
  // The day's six log-likelihoods read from its game log, when the setup reads it.
  std::optional<std::array<double, kSettingCount>> sequenceLog;
};

class SessionPlayer {
 public:
  SessionPlayer(const MachineDescription& machine, SessionSetup setup);

  // Plays a session of `limit` counted games (1..32767) and adds its figures to `tally`.
  SessionEnd play(int limit, UniformRandom& stream, GameTally& tally) const;

 private:
  const MachineDescription& m_machine;
  SessionSetup m_setup;
};

}  // namespace pachislot::sim
