// The rule numbers of a machine: the draw's range, the credit cap, the bets, the lengths of a
// Big and of a JAC set, and the stop thresholds. A machine's description carries them
// (MachineDescription::rules) for the exact analysis and the batch report. kMachineRules are the
// numbers the game's machine (SlotInf) is compiled with: its game cycle reads them as constants,
// which keeps the percent's remainder and the count's wrap to a multiply and a mask, so the main
// window refuses a description with other rules.
//
// Ownership: plain constants; nothing is owned.
#pragma once

#include <cstdint>

namespace pachislot {

struct MachineRules {
  std::int32_t countRange = 16384;  // a drawn count lies in 0 .. countRange - 1
  std::int32_t percentRange = 100;  // a stop percent lies in 0 .. percentRange - 1
  std::int16_t creditCap = 50;      // medals the credit holds at most
  std::int16_t bet = 3;             // medals bet in a low, high or Big small-role game
  std::int16_t jacBet = 1;          // medals bet in a JAC game
  std::int16_t bigGames = 30;       // Big small-role games a Big plays at most
  std::int16_t bigJacIns = 3;       // JAC-ins a Big gives at most
  std::int16_t jacSetGames = 13;    // set by the stop that starts a JAC set, which takes it to 12
  std::int16_t jacSetWins = 8;      // a JAC set ends at this many JAC wins
  std::int16_t floorPercent = 90;   // replays and bonus-ins hit below it at least
  std::int16_t jacPercent = 100;    // a JAC always hits
  std::int16_t resetJacIns = 2;     // a bonus ending with this many JAC-ins or more clears the
                                    // small-role counter

  bool operator==(const MachineRules&) const = default;
};

inline constexpr MachineRules kMachineRules{};

}  // namespace pachislot
