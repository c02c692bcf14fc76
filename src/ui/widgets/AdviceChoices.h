// The games left in the day as the player gives them to the panel 判断, and what a move costs:
// kept in the program's settings between runs (ProgramSettings), shown and edited in the panel
// (AdvicePanel).
//
// Ownership: a plain value. Threads: any.
#pragma once

#include <algorithm>
#include <cmath>

namespace pachislot {

struct AdviceChoices {
  static constexpr int kMostGames = 32767;  // the auto-play limit box's

  bool byHours = false;  // hours left × games an hour rather than a count
  int gamesLeft = 3000;  // 残りゲーム数, 1..kMostGames
  double hours = 4.0;    // 残り時間, 0.1..99
  int gamesPerHour = 700;
  int moveGames = 100;  // 移動コスト, 0..kMostGames

  // The games left the advice is asked for: the count, or the hours' games rounded, within
  // 1..kMostGames.
  int games() const noexcept {
    if (!byHours) return std::clamp(gamesLeft, 1, kMostGames);
    const double games = std::round(hours * gamesPerHour);
    return static_cast<int>(std::clamp(games, 1.0, static_cast<double>(kMostGames)));
  }
  bool operator==(const AdviceChoices&) const = default;
};

}  // namespace pachislot
