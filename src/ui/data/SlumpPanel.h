// The data window's slump graph: net medals over counted games from the origin, a dashed zero
// line, a red marker where each Big began and a blue one where each Reg began, and the current
// games and net medals above it. Bonuses begun at one point (one begun inside another, or on the
// first game after another) are drawn as a dot for the first and rings around it for the others,
// each ring wider than the one before and hollow, so that every marker stays visible. It is a
// DataDisplay: each push copies the day's new points and markers in, and draw() hands them to the
// chart and grows its axes; the window calls it at its drawing pace.
//
// Memory: the points of the whole day are kept (at most DayData::kSeriesCap), and the chart is
// given at most kDrawnPoints of them.
// Threads: the window thread only.
#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "record/DataDisplay.h"

class QChart;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace pachislot {

class SlumpPanel final : public QWidget, public DataDisplay {
 public:
  // The graph draws at most this many points of the line: a longer day is drawn as the lowest
  // and the highest point of each run of games, in their order, about four to a pixel of the
  // plot, so that no peak or trough is lost and the graph's memory does not grow with the day.
  static constexpr qsizetype kDrawnPoints = 4096;
  // The points a line of `points` is drawn with (all of them when there are few enough).
  static QList<QPointF> drawnPoints(const QList<QPointF>& points);
  // The marker's width in pixels: the dot, and each ring at one point that much wider again.
  static constexpr qreal kMarkerSize = 7.0;
  static constexpr qreal kRingStep = 6.0;

  explicit SlumpPanel(QWidget* parent = nullptr);

  // DataDisplay: takes what the push adds; nothing is drawn until draw().
  void showDay(const DayView& view) override;
  // Draws what the pushes since the last drawing added.
  void draw();

  // The chart's parts, for tests.
  QLineSeries* slumpSeries() const { return m_pSlump; }
  // The dots: the first marker at each point, for Bigs and Regs.
  QScatterSeries* bigMarkers() const { return m_pBigMarkers; }
  QScatterSeries* regMarkers() const { return m_pRegMarkers; }
  // Every series of markers, the dots' and the rings' (named "BIG" or "REG", each of one width;
  // the rings' are hollow).
  QList<QScatterSeries*> markerSeries() const;
  QLineSeries* zeroLine() const { return m_pZero; }
  QValueAxis* gamesAxis() const { return m_pAxisX; }
  QValueAxis* medalsAxis() const { return m_pAxisY; }
  QLabel* currentLabel() const { return m_pCurrent; }

 private:
  void growAxes(std::int64_t games);
  void drawMarkers();

  QList<QPointF> m_points;  // the slump line, from the origin, as the next drawing shows it
  // Each marker with its place among the markers at its point (0 the dot, 1.. the rings).
  struct Marker {
    QPointF at;
    int ring = 0;
    bool isBig = false;
  };
  QList<Marker> m_markers;
  bool m_bPointsChanged = false;
  bool m_bMarkersChanged = false;
  std::int64_t m_games = 0;      // counted games, as the last push gave them
  std::int64_t m_netMedals = 0;  // medals, likewise
  std::int32_t m_minNet = 0;
  std::int32_t m_maxNet = 0;
  std::int64_t m_shownGamesMax = -1;

  QChart* m_pChart = nullptr;
  QLineSeries* m_pSlump = nullptr;
  QLineSeries* m_pZero = nullptr;
  QScatterSeries* m_pBigMarkers = nullptr;
  QScatterSeries* m_pRegMarkers = nullptr;
  // The rings by their place at a point (index 0 the first ring), Big and Reg; made as a day
  // first needs them.
  std::vector<std::array<QScatterSeries*, 2>> m_rings;
  QValueAxis* m_pAxisX = nullptr;
  QValueAxis* m_pAxisY = nullptr;
  QLabel* m_pCurrent = nullptr;
};

}  // namespace pachislot
