#include "ui/DataWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <exception>

#include "record/DayCsv.h"
#include "ui/ErrorBoundary.h"
#include "ui/Utf8Text.h"

namespace pachislot {

namespace {

const QColor kBigColour(220, 0, 0);
const QColor kRegColour(0, 70, 230);
constexpr qreal kMarkerSize = 7.0;
constexpr std::int64_t kLeastGamesShown = 100;   // the games axis starts this long
constexpr std::int32_t kLeastMedalsShown = 100;  // and the medals axis this high either way

// "1/x" for one event in x games, "---" before the first.
QString oddsText(double perGame) {
  if (!(perGame > 0.0) || !std::isfinite(perGame)) return QStringLiteral("---");
  return QStringLiteral("1/%1").arg(1.0 / perGame, 0, 'f', 1);
}

QString oddsOf(std::int64_t events, std::int64_t games) {
  if (events <= 0 || games <= 0) return QStringLiteral("---");
  return QStringLiteral("1/%1").arg(static_cast<double>(games) / static_cast<double>(events), 0,
                                    'f', 1);
}

QString signedText(std::int64_t value) {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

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

QLabel* valueLabel(const QString& name) {
  auto* label = new QLabel(QStringLiteral("---"));
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

DataWindow::DataWindow(DayData& day, const SlotInf& slot, const ScoreGrid& grid, QWidget* parent)
    : QWidget(parent), m_day(day), m_slot(slot), m_grid(grid) {
  setObjectName(QStringLiteral("DataWindow"));
  setWindowTitle(QStringLiteral("データ"));
  resize(kWidth, kHeight);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(buildGraph(), 11);
  auto* middle = new QVBoxLayout;
  middle->addWidget(buildCounters());
  middle->addStretch(1);
  m_pSave = new QPushButton(QStringLiteral("CSV保存…"));
  m_pSave->setObjectName(QStringLiteral("SaveButton"));
  m_pSave->setAutoDefault(false);
  connect(m_pSave, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { save(); }); });
  middle->addWidget(m_pSave);
  layout->addLayout(middle, 4);
  auto* right = new QVBoxLayout;
  right->addWidget(buildEstimate(), 1);
  right->addWidget(buildAnalysis(), 0);
  layout->addLayout(right, 6);

  connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this, [this] { analysisFinished(); });
  m_redrawTimer.setSingleShot(true);
  connect(&m_redrawTimer, &QTimer::timeout, this, [this] { redraw(); });
  showStyle(currentStyle(), QStringLiteral("解析なし"));
  showPosterior({});
  m_pEstimateText->setText(QStringLiteral("推定なし"));

  m_day.setDisplay(this);
}

DataWindow::~DataWindow() {
  m_day.setDisplay(nullptr);
  // A computation still running finishes on its worker; it holds nothing of this window.
  disconnect(&m_watcher, nullptr, this, nullptr);
}

QWidget* DataWindow::buildGraph() {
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
  m_pBigMarkers = new QScatterSeries;
  m_pBigMarkers->setName(QStringLiteral("BIG"));
  m_pBigMarkers->setColor(kBigColour);
  m_pBigMarkers->setBorderColor(kBigColour.darker(150));
  m_pBigMarkers->setMarkerSize(kMarkerSize);
  m_pRegMarkers = new QScatterSeries;
  m_pRegMarkers->setName(QStringLiteral("REG"));
  m_pRegMarkers->setColor(kRegColour);
  m_pRegMarkers->setBorderColor(kRegColour.darker(150));
  m_pRegMarkers->setMarkerSize(kMarkerSize);
  for (QAbstractSeries* series :
       std::initializer_list<QAbstractSeries*>{m_pZero, m_pSlump, m_pBigMarkers, m_pRegMarkers}) {
    m_pChart->addSeries(series);
  }

  m_pAxisX = new QValueAxis;
  m_pAxisX->setTitleText(QStringLiteral("ゲーム数"));
  m_pAxisX->setLabelFormat(QStringLiteral("%d"));
  m_pAxisX->setTickType(QValueAxis::TicksDynamic);
  m_pAxisX->setTickAnchor(0);
  m_pAxisY = new QValueAxis;
  m_pAxisY->setTitleText(QStringLiteral("差枚"));
  m_pAxisY->setLabelFormat(QStringLiteral("%d"));
  m_pAxisY->setTickType(QValueAxis::TicksDynamic);
  m_pAxisY->setTickAnchor(0);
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
  view->setMinimumSize(360, 260);

  m_pCurrent = new QLabel;
  m_pCurrent->setObjectName(QStringLiteral("Current"));

  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(m_pCurrent);
  layout->addWidget(view, 1);
  return box;
}

QWidget* DataWindow::buildCounters() {
  auto* box = new QGroupBox(QStringLiteral("データカウンタ"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(5);
  const std::pair<const char*, const char*> rows[] = {
      {"games", "総ゲーム数"},   {"big", "BIG"},         {"reg", "REG"},
      {"combined", "合算"},      {"net", "差枚"},        {"payout", "機械割"},
      {"longest", "最大ハマリ"}, {"bells", "BIG中ベル"},
  };
  int row = 0;
  for (const auto& [name, caption] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    QLabel* value = valueLabel(QString::fromUtf8(name));
    grid->addWidget(value, row, 1);
    m_counters.emplace_back(QString::fromUtf8(name), value);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* DataWindow::buildEstimate() {
  auto* box = new QGroupBox(QStringLiteral("設定推測"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);

  m_pEstimateText = new QLabel;
  m_pEstimateText->setObjectName(QStringLiteral("EstimateText"));
  layout->addWidget(m_pEstimateText);

  m_pEstimateBars = new QBarSet(QStringLiteral("事後確率"));
  m_pEstimateBars->setColor(QColor(60, 130, 60));
  for (int i = 0; i < kSettings; ++i) m_pEstimateBars->append(0.0);
  auto* series = new QBarSeries;
  series->append(m_pEstimateBars);
  series->setBarWidth(0.6);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* settings = new QBarCategoryAxis;
  for (int i = 1; i <= kSettings; ++i) settings->append(QString::number(i));
  settings->setTitleText(QStringLiteral("設定"));
  auto* share = new QValueAxis;
  share->setRange(0.0, 1.0);
  share->setTickCount(3);
  share->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(settings, Qt::AlignBottom);
  chart->addAxis(share, Qt::AlignLeft);
  series->attachAxis(settings);
  series->attachAxis(share);
  auto* view = new QChartView(chart);
  view->setObjectName(QStringLiteral("EstimateGraph"));
  view->setMinimumHeight(120);
  layout->addWidget(view, 1);
  return box;
}

QWidget* DataWindow::buildAnalysis() {
  auto* box = new QGroupBox(QStringLiteral("解析値"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  m_pAnalysisText = new QLabel;
  m_pAnalysisText->setObjectName(QStringLiteral("AnalysisText"));
  layout->addWidget(m_pAnalysisText);

  m_pTable = new QTableWidget(kSettings, 5);
  m_pTable->setObjectName(QStringLiteral("AnalysisTable"));
  m_pTable->setHorizontalHeaderLabels({QStringLiteral("設定"), QStringLiteral("BIG"),
                                       QStringLiteral("REG"), QStringLiteral("合算"),
                                       QStringLiteral("機械割")});
  m_pTable->verticalHeader()->hide();
  m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
  m_pTable->setFocusPolicy(Qt::NoFocus);
  m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  const int rowHeight = m_pTable->fontMetrics().height() + 4;
  m_pTable->verticalHeader()->setDefaultSectionSize(rowHeight);
  m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < kSettings; ++r) {
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString());
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_pTable->setItem(r, c, item);
    }
  }
  const int height = m_pTable->horizontalHeader()->sizeHint().height() + kSettings * rowHeight +
                     2 * m_pTable->frameWidth();
  m_pTable->setFixedHeight(height);
  layout->addWidget(m_pTable);
  return box;
}

QLabel* DataWindow::counter(const QString& name) const {
  for (const auto& [key, label] : m_counters) {
    if (key == name) return label;
  }
  return nullptr;
}

// ---- The day ---------------------------------------------------------------------------------

void DataWindow::showDay(const DayView& view) {
  // The points are kept here and handed to the graph whole at the next redraw: one replacement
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

  if (view.markersUnchanged == 0) {
    m_bigPoints.clear();
    m_regPoints.clear();
  }
  for (std::size_t i = view.markersUnchanged; i < view.markers.size(); ++i) {
    const DayMarker& marker = view.markers[i];
    (marker.isBig ? m_bigPoints : m_regPoints)
        .append(QPointF(static_cast<double>(marker.game), marker.netMedals));
  }
  m_bMarkersChanged = m_bMarkersChanged || view.markersUnchanged < view.markers.size() ||
                      view.markersUnchanged == 0;
  m_counts = view.counts;

  // At most one redraw every m_iRedrawMs: the last push within it is drawn when it is over.
  if (m_iRedrawMs <= 0 || !m_sinceRedraw.isValid() || m_sinceRedraw.elapsed() >= m_iRedrawMs) {
    redraw();
  } else if (!m_redrawTimer.isActive()) {
    m_redrawTimer.start(static_cast<int>(m_iRedrawMs - m_sinceRedraw.elapsed()));
  }
}

QList<QPointF> DataWindow::drawnPoints(const QList<QPointF>& points) {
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

void DataWindow::setRedrawInterval(int milliseconds) {
  m_iRedrawMs = milliseconds;
  if (m_redrawTimer.isActive()) {
    m_redrawTimer.stop();
    redraw();
  }
}

void DataWindow::redraw() {
  m_redrawTimer.stop();
  m_sinceRedraw.start();
  if (m_bPointsChanged) m_pSlump->replace(drawnPoints(m_points));
  if (m_bMarkersChanged) {
    m_pBigMarkers->replace(m_bigPoints);
    m_pRegMarkers->replace(m_regPoints);
  }
  m_bPointsChanged = false;
  m_bMarkersChanged = false;
  growAxes(m_counts.games);

  const DayCounts& c = m_counts;
  m_pCurrent->setText(
      QStringLiteral("現在 %1 ゲーム　差枚 %2 枚").arg(c.games).arg(signedText(c.netMedals())));
  counter(QStringLiteral("games"))->setText(QString::number(c.games));
  counter(QStringLiteral("big"))
      ->setText(QStringLiteral("%1 回 (%2)").arg(c.bigs).arg(oddsOf(c.bigs, c.games)));
  counter(QStringLiteral("reg"))
      ->setText(QStringLiteral("%1 回 (%2)").arg(c.regs).arg(oddsOf(c.regs, c.games)));
  counter(QStringLiteral("combined"))->setText(oddsOf(c.bigs + c.regs, c.games));
  counter(QStringLiteral("net"))->setText(signedText(c.netMedals()) + QStringLiteral(" 枚"));
  counter(QStringLiteral("payout"))
      ->setText(c.medalsBet > 0 ? QStringLiteral("%1 % (%2/%3)")
                                      .arg(100.0 * static_cast<double>(c.medalsPaid) /
                                               static_cast<double>(c.medalsBet),
                                           0, 'f', 2)
                                      .arg(c.medalsPaid)
                                      .arg(c.medalsBet)
                                : QStringLiteral("---"));
  counter(QStringLiteral("longest"))->setText(QStringLiteral("%1 G").arg(c.longestRun));
  counter(QStringLiteral("bells"))
      ->setText(QStringLiteral("%1 (%2/%3)")
                    .arg(oddsOf(c.bigBells, c.bigGames))
                    .arg(c.bigBells)
                    .arg(c.bigGames));
  estimate();
}

void DataWindow::growAxes(std::int64_t games) {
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

// ---- The setting estimate ----------------------------------------------------------------------

void DataWindow::estimate() {
  if (!m_estimator || m_rows.empty()) {
    return;  // the panel says why already
  }
  try {
    showPosterior(m_estimator(m_counts, m_rows));
  } catch (const std::exception& e) {
    showPosterior({});
    m_pEstimateText->setText(QStringLiteral("推定できません: ") + QString::fromUtf8(e.what()));
  }
}

void DataWindow::setEstimator(EstimateFunction estimator) {
  m_estimator = std::move(estimator);
  if (!m_estimator) {
    showPosterior({});
    m_pEstimateText->setText(QStringLiteral("推定なし"));
  } else if (m_rows.empty()) {
    m_pEstimateText->setText(m_bComputing ? QStringLiteral("計算中…")
                                          : QStringLiteral("推定なし (解析値なし)"));
  } else {
    estimate();
  }
}

void DataWindow::showPosterior(const std::array<double, kSettings>& posterior) {
  int best = 0;
  for (int i = 0; i < kSettings; ++i) {
    m_pEstimateBars->replace(i, posterior[static_cast<std::size_t>(i)]);
    if (posterior[static_cast<std::size_t>(i)] > posterior[static_cast<std::size_t>(best)]) {
      best = i;
    }
  }
  const double top = posterior[static_cast<std::size_t>(best)];
  bool tied = false;  // before the day tells anything every setting is as likely
  for (int i = 0; i < kSettings; ++i) {
    tied = tied || (i != best && top - posterior[static_cast<std::size_t>(i)] < 1e-9);
  }
  if (tied) {
    m_pEstimateText->setText(
        QStringLiteral("最有力の設定なし (最大 %1 %)").arg(100.0 * top, 0, 'f', 1));
  } else if (top > 0.0) {
    m_pEstimateText->setText(
        QStringLiteral("設定%1が最有力 (%2 %)").arg(best + 1).arg(100.0 * top, 0, 'f', 1));
  }
}

// ---- The analysis table ------------------------------------------------------------------------

DataWindow::Style DataWindow::currentStyle() const {
  Style style;
  style.stopRate = m_slot.stopRate();
  if (m_slot.Check2()) style.hazushi = m_slot.hazushiGames();
  return style;
}

void DataWindow::setAnalysis(AnalysisFunction analysis) {
  m_analysis = std::move(analysis);
  ++m_generation;
  m_asked.reset();
  playStyleChanged();
  if (!m_analysis) showStyle(currentStyle(), QStringLiteral("解析なし"));
}

void DataWindow::playStyleChanged() {
  const Style style = currentStyle();
  if (m_asked && *m_asked == style) return;
  m_asked = style;
  if (!m_analysis) {
    showStyle(style, QStringLiteral("解析なし"));
    return;
  }
  if (!m_bComputing) startAnalysis();
  // Otherwise the running one is for an older style: its end starts the one asked for now.
  showStyle(style, QStringLiteral("計算中…"));
  if (m_estimator) m_pEstimateText->setText(QStringLiteral("計算中…"));
}

void DataWindow::startAnalysis() {
  const Style style = *m_asked;
  m_bComputing = true;
  m_watcher.setFuture(QtConcurrent::run([analysis = m_analysis, style, generation = m_generation] {
    Outcome outcome;
    outcome.generation = generation;
    outcome.style = style;
    try {
      outcome.rows = analysis(style.stopRate, style.hazushi);
    } catch (const std::exception& e) {
      outcome.error = e.what();
    } catch (...) {
      outcome.error = "?";
    }
    return outcome;
  }));
}

void DataWindow::analysisFinished() {
  const Outcome outcome = m_watcher.result();
  if (!m_asked || !(outcome.style == *m_asked) || outcome.generation != m_generation) {
    // The style or the function changed meanwhile: make the table asked for now.
    m_bComputing = false;
    if (m_analysis && m_asked) startAnalysis();
    return;
  }
  m_bComputing = false;
  if (!outcome.error.empty() || outcome.rows.empty()) {
    m_rows.clear();
    showAnalysis({});
    showStyle(outcome.style, QStringLiteral("解析できません: ") + fromUtf8(outcome.error));
    if (m_estimator) m_pEstimateText->setText(QStringLiteral("推定なし (解析値なし)"));
    return;
  }
  showStyle(outcome.style, QString());
  showAnalysis(outcome.rows);
  m_rows = outcome.rows;
  estimate();
}

void DataWindow::showStyle(const Style& style, const QString& state) {
  QString text = QStringLiteral("目押し率 %1 %　").arg(style.stopRate);
  text += style.hazushi ? QStringLiteral("ハズシ %1 G").arg(*style.hazushi)
                        : QStringLiteral("ハズシなし");
  if (!state.isEmpty()) text += QStringLiteral("　") + state;
  m_pAnalysisText->setText(text);
}

void DataWindow::showAnalysis(const std::vector<SettingRow>& rows) {
  for (int r = 0; r < kSettings; ++r) {
    for (int c = 1; c < 5; ++c) m_pTable->item(r, c)->setText(QString());
  }
  for (const SettingRow& row : rows) {
    const int r = row.setting - 1;
    if (r < 0 || r >= kSettings) continue;
    m_pTable->item(r, 1)->setText(oddsText(row.bigsPerGame));
    m_pTable->item(r, 2)->setText(oddsText(row.regsPerGame));
    m_pTable->item(r, 3)->setText(oddsText(row.bigsPerGame + row.regsPerGame));
    m_pTable->item(r, 4)->setText(QStringLiteral("%1 %").arg(100.0 * row.payoutRate, 0, 'f', 2));
  }
}

// ---- Saving ----------------------------------------------------------------------------------

QString DataWindow::bonusesPath(const QString& chosen) {
  QString base = chosen;
  if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
  return base + QStringLiteral("-bonuses.csv");
}

QString DataWindow::seriesPath(const QString& chosen) {
  QString base = chosen;
  if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
  return base + QStringLiteral("-series.csv");
}

void DataWindow::save() {
  const QString chosen =
      m_chooser ? m_chooser()
                : QFileDialog::getSaveFileName(
                      this, QStringLiteral("CSV保存 (ボーナス履歴と差枚の2ファイル)"),
                      QStringLiteral("pachislot-day.csv"), QStringLiteral("CSV (*.csv)"));
  if (chosen.isEmpty()) return;
  // Each file is written whole or not at all; a failure leaves the day as it is.
  if (!writeFile(bonusesPath(chosen), recordsCsv(m_grid))) return;
  writeFile(seriesPath(chosen), seriesCsv(m_day));
}

bool DataWindow::writeFile(const QString& path, const std::string& text) {
  QSaveFile file(path);
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) {
    QMessageBox::warning(
        this, QStringLiteral("保存できません"),
        QStringLiteral("ファイルに書き込めませんでした。\n%1\n%2").arg(path, file.errorString()));
  }
  return written;
}

// A close by the user minimises the window; one from the program is let through.
void DataWindow::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) {
    event->accept();
    return;
  }
  event->ignore();
  if (!isMinimized()) showMinimized();
}

}  // namespace pachislot
