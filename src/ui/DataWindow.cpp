#include "ui/DataWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "slot/SlotInf.h"
#include "ui/AnalysisPanel.h"
#include "ui/CounterPanel.h"
#include "ui/ErrorBoundary.h"
#include "ui/EstimatePanel.h"
#include "ui/MinimiseOnClose.h"
#include "ui/SlumpPanel.h"

namespace pachislot {

namespace {

// The style as the analysis reads it: the hazushi games count only with the box ticked.
analysis::PlayStyle analysedStyle(const SlotPlayStyle& style) {
  analysis::PlayStyle analysed;
  analysed.stopRate = style.stopRate;
  if (style.hazushiTicked) analysed.hazushi = style.hazushiGames;
  return analysed;
}

}  // namespace

DataWindow::DataWindow(DayData& day, const SlotInf& slot, const ScoreGrid& grid, QWidget* parent)
    : QWidget(parent),
      m_day(day),
      m_slot(slot),
      m_pSlump(new SlumpPanel(this)),
      m_pCounters(new CounterPanel(this)),
      m_pEstimate(new EstimatePanel(this)),
      m_pAnalysisPanel(new AnalysisPanel(this)),
      m_saver(day, grid, this),
      m_analysis(*m_pAnalysisPanel, *m_pEstimate, m_worker, analysedStyle(slot.playStyle())) {
  setObjectName(QStringLiteral("DataWindow"));
  setWindowTitle(QStringLiteral("データ"));
  resize(kWidth, kHeight);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_pSlump, 11);
  auto* middle = new QVBoxLayout;
  middle->addWidget(m_pCounters);
  middle->addStretch(1);
  m_pSave = new QPushButton(QStringLiteral("CSV保存…"));
  m_pSave->setObjectName(QStringLiteral("SaveButton"));
  m_pSave->setAutoDefault(false);
  m_saver.setSummarySource([this] { return summary(); });
  connect(m_pSave, &QPushButton::clicked, this, [this] {
    // The files hold the day as the window shows it: a drawing still waiting is done first.
    if (m_redrawTimer.isActive()) redraw();
    ErrorBoundary::guardHandler([this] { m_saver.save(); });
  });
  middle->addWidget(m_pSave);
  layout->addLayout(middle, 4);
  auto* right = new QVBoxLayout;
  right->addWidget(m_pEstimate, 1);
  right->addWidget(m_pAnalysisPanel, 0);
  layout->addLayout(right, 6);

  m_redrawTimer.setSingleShot(true);
  connect(&m_redrawTimer, &QTimer::timeout, this, [this] { redraw(); });

  m_day.setDisplay(this);
}

DataWindow::~DataWindow() {
  m_day.setDisplay(nullptr);
}

void DataWindow::showDay(const DayView& view) {
  m_pSlump->showDay(view);
  m_counts = view.counts;
  // At most one drawing every m_iRedrawMs: the last push within it is drawn when it is over.
  if (m_iRedrawMs <= 0 || !m_sinceRedraw.isValid() || m_sinceRedraw.elapsed() >= m_iRedrawMs) {
    redraw();
  } else if (!m_redrawTimer.isActive()) {
    m_redrawTimer.start(static_cast<int>(m_iRedrawMs - m_sinceRedraw.elapsed()));
  }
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
  m_pSlump->draw();
  m_pCounters->showCounts(m_counts);
  m_analysis.showDay(m_counts);
}

DaySummary DataWindow::summary() const {
  DaySummary summary;
  summary.counts = m_counts;
  summary.stopRate = std::min(m_analysis.playStyle().stopRate, 100);  // above 100 plays as 100
  summary.hazushi = m_analysis.playStyle().hazushi;
  summary.setting = m_slot.level() + 1;
  return summary;
}

void DataWindow::playStyleChanged(const SlotPlayStyle& style) {
  m_analysis.setPlayStyle(analysedStyle(style));
}

void DataWindow::setAnalysis(AnalysisFunction analysis) {
  m_analysis.setAnalysis(std::move(analysis));
}

void DataWindow::setEstimator(EstimateFunction estimator) {
  m_analysis.setEstimator(std::move(estimator));
}

// A close by the user minimises the window; one from the program is let through.
void DataWindow::closeEvent(QCloseEvent* event) {
  minimiseOnClose(*this, *event, event->spontaneous());
}

}  // namespace pachislot
