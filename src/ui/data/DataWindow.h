// The data window "データ": the day's seven panels (SlumpPanel, PosteriorPanel, CounterPanel,
// BonusListPanel, HamariPanel, EstimatePanel, AnalysisPanel) and 判断, the day's CSV files
// (DaySaver) and the opener of the kept days' history; README's "The data window" says what the
// player sees. It is the day's DataDisplay and hands each push to its panels at its drawing pace,
// and the machine's PlayStyleListener, whose style goes to the table and the estimate from counts
// (DayAnalysis). Once given the machine (setMachine) it reads the day draw by draw from its game
// log (analysis::DaySequence); from setConcealment on, over the flags held unseen. The analysis
// (a table for a play style, which may take seconds) is given from outside and runs on a worker
// of Qt's pool (AnalysisWorker) whenever the style or the analysis changes, its rows coming back
// on the window thread; the estimate runs on the window thread at every drawing. The panel 判断
// (AdvicePanel, an eighth panel on a tab beside the estimate; on the narrow arrangement's tabs
// only where the window holds its tab too) is made by advice::DayAdvice once the window is given
// the day played (setPlayedDay), on a worker of Qt's pool (AdviceWorker), at most once a second in
// auto play and at once by hand, one making at a time, and only while the panel is in view: play
// never waits for it. A close by the user minimises the window; one from the program is let
// through.
//
// Ownership: the day's data, the machine and the record grid belong to the main window and must
// outlive this window; it attaches itself as the day's display and detaches itself when it goes.
// Its owner attaches it to the machine as its play-style listener (SlotInf::setPlayStyleListener)
// and detaches it before it goes; until then it shows the style the machine played when it was
// made. A table still being made then finishes on its worker with its result thrown away.
// Threads: everything but the analysis function runs on the window thread.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "advice/DayAdvice.h"
#include "analysis/DayAnalysis.h"
#include "analysis/DaySequence.h"
#include "machine/MachineDescription.h"
#include "record/DataDisplay.h"
#include "record/DayData.h"
#include "record/ScoreGrid.h"
#include "slot/PlayStyleListener.h"
#include "ui/data/AdvicePanel.h"
#include "ui/data/AdviceWorker.h"
#include "ui/data/AnalysisWorker.h"
#include "ui/data/DaySaver.h"
#include "ui/widgets/HiddenDayList.h"

class QPushButton;
class QTabWidget;

namespace pachislot {

class AnalysisPanel;
class Day;
class BonusListPanel;
class CounterPanel;
class EstimatePanel;
class HamariPanel;
class PosteriorPanel;
class SlotInf;
class SlumpPanel;

class DataWindow final : public QWidget, public DataDisplay, public PlayStyleListener {
 public:
  // The designed size in pixels at 96 dpi; start-up may give it the room under the other two,
  // or beside the main window on a small screen.
  static constexpr int kWidth = 1270;
  static constexpr int kHeight = 420;
  // Pushes closer together than this are drawn together, at the end of the interval: auto play
  // pushes every 10 counted games, some 30 times a second, and each drawing of a long line
  // takes time from the 1 ms auto-play timer. By hand games are further apart.
  static constexpr int kRedrawMs = 250;
  // The picture of the posteriors is drawn at most once every this many drawings: its lines move
  // slowly, and it is the window's dearest drawing. The last drawing is always followed by one.
  static constexpr int kPictureEvery = 4;

  using AnalysisFunction = analysis::DayAnalysis::AnalysisFunction;
  using EstimateFunction = analysis::DayAnalysis::EstimateFunction;

  DataWindow(DayData& day, const SlotInf& slot, const ScoreGrid& grid, QWidget* parent = nullptr);
  ~DataWindow() override;
  DataWindow(const DataWindow&) = delete;
  DataWindow& operator=(const DataWindow&) = delete;

  // DataDisplay.
  void showDay(const DayView& view) override;
  // 0 draws every push at once (tests); a pending drawing is done now.
  void setRedrawInterval(int milliseconds);

  // What the hidden day keeps back (HiddenDayList): the estimate's parts, the picture and the
  // saved files' setting and counter; a day whose bonus draws are kept back is read so from here
  // on, also once they are shown again.
  void setConcealment(const Concealment& concealment);

  // PlayStyleListener: the table and the estimate follow the style the machine plays.
  void playStyleChanged(const PlayStyle& style) override;

  // The machine the day is played on, which must outlive the window: the day is read draw by draw
  // from here on (a machine the sequence cannot follow is named in the panel; a day put back from
  // its kept state is read as a log from mid-day), and the saved game log names its roles.
  void setMachine(const MachineDescription& machine);

  // The day played, which must outlive the window (its purse and exchange-rate box go to the
  // advice); the panel 判断 makes advice from here on.
  void setPlayedDay(const Day& day);
  // The runner the advice is made on, which must outlive the window: the window's own worker
  // unless given (tests hold the makings). Not while a making is under way (std::logic_error).
  void setAdviceRunner(advice::AdviceRunner& runner);
  const AdviceWorker& adviceWorker() const { return m_adviceWorker; }
  // Continuations a making plays (2000 unless set; tests play fewer).
  void setAdviceContinuations(int continuations);
  // Told the player's choices of the panel 判断 whenever they change; null for none.
  void setAdviceChoicesListener(std::function<void(const AdviceChoices&)> listener) {
    m_onAdviceChoices = std::move(listener);
  }
  // The machine a move goes to, from outside (the hall's free machine); none (the default): a
  // fresh machine of the prior at the panel's 移動コスト. An offer equal to the one held changes
  // nothing; `byHand` false takes a new one at auto play's pace (at most once a second).
  void setAdviceMove(const std::optional<advice::MoveOffer>& move, bool byHand = true);
  // The advice as made: none before setPlayedDay.
  const advice::DayAdvice* dayAdvice() const { return m_pDayAdvice.get(); }
  // What the panel asks for with the day as it stands now.
  advice::AdviceAsk adviceAsk() const;

  // The computations; setting the analysis starts it for the current style.
  void setAnalysis(AnalysisFunction analysis);
  void setEstimator(EstimateFunction estimator);
  // The setting estimate of the day as it stands, as the estimate panel shows it at its next
  // drawing; none while the table is being made or there is no estimate.
  std::optional<std::array<double, kSettingCount>> estimate() const {
    return m_analysis.posteriorOf(m_day.counts());
  }
  // The estimate the window's 設定推測 leads with, from the prior chosen, as its bars show it: the
  // day read draw by draw when the window reads it so, else the counts' estimate().
  std::optional<std::array<double, kSettingCount>> leadingEstimate() const {
    if (m_sequence) {
      return m_sequence->posterior(m_analysis.hallWeights().value_or(analysis::kUniformPrior));
    }
    return estimate();
  }
  // Whether leadingEstimate() is the day read draw by draw (else the counts').
  bool leadsWithSequence() const noexcept { return m_sequence.has_value(); }
  // True from the start of a table's making until its rows (or its error) are shown.
  bool analysisRunning() const { return m_analysis.computing(); }

  // The prior of the estimate as one value that can be kept: "" for uniform, else the hall
  // weights of settings 1..6 as the weights box and --prior take them ("1,1,1,1,2,2").
  QString priorText() const;
  // Puts a kept prior back; false (and the prior unchanged) when the text is no prior.
  bool setPriorText(const QString& text);
  // Told the prior's text whenever the player chooses one in the estimate panel (not when the
  // program puts one back); null for none.
  void setPriorListener(std::function<void(const QString&)> listener) {
    m_onPriorChosen = std::move(listener);
  }

  // The size below which the panels go on tabs of their own.
  QSize wideLeast() const;
  bool isWide() const { return m_bWide; }

  // The panels and the saver, for tests.
  SlumpPanel& slumpPanel() const { return *m_pSlump; }
  PosteriorPanel& posteriorPanel() const { return *m_pPosterior; }
  // The day read draw by draw; none before setMachine.
  const std::optional<analysis::DaySequence>& sequence() const { return m_sequence; }
  CounterPanel& counterPanel() const { return *m_pCounters; }
  BonusListPanel& bonusListPanel() const { return *m_pBonusList; }
  HamariPanel& hamariPanel() const { return *m_pHamari; }
  EstimatePanel& estimatePanel() const { return *m_pEstimate; }
  AnalysisPanel& analysisPanel() const { return *m_pAnalysisPanel; }
  AdvicePanel& advicePanel() const { return *m_pAdvice; }
  DaySaver& saver() { return m_saver; }
  QPushButton* saveButton() const { return m_pSave; }
  // The tabs the panels are on: those beside the graph when wide, all of them otherwise.
  QTabWidget* tabs() const { return m_bWide ? m_pSideTabs : m_pAllTabs; }
  // The button "履歴…" beside CSV保存…, shown only while an opener of the history is given.
  void setHistoryOpener(std::function<void()> open);
  QPushButton* historyButton() const { return m_pHistory; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void redraw();
  // Puts the panels side by side (true) or on tabs of their own.
  void arrange(bool wide);
  // Measures both arrangements' least sizes and takes the one the window's size holds.
  void measure();
  // The arrangement the window's size holds.
  void followSize();

  // What the summary file holds: the day's counts as the estimate reads them, the style it
  // follows and the setting played.
  SummaryRow summary() const;
  void drawPicture();
  // Both estimates from this prior (none: uniform) on.
  void usePrior(const std::optional<analysis::Prior>& hallWeights);
  // Reads the day's log afresh with an estimator for where it begins.
  void startSequence();
  // Gives the day as it stands to the advice, when the panel is in view and not kept back.
  void feedAdvice(bool byHand);
  bool adviceLive() const;

  DayData& m_day;
  const SlotInf& m_slot;
  // The panels are children of the window, made first: the analysis feeds two of them.
  SlumpPanel* m_pSlump;
  PosteriorPanel* m_pPosterior;
  CounterPanel* m_pCounters;
  BonusListPanel* m_pBonusList;
  HamariPanel* m_pHamari;
  EstimatePanel* m_pEstimate;
  AnalysisPanel* m_pAnalysisPanel;
  AdvicePanel* m_pAdvice;
  QPushButton* m_pSave = nullptr;
  // The two arrangements: the wide one's frame with its tabs beside the graph, and the tabs of
  // the narrow one. The panels move between them.
  QWidget* m_pWideFrame = nullptr;
  QTabWidget* m_pSideTabs = nullptr;
  QTabWidget* m_pAllTabs = nullptr;
  QWidget* m_pNarrowFrame = nullptr;  // the narrow one's tabs over the buttons
  bool m_bWide = true;
  QSize m_wideLeast;          // the side-by-side frame's least size, margins included
  QSize m_narrowAdviceLeast;  // the tabs' least size with 判断 on a tab of its own
  bool m_bAdviceTab = false;  // on tabs, 判断 has one
  QPushButton* m_pHistory = nullptr;
  QWidget* m_pButtons = nullptr;  // CSV保存… and 履歴… side by side
  std::function<void()> m_openHistory;
  std::function<void(const QString&)> m_onPriorChosen;
  DaySaver m_saver;
  AnalysisWorker m_worker;
  analysis::DayAnalysis m_analysis;                // after the panels and the worker it feeds
  DayCounts m_counts;                              // as the next drawing shows them
  const MachineDescription* m_pMachine = nullptr;  // the machine given, for a day put back
  std::optional<analysis::DaySequence> m_sequence;
  bool m_bSequenceFromReset = true;      // the day's log m_sequence reads begins at the reset
  std::int64_t m_sequenceFirstDraw = 1;  // and at this draw of the day
  bool m_bDrawsConcealed = false;        // the day's bonus draws were kept back: read them so
  int m_iRedrawMs = kRedrawMs;
  QElapsedTimer m_sinceRedraw;
  QTimer m_redrawTimer;
  QElapsedTimer m_sincePicture;
  QTimer m_pictureTimer;
  // The advice: after the panel it shows on; the worker before the advice that runs on it.
  AdviceWorker m_adviceWorker;
  advice::AdviceRunner* m_pAdviceRunner = &m_adviceWorker;
  std::unique_ptr<advice::DayAdvice> m_pDayAdvice;
  const Day* m_pPlayedDay = nullptr;
  int m_iContinuations = 2000;
  std::optional<advice::MoveOffer> m_adviceMove;
  bool m_bAdviceKept = false;
  QElapsedTimer m_adviceClock;
  QTimer m_adviceTimer;  // DayAdvice's clock while the panel is in view
  std::function<void(const AdviceChoices&)> m_onAdviceChoices;
};

}  // namespace pachislot
