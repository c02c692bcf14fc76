// The window ホール: a hall's island of machines on screen, one tile a machine (HallTile) in two
// rows, the hall's clock from opening to closing, the date and the kind of day, and under the
// island the machine picked: its last 7 days, its bonus history today and the hall's estimate
// of its setting (which 推定を隠す keeps back, on every tile too). The free machine the estimate
// expects most of is named as the value of a move.
//
// 台を選ぶ (or Enter, or a double click) on a free machine sits there: the sitting's day (a
// hall::Session's, lent) is shown in a main window of its own with its record and data windows,
// as a hidden day (MainWindow::setConcealment: the setting, counter, state and flags kept back,
// and the estimate too when hidden here), at the pace the player chose; its data window reads
// the player's draws from the hall's estimate of the machine at sitting down (the others' part
// of the day, read from the counters) as its prior. The player plays it as
// any day; each game moves the hall's clock (the seat's counter and every other machine played
// up to it by its visitors, a game at a time, so the work rides on the game's own cost), and auto
// play stops where a game would not end by closing. 台を離れる (in the hall, or 離れる and the
// close box of the sitting's main window) takes the windows down and gives the day back. 待つ
// lets the clock go on. At closing (the clock reaching it, or the last game that fits played)
// the player gets up, every tile shows its setting and the window the day's result: the
// player's yen and seats, each machine played scored, the oracle's day and the advice's day;
// 次の日 opens the hall's next day.
//
// Arrows move between tiles (the two rows stand back to back), Enter sits, Escape in the
// sitting's windows does nothing new.
//
// Ownership: owns its floor (the hall), its tiles and the sitting's main window while seated;
// the description must outlive it. Threads: the window thread, and the advice made on a thread
// of its own from copies (the description read only); the window waits for it when it goes.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/Analysis.h"
#include "hall/HallAdvice.h"
#include "hall/HallFloor.h"
#include "hall/SittingPlay.h"
#include "player/DayMilestones.h"
#include "store/HallTable.h"
#include "store/StoreStatus.h"
#include "ui/data/DataWindow.h"
#include "ui/widgets/AutoSpeed.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace pachislot {

class DayStore;
class HallRecordWindow;
class HallTile;
class MainWindow;

class HallWindow final : public QWidget, private DayMilestones {
 public:
  // While the player plays, the tiles are drawn again at most this often.
  static constexpr int kRefreshMs = 100;
  // The waits 待つ offers, in minutes; 0 is 閉店まで.
  static constexpr std::array<int, 4> kWaitMinutes{10, 30, 60, 0};

  // `analysis` makes the sitting's data window's table, as MainWindow takes it (empty: the exact
  // analysis).
  HallWindow(const MachineDescription& machine, hall::HallConfig config,
             const std::array<analysis::SettingFigures, 6>& figures,
             DataWindow::AnalysisFunction analysis = {}, QWidget* parent = nullptr);
  ~HallWindow() override;
  HallWindow(const HallWindow&) = delete;
  HallWindow& operator=(const HallWindow&) = delete;

  hall::HallFloor& floor() noexcept { return *m_pFloor; }
  const hall::HallFloor& floor() const noexcept { return *m_pFloor; }
  // The sitting's main window, null while the player is not seated.
  MainWindow* sitting() const { return m_pSitting.get(); }
  // The pace the sitting's window starts with; a new sitting keeps the last one's.
  void setAutoSpeed(AutoSpeed speed) noexcept { m_speed = speed; }
  AutoSpeed autoSpeed() const noexcept { return m_speed; }
  bool showsEstimate() const noexcept { return m_bShowsEstimate; }
  void setShowsEstimate(bool shows);

  // The buttons' work. Each does nothing where the hall does not allow it (a taken machine, no
  // seat, closed), as the buttons are then greyed.
  void select(int machine);
  std::optional<int> selected() const noexcept { return m_selected; }
  void sit();  // at the selected machine
  void leave();
  void wait(int minutes);  // 0: to closing
  void closeHall();
  void nextDay();

  HallTile* tile(int machine) const { return m_tiles.at(static_cast<std::size_t>(machine)); }
  QLabel* clockLabel() const { return m_pClock; }
  QLabel* dateLabel() const { return m_pDate; }
  QLabel* moveLabel() const { return m_pMove; }
  QLabel* detailLabel() const { return m_pDetail; }
  QLabel* estimateLabel() const { return m_pEstimate; }
  QLabel* resultLabel() const { return m_pResult; }
  QPushButton* sitButton() const { return m_pSit; }
  QPushButton* leaveButton() const { return m_pLeave; }
  QPushButton* waitButton() const { return m_pWait; }
  QComboBox* waitBox() const { return m_pWaitBox; }
  QPushButton* nextDayButton() const { return m_pNextDay; }
  // 記録… opens the hall's record (there only while the hall is kept); null until first opened.
  QPushButton* recordButton() const { return m_pRecord; }
  HallRecordWindow* recordWindow() const { return m_pRecordWindow.get(); }
  void showRecord();
  QCheckBox* hideEstimateBox() const { return m_pHideEstimate; }
  QTableWidget* pastTable() const { return m_pPast; }
  QTableWidget* bonusTable() const { return m_pBonuses; }
  QScrollArea* island() const { return m_pIsland; }

  // Brings the tiles, clock and buttons up to the hall as it stands.
  void refresh();
  void offerMove();

  // Makes the advice's rules (hall::HallAdvice, about a second) on a thread of its own, so that
  // closing plays the advice's day beside the oracle's; closing waits for it when it is not
  // ready yet. Without it closing plays the oracle's day alone.
  void makeAdvice(const hall::HallAdviceSetup& setup);
  bool hasAdvice() const { return m_advice.valid(); }

  // Keeps the hall in `store` from now on as `kept` (its id 0 for a new hall): a commit at once,
  // and then at each sitting and getting up, each wait, each bonus's end and each stop of auto
  // play in a sitting, at closing and at the next day. A commit that fails is told in the window
  // and the next one writes everything again. `store` must outlive the window.
  void keepIn(DayStore* store, KeptHall kept);
  // The hall as it was kept, played again: `days` holds each day's sittings from the first day,
  // today's last, and today stands at `clock` (or has closed). Raises std::logic_error for
  // sittings that do not fit the hall.
  void replay(const std::vector<std::vector<hall::SittingPlay>>& days, hall::Tenths clock,
              bool closed);
  // Every machine's counter now, as the hall keeps it with each commit.
  std::string countersText() const;
  const KeptHall& kept() const noexcept { return m_kept; }
  // What the last commit came to; done while nothing is kept.
  const StoreStatus& keptStatus() const noexcept { return m_keptStatus; }
  QLabel* keptLabel() const { return m_pKept; }
  // Today's sittings as the hall keeps them, the one under way last.
  std::vector<hall::SittingPlay> todaysSittings() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // DayMilestones of the sitting's day.
  void bonusEnded() override { scheduleCommit(); }
  void autoPlayStopped() override {
    scheduleCatchUp();
    scheduleCommit();
  }
  void gameEnded() override;

  void buildIsland();
  void scheduleCommit();
  void commit(const hall::ClosingResult* closing = nullptr);
  void scheduleCatchUp();
  void catchUp();
  void showDetail();
  void showResult(const hall::ClosingResult& result);
  void moveSelection(int key);

  const MachineDescription& m_machine;
  std::unique_ptr<hall::HallFloor> m_pFloor;
  DataWindow::AnalysisFunction m_analysis;
  // The advice being made, or made (null when it failed).
  std::shared_future<std::shared_ptr<const hall::HallAdvice>> m_advice;
  std::unique_ptr<MainWindow> m_pSitting;
  AutoSpeed m_speed = AutoSpeed::Designed;
  bool m_bShowsEstimate = true;
  std::optional<int> m_selected;
  bool m_bCatchUpDue = false;
  QTimer m_refreshTimer;
  bool m_bCommitDue = false;
  // The kept hall: where, as what, and today's sittings so far (the one under way apart).
  DayStore* m_pStore = nullptr;
  KeptHall m_kept;
  StoreStatus m_keptStatus = StoreStatus::done();
  std::vector<hall::SittingPlay> m_today;
  std::optional<hall::SittingPlay> m_current;
  QLabel* m_pKept = nullptr;

  std::vector<HallTile*> m_tiles;
  QScrollArea* m_pIsland = nullptr;
  QWidget* m_pIslandBody = nullptr;
  QLabel* m_pDate = nullptr;
  QLabel* m_pClock = nullptr;
  QLabel* m_pMove = nullptr;
  QLabel* m_pDetail = nullptr;
  QLabel* m_pEstimate = nullptr;
  QLabel* m_pResult = nullptr;
  QPushButton* m_pSit = nullptr;
  QPushButton* m_pLeave = nullptr;
  QPushButton* m_pWait = nullptr;
  QComboBox* m_pWaitBox = nullptr;
  QPushButton* m_pNextDay = nullptr;
  QPushButton* m_pRecord = nullptr;
  std::unique_ptr<HallRecordWindow> m_pRecordWindow;
  QCheckBox* m_pHideEstimate = nullptr;
  QTableWidget* m_pPast = nullptr;
  QTableWidget* m_pBonuses = nullptr;
};

}  // namespace pachislot
