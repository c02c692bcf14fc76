// A sitting of the window's player as the hall keeps it, so that a hall day can be played again
// from its seed (a hall day is a pure function of the seed, the day's index and the sittings):
// the machine, when the player sat down, the draws played in stretches of one play style each
// (the skill-stop rate and the hazushi the player typed), the live button they left it at, and
// the exchange rate they played at. replaySitting plays it at a floor as the window played it;
// the game is the same press by press at every pace, so the counters come out the same.
//
// Ownership: plain values and functions over a borrowed floor. Threads: the floor's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hall/HallClock.h"

namespace pachislot::hall {

class HallFloor;

// Draws played at one style.
struct PlayStretch {
  std::int64_t draws = 0;
  int stopRate = 100;    // as played, 1..100
  int hazushiGames = 0;  // with the hazushi box ticked (else 0)
  bool hazushiTicked = false;
  bool operator==(const PlayStretch&) const = default;
};

struct SittingPlay {
  int machine = 0;
  Tenths satAt = 0;
  std::vector<PlayStretch> stretches;
  int phase = 0;  // the live button when the player got up: 0 coin, 1 draw, 2 stop
  std::string exchangeRate = "7";
  bool operator==(const SittingPlay&) const = default;

  std::int64_t draws() const;
  // Adds a draw played at a style, beginning a stretch when the style changed.
  void addDraw(int stopRate, int hazushiGames, bool hazushiTicked);
};

// One line of text, and back: "machine sat phase rate d:r:h:t d:r:h:t ...". A text that does not
// read whole gives nothing.
std::string playText(const SittingPlay& play);
std::optional<SittingPlay> readPlayText(std::string_view text);

// Plays the sitting again at `floor`: the clock on to its time, the seat, its draws stretch by
// stretch at their style, the presses to its live button, and up. Raises std::logic_error when
// the floor cannot take it (the machine taken, closed, a draw past closing): a kept sitting that
// no longer fits its hall.
void replaySitting(HallFloor& floor, const SittingPlay& play);

// Plays a hall again from its first day: each day's kept sittings in order, the days before the
// last closed and the next opened, and the last day's clock on to `clock` (or closed). Raises
// std::logic_error as replaySitting does.
void replayHall(HallFloor& floor, const std::vector<std::vector<SittingPlay>>& days, Tenths clock,
                bool lastClosed);

}  // namespace pachislot::hall
