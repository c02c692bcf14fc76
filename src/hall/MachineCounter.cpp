/*
 * Keeps a day's games and bonuses in order of time, so that the counter at an earlier time is a
 * prefix of the same arrays. Both at and now settle how many entries count and which net applies;
 * view builds the result from these, its spans borrowing the arrays.
 */
#include "hall/MachineCounter.h"

#include <algorithm>

namespace pachislot::hall {
namespace {

// A day's games and bonuses, with room to spare: 12.75 hours at 4.1 s a game.
constexpr std::size_t kDayGames = 11200;
constexpr std::size_t kDayBonuses = 128;

}  // namespace

MachineCounter::MachineCounter() {
  m_gameEnds.reserve(kDayGames);
  m_slump.reserve(kDayGames);
  m_bonuses.reserve(kDayBonuses);
}

CounterView MachineCounter::view(std::size_t games, std::size_t bonuses, std::int64_t net) const {
  CounterView v;
  v.games = static_cast<std::int64_t>(games);
  v.bonuses = std::span<const BonusMark>(m_bonuses.data(), bonuses);
  v.slump = std::span<const std::int32_t>(m_slump.data(), games);
  for (const BonusMark& b : v.bonuses) (b.big ? v.bigs : v.regs) += 1;
  v.sinceBonus = bonuses == 0 ? v.games : v.games - v.bonuses.back().game;
  v.net = net;
  return v;
}

CounterView MachineCounter::at(Tenths at) const {
  // The search needs end times that do not go back; a game that ended exactly at `at` is included.
  const auto games = static_cast<std::size_t>(
      std::upper_bound(m_gameEnds.begin(), m_gameEnds.end(), at) - m_gameEnds.begin());
  const auto bonuses = static_cast<std::size_t>(
      std::upper_bound(m_bonuses.begin(), m_bonuses.end(), at,
                       [](Tenths t, const BonusMark& b) { return t < b.at; }) -
      m_bonuses.begin());
  // From the last game on the running net holds, bonus games included; before that the slump gives
  // it.
  if (at >= m_lastAt) return view(games, bonuses, m_net);
  return view(games, bonuses, games == 0 ? 0 : m_slump[games - 1]);
}

CounterView MachineCounter::now() const {
  return view(m_gameEnds.size(), m_bonuses.size(), m_net);
}

DaySummary MachineCounter::summary() const {
  DaySummary s;
  const CounterView v = now();
  s.games = v.games;
  s.bigs = v.bigs;
  s.regs = v.regs;
  s.net = v.net;
  std::int64_t from = 0;
  // Bonuses after 100 and 350 games in a day of 500 make runs of 100, 250 and 150, so 250; the
  // open run at the end is compared after the loop.
  for (const BonusMark& b : m_bonuses) {
    s.longestRun = std::max<std::int64_t>(s.longestRun, b.game - from);
    from = b.game;
  }
  s.longestRun = std::max<std::int64_t>(s.longestRun, v.games - from);
  return s;
}

}  // namespace pachislot::hall
