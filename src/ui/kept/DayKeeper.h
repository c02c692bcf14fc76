// The window half of keeping the day (DayKeeping keeps it in the database): the question whether
// to resume, the message box that tells a fault (once, without stopping play), the windows' places
// and pace kept in the program's settings, and the history and practice windows (opened from the
// data window's 履歴…, Ctrl+H anywhere, and 練習の記録…), which it refreshes after each commit.
//
// Ownership: the store and settings belong to the caller and must outlive the keeper; the main
// window too, once kept, until finish(), endDay() or release() lets it go. The keeper owns the
// DayKeeping, the history window, the practice window and its message box.
// Threads: the window thread.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "player/DayState.h"
#include "record/KeptDay.h"
#include "record/Practice.h"
#include "store/DayKeeping.h"
#include "store/KeepingDisplay.h"
#include "store/StoreStatus.h"

class QMessageBox;
class QWidget;

namespace pachislot {

class DayStore;
class HistoryWindow;
class MainWindow;
class PracticeWindow;
class ProgramSettings;

class DayKeeper final : public QObject, private KeepingDisplay {
 public:
  using Unended = DayKeeping::Unended;

  // `opened` is what the store's open() said. Either pointer may be null (nothing is kept there).
  DayKeeper(DayStore* store, ProgramSettings* settings, const StoreStatus& opened);
  ~DayKeeper() override;
  DayKeeper(const DayKeeper&) = delete;
  DayKeeper& operator=(const DayKeeper&) = delete;

  // The last day not ended, when it can be resumed (DayKeeping::unendedDay), with the others not
  // ended; what stood in the way of another is told when the windows open.
  std::optional<Unended> unendedDay() { return m_keeping.unendedDay(); }
  // The question, modal: true for "前回の続きから", false for "新しい日". The other days not
  // ended are named under it: they stay as they are, each offered at a later start.
  static bool askToResume(const DaySummary& day, QWidget* parent = nullptr,
                          const std::vector<DaySummary>& others = {});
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
  StoreStatus commitNow() { return m_keeping.commitNow(); }
  // Ends the day being played and lets its main window go: commits it, marks it ended and keeps
  // the windows' places (where the next day's windows go). A day never kept is not written.
  void endDay();
  // The day just kept is one whose setting is hidden, drawn from `weights`.
  void markHidden(const std::array<double, kKeptSettings>& weights) {
    m_keeping.markHidden(weights);
  }
  // Whether the day being played has its setting hidden and not guessed yet.
  bool settingHidden() const noexcept { return m_keeping.settingHidden(); }
  // Whether the history keeps back the estimate of a day whose setting can still be guessed.
  void setEstimateKept(bool kept);
  // The guess of the hidden day being played: the day is committed and the result kept (tied to
  // the day; `result.dayId` is set here), or held until a commit succeeds when it cannot be
  // written. From then on the day counts as guessed.
  void keepPractice(PracticeDay result);
  // Results not written yet, newest last.
  std::vector<PracticeDay> pendingPractice() const { return m_keeping.pendingPractice(); }
  // The program's end: commits, keeps the windows' places and lets the main window go.
  void finish();
  // Lets the main window go without committing (it may then be taken down before the keeper).
  void release();
  // The main window's close: commits, and when the day's play could not be kept asks (modal)
  // whether to save the day's CSV files first, close anyway or go on playing. True to close.
  bool mayClose();
  // The question's buttons, for those who answer it.
  static QString saveCsvButtonText();
  static QString closeAnywayButtonText();

  // The history window, made on first use; showHistory commits the day first, so that its row
  // shows the day as it stands.
  HistoryWindow& historyWindow();
  void showHistory();
  // The practice window, made on first use, with the results kept and those still waiting.
  PracticeWindow& practiceWindow();
  void showPractice();

  // The database's key of the day being played; 0 until its first commit.
  std::int64_t dayId() const noexcept { return m_keeping.dayId(); }
  const DaySummary& summary() const noexcept { return m_keeping.summary(); }
  // What the last commit (or the store's start-up) came to.
  const StoreStatus& status() const noexcept { return m_keeping.status(); }
  DayKeeping& keeping() noexcept { return m_keeping; }
  // The message box that tells of a fault; null until one was told.
  QMessageBox* notice() const { return m_pNotice.get(); }
  // The words for a fault of the store, as the player reads them.
  QString faultText(const StoreStatus& status) const;
  // The local time now as the days are stamped with it: ISO 8601 with its UTC offset.
  static std::string now() { return DayKeeping::now(); }

 private:
  // KeepingDisplay.
  void tellFault(KeepingFault what, const StoreStatus& status) override;
  void committed(const StoreStatus& status) override;
  void practiceWritten() override { refreshPractice(); }
  QString startText(const DayKeeping::StartNotice& notice) const;
  void tell(const QString& title, const QString& text);
  void refreshPractice();
  void placeWindows();
  // The windows' places and the pace of auto play, for the next start.
  void saveWindowPlaces();

  DayStore* m_pStore;
  ProgramSettings* m_pSettings;
  DayKeeping m_keeping;
  MainWindow* m_pWindow = nullptr;
  std::unique_ptr<HistoryWindow> m_pHistory;
  bool m_bEstimateKept = false;
  std::unique_ptr<PracticeWindow> m_pPractice;
  std::unique_ptr<QMessageBox> m_pNotice;
};

}  // namespace pachislot
