// The data counter as the day feeds it: the day's counts, shown as one row per counter. Plain
// values only; the data window's panel shows them.
//
// Threads: called on the thread that plays the game.
#pragma once

#include <array>

#include "record/DataDisplay.h"

namespace pachislot {

// The counter's rows, top to bottom.
enum class DayCounter {
  Games,     // counted games
  Current,   // counted games since the last bonus began
  Big,       // Bigs begun and their odds
  Reg,       // Regs begun and their odds
  Combined,  // the odds of a bonus of either kind
  Net,       // net medals
  Highest,   // the day's highest net medals
  Lowest,    // the day's lowest net medals
  Payout,    // medals paid / medals bet
  Longest,   // the longest run of counted games with no bonus begun
  Bells,     // the bells of the Big small-role games and their odds
};

inline constexpr std::array kDayCounters{
    DayCounter::Games,    DayCounter::Current, DayCounter::Big,     DayCounter::Reg,
    DayCounter::Combined, DayCounter::Net,     DayCounter::Highest, DayCounter::Lowest,
    DayCounter::Payout,   DayCounter::Longest, DayCounter::Bells,
};

class CounterDisplay {
 public:
  virtual ~CounterDisplay() = default;
  virtual void showCounts(const DayCounts& counts) = 0;
};

}  // namespace pachislot
