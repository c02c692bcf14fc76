// The hall as one player walks it on the desktop, the headless half of the window ホール: one day
// of a hall (hall/Hall.h), what each machine's tile shows (its counter, its last days, the hall
// estimate of its setting, and at closing the setting), the player's seat and every sitting they
// had, and the closing: the day's settings, the player's yen and seats, the same day played by
// the oracle (the best setting free, played to closing) from the player's arrival on the same
// streams, and each machine played scored by what the estimate named when the player got up.
// Nothing of the settings reaches a tile before closing.
//
// The player's sitting is played by the window that shows it (Session::lend, then catchUp after
// each game); the floor knows when the next game would not end by closing (gameFits) and closes
// the day when asked, or when nothing fits any more (the window asks).
//
// Ownership: owns its hall; the description must outlive it. Threads: one, the window's.
// Raises std::logic_error for a call the state does not allow (sit when seated or closed, at a
// taken machine; leave when not seated); the window offers only what is allowed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "hall/GuestDay.h"
#include "hall/Hall.h"
#include "hall/HallEstimate.h"
#include "hall/HallView.h"

namespace pachislot::hall {

class HallAdvice;

// One machine as its tile shows it.
struct Tile {
  int machine = 0;  // index on the island
  int number = 0;   // as the hall numbers it
  bool free = true;
  bool seated = false;  // the player sits here
  CounterView counter;
  std::span<const PastDay> past;  // the oldest first
  SettingChances estimate{};      // the hall's estimate of today's setting
  double payout = 0;              // the payout rate it expects
  std::optional<int> setting;     // once the day has closed
};

// A sitting of the player's, as the floor kept it.
struct SeatTaken {
  int machine = 0;
  int number = 0;
  SittingResult result;
  SettingChances estimate{};  // the hall estimate when the player got up
};

// How the estimate of a machine played did at closing: what it named (a setting at
// kNamingShare or more), and whether that was the setting.
struct SeatScore {
  int number = 0;
  int setting = 0;
  int likeliest = 0;  // the likeliest setting by the estimate when the player got up
  double share = 0;   // its chance
  bool named = false;
  bool hit = false;  // named, and the setting
};

struct ClosingResult {
  std::vector<int> settings;  // every machine's, on the island's order
  double yen = 0;             // the player's day, every sitting's balance
  std::int64_t games = 0;     // the player's counted games
  std::vector<SeatTaken> seats;
  std::vector<SeatScore> scores;  // one per machine the player sat at, in the order first sat
  Tenths arrival = kOpening;      // when the player first sat (opening when never)
  std::int64_t highGames = 0;     // the player's counted games at a setting of 4 to 6
  GuestResult oracle;             // the oracle's day from the player's arrival
  // The advice's day from the player's arrival (its seat by the advice's value, its stopping
  // rule at the seat), when the advice was given.
  std::optional<GuestResult> advisor;
};

class HallFloor {
 public:
  // The estimate names a setting at this share or more, as the practice's scoring does.
  static constexpr double kNamingShare = 0.75;

  // Today is day `day` of the hall `config` describes (its streams); `figures` are the exact
  // analysis's six settings at the hall's play style. The config must pass Hall's checks
  // (std::invalid_argument).
  HallFloor(const MachineDescription& machine, HallConfig config,
            const std::array<analysis::SettingFigures, 6>& figures, std::uint64_t day = 0);

  int machines() const { return m_hall.today().machines(); }
  const HallDay& day() const { return m_hall.today(); }
  const HallConfig& config() const { return m_hall.config(); }
  const HallEstimator& estimator() const { return m_estimator; }
  Tenths clock() const { return m_hall.today().clock(); }
  bool closed() const { return m_closing.has_value(); }
  std::optional<int> seat() const { return m_hall.today().seat(); }

  // The tile of machine `machine` as the hall stands now.
  Tile tile(int machine) const;
  // The free machine whose estimate expects the best payout (the value of a move), none when
  // none is free; the seat itself does not count.
  std::optional<int> bestFree() const;

  // Sits at a free machine at the clock; the sitting's day keeps its data, for the windows.
  Session& sit(int machine);
  Session& session() { return m_hall.today().session(); }
  // The seat's next game played by the hall itself (a sitting played again); nothing when it
  // would not end by closing.
  std::optional<GameStep> playGame() { return m_hall.today().playGame(); }
  // After games the window played at the seat.
  void catchUp() { m_hall.today().catchUp(); }
  // Moves the hall's clock on to `at` (not back), every other machine played up to it by its
  // visitors: the seat's games as a window plays them, reckoned before the seat catches up.
  void advanceTo(Tenths at) {
    if (!m_closing) m_hall.today().advanceTo(at);
  }
  // Whether the next game, begun now, ends by closing: the seat's by the state its machine is
  // in (a bonus game's length in a bonus), else an ordinary game's.
  bool gameFits();
  // Gets up; the sitting joins the day's seats.
  const SeatTaken& leave();
  // Lets the clock go on by `tenths` (to closing at most), the player seated or not.
  void wait(Tenths tenths);
  // Plays the day out to closing (getting up first), reveals the settings and plays the oracle's
  // day, and the advice's too when `advice` is given (it must outlive the call). Once closed,
  // again gives the same result.
  const ClosingResult& close(const HallAdvice* advice = nullptr);
  const std::vector<SeatTaken>& seats() const noexcept { return m_seats; }
  // Closes today if it is open and opens the next day of the hall, whose last days now hold
  // today's counters, the player's games among them.
  void nextDay();
  std::uint64_t dayIndex() const noexcept { return m_hall.dayIndex(); }
  // The player's yen so far: every finished sitting's balance.
  double yen() const;

 private:
  const MachineDescription& m_machine;
  Hall m_hall;
  HallEstimator m_estimator;
  std::vector<SeatTaken> m_seats;
  std::optional<Tenths> m_arrival;
  std::optional<ClosingResult> m_closing;
};

}  // namespace pachislot::hall
