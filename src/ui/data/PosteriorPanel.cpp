/*
 * Plots how the probability of each setting moves over the day's counted games, thinned to a
 * bounded number of points. draw() first brings the games axis up to date, then rebuilds all the
 * lines, but only when the draws, the prior or the first game differ from those last drawn.
 * clear() and setKept() empty the lines and void that record, so the next drawing that is not kept
 * back fills them again.
 */
#include "ui/data/PosteriorPanel.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QVBoxLayout>
#include <QValueAxis>

#include "ui/data/SettingColours.h"

namespace pachislot {

PosteriorPanel::PosteriorPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PosteriorPanel"));
  // Compact: the games axis is the slump graph's above it, and the caption says what is drawn.
  auto* chart = new QChart;
  chart->setMargins(QMargins(4, 0, 4, 0));
  chart->setBackgroundRoundness(0);
  for (int s = 1; s <= kSettingCount; ++s) {
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("設定%1").arg(s));
    line->setPen(QPen(settingColour(s), 1.5));
    chart->addSeries(line);
    m_lines[static_cast<std::size_t>(s - 1)] = line;
  }
  m_pAxisX = new QValueAxis;
  m_pAxisX->setLabelFormat(QStringLiteral("%d"));
  // Ticks fall at multiples of the interval counted from the anchor 0; draw() sets the interval.
  m_pAxisX->setTickType(QValueAxis::TicksDynamic);
  m_pAxisX->setTickAnchor(0);
  m_pAxisX->setRange(0, 100);
  m_pAxisY = new QValueAxis;
  m_pAxisY->setRange(0.0, 1.0);
  m_pAxisY->setTickCount(3);
  m_pAxisY->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(m_pAxisX, Qt::AlignBottom);
  chart->addAxis(m_pAxisY, Qt::AlignLeft);
  // A series can be attached only to an axis of its own chart, so this follows addSeries and
  // addAxis.
  for (QLineSeries* line : m_lines) {
    line->attachAxis(m_pAxisX);
    line->attachAxis(m_pAxisY);
  }
  // No legend: the caption says the colours are the estimate's bars', which are numbered.
  chart->legend()->hide();
  QFont small = m_pAxisX->labelsFont();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  m_pAxisX->setLabelsFont(small);
  m_pAxisY->setLabelsFont(small);

  // The view owns the chart, which owns the lines and axes, and the layout makes the view a child
  // of the panel: the raw pointers kept here last as long as the panel's children.
  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("PosteriorGraph"));
  view->setRenderHint(QPainter::Antialiasing, false);
  view->setMinimumSize(360, 110);
  m_pCaption = new QLabel(captionText(analysis::kUniformPrior));
  m_pCaption->setObjectName(QStringLiteral("PosteriorCaption"));
  QLabel* const caption = m_pCaption;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption);
  layout->addWidget(view, 1);
}

QString PosteriorPanel::captionText(const analysis::Prior& prior) {
  // Any prior not equal to kUniformPrior gets the hall wording.
  return prior == analysis::kUniformPrior
             ? QStringLiteral("各設定の事後確率 (一様な事前分布から、色は設定推測の棒と同じ)")
             : QStringLiteral(
                   "各設定の事後確率 (ホール配分の事前分布から、色は設定推測の棒と同じ)");
}

QLineSeries* PosteriorPanel::line(int setting) const {
  // at() throws std::out_of_range for a setting outside 1..6; 0 wraps to a huge index.
  return m_lines.at(static_cast<std::size_t>(setting - 1));
}

void PosteriorPanel::draw(const analysis::DaySequence& sequence, double gamesMax, double gamesStep,
                          const analysis::Prior& prior, std::int64_t firstGame) {
  if (m_pAxisX->max() != gamesMax || m_pAxisX->tickInterval() != gamesStep) {
    // The interval goes first, so that a longer range is not set while the old, shorter interval
    // still holds.
    m_pAxisX->setTickInterval(gamesStep);
    m_pAxisX->setRange(0, gamesMax);
  }
  // Returns before anything is recorded, so the first drawing after the release is a full one.
  if (m_bKept) return;
  if (sequence.estimator().draws() == m_drawnDraws && prior == m_drawnPrior &&
      firstGame == m_drawnFirstGame) {
    return;
  }
  m_drawnFirstGame = firstGame;
  m_drawnDraws = sequence.estimator().draws();
  m_drawnPrior = prior;
  m_captionPrior = prior;
  m_pCaption->setText(captionText(prior));
  std::array<QList<QPointF>, kSettingCount> points;
  const auto add = [&points, firstGame](double game,
                                        const std::array<double, kSettingCount>& posterior) {
    // A point at game 120 of a sequence that starts at the day's game 3000 is drawn at x = 3120.
    for (std::size_t s = 0; s < points.size(); ++s) {
      points[s].append(QPointF(static_cast<double>(firstGame) + game, posterior[s]));
    }
  };
  // At most about kDrawnPoints a line: every step-th point, the first and the latest kept.
  const std::span<const analysis::DaySequence::Point> kept = sequence.points();
  // Rounded up, so the loop adds no more than kDrawnPoints points: 256 points give step 1, 257
  // give step 2 (129 drawn), 1000 give step 4 (250 drawn). The sequence must hold at least one
  // point here.
  const std::size_t step = (kept.size() + kDrawnPoints - 1) / kDrawnPoints;
  for (std::size_t i = 0; i < kept.size(); i += step) {
    add(static_cast<double>(kept[i].game), analysis::DaySequence::posteriorOf(kept[i], prior));
  }
  // The loop ends on the last point only if its index is a multiple of step: with 1000 points and
  // step 4, index 999 is missed and added here.
  if ((kept.size() - 1) % step != 0) {
    add(static_cast<double>(kept.back().game),
        analysis::DaySequence::posteriorOf(kept.back(), prior));
  }
  const std::int64_t games = sequence.estimator().countedGames();
  // Brings the lines up to the games counted now, without a second point at the same game.
  if (sequence.points().back().game != games) {
    add(static_cast<double>(games), sequence.posterior(prior));
  }
  // One replace a line changes the chart once, where appending would change it for each point.
  for (std::size_t s = 0; s < points.size(); ++s) m_lines[s]->replace(points[s]);
}

void PosteriorPanel::clear() {
  for (QLineSeries* line : m_lines) line->clear();
  // Without this, draw() would take an unchanged sequence as already drawn and leave the lines
  // empty.
  m_drawnDraws = -1;
}

QString PosteriorPanel::keptCaption() {
  return QStringLiteral("各設定の事後確率は答え合わせまで伏せています");
}

void PosteriorPanel::setKept(bool kept) {
  if (kept == m_bKept) return;
  m_bKept = kept;
  // Emptied on release too: the lines come back with the next draw(), and until then the caption
  // names the prior last drawn, even if another was chosen meanwhile.
  clear();
  m_pCaption->setText(kept ? keptCaption() : captionText(m_captionPrior));
}

}  // namespace pachislot
