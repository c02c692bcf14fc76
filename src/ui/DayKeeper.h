// Keeps the day that the main window plays in the database of days, and the windows' places in
// the program's settings.
//
// At start-up (before the windows): unendedDay() finds the day that was not ended (the program
// was closed or killed during it) and reads it whole; askToResume() asks the player
// "前回の続きから" or "新しい日". keep() then takes the main window's day in hand after its
// start-up: a resumed day is put back as it was kept (what the windows show and the machine's
// state; the random numbers are drawn afresh and auto play is stopped), a new day ends the old one,
// which stays in the history. A day that cannot be resumed (its state damaged, or out of range) is
// ended with a word to the player. With no day to offer nothing is asked and the program starts as
// it always did. The data window's estimate takes the prior a resumed day was kept with, else the
// one the player chose last (the program's settings, written at each choice).
//
// While the day is played every finished bonus and every stop of auto play is committed, each in
// one transaction, as soon as the machine's phase that reached it has ended; a day with nothing
// played yet is not kept. finish(), at the program's end, commits once more and keeps the
// windows' places. A commit that fails (another program holds the data, a folder that may not be
// written, a full disk, a damaged or later file) is said once in a message box that does not stop
// play; the day goes on in memory, and the next commit point tries again with everything since
// the last commit that succeeded (a store that could not be opened is opened again there).
//
// The history window opens from the data window's 履歴… and from Ctrl+H in any window; opening it
// commits the day first, so that its row shows the day as it stands.
//
// A new day in the same run (設定を伏せて打つ): endDay() commits the day being played, marks it
// ended and keeps the windows' places, and lets its main window go; the new day's main window is
// then kept with keep() and put where the old one stood. A hidden day (markHidden) is kept with
// hidden = 1 and the weights its setting was drawn from; keepPractice() keeps the result of its
// guess in the record of practice (shown by the practice window), and from then on the history
// shows its setting. A result that cannot be written waits in memory and goes with the next
// commit that succeeds.
//
// Ownership: the store and settings belong to the caller and must outlive the keeper; the main
// window too, once kept, until finish(), endDay() or release() lets it go. The keeper owns the
// history window, the practice window and its message box.
// Threads: the window thread.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "player/DayMilestones.h"
#include "player/DayState.h"
#include "record/KeptDay.h"
#include "record/Practice.h"
#include "store/StoreStatus.h"

class QMessageBox;
class QWidget;

namespace pachislot {

class DayStore;
class HistoryWindow;
class MainWindow;
class PracticeWindow;
class ProgramSettings;

class DayKeeper final : public QObject, private DayMilestones {
 public:
  // A day not ended, read whole from the database.
  struct Unended {
    DaySummary summary;
    DayState state;
  };

  // `opened` is what the store's open() said. Either pointer may be null (nothing is kept there).
  DayKeeper(DayStore* store, ProgramSettings* settings, const StoreStatus& opened);
  ~DayKeeper() override;
  DayKeeper(const DayKeeper&) = delete;
  DayKeeper& operator=(const DayKeeper&) = delete;

  // The last day not ended, when it can be resumed. Older ones not ended, and one whose state
  // cannot be read, are ended here (the reason for the latter is told when the windows open).
  std::optional<Unended> unendedDay();
  // The question, modal: true for "前回の続きから", false for "新しい日".
  static bool askToResume(const DaySummary& day, QWidget* parent = nullptr);
  // The question's title, text and buttons, for those who answer it.
  static QString questionTitle();
  static QString resumeButtonText();
  static QString newDayButtonText();

  // Takes the main window's day in hand, after its start-up (it is loaded here when it was not):
  // puts `resumed` back into it, or ends `previous` when the player chose a new day. Puts the
  // windows where they were kept, when that fits the screens of now, and says what the start-up
  // of the store found wrong.
  void keep(MainWindow& window, std::optional<Unended> resumed,
            const std::optional<DaySummary>& previous);
  // Commits the day now; nothing is written for a day with nothing played yet (but a hidden day
  // that was guessed).
  StoreStatus commitNow();
  // Ends the day being played and lets its main window go: commits it, marks it ended and keeps
  // the windows' places (where the next day's windows go). A day never kept is not written.
  void endDay();
  // The day just kept is one whose setting is hidden, drawn from `weights`.
  void markHidden(const std::array<double, kKeptSettings>& weights);
  // Whether the day being played has its setting hidden and not guessed yet.
  bool settingHidden() const noexcept { return m_summary.style.hidden && !m_summary.answered; }
  // Whether the history keeps back the estimate of a day whose setting can still be guessed.
  void setEstimateKept(bool kept);
  // The guess of the hidden day being played: the day is committed and the result kept (tied to
  // the day; `result.dayId` is set here), or held until a commit succeeds when it cannot be
  // written. From then on the day counts as guessed.
  void keepPractice(PracticeDay result);
  // Results not written yet, newest last.
  std::vector<PracticeDay> pendingPractice() const;
  // The program's end: commits, keeps the windows' places and lets the main window go.
  void finish();
  // Lets the main window go without committing (it may then be taken down before the keeper).
  void release();

  // The history window, made on first use; showHistory commits the day first, so that its row
  // shows the day as it stands.
  HistoryWindow& historyWindow();
  void showHistory();
  // The practice window, made on first use, with the results kept and those still waiting.
  PracticeWindow& practiceWindow();
  void showPractice();

  // The database's key of the day being played; 0 until its first commit.
  std::int64_t dayId() const noexcept { return m_summary.id; }
  const DaySummary& summary() const noexcept { return m_summary; }
  // What the last commit (or the store's start-up) came to.
  const StoreStatus& status() const noexcept { return m_status; }
  // The message box that tells of a fault; null until one was told.
  QMessageBox* notice() const { return m_pNotice.get(); }
  // The words for a fault of the store, as the player reads them.
  QString faultText(const StoreStatus& status) const;
  // The local time now as the days are stamped with it: ISO 8601 with its UTC offset.
  static std::string now();

 private:
  void bonusEnded() override { commitSoon(); }
  void autoPlayStopped() override { commitSoon(); }
  void commitSoon();
  bool dayBegun() const;
  void tell(const QString& title, const QString& text);
  void writePending();
  void refreshPractice();
  void placeWindows();
  // The windows' places and the pace of auto play, for the next start.
  void saveWindowPlaces();

  DayStore* m_pStore;
  ProgramSettings* m_pSettings;
  StoreStatus m_status;
  StoreFault m_told = StoreFault::None;  // the fault the player was last told of
  QString m_sStartNotice;                // what start-up found, told when the windows open
  MainWindow* m_pWindow = nullptr;
  DaySummary m_summary;
  bool m_bCommitDue = false;
  std::unique_ptr<HistoryWindow> m_pHistory;
  bool m_bEstimateKept = false;
  std::unique_ptr<PracticeWindow> m_pPractice;
  std::unique_ptr<QMessageBox> m_pNotice;
  // Practice results waiting for the store; one of the day being played takes its id when it is
  // written.
  struct PendingPractice {
    PracticeDay day;
    bool ofCurrentDay = false;
  };
  std::vector<PendingPractice> m_pending;
};

}  // namespace pachislot
