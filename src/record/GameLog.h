// One draw of a day as the player saw it: what kind of game it was played in, the role the role
// list showed, the medals its coin press bet and the medals its stop paid. The day's game log is
// these, one per draw, in the order they were drawn; the setting is read from it draw by draw.
//
// Ownership: plain values.
#pragma once

#include <cstdint>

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

}  // namespace pachislot
