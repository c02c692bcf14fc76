#include "ui/DataWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "analysis/LeadWords.h"
#include "slot/SlotInf.h"
#include "ui/AnalysisPanel.h"
#include "ui/CounterPanel.h"
#include "ui/ErrorBoundary.h"
#include "ui/EstimatePanel.h"
#include "ui/MinimiseOnClose.h"
#include "ui/PosteriorPanel.h"
#include "ui/SlumpPanel.h"
#include "ui/Utf8Text.h"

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
      m_pSlump(new SlumpPanel(this)),
      m_pPosterior(new PosteriorPanel(this)),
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
  auto* left = new QVBoxLayout;
  left->addWidget(m_pSlump, 3);
  left->addWidget(m_pPosterior, 2);
  layout->addLayout(left, 11);
  auto* middle = new QVBoxLayout;
  middle->addWidget(m_pCounters);
  middle->addStretch(1);
  m_pSave = new QPushButton(QStringLiteral("CSV保存…"));
  m_pSave->setObjectName(QStringLiteral("SaveButton"));
  m_pSave->setAutoDefault(false);
  connect(m_pSave, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { m_saver.save(); }); });
  // Beside it, once the program keeps days: the history of the days kept (setHistoryOpener).
  m_pHistory = new QPushButton(QStringLiteral("履歴…"));
  m_pHistory->setObjectName(QStringLiteral("HistoryButton"));
  m_pHistory->setAutoDefault(false);
  m_pHistory->hide();
  connect(m_pHistory, &QPushButton::clicked, this, [this] {
    ErrorBoundary::guardHandler([this] {
      if (m_openHistory) m_openHistory();
    });
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_pSave, 1);
  buttons->addWidget(m_pHistory, 1);
  middle->addLayout(buttons);
  layout->addLayout(middle, 4);
  auto* right = new QVBoxLayout;
  right->addWidget(m_pEstimate, 1);
  right->addWidget(m_pAnalysisPanel, 0);
  layout->addLayout(right, 6);

  m_redrawTimer.setSingleShot(true);
  connect(&m_redrawTimer, &QTimer::timeout, this, [this] { redraw(); });
  m_pictureTimer.setSingleShot(true);
  connect(&m_pictureTimer, &QTimer::timeout, this, [this] { drawPicture(); });

  m_day.setDisplay(this);
}

DataWindow::~DataWindow() {
  m_day.setDisplay(nullptr);
}

void DataWindow::showDay(const DayView& view) {
  m_pSlump->showDay(view);
  m_counts = view.counts;
  if (m_pMachine != nullptr && view.logFromReset != m_bSequenceFromReset) startSequence();
  if (m_sequence) m_sequence->follow(view.log);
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
  if (m_pictureTimer.isActive()) drawPicture();
}

void DataWindow::redraw() {
  m_redrawTimer.stop();
  m_sinceRedraw.start();
  m_pSlump->draw();
  m_pCounters->showCounts(m_counts);
  m_analysis.showDay(m_counts);
  if (m_sequence) {
    const bool logFull = m_counts.draws > static_cast<std::int64_t>(m_day.log().size());
    m_pEstimate->showSequence(m_sequence->posterior(),
                              analysis::sequenceWords(*m_sequence, logFull));
    // The picture at its own pace; the drawing due is done when its interval is over.
    const int every = kPictureEvery * m_iRedrawMs;
    if (every <= 0 || !m_sincePicture.isValid() || m_sincePicture.elapsed() >= every) {
      drawPicture();
    } else if (!m_pictureTimer.isActive()) {
      m_pictureTimer.start(static_cast<int>(every - m_sincePicture.elapsed()));
    }
  }
}

void DataWindow::drawPicture() {
  m_pictureTimer.stop();
  m_sincePicture.start();
  if (m_sequence) {
    m_pPosterior->draw(*m_sequence, m_pSlump->gamesAxis()->max(),
                       m_pSlump->gamesAxis()->tickInterval());
  }
}

void DataWindow::setMachine(const MachineDescription& machine) {
  m_saver.setRoleNames(machine.logNames());
  m_pMachine = &machine;
  startSequence();
  redraw();
}

// A log from the machine's reset is weighed from its first draw; one kept only from a day put
// back (its counter unknown to the log) from the draw after its first clearing.
void DataWindow::startSequence() {
  m_bSequenceFromReset = m_day.logFromReset();
  const analysis::DayStart start =
      m_bSequenceFromReset ? analysis::DayStart::Reset : analysis::DayStart::MidDay;
  analysis::SequenceOutcome made = analysis::SequenceEstimator::create(*m_pMachine, start);
  m_pPosterior->clear();
  if (made.error) {
    m_sequence.reset();
    m_pEstimate->showSequence({}, "履歴の推定なし: " + *made.error);
    return;
  }
  m_sequence.emplace(std::move(*made.estimator));
  m_sequence->follow(m_day.log());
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

void DataWindow::setHistoryOpener(std::function<void()> open) {
  m_openHistory = std::move(open);
  m_pHistory->setVisible(static_cast<bool>(m_openHistory));
}

}  // namespace pachislot
