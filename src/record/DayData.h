// The day of play as a picture: per counted game the net medals since start-up (medals paid -
// medals bet), a marker where each Big and each Reg began, the day's counts (DayCounts) and its
// bonuses one by one (DayBonus). The main window's Tarnis feeds it from its event handlers when
// one is attached (Tarnis::setDayData); the data window shows it through DataDisplay, and a
// simulator day reads counts() and the game log at its end.
//
// Memory: the series keeps one int32 per counted game up to kSeriesCap points (256 KiB); when a
// point would pass the cap it keeps every other point and doubles its stride, so a day of any
// length holds at most kSeriesCap points and a 32767-game day stays exact (4 bytes a game). The
// markers likewise: up to kMarkerCap (16 bytes each, 1 MiB), then every other one is dropped. The
// bonus list keeps the last kBonusCap bonuses (32 bytes each, 2 MiB), dropping the older half
// when it is full. The counts stay exact whatever is dropped. The game log keeps 6 bytes a draw,
// the whole of a day of up to kLogCap draws (24 MiB; a 32767-game day takes about 40000 draws),
// and stops there.
//
// Pace: with a display attached, the day is pushed after every settled game by hand; during auto
// play after every kAutoPace-th counted game; and at every bonus start and end and when auto play
// stops. With none attached nothing is pushed: one test a game.
//
// Ownership: belongs to whoever attaches it (a Day, which the desktop's main window shows and a
// simulator day plays) and must outlive the attachment; the display is attached from outside and
// not owned.
// Threads: one; every call on the thread that plays the game. Nothing blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "record/DataDisplay.h"
#include "record/KeptDay.h"

namespace pachislot {

// One settled game, as the main window sees it when the machine reports it.
struct SettledGame {
  bool counted = false;         // outside a bonus: the game counts
  std::int64_t medalsBet = 0;   // medals bet since start-up, this game included
  std::int64_t medalsPaid = 0;  // medals paid since start-up, this game included
  bool bigGame = false;         // played in the Big small-role state
  bool bell = false;            // a bell won in that game (ignored outside Big games)
  bool jacIn = false;           // a bonus-in won in that game (likewise)
  bool bonusInDrawn = false;    // a bonus-in drawn in that game, won or missed (likewise)
  bool autoPlay = false;        // auto play was running
  DrawRecord draw;              // the draw as the player saw it
  DrawStyle style;              // how its stop was judged and its role list shown
};

// The day's data as a value: what a DayData needs to go on exactly where another left off.
struct DayDataState {
  DayCounts counts;
  std::int64_t run = 0;             // counted games since the last bonus began
  std::int32_t lastCountedNet = 0;  // medals: net after the last counted game
  KeptSeries series;                // the series with its stride, and the markers
  // The game log, so that a day put back reads on as one reader of the whole day; none in a state
  // kept before the log was (the day then reads from where it was put back).
  std::optional<KeptLog> log;

  bool operator==(const DayDataState&) const = default;
};

class DayData {
 public:
  static constexpr std::size_t kSeriesCap = 65536;
  static constexpr std::size_t kMarkerCap = 65536;
  static constexpr std::size_t kBonusCap = 65536;
  static constexpr std::int64_t kAutoPace = 10;  // counted games between pushes in auto play
  static constexpr std::size_t kLogCap = std::size_t{1} << 22;  // draws the game log keeps

  DayData();
  DayData(const DayData&) = delete;
  DayData& operator=(const DayData&) = delete;

  // Attaching a display pushes the whole day as it stands; null detaches.
  void setDisplay(DataDisplay* display);

  // The feed, from the main window's handlers.
  void settledGame(const SettledGame& game);
  void bonusStarted(bool isBig);
  // The record of the oldest bonus not yet closed is closed with `medals` won (at its end, or at
  // the start of a bonus begun inside it).
  void bonusClosed(std::int32_t medals);
  void bonusEnded();
  void autoStopped();

  // The whole day as a value, and the day put back to one (the display attached is given the
  // whole day). restore expects a stride of at least 1 and no more points and markers than the
  // caps: a state this class made. Its log is put back when it holds every draw of the day from
  // its first (or the first kLogCap); else the log starts again at the next draw.
  DayDataState state() const;
  void restore(const DayDataState& state);
  // The bonus list put back (the records give it, and the markers where each began), those not
  // ended last; the display attached is given the whole day.
  void restoreBonuses(std::vector<DayBonus> bonuses);

  const DayCounts& counts() const noexcept { return m_counts; }
  // Net medals after counted game (i + 1) * stride().
  std::span<const std::int32_t> series() const noexcept { return m_series; }
  std::int64_t stride() const noexcept { return m_stride; }
  std::span<const DayMarker> markers() const noexcept { return m_markers; }
  // The bonuses in the order they began (the last kBonusCap at most).
  std::span<const DayBonus> bonuses() const noexcept { return m_bonuses; }
  // Net medals after the last counted game (0 before the first), exact whatever the stride.
  std::int32_t lastCountedNet() const noexcept { return m_lastCountedNet; }
  // The game log: every draw in order, the first kLogCap of a longer day. A day put back by
  // restore with a state holding its log goes on with it; one put back without keeps it from the
  // draw after the state it was put back to, so from the machine's reset only when
  // logFromReset().
  std::span<const DrawRecord> log() const noexcept { return m_log; }
  // The style of the log's draws, a mark where it changed (the first at the log's first draw).
  std::span<const StyleMark> styles() const noexcept { return m_styles; }
  std::int64_t logFirstDraw() const noexcept { return m_logFirstDraw; }
  // Counted games played before the log's first draw.
  std::int64_t logFirstGame() const noexcept { return m_logFirstGame; }
  bool logFromReset() const noexcept { return m_bLogFromReset; }

 private:
  void addPoint(std::int32_t net);
  void push();

  DayCounts m_counts;
  std::int32_t m_lastCountedNet = 0;
  std::vector<std::int32_t> m_series;
  std::int64_t m_stride = 1;
  std::vector<DayMarker> m_markers;
  std::vector<DayBonus> m_bonuses;
  std::size_t m_firstOpen = 0;  // the first bonus of m_bonuses whose record is not closed
  std::vector<DrawRecord> m_log;
  std::vector<StyleMark> m_styles;
  std::int64_t m_logFirstDraw = 1;  // the day's draw the log begins with
  std::int64_t m_logFirstGame = 0;
  bool m_bLogFromReset = true;
  std::size_t m_seriesShown = 0;  // what the display has been given
  std::size_t m_markersShown = 0;
  std::size_t m_bonusesShown = 0;  // leading bonuses given in their final form
  DataDisplay* m_pDisplay = nullptr;
};

}  // namespace pachislot
