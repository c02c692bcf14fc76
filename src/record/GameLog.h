// One draw of a day as the player saw it: what kind of game it was played in, the role the role
// list showed, the medals its coin press bet and the medals its stop paid. The day's game log is
// these, one per draw, in the order they were drawn; the setting is read from it draw by draw.
// Beside the log, the style each stop was judged by and whether the role list kept the bonus
// draws back, as marks where it changed (it changes a few times a day at most).
//
// Ownership: plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pachislot {

// The machine state a draw was played in, as the panel shows it: an ordinary game (low or high,
// which the day does not show), a Big small-role game or a JAC game.
enum class DrawKind : std::uint8_t { Ordinary, Big, Jac };

struct DrawRecord {
  DrawKind kind = DrawKind::Ordinary;
  // The role list's button the draw selected: 0 nothing drawn ("なし"), i the i-th role of the
  // chain.
  std::uint8_t role = 0;
  std::int16_t bet = 0;   // medals bet by the coin press that began the game; 0 for a free game
  std::int16_t paid = 0;  // medals paid by its stop; 0 for a miss or nothing to judge

  friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// How a draw's stop was judged and what its role list could show: the skill-stop rate and the
// hazushi games the machine played it by, and whether a BIG or REG drawn was kept from the role
// list (a day whose setting is hidden shows a bonus only once it is lined up: the role list
// shows "なし" for it, and a stop that misses it "None").
struct DrawStyle {
  std::int16_t stopRate = 100;
  std::int16_t hazushiGames = 0;  // with the hazushi box ticked; 0 with it unticked
  bool bonusConcealed = false;

  friend bool operator==(const DrawStyle&, const DrawStyle&) = default;
};

// The style of the log's draws from the draw at index `from` (0 for the log's first) on.
struct StyleMark {
  std::size_t from = 0;
  DrawStyle style;

  friend bool operator==(const StyleMark&, const StyleMark&) = default;
};

// The game log as a day keeps it between runs: its draws from the day's draw `firstDraw` on (1:
// its first), their style marks, the counted games played before that draw, and whether the log
// begins at the machine's reset (a log kept from a day put back without one does not).
struct KeptLog {
  std::vector<DrawRecord> draws;
  std::vector<StyleMark> styles;
  std::int64_t firstDraw = 1;
  std::int64_t firstGame = 0;
  bool fromReset = true;

  friend bool operator==(const KeptLog&, const KeptLog&) = default;
};

}  // namespace pachislot
