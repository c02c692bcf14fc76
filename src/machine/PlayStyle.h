// How the player plays: the skill-stop rate and the hazushi box, as the machine plays them. The
// one style of every part that reads or writes one (the machine's boxes, the analysis, the kept
// day and its files, the advice, the hall, the simulator's options and files), with the one check
// of its ranges whose words every reader gives.
//
// Ownership: plain values; the functions are pure. Threads: any.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "machine/MachineRules.h"

namespace pachislot {

struct PlayStyle {
  int stopRate = 100;          // skill-stop rate in percent, kStopRates
  std::optional<int> hazushi;  // the hazushi box ticked with this many games (kHazushiGames)

  bool operator==(const PlayStyle&) const = default;
};

struct StyleRange {
  int least;
  int most;

  constexpr bool holds(int value) const noexcept { return value >= least && value <= most; }
};
// A stop that can hit does when its percent lies below the rate: from 1, to every stop at 100.
inline constexpr StyleRange kStopRates{1, static_cast<int>(kMachineRules.percentRange)};
// The Big small-role games the hazushi box lets pass, as the machine's box holds them.
inline constexpr StyleRange kHazushiGames{1, 32767};

enum class StyleField { StopRate, Hazushi };

// A field out of its range, and what it must be: "a whole number from 1 to 100".
struct StyleFault {
  StyleField field;
  std::string expected;
};

// The one check of a style's ranges: none when it holds, else the first field out of its range.
// Each reader says the fault in its own frame ("--stop-rate: '0' is not a whole number from 1 to
// 100", "column 'hazushi': ...") with `expected`.
std::optional<StyleFault> checkPlayStyle(const PlayStyle& style);
// The field as a sentence names it: "the skill-stop rate", "the hazushi games".
const char* styleFieldName(StyleField field) noexcept;

// The rate a stop is judged by: a stop's percent lies below the percent range (100), so any rate
// above it plays as the range itself (150 as 100, a stop that can hit always does).
constexpr int playedStopRate(int stopRate) noexcept {
  return std::min(stopRate, static_cast<int>(kMachineRules.percentRange));
}

// The style the machine plays by from its boxes: the rate as played, and the hazushi games only
// with the box ticked.
constexpr PlayStyle playedStyle(int stopRate, int hazushiGames, bool ticked) noexcept {
  PlayStyle style;
  style.stopRate = playedStopRate(stopRate);
  if (ticked) style.hazushi = hazushiGames;
  return style;
}

}  // namespace pachislot
