#include "ui/data/SlumpPanel.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "ui/widgets/FigureText.h"

namespace pachislot {

namespace {

const QColor kBigColour(220, 0, 0);
const QColor kRegColour(0, 70, 230);
constexpr std::int64_t kLeastGamesShown = 100;   // the games axis starts this long
constexpr std::int32_t kLeastMedalsShown = 100;  // and the medals axis this high either way

// A step of 1, 2 or 5 times a power of ten at least `rough`.
double niceStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(std::max(rough, 1.0))));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= rough) return m * power;
  }
  return 10.0 * power;
}

// An axis from lo to hi (lo <= 0 <= hi), widened to whole steps, with about five ticks.
void setNiceRange(QValueAxis* axis, double lo, double hi) {
  const double step = niceStep((hi - lo) / 5.0);
  const double from = std::floor(lo / step) * step;
  const double to = std::ceil(hi / step) * step;
  if (axis->min() != from || axis->max() != to || axis->tickInterval() != step) {
    axis->setTickInterval(step);
    axis->setRange(from, to);
  }
}

// Dots filled with the colour, or hollow rings of it `ring` places out. Each ring width has a
// series of its own: the chart finds a point's own width and colour by the point's value, which
// the rings share with their dot.
QScatterSeries* newMarkerSeries(bool big, int ring) {
  auto* series = new QScatterSeries;
  const QColor colour = big ? kBigColour : kRegColour;
  series->setName(big ? QStringLiteral("BIG") : QStringLiteral("REG"));
  series->setColor(ring > 0 ? QColor(Qt::transparent) : colour);
  series->setPen(QPen(ring > 0 ? colour : colour.darker(150), ring > 0 ? 2.0 : 1.0));
  series->setMarkerSize(SlumpPanel::kMarkerSize + SlumpPanel::kRingStep * ring);
  return series;
}

QValueAxis* countAxis(const QString& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%d"));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  return axis;
}

}  // namespace

SlumpPanel::SlumpPanel(QWidget* parent) : QWidget(parent) {
  m_pChart = new QChart;
  m_pChart->setMargins(QMargins(4, 4, 4, 4));
  m_pChart->setBackgroundRoundness(0);

  m_pZero = new QLineSeries;
  m_pZero->setName(QStringLiteral("0"));
  m_pZero->setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  m_pSlump = new QLineSeries;
  m_pSlump->setName(QStringLiteral("差枚"));
  m_pSlump->setPen(QPen(QColor(20, 20, 20), 1.5));
  m_pSlump->append(0, 0);
  m_pBigMarkers = newMarkerSeries(true, 0);
  m_pRegMarkers = newMarkerSeries(false, 0);
  for (QAbstractSeries* series :
       std::initializer_list<QAbstractSeries*>{m_pZero, m_pSlump, m_pBigMarkers, m_pRegMarkers}) {
    m_pChart->addSeries(series);
  }

  m_pAxisX = countAxis(QStringLiteral("ゲーム数"));
  m_pAxisY = countAxis(QStringLiteral("差枚"));
  m_pChart->addAxis(m_pAxisX, Qt::AlignBottom);
  m_pChart->addAxis(m_pAxisY, Qt::AlignLeft);
  for (QAbstractSeries* series : m_pChart->series()) {
    series->attachAxis(m_pAxisX);
    series->attachAxis(m_pAxisY);
  }
  // The legend names the markers only.
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{m_pZero, m_pSlump}) {
    for (QLegendMarker* marker : m_pChart->legend()->markers(series)) marker->setVisible(false);
  }
  m_pChart->legend()->setAlignment(Qt::AlignTop);
  growAxes(0);

  auto* view = new QChartView(m_pChart);
  view->setObjectName(QStringLiteral("SlumpGraph"));
  view->setRenderHint(QPainter::Antialiasing, false);
  // The posterior's picture is under it: together no higher than the panels beside them.
  view->setMinimumSize(360, 230);

  m_pCurrent = new QLabel;
  m_pCurrent->setObjectName(QStringLiteral("Current"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(m_pCurrent);
  layout->addWidget(view, 1);
}

void SlumpPanel::showDay(const DayView& view) {
  // The points are kept here and handed to the chart whole at the next drawing: one replacement
  // redraws a line once, where appending point by point would redraw it for every point.
  if (view.seriesUnchanged == 0) {
    // Shown anew (the first push, or the series halved its resolution): from the origin.
    m_points.clear();
    m_points.reserve(static_cast<qsizetype>(view.series.size()) + 1);
    m_points.append(QPointF(0, 0));
  }
  for (std::size_t i = view.seriesUnchanged; i < view.series.size(); ++i) {
    m_points.append(QPointF(static_cast<double>(static_cast<std::int64_t>(i + 1) * view.stride),
                            view.series[i]));
    m_minNet = std::min(m_minNet, view.series[i]);
    m_maxNet = std::max(m_maxNet, view.series[i]);
  }
  m_bPointsChanged =
      m_bPointsChanged || view.seriesUnchanged < view.series.size() || view.seriesUnchanged == 0;

  if (view.markersUnchanged == 0) m_markers.clear();
  for (std::size_t i = view.markersUnchanged; i < view.markers.size(); ++i) {
    const DayMarker& marker = view.markers[i];
    const QPointF at(static_cast<double>(marker.game), marker.netMedals);
    // Markers at one point follow each other: no counted game lies between them.
    const int ring =
        !m_markers.isEmpty() && m_markers.back().at == at ? m_markers.back().ring + 1 : 0;
    m_markers.append(Marker{at, ring, marker.isBig});
  }
  m_bMarkersChanged = m_bMarkersChanged || view.markersUnchanged < view.markers.size() ||
                      view.markersUnchanged == 0;
  m_games = view.counts.games;
  m_netMedals = view.counts.netMedals();
}

QList<QPointF> SlumpPanel::drawnPoints(const QList<QPointF>& points) {
  if (points.size() <= kDrawnPoints) return points;
  // Runs of `run` points, each drawn as its lowest and highest point in game order; the first
  // and the last point of the day are always drawn.
  const qsizetype runs = kDrawnPoints / 2 - 1;
  const qsizetype run = (points.size() - 2 + runs - 1) / runs;
  QList<QPointF> drawn;
  drawn.reserve(kDrawnPoints);
  drawn.append(points.front());
  for (qsizetype first = 1; first < points.size() - 1; first += run) {
    const qsizetype last = std::min(first + run, points.size() - 1);
    qsizetype low = first;
    qsizetype high = first;
    for (qsizetype i = first; i < last; ++i) {
      if (points[i].y() < points[low].y()) low = i;
      if (points[i].y() > points[high].y()) high = i;
    }
    drawn.append(points[std::min(low, high)]);
    if (low != high) drawn.append(points[std::max(low, high)]);
  }
  drawn.append(points.back());
  return drawn;
}

void SlumpPanel::draw() {
  if (m_bPointsChanged) m_pSlump->replace(drawnPoints(m_points));
  if (m_bMarkersChanged) drawMarkers();
  m_bPointsChanged = false;
  m_bMarkersChanged = false;
  growAxes(m_games);
  m_pCurrent->setText(
      QStringLiteral("総ゲーム数 %1　差枚 %2 枚").arg(m_games).arg(signedText(m_netMedals)));
}

QList<QScatterSeries*> SlumpPanel::markerSeries() const {
  QList<QScatterSeries*> all{m_pBigMarkers, m_pRegMarkers};
  for (const auto& pair : m_rings) all << pair[0] << pair[1];
  return all;
}

void SlumpPanel::drawMarkers() {
  int rings = 0;
  for (const Marker& marker : m_markers) rings = std::max(rings, marker.ring);
  while (static_cast<int>(m_rings.size()) < rings) {
    const int ring = static_cast<int>(m_rings.size()) + 1;
    auto& pair = m_rings.emplace_back();
    for (const bool big : {true, false}) {
      QScatterSeries* series = newMarkerSeries(big, ring);
      m_pChart->addSeries(series);
      series->attachAxis(m_pAxisX);
      series->attachAxis(m_pAxisY);
      for (QLegendMarker* legend : m_pChart->legend()->markers(series)) legend->setVisible(false);
      pair[big ? 0 : 1] = series;
    }
  }
  // Per series, the points of its kind and ring.
  std::vector<std::array<QList<QPointF>, 2>> points(m_rings.size() + 1);
  for (const Marker& marker : m_markers) {
    points[static_cast<std::size_t>(marker.ring)][marker.isBig ? 0 : 1].append(marker.at);
  }
  m_pBigMarkers->replace(points[0][0]);
  m_pRegMarkers->replace(points[0][1]);
  for (std::size_t r = 0; r < m_rings.size(); ++r) {
    m_rings[r][0]->replace(points[r + 1][0]);
    m_rings[r][1]->replace(points[r + 1][1]);
  }
}

void SlumpPanel::growAxes(std::int64_t games) {
  const std::int64_t gamesShown = std::max(games, kLeastGamesShown);
  if (gamesShown > m_shownGamesMax) {
    setNiceRange(m_pAxisX, 0.0, static_cast<double>(gamesShown));
    m_shownGamesMax = static_cast<std::int64_t>(m_pAxisX->max());
    m_pZero->replace({QPointF(0, 0), QPointF(m_pAxisX->max(), 0)});
  }
  // A little room above and below the line, so the markers stay inside the plot.
  const double room = std::max(20.0, 0.05 * (m_maxNet - m_minNet));
  setNiceRange(m_pAxisY, std::min<double>(m_minNet - room, -kLeastMedalsShown),
               std::max<double>(m_maxNet + room, kLeastMedalsShown));
}

}  // namespace pachislot
