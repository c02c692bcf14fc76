// A machine's data counter as the hall shows it, over one day: every counted game with the time
// it ended and the machine's net medals after it (the slump graph), every bonus begun (the game
// it began after, its kind, its time). Whoever plays, their games go in; who played is not kept
// beyond the sessions' times, and no game log. The counter can be read at any time of the day,
// as it stood then (CounterView).
//
// Ownership: plain values; a view borrows the counter and must not outlive it or see it grow.
// Threads: one writer; a counter no longer written may be read by several threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hall/HallClock.h"

namespace pachislot::hall {

struct BonusMark {
  std::int32_t game = 0;  // counted games played before it began
  bool big = false;
  Tenths at = 0;  // when the game that began it ended
  bool operator==(const BonusMark&) const = default;
};

// What the counter showed at one time.
struct CounterView {
  std::int64_t games = 0;
  std::int64_t bigs = 0;
  std::int64_t regs = 0;
  std::int64_t sinceBonus = 0;  // counted games since the last bonus began (スタート)
  std::int64_t net = 0;         // net medals of the day so far (paid less bet), from the players'
                                // side: below 0 the players have lost
  std::span<const BonusMark> bonuses;   // in order
  std::span<const std::int32_t> slump;  // net after each counted game
};

// A day's counter at closing, kept for the days after (the last 7 days' counters).
struct DaySummary {
  std::int64_t games = 0;
  std::int64_t bigs = 0;
  std::int64_t regs = 0;
  std::int64_t net = 0;         // medals, at closing
  std::int64_t longestRun = 0;  // counted games: the longest run with no bonus begun
  bool operator==(const DaySummary&) const = default;
};

class MachineCounter {
 public:
  // Room for a whole day's games, so that play does not reallocate.
  MachineCounter();

  // A counted game ended at `at` with the day's net at `net`.
  void addGame(Tenths at, std::int32_t net) {
    m_gameEnds.push_back(at);
    m_slump.push_back(net);
    m_net = net;
    m_lastAt = at;
  }
  // A game that was not counted (a bonus game, or the game that began a bonus) ended.
  void addUncounted(Tenths at, std::int32_t net) {
    m_net = net;
    m_lastAt = at;
  }
  void addBonus(bool big, Tenths at) {
    m_bonuses.push_back({static_cast<std::int32_t>(m_gameEnds.size()), big, at});
  }

  // The counter as it stood at `at`: the games and bonuses that had ended by then. The net is
  // that after the last counted game by then (bonus games after it show at the next one), or the
  // day's net so far once every game played so far had ended.
  CounterView at(Tenths at) const;
  CounterView now() const;
  DaySummary summary() const;

  std::int64_t games() const noexcept { return static_cast<std::int64_t>(m_gameEnds.size()); }
  std::int32_t net() const noexcept { return m_net; }

 private:
  CounterView view(std::size_t games, std::size_t bonuses, std::int64_t net) const;

  std::vector<Tenths> m_gameEnds;
  std::vector<std::int32_t> m_slump;
  std::vector<BonusMark> m_bonuses;
  std::int32_t m_net = 0;
  Tenths m_lastAt = 0;  // when the last game of any kind ended
};

}  // namespace pachislot::hall
