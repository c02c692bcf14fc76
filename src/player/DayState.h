// A day's whole state as a value: the machine's (SlotState), the player's accounts as the main
// window keeps them (TarnisState), the day's data (DayDataState) and the bonus records. A Day
// gives it (Day::state) and is put back to one (Day::restore); the desktop program keeps it in
// its database to resume a day, the records and the series in tables of their own and the rest as
// the text that dayStateText writes.
//
// What is not in it: the role chain and the multipliers (start-up builds them from the machine's
// description), the random stream (drawn afresh from the clock at start-up) and auto play (a day
// goes on stopped, its button reading "自動").
//
// Ownership: plain values. The functions are pure. Threads: any.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/DayData.h"
#include "record/KeptDay.h"
#include "slot/SlotState.h"

namespace pachislot {

// The main window's boxes Text1(0..10).
inline constexpr int kMainBoxes = 11;

// The player's accounts and what the main window shows of them.
struct TarnisState {
  std::int32_t startMoney = 0;  // yen
  std::int32_t money = 0;       // yen in hand
  std::int32_t pals = 0;        // medals held
  std::int32_t gold = 0;        // yen spent since the last bonus began
  std::int32_t coinIn = 0;      // medals bet since the last boundary
  std::int32_t coinOut = 0;     // medals paid since the last boundary
  std::int32_t games = 0;
  std::int32_t hamari = 0;
  std::int32_t autoGames = 0;  // the auto-play limit
  std::int16_t bigCount = 0;
  std::int16_t regCount = 0;
  std::int64_t coinInTotal = 0;   // medals bet since start-up
  std::int64_t coinOutTotal = 0;  // medals paid since start-up
  // The game under way's bet and payout as the game log will have them (a free game bets
  // nothing, a miss pays nothing); 0 between games.
  std::int16_t drawBet = 0;
  std::int16_t drawPaid = 0;
  // The record of the bonus under way (only its first four values are set then), none between
  // bonuses.
  std::optional<KeptBonus> openScore;
  bool blink = false;
  bool lampLit = false;
  std::array<std::uint32_t, 3> lamps{};         // &H00BBGGRR& by Lamp
  std::optional<double> balance;                // yen, as CalcSyusi last computed it
  std::string limitText;                        // Text2, the auto-play limit box
  std::string rateText;                         // Combo1, the exchange-rate box
  std::array<std::string, kMainBoxes> shown{};  // what the boxes Text1(i) show

  bool operator==(const TarnisState&) const = default;
};

struct DayState {
  SlotState slot;
  TarnisState accounts;
  DayDataState data;
  std::vector<KeptBonus> records;  // in the order the bonuses ended

  bool operator==(const DayState&) const = default;
};

// The version of the text dayStateText writes. Version 1 had no shown values of the machine's
// boxes (a first version's text reads as every number box set, the symbol and payout empty);
// version 2 had no draws and no JAC-ins or bonus-in draws of the Big games (a day kept before
// reads with the draws at 0 and those counts marked as not counted); versions 1 to 3 had no
// highest and lowest net and no hamari bins of the day, which read as the records and the series
// give them (the extremes of the series' points, the last net and the net now, each record's
// hamari and the open one's); versions 1 to 4 had no bet and payout of the game under way for its
// log, which read as 0 (a day kept between its coin and its stops logs that game as a free one);
// a text of a later version is refused.
inline constexpr int kDayStateTextVersion = 5;

// The longest text a box of the windows is put back with.
inline constexpr std::size_t kBoxTextMax = 64;

// Every value of the state but the records, the series and the markers, one "name value" line
// each after a first line that names the text and its version, with the number of records the
// state was taken with. Names are stable; a text names every value it holds.
std::string dayStateText(const DayState& state);

// Reads a text of dayStateText into `state`, whose records must already be the ones the state was
// taken with (their number is checked), leaving its records, series and markers as they are.
// Nothing when it was read; otherwise what was wrong (a line, a name missing or unknown, a value
// that is no number or out of its field's range, another number of records), and `state` is left
// as it was.
std::optional<std::string> readDayStateText(std::string_view text, DayState& state);

// Whether a state read from outside (the database) is one the game could have made, as far as
// its values' ranges go: the machine's state, phase, credit, setting and choices within theirs,
// the series' stride a power of two with no more points and markers than the day's data keeps;
// the main window's games, Bigs and Regs those of the day's data, its Bigs and Regs one a record
// (kept or under way), the series a point every stride-th game; every box's text at most
// kBoxTextMax bytes long, holding no number beyond a double's (nan, inf, 1e999). Nothing when
// it is; otherwise the first value that is not, named.
std::optional<std::string> checkDayState(const DayState& state);

}  // namespace pachislot
