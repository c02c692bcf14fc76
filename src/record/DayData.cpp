/*
 * Gathers the day from the games and bonuses reported to it and pushes views of it to a display.
 * settledGame updates the counts, the log and the series; bonusStarted, bonusClosed and bonusEnded
 * follow a bonus from its marker to its medals. The lists are bounded, each in its own way: the
 * series and markers are thinned, the bonuses lose their oldest half, and the log stops growing.
 * The shown counts tell the display how much of each list it already has, so whatever rewrites a
 * list from the front must set its count to 0.
 */
#include "record/DayData.h"

#include <algorithm>

#include "runtime/Numbers.h"

namespace pachislot {

namespace {

// Keeps the elements at odd (series) or even (markers) places, in order.
template <class T>
void keepEveryOther(std::vector<T>& items, std::size_t first) {
  // Works in place: kept never runs ahead of i, so no element is overwritten before it is read.
  // Five items with first 1 leave those at places 1 and 3.
  std::size_t kept = 0;
  for (std::size_t i = first; i < items.size(); i += 2) items[kept++] = items[i];
  items.resize(kept);
}

}  // namespace

DayData::DayData() = default;

void DayData::setDisplay(DataDisplay* display) {
  m_pDisplay = display;
  // A newly attached display has seen nothing, so the first push offers the whole day as new.
  m_seriesShown = 0;
  m_markersShown = 0;
  m_bonusesShown = 0;
  if (m_pDisplay != nullptr) push();
}

void DayData::settledGame(const SettledGame& game) {
  m_counts.medalsBet = game.medalsBet;
  m_counts.medalsPaid = game.medalsPaid;
  m_counts.highestNet = std::max(m_counts.highestNet, m_counts.netMedals());
  m_counts.lowestNet = std::min(m_counts.lowestNet, m_counts.netMedals());
  ++m_counts.draws;
  // Past the cap draws are still counted but no longer logged, so the log holds the earliest
  // draws, not the latest.
  if (m_log.size() < kLogCap) {
    // A mark is added only when the style changes; its index is that of the draw pushed just
    // below.
    if (m_styles.empty() || m_styles.back().style != game.style) {
      m_styles.push_back({m_log.size(), game.style});
    }
    m_log.push_back(game.draw);
  }
  if (game.bigGame) {
    ++m_counts.bigGames;
    if (game.bell) ++m_counts.bigBells;
    if (game.jacIn) ++m_counts.jacIns;
    if (game.bonusInDrawn) ++m_counts.bonusInDraws;
  }
  if (game.counted) {
    ++m_counts.games;
    ++m_counts.currentRun;
    m_counts.longestRun = std::max(m_counts.longestRun, m_counts.currentRun);
    // Kept for the markers: a bonus that begins later is placed at this value, which bonus games
    // do not move.
    m_lastCountedNet = saturate32(game.medalsPaid - game.medalsBet);
    if (m_counts.games % m_stride == 0) addPoint(m_lastCountedNet);
  }
  // Outside auto play each settled game is pushed. During it, pushes from here wait for a counted
  // game that is a multiple of kAutoPace.
  if (m_pDisplay != nullptr &&
      (!game.autoPlay || (game.counted && m_counts.games % kAutoPace == 0))) {
    push();
  }
}

void DayData::addPoint(std::int32_t net) {
  // Halves the resolution instead of dropping old points. With a cap of 4 and stride 1, game 5
  // finds games 1 to 4 held: games 2 and 4 stay, the stride becomes 2, game 5 no longer falls on
  // it and is left out, and game 6 is the next point.
  if (m_series.size() == kSeriesCap) {
    // Point i stands for game (i + 1) * stride: the odd places are the games of twice the stride.
    keepEveryOther(m_series, 1);
    m_stride *= 2;
    m_seriesShown = 0;
    if (m_counts.games % m_stride != 0) return;
  }
  m_series.push_back(net);
}

void DayData::bonusStarted(bool isBig) {
  if (isBig) {
    ++m_counts.bigs;
  } else {
    ++m_counts.regs;
  }
  // Read before currentRun is cleared below; a run of 250 games goes in bin 2.
  ++m_counts.hamariBins[hamariBin(m_counts.currentRun)];
  if (m_markers.size() == kMarkerCap) {
    keepEveryOther(m_markers, 0);
    m_markersShown = 0;
  }
  m_markers.push_back(DayMarker{m_counts.games, m_lastCountedNet, isBig});
  if (m_bonuses.size() == kBonusCap) {
    const std::size_t dropped = kBonusCap / 2;
    m_bonuses.erase(m_bonuses.begin(), m_bonuses.begin() + static_cast<std::ptrdiff_t>(dropped));
    // The index moves down with the list: dropping 4 turns an index of 7 into 3. If open bonuses
    // were among those dropped, it stops at 0.
    m_firstOpen = m_firstOpen > dropped ? m_firstOpen - dropped : 0;
    m_bonusesShown = 0;
  }
  m_bonuses.push_back(DayBonus{m_counts.games, m_counts.currentRun, 0, isBig, false});
  m_counts.currentRun = 0;
  if (m_pDisplay != nullptr) push();
}

// Gives the medals to the oldest bonus still open, so records must be closed in the order their
// bonuses began. Nothing is pushed here; bonusEnded does that.
void DayData::bonusClosed(std::int32_t medals) {
  if (m_firstOpen >= m_bonuses.size()) return;  // none open (its start was dropped, or none began)
  m_bonuses[m_firstOpen].medals = medals;
  m_bonuses[m_firstOpen].ended = true;
  ++m_firstOpen;
}

void DayData::bonusEnded() {
  if (m_pDisplay != nullptr) push();
}

void DayData::autoStopped() {
  if (m_pDisplay != nullptr) push();
}

// The bonus list is not part of the state; it comes back separately through restoreBonuses.
DayDataState DayData::state() const {
  DayDataState state;
  state.counts = m_counts;
  state.run = m_counts.currentRun;
  state.lastCountedNet = m_lastCountedNet;
  state.series.stride = m_stride;
  state.series.points = m_series;
  state.series.markers = m_markers;
  state.log = KeptLog{m_log, m_styles, m_logFirstDraw, m_logFirstGame, m_bLogFromReset};
  return state;
}

void DayData::restore(const DayDataState& state) {
  m_counts = state.counts;
  m_counts.currentRun = state.run;
  m_lastCountedNet = state.lastCountedNet;
  // At least 1, since settledGame takes the game count modulo the stride and 0 would divide by
  // zero.
  m_stride = std::max<std::int64_t>(state.series.stride, 1);
  m_series = state.series.points;
  m_markers = state.series.markers;
  // addPoint and bonusStarted test for a size equal to the cap, so a longer list would never be
  // thinned again.
  if (m_series.size() > kSeriesCap) m_series.resize(kSeriesCap);
  if (m_markers.size() > kMarkerCap) m_markers.resize(kMarkerCap);
  // The kept log when it holds every draw from its first to now (all but those past the cap).
  const KeptLog* log = state.log ? &*state.log : nullptr;
  // The log's numbering must reach the day's draw count: a first draw of 101 with 50 draws needs
  // 150 draws counted. A full log may end earlier. Styles must be there exactly when draws are.
  const bool whole =
      log != nullptr && log->firstDraw >= 1 && log->firstGame >= 0 &&
      log->firstGame <= m_counts.games && log->draws.size() <= kLogCap &&
      (!log->fromReset || (log->firstDraw == 1 && log->firstGame == 0)) &&
      (log->draws.empty() ? log->styles.empty() : !log->styles.empty()) &&
      (log->firstDraw - 1 + static_cast<std::int64_t>(log->draws.size()) == m_counts.draws ||
       (log->draws.size() == kLogCap &&
        log->firstDraw - 1 + static_cast<std::int64_t>(kLogCap) <= m_counts.draws));
  if (whole) {
    m_log = log->draws;
    m_styles = log->styles;
    m_logFirstDraw = log->firstDraw;
    m_logFirstGame = log->firstGame;
    m_bLogFromReset = log->fromReset;
  } else {
    m_log.clear();
    m_styles.clear();
    // The new log begins with the next draw: after 150 draws its first is number 151.
    m_logFirstDraw = m_counts.draws + 1;
    m_logFirstGame = m_counts.games;
    m_bLogFromReset = false;
  }
  m_seriesShown = 0;
  m_markersShown = 0;
  m_bonuses.clear();  // restoreBonuses puts the list back
  m_firstOpen = 0;
  m_bonusesShown = 0;
  if (m_pDisplay != nullptr) push();
}

void DayData::restoreBonuses(std::vector<DayBonus> bonuses) {
  if (bonuses.size() > kBonusCap) {
    // Drops from the front, keeping the latest bonuses.
    bonuses.erase(bonuses.begin(),
                  bonuses.begin() + static_cast<std::ptrdiff_t>(bonuses.size() - kBonusCap));
  }
  m_bonuses = std::move(bonuses);
  // Found again from the ended flags, so bonusClosed goes on with the first bonus still open.
  m_firstOpen = 0;
  while (m_firstOpen < m_bonuses.size() && m_bonuses[m_firstOpen].ended) ++m_firstOpen;
  m_bonusesShown = 0;
  if (m_pDisplay != nullptr) push();
}

void DayData::push() {
  DayView view;
  view.series = m_series;
  view.stride = m_stride;
  view.seriesUnchanged = std::min(m_seriesShown, m_series.size());
  view.markers = m_markers;
  view.markersUnchanged = std::min(m_markersShown, m_markers.size());
  view.bonuses = m_bonuses;
  view.bonusesUnchanged = std::min(m_bonusesShown, m_bonuses.size());
  view.counts = m_counts;
  view.log = m_log;
  view.styles = m_styles;
  view.logFirstDraw = m_logFirstDraw;
  view.logFirstGame = m_logFirstGame;
  view.logFromReset = m_bLogFromReset;
  m_seriesShown = m_series.size();
  m_markersShown = m_markers.size();
  // Counting open bonuses as shown would hide their medals from a display that redraws only what
  // changed.
  m_bonusesShown = m_firstOpen;  // the open ones change when they end
  m_pDisplay->showDay(view);
}

}  // namespace pachislot
