/*
 * Plots the posterior probability of each setting against games played, one line per setting. The
 * constructor builds the chart once with empty lines; draw then refills them from a day's
 * sequence, and clear empties them. The draw count remembered between calls lets draw skip
 * rebuilding lines that already show the same draws.
 */
#include "ui/PosteriorPanel.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QVBoxLayout>
#include <QValueAxis>

#include "ui/SettingColours.h"

namespace pachislot {

PosteriorPanel::PosteriorPanel(QWidget* parent) : QWidget(parent) {
  auto* chart = new QChart;
  chart->setTitle(QStringLiteral("各設定の事後確率 (一様な事前分布から)"));
  chart->setMargins(QMargins(4, 2, 4, 2));
  chart->setBackgroundRoundness(0);
  for (int s = 1; s <= kSettingCount; ++s) {
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("設定%1").arg(s));
    line->setPen(QPen(settingColour(s), 1.5));
    chart->addSeries(line);
    m_lines[static_cast<std::size_t>(s - 1)] = line;
  }
  m_pAxisX = new QValueAxis;
  m_pAxisX->setTitleText(QStringLiteral("ゲーム数"));
  m_pAxisX->setLabelFormat(QStringLiteral("%d"));
  m_pAxisX->setRange(0, 100);
  m_pAxisY = new QValueAxis;
  m_pAxisY->setTitleText(QStringLiteral("事後確率"));
  m_pAxisY->setRange(0.0, 1.0);
  m_pAxisY->setTickCount(3);
  m_pAxisY->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(m_pAxisX, Qt::AlignBottom);
  chart->addAxis(m_pAxisY, Qt::AlignLeft);
  // An axis can be attached only once both it and the series belong to the chart, hence this
  // second loop.
  for (QLineSeries* line : m_lines) {
    line->attachAxis(m_pAxisX);
    line->attachAxis(m_pAxisY);
  }
  chart->legend()->setAlignment(Qt::AlignRight);

  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("PosteriorGraph"));
  view->setRenderHint(QPainter::Antialiasing, false);
  view->setMinimumSize(360, 150);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
}

QLineSeries* PosteriorPanel::line(int setting) const {
  // Settings count from 1; 0 wraps to a huge index, which at() rejects by throwing.
  return m_lines.at(static_cast<std::size_t>(setting - 1));
}

void PosteriorPanel::draw(const analysis::DaySequence& sequence, double gamesMax) {
  // Comes before the early return so that a new span takes effect even without new draws.
  if (m_pAxisX->max() != gamesMax) m_pAxisX->setRange(0, gamesMax);
  if (sequence.estimator().draws() == m_drawnDraws) return;
  m_drawnDraws = sequence.estimator().draws();
  std::array<QList<QPointF>, kSettingCount> points;
  const auto add = [&points](double game, const std::array<double, kSettingCount>& posterior) {
    for (std::size_t s = 0; s < points.size(); ++s) points[s].append(QPointF(game, posterior[s]));
  };
  for (const analysis::DaySequence::Point& point : sequence.points()) {
    add(static_cast<double>(point.game), analysis::DaySequence::posteriorOf(point));
  }
  const std::int64_t games = sequence.estimator().countedGames();
  // The last point may lie before the latest counted game; the current posterior then extends the
  // lines to it. back() needs at least one point.
  if (sequence.points().back().game != games) {
    add(static_cast<double>(games), sequence.posterior());
  }
  for (std::size_t s = 0; s < points.size(); ++s) m_lines[s]->replace(points[s]);
}

void PosteriorPanel::clear() {
  for (QLineSeries* line : m_lines) line->clear();
  // No draw count equals -1, so the next draw refills the lines even for an unchanged sequence.
  m_drawnDraws = -1;
}

}  // namespace pachislot
