// One machine played headless by the program's own game: a Day (the main window's logic with its
// machine and day's data, no display) auto-played a stretch of counted games at a time, the way a
// player presses 自動 with a limit typed in, on a random stream of the caller's. The continuations
// of the advice, the kept paths of the stopping rule and the policy runs all play through it.
//
// A machine is made fresh (a new day from the machine's reset, its setting, skill-stop rate,
// hazushi and exchange rate typed into its own boxes, the player's purse brought to it) or from a
// day's state (Day::restore, without the day's game log). Stopping auto play between stretches
// changes nothing of the game: the stretches of one machine play the very games one long stretch
// would.
//
// Ownership: owns its Day; the description is the caller's and must outlive it. Raises what the
// game raises, and std::invalid_argument for a stretch that would take the day past the auto-play
// limit box's 32767 games. Threads: one machine on one thread at a time; machines share nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "machine/MachineDescription.h"
#include "machine/PlayStyle.h"
#include "player/Day.h"
#include "record/GameLog.h"
#include "runtime/Random.h"

namespace pachislot::advice {

// What the player brings to a machine and takes away from it.
struct Purse {
  std::int32_t money = Tarnis::kStartMoney;  // yen in hand
  std::int32_t held = 0;                     // medals in the tray
  std::int16_t credit = 0;                   // medals in the machine's credit

  std::int32_t medals() const noexcept { return held + credit; }
  bool operator==(const Purse&) const = default;
};

// How the player plays, as typed into the machine's and the main window's boxes.
struct PlaySetup {
  PlayStyle style;
  std::string exchangeRate = "7";  // the exchange-rate box's text

  bool operator==(const PlaySetup&) const = default;
};

class MachinePlay {
 public:
  // A fresh machine at `setting` (1..6), the purse brought to it: its credit goes to the tray, as
  // a player takes the medals from one machine to the next.
  MachinePlay(const MachineDescription& machine, const PlaySetup& setup, int setting,
              const UniformRandom& stream, const Purse& purse = {});
  // A machine put back to `state` (a state the game made, or one made from it); its style,
  // setting and accounts are the state's.
  MachinePlay(const MachineDescription& machine, const DayState& state,
              const UniformRandom& stream);
  ~MachinePlay();
  MachinePlay(MachinePlay&&) noexcept;
  MachinePlay& operator=(MachinePlay&&) noexcept;

  // Plays `games` (1 or more) more counted games.
  void play(int games);

  // Counted games played since the machine was made.
  std::int32_t games() const noexcept;
  // Medals paid less medals bet since it was made.
  std::int64_t net() const noexcept;
  // Counted games since the last bonus ended (the main window's ハマリ), the state's included.
  std::int32_t hamari() const noexcept;
  Purse purse() const noexcept;
  // The main window's balance in yen (whole 100 yen for the medals held and the credit at the
  // exchange rate, plus the money in hand, less the money at start-up), as it stands now, and as it
  // stood when the machine was made.
  double balance() const;
  double startBalance() const noexcept { return m_startBalance; }
  // The draws since the machine was made, as the day's data logs them.
  std::span<const DrawRecord> log() const noexcept;

  const Day& day() const noexcept { return *m_pDay; }

 private:
  void finishMaking();

  std::unique_ptr<Day> m_pDay;
  std::int32_t m_startGames = 0;
  std::int64_t m_startBet = 0;
  std::int64_t m_startPaid = 0;
  double m_startBalance = 0.0;
};

}  // namespace pachislot::advice
