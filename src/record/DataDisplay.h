// What the data window shows of the day: the net-medals series with its bonus markers, the day's
// counts, the list of its bonuses and its game log, pushed by DayData at its redraw pace. Plain
// values only, so the window, the tests' fakes and the simulator need nothing of each other.
//
// Ownership: every span in a DayView points into the DayData that pushes it and is valid only
// during the call. Threads: called on the thread that plays the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "record/GameLog.h"

namespace pachislot {

// The hamari distribution: the games since the previous bonus (counted games, as the main
// window's ハマリ数 counts them) at which each bonus began, in bins of kHamariBinGames, the last
// bin holding kHamariBinGames * (kHamariBins - 1) and more.
inline constexpr std::int64_t kHamariBinGames = 100;
inline constexpr std::size_t kHamariBins = 11;
using HamariBins = std::array<std::int64_t, kHamariBins>;

// The bin of a bonus begun `hamari` games after the previous one.
constexpr std::size_t hamariBin(std::int64_t hamari) noexcept {
  const std::int64_t bin = hamari < 0 ? 0 : hamari / kHamariBinGames;
  return bin >= static_cast<std::int64_t>(kHamariBins) ? kHamariBins - 1
                                                       : static_cast<std::size_t>(bin);
}

// The day's counts, as the setting estimate and the simulator's days read them.
struct DayCounts {
  std::int64_t games = 0;         // counted games (bonus games are not counted)
  std::int64_t bigs = 0;          // Big bonuses begun, one inside another included
  std::int64_t regs = 0;          // Reg bonuses begun
  std::int64_t bigGames = 0;      // Big small-role games played
  std::int64_t bigBells = 0;      // bells won in those games
  std::int64_t longestRun = 0;    // counted games: the longest run with no bonus begun
  std::int64_t medalsBet = 0;     // medals, since start-up, up to the last settled game
  std::int64_t medalsPaid = 0;    // medals, likewise
  std::int64_t jacIns = 0;        // bonus-ins won in the Big small-role games
  std::int64_t bonusInDraws = 0;  // those games that drew a bonus-in, won or missed
  std::int64_t draws = 0;         // every draw: counted games, free games and bonus games
  // jacIns and bonusInDraws hold for every Big game of the day; not for a day kept before they
  // were counted, which the estimate then reads without them.
  bool bonusInsCounted = true;
  std::int64_t currentRun = 0;  // counted games since the last bonus began (since start-up)
  // Medals: the highest and the lowest net after any settled game of the day, bonus games
  // included, and 0 at start-up.
  std::int64_t highestNet = 0;
  std::int64_t lowestNet = 0;
  HamariBins hamariBins{};  // bonuses begun, by their hamari

  std::int64_t netMedals() const noexcept { return medalsPaid - medalsBet; }
  bool operator==(const DayCounts&) const = default;
};

// One bonus of the day, as a hall's counter lists it.
struct DayBonus {
  std::int64_t game = 0;    // counted games played before it began
  std::int64_t hamari = 0;  // counted games since the previous bonus began (or start-up)
  std::int32_t medals = 0;  // medals won in it (the record's 獲得枚数), once it has ended
  bool isBig = false;
  bool ended = false;  // its record is closed and `medals` known
};

// Where a bonus began on the graph.
struct DayMarker {
  std::int64_t game = 0;       // counted games played before it began
  std::int32_t netMedals = 0;  // medals: the series' value at that game (0 before the first)
  bool isBig = false;          // Big (true) or Reg (false)

  bool operator==(const DayMarker&) const = default;
};

// One push: the whole day, with how much of it the display already shows.
struct DayView {
  // Net medals after counted game (i + 1) * stride, for i = 0 .. size - 1.
  std::span<const std::int32_t> series;
  std::int64_t stride = 1;
  // Leading points and markers unchanged since the last push (0 when all must be shown anew).
  std::size_t seriesUnchanged = 0;
  std::span<const DayMarker> markers;
  std::size_t markersUnchanged = 0;
  // The day's bonuses in the order they began, and the leading ones unchanged since the last push.
  std::span<const DayBonus> bonuses;
  std::size_t bonusesUnchanged = 0;
  // The day's game log, every draw in order up to DayData::kLogCap, from draw logFirstDraw of the
  // day (1 for the first); it only grows while the day goes on. A day put back from a kept state
  // with its log goes on with that log; one kept without it (by an earlier version) keeps its log
  // from there on, no longer from the machine's reset.
  std::span<const DrawRecord> log;
  std::span<const StyleMark> styles;  // the style of the log's draws (DayData::styles)
  std::int64_t logFirstDraw = 1;
  std::int64_t logFirstGame = 0;  // counted games played before the log's first draw
  bool logFromReset = true;
  DayCounts counts;
};

class DataDisplay {
 public:
  virtual ~DataDisplay() = default;
  virtual void showDay(const DayView& view) = 0;
};

}  // namespace pachislot
