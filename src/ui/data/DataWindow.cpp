#include "ui/data/DataWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <stdexcept>

#include "advice/SeenDay.h"
#include "analysis/LeadWords.h"
#include "analysis/PriorText.h"
#include "player/Day.h"
#include "runtime/Text.h"
#include "slot/SlotInf.h"
#include "ui/data/AnalysisPanel.h"
#include "ui/data/BonusListPanel.h"
#include "ui/data/CounterPanel.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/HamariPanel.h"
#include "ui/data/PosteriorPanel.h"
#include "ui/data/SlumpPanel.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/MinimiseOnClose.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

DataWindow::DataWindow(DayData& day, const SlotInf& slot, const ScoreGrid& grid, QWidget* parent)
    : QWidget(parent),
      m_day(day),
      m_slot(slot),
      m_pSlump(new SlumpPanel(this)),
      m_pPosterior(new PosteriorPanel(this)),
      m_pCounters(new CounterPanel(this)),
      m_pBonusList(new BonusListPanel(this)),
      m_pHamari(new HamariPanel(this)),
      m_pEstimate(new EstimatePanel(this)),
      m_pAnalysisPanel(new AnalysisPanel(this)),
      m_pAdvice(new AdvicePanel(this)),
      m_saver(day, grid, this),
      m_analysis(*m_pAnalysisPanel, *m_pEstimate, m_worker, slot.playStyle()) {
  setObjectName(QStringLiteral("DataWindow"));
  setWindowTitle(QStringLiteral("データ"));

  m_pSave = new QPushButton(QStringLiteral("CSV保存…"), this);
  m_pSave->setObjectName(QStringLiteral("SaveButton"));
  m_pSave->setAutoDefault(false);
  m_saver.setSummarySource([this] { return summary(); });
  connect(m_pSave, &QPushButton::clicked, this, [this] {
    // The files hold the day as the window shows it: a drawing still waiting is done first.
    if (m_redrawTimer.isActive()) redraw();
    ErrorBoundary::guardHandler([this] { m_saver.save(); });
  });
  m_pEstimate->setPriorChooser([this](const std::optional<analysis::Prior>& hallWeights) {
    usePrior(hallWeights);
    if (m_onPriorChosen) m_onPriorChosen(priorText());
  });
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
  m_pButtons = new QWidget(this);
  auto* buttons = new QHBoxLayout(m_pButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(m_pSave, 1);
  buttons->addWidget(m_pHistory, 1);

  m_pWideFrame = new QWidget(this);
  m_pSideTabs = new QTabWidget;
  m_pSideTabs->setObjectName(QStringLiteral("SideTabs"));
  m_pNarrowFrame = new QWidget(this);
  m_pAllTabs = new QTabWidget(m_pNarrowFrame);
  m_pAllTabs->setObjectName(QStringLiteral("AllTabs"));
  for (QTabWidget* tabs : {m_pSideTabs, m_pAllTabs}) {
    // Every tab's name whole, and all of them in view: the window is never narrower.
    tabs->setElideMode(Qt::ElideNone);
    tabs->setUsesScrollButtons(false);
  }
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  // The window's least size is the tabs' (set below), not the side-by-side frame's.
  root->setSizeConstraint(QLayout::SetNoConstraint);
  root->addWidget(m_pWideFrame);
  root->addWidget(m_pNarrowFrame);

  measure();
  resize(std::max(kWidth, m_wideLeast.width()), std::max(kHeight, m_wideLeast.height()));

  m_redrawTimer.setSingleShot(true);
  connect(&m_redrawTimer, &QTimer::timeout, this, [this] { redraw(); });
  m_pictureTimer.setSingleShot(true);
  connect(&m_pictureTimer, &QTimer::timeout, this, [this] { drawPicture(); });

  m_adviceClock.start();
  m_adviceTimer.setInterval(200);
  connect(&m_adviceTimer, &QTimer::timeout, this, [this] {
    if (m_pDayAdvice) m_pDayAdvice->tick(m_adviceClock.elapsed() / 1000.0);
  });
  // Once the event loop is back: moving the panels between the tabs shows each page a moment.
  m_pAdvice->setShownListener(
      [this] { QTimer::singleShot(0, this, [this] { feedAdvice(true); }); });
  m_pAdvice->setChoicesListener([this] {
    if (m_onAdviceChoices) m_onAdviceChoices(m_pAdvice->choices());
    feedAdvice(true);
  });

  m_day.setDisplay(this);
}

void DataWindow::measure() {
  // Each arrangement measured with the panels in it, then the one the size holds.
  const QMargins margins = layout()->contentsMargins();
  const bool wide = m_bWide;
  const bool adviceTab = m_bAdviceTab;
  m_bAdviceTab = true;
  arrange(false);
  m_narrowAdviceLeast = m_pNarrowFrame->minimumSizeHint().grownBy(margins);
  m_bAdviceTab = false;
  arrange(false);
  const QSize narrowLeast = m_pNarrowFrame->minimumSizeHint().grownBy(margins);
  m_bAdviceTab = adviceTab;
  arrange(true);
  m_wideLeast = m_pWideFrame->minimumSizeHint().grownBy(margins);
  setMinimumSize(narrowLeast);
  if (!wide) arrange(false);
  followSize();
}

void DataWindow::arrange(bool wide) {
  // The page the player was looking at; before the window is first shown, none: the first tab.
  QWidget* const looked = isVisible() ? tabs()->currentWidget() : nullptr;
  m_bWide = wide;
  // Off the tabs they are on first; a layout or a tab takes them in again below.
  for (QTabWidget* tabs : {m_pSideTabs, m_pAllTabs}) {
    while (tabs->count() > 0) tabs->removeTab(0);
  }
  delete m_pWideFrame->layout();
  delete m_pNarrowFrame->layout();
  if (wide) {
    auto* frame = new QHBoxLayout(m_pWideFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* graphs = new QVBoxLayout;
    graphs->addWidget(m_pSlump, 3);
    graphs->addWidget(m_pPosterior, 2);
    frame->addLayout(graphs, 11);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_pSideTabs, 1);
    middle->addWidget(m_pButtons);
    frame->addLayout(middle, 6);
    frame->addWidget(m_pEstimate, 4);
    m_pSideTabs->addTab(m_pCounters, QStringLiteral("データ"));
    m_pSideTabs->addTab(m_pBonusList, QStringLiteral("ボーナス履歴"));
    m_pSideTabs->addTab(m_pHamari, QStringLiteral("ハマリ分布"));
    m_pSideTabs->addTab(m_pAnalysisPanel, QStringLiteral("解析値"));
    m_pSideTabs->addTab(m_pAdvice, QStringLiteral("判断"));
  } else {
    m_pAllTabs->addTab(m_pSlump, QStringLiteral("グラフ"));
    m_pAllTabs->addTab(m_pPosterior, QStringLiteral("事後確率"));
    m_pAllTabs->addTab(m_pCounters, QStringLiteral("データ"));
    m_pAllTabs->addTab(m_pBonusList, QStringLiteral("ボーナス履歴"));
    m_pAllTabs->addTab(m_pHamari, QStringLiteral("ハマリ分布"));
    m_pAllTabs->addTab(m_pEstimate, QStringLiteral("設定推測"));
    m_pAllTabs->addTab(m_pAnalysisPanel, QStringLiteral("解析値"));
    if (m_bAdviceTab) m_pAllTabs->addTab(m_pAdvice, QStringLiteral("判断"));
    // The buttons under the tabs: beside them they would widen the least width by their own.
    auto* frame = new QVBoxLayout(m_pNarrowFrame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_pAllTabs, 1);
    frame->addWidget(m_pButtons);
  }
  // What came off a tab may have been a hidden page; in a layout it shows. Of the pages on the
  // tabs only the current one shows, the one looked at before when it is there.
  if (wide) {
    m_pSlump->show();
    m_pPosterior->show();
    m_pEstimate->show();
  }
  m_pButtons->show();
  QTabWidget* shown = tabs();
  shown->setCurrentIndex(looked != nullptr && shown->indexOf(looked) >= 0 ? shown->indexOf(looked)
                                                                          : 0);
  for (int i = 0; i < shown->count(); ++i) shown->widget(i)->setVisible(i == shown->currentIndex());
  if (!wide && !m_bAdviceTab) m_pAdvice->hide();
  m_pWideFrame->setVisible(wide);
  m_pNarrowFrame->setVisible(!wide);
}

QSize DataWindow::wideLeast() const {
  return m_wideLeast;
}

void DataWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  followSize();
}

void DataWindow::followSize() {
  const bool wide = width() >= m_wideLeast.width() && height() >= m_wideLeast.height();
  // On tabs, 判断 has a tab of its own only where the window is wide and tall enough for it: the
  // least size stays the designed tabs'.
  const bool adviceTab =
      width() >= m_narrowAdviceLeast.width() && height() >= m_narrowAdviceLeast.height();
  if (wide != m_bWide || (!wide && adviceTab != m_bAdviceTab)) {
    m_bAdviceTab = adviceTab;
    arrange(wide);
  }
  m_bAdviceTab = adviceTab;
}

QString DataWindow::priorText() const {
  const auto& weights = m_analysis.hallWeights();
  return weights ? QString::fromStdString(analysis::priorText(*weights)) : QString();
}

bool DataWindow::setPriorText(const QString& text) {
  if (text.trimmed().isEmpty()) {
    usePrior(std::nullopt);
    return true;
  }
  const analysis::PriorReading reading = analysis::readPrior(text.toStdString());
  if (!reading.prior) return false;
  usePrior(*reading.prior);
  return true;
}

void DataWindow::usePrior(const std::optional<analysis::Prior>& hallWeights) {
  m_analysis.setPrior(hallWeights);
  // The sequence's bars, words and picture from the new prior, at once.
  redraw();
  drawPicture();
  feedAdvice(true);
}

DataWindow::~DataWindow() {
  m_day.setDisplay(nullptr);
}

void DataWindow::showDay(const DayView& view) {
  m_pSlump->showDay(view);
  m_pBonusList->showDay(view);
  m_counts = view.counts;
  // Another log than the one read (a day put back, with its log or from mid-day): read anew.
  if (m_pMachine != nullptr &&
      (view.logFromReset != m_bSequenceFromReset || view.logFirstDraw != m_sequenceFirstDraw ||
       (m_sequence && view.log.size() < m_sequence->taken()))) {
    startSequence();
  }
  if (m_sequence) m_sequence->follow(view.log, view.styles);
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
  m_pHamari->showCounts(m_counts);
  m_analysis.showDay(m_counts);
  if (m_sequence) {
    // Full: the day drew past what its log keeps (counted from the log's first draw).
    const bool logFull =
        m_counts.draws - (m_day.logFirstDraw() - 1) > static_cast<std::int64_t>(m_day.log().size());
    const auto& hallWeights = m_analysis.hallWeights();
    m_pEstimate->showSequence(
        m_sequence->posterior(hallWeights.value_or(analysis::kUniformPrior)),
        analysis::sequenceWords(*m_sequence, logFull, hallWeights, m_day.logFirstDraw()));
    // The picture at its own pace; the drawing due is done when its interval is over.
    const int every = kPictureEvery * m_iRedrawMs;
    if (every <= 0 || !m_sincePicture.isValid() || m_sincePicture.elapsed() >= every) {
      drawPicture();
    } else if (!m_pictureTimer.isActive()) {
      m_pictureTimer.start(static_cast<int>(every - m_sincePicture.elapsed()));
    }
  }
  feedAdvice(!m_slot.isAuto());
}

void DataWindow::setPlayedDay(const Day& day) {
  m_pPlayedDay = &day;
  m_pDayAdvice = std::make_unique<advice::DayAdvice>(day.machine(), *m_pAdvice, *m_pAdviceRunner);
  feedAdvice(true);
}

void DataWindow::setAdviceRunner(advice::AdviceRunner& runner) {
  // A making under way would come back to an advice no longer there.
  if (m_pDayAdvice && m_pDayAdvice->computing()) {
    throw std::logic_error("the advice's runner changed during a making");
  }
  m_pAdviceRunner = &runner;
  if (m_pPlayedDay != nullptr) setPlayedDay(*m_pPlayedDay);
}

void DataWindow::setAdviceContinuations(int continuations) {
  m_iContinuations = continuations;
  feedAdvice(true);
}

void DataWindow::setAdviceMove(const std::optional<advice::MoveOffer>& move, bool byHand) {
  if (move == m_adviceMove) return;
  m_adviceMove = move;
  feedAdvice(byHand);
}

advice::AdviceAsk DataWindow::adviceAsk() const {
  advice::AdviceAsk ask;
  ask.play.style = m_analysis.playStyle();
  if (m_pPlayedDay != nullptr) ask.play.exchangeRate = m_pPlayedDay->tarnis().Combo1.textRef();
  ask.exchangeRate = valLenient(ask.play.exchangeRate);
  ask.prior = m_analysis.hallWeights().value_or(analysis::kUniformPrior);
  const AdviceChoices choices = m_pAdvice->choices();
  ask.gamesLeft = choices.games();
  ask.moveGames = choices.moveGames;
  ask.continuations = m_iContinuations;
  ask.move = m_adviceMove;
  return ask;
}

bool DataWindow::adviceLive() const {
  return m_pDayAdvice && m_pPlayedDay != nullptr && m_sequence && !m_bAdviceKept &&
         m_pAdvice->isVisible();
}

void DataWindow::feedAdvice(bool byHand) {
  const bool live = adviceLive();
  if (live != m_adviceTimer.isActive()) {
    if (live) {
      m_adviceTimer.start();
    } else {
      m_adviceTimer.stop();
    }
  }
  if (!live) return;
  m_pDayAdvice->setAsk(adviceAsk());
  m_pDayAdvice->showDay(advice::seeDay(*m_pPlayedDay, m_sequence->estimator()),
                        byHand ? advice::DayAdvice::Pace::ByHand : advice::DayAdvice::Pace::Auto,
                        m_adviceClock.elapsed() / 1000.0);
}

void DataWindow::drawPicture() {
  m_pictureTimer.stop();
  m_sincePicture.start();
  if (m_sequence) {
    m_pPosterior->draw(
        *m_sequence, m_pSlump->gamesAxis()->max(), m_pSlump->gamesAxis()->tickInterval(),
        m_analysis.hallWeights().value_or(analysis::kUniformPrior), m_day.logFirstGame());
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
  m_sequenceFirstDraw = m_day.logFirstDraw();
  const analysis::DayStart start =
      m_bSequenceFromReset ? analysis::DayStart::Reset : analysis::DayStart::MidDay;
  analysis::SequenceOutcome made = analysis::SequenceEstimator::create(
      *m_pMachine, start,
      m_bDrawsConcealed ? analysis::BonusDraws::Concealed : analysis::BonusDraws::Shown);
  m_pPosterior->clear();
  if (made.error) {
    m_sequence.reset();
    m_pEstimate->showSequence({}, "履歴の推定なし: " + *made.error);
    return;
  }
  m_sequence.emplace(std::move(*made.estimator));
  m_sequence->follow(m_day.log(), m_day.styles());
}

void DataWindow::setConcealment(const Concealment& concealment) {
  m_saver.setCounterHidden(concealment.keeps(Kept::SavedFiles));
  m_pEstimate->setConcealment(concealment);
  m_pPosterior->setKept(concealment.keeps(Kept::PosteriorPicture));
  m_bAdviceKept = concealment.keeps(Kept::AdvisorPanel);
  m_pAdvice->setKept(m_bAdviceKept);
  if (concealment.keeps(Kept::BonusDraws) && !m_bDrawsConcealed) {
    m_bDrawsConcealed = true;
    if (m_pMachine != nullptr) startSequence();
  }
  redraw();
  drawPicture();
}

SummaryRow DataWindow::summary() const {
  SummaryRow summary;
  summary.counts = m_counts;
  summary.style = m_analysis.playStyle();  // as the machine plays it
  summary.setting = m_slot.level() + 1;
  if (m_analysis.hallWeights()) summary.prior = analysis::priorText(*m_analysis.hallWeights());
  return summary;
}

void DataWindow::playStyleChanged(const PlayStyle& style) {
  m_analysis.setPlayStyle(style);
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
  measure();  // the buttons' row has changed its width
}

}  // namespace pachislot
