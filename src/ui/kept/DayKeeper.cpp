/*
 * Connects a DayKeeping, which keeps the day in the store, with the program's windows and with the
 * player. keep() attaches a main window, begins the keeping and installs callbacks on the window;
 * endDay() or finish() later saves the window places and detaches it through release(). In
 * between, the keeping reports back through the display set in the constructor, and store faults
 * become words in faultText(). m_pWindow is null whenever no window is attached, and several
 * methods return early on that. The history and practice windows are made when first asked for, so
 * code that updates them checks for null first.
 */
#include "ui/kept/DayKeeper.h"

#include <QAction>
#include <QDateTime>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "store/DayStore.h"
#include "ui/data/DataWindow.h"
#include "ui/kept/HistoryWindow.h"
#include "ui/kept/PracticeWindow.h"
#include "ui/play/MainWindow.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/PlayHold.h"
#include "ui/widgets/ProgramSettings.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

namespace {

// A day without a balance shows "---" and no yen sign, and a day whose setting is not shown gets a
// remark at the end. The chained arg() calls fill the places in rising order, so a new place needs
// its call at the matching position.
QString dayLine(const DaySummary& day) {
  return QStringLiteral("%1 から %2ゲーム　BIG %3回　REG %4回　差枚 %5枚　収支 %6%7")
      .arg(HistoryWindow::startText(day))
      .arg(day.games)
      .arg(day.bigs)
      .arg(day.regs)
      .arg(signedText(day.netMedals))
      .arg(day.balance ? signedText(*day.balance) + QStringLiteral("円") : QStringLiteral("---"))
      .arg(day.settingShown() ? QString() : QStringLiteral("　(設定を伏せた日)"));
}

}  // namespace

DayKeeper::DayKeeper(DayStore* store, ProgramSettings* settings, const StoreStatus& opened)
    : m_pStore(store), m_pSettings(settings), m_keeping(store, opened) {
  // The display and the guard are in place before keep() can begin a day, so the first commit
  // already has both.
  m_keeping.setDisplay(this);
  m_keeping.setGuard(
      [](const std::function<void()>& commit) { ErrorBoundary::guardHandler(commit); });
}

DayKeeper::~DayKeeper() {
  release();
}

// The callbacks on the window hold this object's address, so they are taken off before the window
// is forgotten. A later call, such as the destructor's after finish(), finds m_pWindow null and
// only releases the keeping again.
void DayKeeper::release() {
  m_keeping.release();
  if (m_pWindow != nullptr) {
    m_pWindow->setCloseGuard(nullptr);
    m_pWindow->dataWindow()->setHistoryOpener(nullptr);
    m_pWindow->dataWindow()->setPriorListener(nullptr);
  }
  m_pWindow = nullptr;
}

QString DayKeeper::questionTitle() {
  return QStringLiteral("前回の続き");
}

QString DayKeeper::resumeButtonText() {
  return QStringLiteral("前回の続きから");
}

QString DayKeeper::newDayButtonText() {
  return QStringLiteral("新しい日");
}

// Returns true to go on with the day. Only the new-day button gives false, because closing the
// question counts as the resume button.
bool DayKeeper::askToResume(const DaySummary& day, QWidget* parent,
                            const std::vector<DaySummary>& others) {
  QString text = QStringLiteral(
                     "前回の日が終わっていません。\n%1\n\n"
                     "続きから打ちますか？ 新しい日にすると、前回の日は終わった日と"
                     "して履歴に残ります。")
                     .arg(dayLine(day));
  if (!others.empty()) {
    // The others are left as they are: each is offered in its turn at a later start.
    text += QStringLiteral(
                "\n\nほかにも終わっていない日が%1日あります (どれも履歴に残り、"
                "この日が終わると次の起動で続きを聞きます):")
                .arg(others.size());
    for (const DaySummary& other : others) text += QStringLiteral("\n") + dayLine(other);
  }
  QMessageBox ask(QMessageBox::Question, questionTitle(), text, QMessageBox::NoButton, parent);
  QPushButton* resume = ask.addButton(resumeButtonText(), QMessageBox::AcceptRole);
  ask.addButton(newDayButtonText(), QMessageBox::DestructiveRole);
  ask.setDefaultButton(resume);
  ask.setEscapeButton(resume);  // closing the question loses nothing
  PlayHold::exec(ask);
  return ask.clickedButton() == resume;
}

// Only the window's address is kept, so the window must live until endDay(), finish() or release()
// has detached it.
void DayKeeper::keep(MainWindow& window, std::optional<Unended> resumed,
                     const std::optional<DaySummary>& previous) {
  m_pWindow = &window;
  window.load();
  placeWindows();
  // The estimate callback below holds this pointer after keep() has returned, so it must stay
  // valid for as long as the keeping may ask for an estimate.
  DataWindow* data = window.dataWindow();
  // The estimate kept with each commit is the one the data window leads with: the day read draw
  // by draw where its log allows it, else the counts'.
  const bool restored = m_keeping.begin(
      window.day(),
      [data] {
        return DayKeeping::Estimate{data->leadingEstimate(), data->priorText().toStdString(),
                                    data->leadsWithSequence() ? DaySummary::EstimateFrom::Sequence
                                                              : DaySummary::EstimateFrom::Counts};
      },
      std::move(resumed), previous);
  if (restored) {
    // The panel as the day stands, put back.
    window.panel()->showFromMachine();
    window.panel()->focusLiveCommand();
  }
  // The estimate's prior: a resumed day's own, else the one the player chose last; each choice is
  // kept for the next start at once.
  QString prior = m_pSettings != nullptr ? m_pSettings->priorText() : QString();
  // Read after begin(), which takes up the resumed day. With neither a settings object nor a prior
  // of the day's own, the text stays empty.
  if (summary().prior) prior = QString::fromStdString(*summary().prior);
  window.dataWindow()->setPriorText(prior);
  // Set after the prior has been put in, so that putting it in cannot reach this listener and be
  // stored as a choice of the player's.
  window.dataWindow()->setPriorListener([this](const QString& chosen) {
    if (m_pSettings == nullptr) return;
    m_pSettings->setPriorText(chosen);
    m_pSettings->sync();
  });

  // The action belongs to the window and goes with it. Its shortcut works from whichever of the
  // program's windows is active, and having this object as the connection's context ends the
  // connection if the keeper goes first.
  auto* history = new QAction(QStringLiteral("履歴…"), &window);
  history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  history->setShortcutContext(Qt::ApplicationShortcut);
  connect(history, &QAction::triggered, this,
          [this] { ErrorBoundary::guardHandler([this] { showHistory(); }); });
  window.addAction(history);
  window.dataWindow()->setHistoryOpener([this] { showHistory(); });
  window.setCloseGuard([this] { return mayClose(); });

  // A history window left from an earlier day must learn which day is now being played.
  if (m_pHistory != nullptr) m_pHistory->setCurrentDay(dayId());

  if (const auto notice = m_keeping.takeStartNotice()) {
    const QString text = startText(*notice);
    // Put off until the event loop runs again, so the notice does not appear in the middle of
    // keep(). The text is copied because the notice is a local, and the call is dropped if this
    // object is gone by then.
    QTimer::singleShot(0, this, [this, text] { tell(QStringLiteral("日の記録"), text); });
  }
}

QString DayKeeper::startText(const DayKeeping::StartNotice& notice) const {
  switch (notice.kind) {
    case DayKeeping::StartNotice::Kind::StoreFault:
      return faultText(notice.status);
    case DayKeeping::StartNotice::Kind::Unresumable:
      // The arg() with two texts fills both places at once, so a percent sign followed by a digit
      // within the day's line or the reason is not taken for a place.
      return QStringLiteral(
                 "前回の日 (%1) は続きから打てません: %2\n"
                 "その日は終わった日として履歴に残しました。")
          .arg(dayLine(notice.day), fromUtf8(notice.reason));
    case DayKeeping::StartNotice::Kind::NotRestored:
      return QStringLiteral("前回の日は続きから打てません: %1").arg(fromUtf8(notice.reason));
  }
  // Reached only by a value that none of the cases names.
  return {};
}

void DayKeeper::endDay() {
  if (m_pWindow == nullptr) return;
  // The id is taken before the keeping ends the day, as the history window needs it afterwards.
  const std::int64_t ended = dayId();
  m_keeping.endDay();
  // Must come before release(), which clears the m_pWindow that the saving reads.
  saveWindowPlaces();
  release();
  if (m_pHistory != nullptr) {
    // Here 0 means that no day is being played. The ended day is then reported by its own id so
    // that its row is brought up to date.
    m_pHistory->setCurrentDay(0);
    if (ended != 0) m_pHistory->dayCommitted(ended);
  }
}

// The result goes to the keeping first, so that the two windows are refreshed after it has been
// handed over. An id of 0 means there is no day to refresh in the history.
void DayKeeper::keepPractice(PracticeDay result) {
  m_keeping.keepPractice(std::move(result));
  if (m_pHistory != nullptr && dayId() != 0) m_pHistory->dayCommitted(dayId());
  refreshPractice();
}

// The pending result is passed on even to a hidden window, while the reload is spent only on a
// visible one.
void DayKeeper::refreshPractice() {
  if (m_pPractice == nullptr) return;
  m_pPractice->setPending(pendingPractice());
  if (m_pPractice->isVisible()) m_pPractice->reload();
}

// A second call does nothing, since release() has cleared m_pWindow by then.
void DayKeeper::finish() {
  if (m_pWindow == nullptr) return;
  const ErrorBoundary& boundary = ErrorBoundary::current();
  // A game ended by an error is not kept: its last commit stands.
  if (!boundary.ending() || boundary.exitCode() == 0) m_keeping.commitNow();
  // The window places are saved whether or not the day was committed, and before release() forgets
  // the window.
  saveWindowPlaces();
  release();
}

QString DayKeeper::saveCsvButtonText() {
  return QStringLiteral("CSV保存…");
}

QString DayKeeper::closeAnywayButtonText() {
  return QStringLiteral("保存せずに閉じる");
}

// Returns true when the window may close: there is no window attached, nothing unkept is left, the
// player gives the day up, or the CSV files were saved.
bool DayKeeper::mayClose() {
  if (m_pWindow == nullptr) return true;
  commitNow();  // the last try: a store that came free keeps the day now
  if (!m_keeping.playUnkept()) return true;
  // Only the first line of faultText() goes into the question; the advice to play on, the file's
  // path and the detail come after a line break and are cut off.
  QMessageBox ask(QMessageBox::Warning, QStringLiteral("保存されていない日"),
                  QStringLiteral("今日の日 (%1ゲーム) は保存できていません。閉じると、この日の"
                                 "遊びは失われます。\n%2")
                      .arg(m_pWindow->tarnis().games())
                      .arg(faultText(status()).section(QLatin1Char('\n'), 0, 0)),
                  QMessageBox::NoButton, m_pWindow);
  ask.setObjectName(QStringLiteral("UnkeptQuestion"));
  QPushButton* save = ask.addButton(saveCsvButtonText(), QMessageBox::AcceptRole);
  QPushButton* close = ask.addButton(closeAnywayButtonText(), QMessageBox::DestructiveRole);
  QPushButton* stay = ask.addButton(QStringLiteral("やめる"), QMessageBox::RejectRole);
  ask.setDefaultButton(save);
  // Closing the question counts as staying, so a stray Escape key does not lose the day.
  ask.setEscapeButton(stay);
  PlayHold::exec(ask);
  if (ask.clickedButton() == close) return true;
  // Closed once the files are written; a cancelled or failed save (said) leaves the window open.
  if (ask.clickedButton() == save) return m_pWindow->dataWindow()->saver().save();
  return false;
}

// Puts the message together in up to four parts: what went wrong, the promise of a later save, the
// database's path and the store's own detail in brackets. Without a fault the text is empty, which
// committed() and the history window use as "no problem".
QString DayKeeper::faultText(const StoreStatus& status) const {
  QString text;
  // Whether the promise of a later save is added. It is turned off where it would be untrue or
  // pointless: a new database already takes the days, a newer version's file is not written to, or
  // there is no folder to save in.
  bool goesOn = true;
  switch (status.fault()) {
    case StoreFault::None:
      return {};
    case StoreFault::Locked:
      text = QStringLiteral(
          "日の記録を保存できません。別の pachislot か別のプログラムが、このデータ"
          "を使っています。");
      break;
    case StoreFault::ReadOnly:
      text = QStringLiteral(
          "日の記録を保存できません。データのフォルダかファイルに書き込めません"
          "。");
      break;
    case StoreFault::Full:
      text = QStringLiteral("日の記録を保存できません。ディスクがいっぱいです。");
      break;
    case StoreFault::Corrupt:
      text = QStringLiteral(
                 "データベースが壊れていました。壊れたファイルは書き換えずに、次の名前で"
                 "残してあります:\n%1\n新しいデータベースを作り、日の記録はそこに保存"
                 "します。")
                 .arg(m_pStore != nullptr ? m_pStore->setAsidePath() : QString());
      goesOn = false;
      break;
    case StoreFault::TooNew:
      text = QStringLiteral(
          "このデータベースは、これより新しい版の pachislot で作られています。"
          "この版はそのファイルに書き込みません。この版で遊んだ日は保存されません "
          "(閉じる前に、CSV保存…で日を残せます)。");
      goesOn = false;
      break;
    case StoreFault::Failed:
      // One fault with two causes: an empty folder means that there is nowhere to save at all,
      // while otherwise the store has a place and saving to it failed.
      if (m_pStore != nullptr && m_pStore->folder().isEmpty()) {
        // No home folder: nothing is kept in this run, the player says where with --data-dir.
        text = QStringLiteral(
            "ホームフォルダがないため、日の記録は保存しません。このまま遊べますが、閉じると"
            "今日の日は残りません。\npachislot --data-dir フォルダ で起動すると、そのフォルダに"
            "保存します。");
        goesOn = false;
        break;
      }
      text = QStringLiteral("日の記録を保存できません。");
      break;
  }
  if (goesOn) {
    text += QStringLiteral(
        "\nこのまま遊べます。今日の日はメモリに残り、保存できるようになれば次"
        "の区切り (ボーナスの終わり、自動プレイの停止、終了) でまとめて保存"
        "します。");
  }
  // The path is named only when the store has a folder; without one there is no file to point to.
  if (m_pStore != nullptr && !m_pStore->folder().isEmpty()) {
    text += QStringLiteral("\n\n") + m_pStore->filePath();
  }
  if (!status.detail().empty()) text += QStringLiteral("\n(") + fromUtf8(status.detail()) + ")";
  return text;
}

// The fault's words are the same in each case; what was being kept decides the title.
void DayKeeper::tellFault(KeepingFault what, const StoreStatus& status) {
  switch (what) {
    case KeepingFault::Commit:
      tell(QStringLiteral("日の記録を保存できません"), faultText(status));
      return;
    case KeepingFault::Practice:
      tell(QStringLiteral("練習の記録を保存できません"), faultText(status));
      return;
    case KeepingFault::SetAside:
      tell(QStringLiteral("日の記録"), faultText(status));
      return;
  }
}

void DayKeeper::committed(const StoreStatus& status) {
  if (m_pHistory == nullptr) return;
  // A commit that worked passes an empty text, which takes away the problem shown by an earlier
  // one that failed.
  m_pHistory->setProblem(status.ok() ? QString() : faultText(status));
  m_pHistory->setCurrentDay(dayId());
  // Only the day's own row: the cost of a commit does not grow with the days kept.
  if (status.ok() && dayId() != 0) {
    m_pHistory->dayCommitted(dayId());
  } else if (m_pHistory->isVisible()) {
    m_pHistory->reload();
  }
}

// One box serves all notices: a new one replaces the words of one still open, so repeated faults
// do not pile up windows. show() returns at once, and the caller does not wait for an answer.
void DayKeeper::tell(const QString& title, const QString& text) {
  if (m_pNotice == nullptr) {
    // A window of its own: it may outlive the main window, which never owns it.
    m_pNotice = std::make_unique<QMessageBox>(QMessageBox::Warning, title, text, QMessageBox::Ok);
    m_pNotice->setObjectName(QStringLiteral("KeepNotice"));
    m_pNotice->setModal(false);  // play goes on under it
  }
  m_pNotice->setWindowTitle(title);
  m_pNotice->setText(text);
  m_pNotice->show();
  m_pNotice->raise();
}

// Remembered even while there is no history window, because historyWindow() hands it over when it
// makes one.
void DayKeeper::setEstimateKept(bool kept) {
  m_bEstimateKept = kept;
  if (m_pHistory != nullptr) m_pHistory->setEstimateKept(kept);
}

// Made at the first call and owned here. The current day, the estimate flag and any standing
// problem are given to it now, since updates sent before it existed were skipped.
HistoryWindow& DayKeeper::historyWindow() {
  if (m_pHistory == nullptr) {
    m_pHistory = std::make_unique<HistoryWindow>(m_keeping.openStore());
    m_pHistory->setCurrentDay(dayId());
    m_pHistory->setEstimateKept(m_bEstimateKept);
    if (!status().ok()) m_pHistory->setProblem(faultText(status()));
    if (m_pSettings != nullptr) {
      m_pSettings->restoreWindow(QStringLiteral("history"), *m_pHistory);
    }
  }
  return *m_pHistory;
}

void DayKeeper::showHistory() {
  // The day being played as it stands now, not as its last bonus left it.
  commitNow();
  HistoryWindow& history = historyWindow();
  // The store is handed over at each showing, not just when the window is made.
  history.setStore(m_keeping.openStore());
  history.show();
  history.raise();
  history.activateWindow();
}

// Unlike the store and the window's place, the pending result is renewed on every call, as it may
// have changed since the window was made.
PracticeWindow& DayKeeper::practiceWindow() {
  if (m_pPractice == nullptr) {
    m_pPractice = std::make_unique<PracticeWindow>(m_keeping.openStore());
    if (m_pSettings != nullptr) {
      m_pSettings->restoreWindow(QStringLiteral("practice"), *m_pPractice);
    }
  }
  m_pPractice->setPending(pendingPractice());
  return *m_pPractice;
}

void DayKeeper::showPractice() {
  PracticeWindow& practice = practiceWindow();
  practice.setStore(m_keeping.openStore());
  practice.show();
  practice.raise();
  practice.activateWindow();
}

// The names given here must match those in saveWindowPlaces(), or a window would not find its
// place again. The history and practice windows are placed when they are made.
void DayKeeper::placeWindows() {
  if (m_pSettings == nullptr || m_pWindow == nullptr) return;
  m_pSettings->restoreWindow(QStringLiteral("main"), *m_pWindow);
  m_pSettings->restoreWindow(QStringLiteral("record"), *m_pWindow->recordWindow());
  m_pSettings->restoreWindow(QStringLiteral("data"), *m_pWindow->dataWindow());
}

void DayKeeper::saveWindowPlaces() {
  if (m_pSettings == nullptr || m_pWindow == nullptr) return;
  m_pSettings->saveWindow(QStringLiteral("main"), *m_pWindow);
  m_pSettings->saveWindow(QStringLiteral("record"), *m_pWindow->recordWindow());
  m_pSettings->saveWindow(QStringLiteral("data"), *m_pWindow->dataWindow());
  // A window that was never opened in this run is skipped, so this leaves alone whatever place was
  // stored for it earlier.
  if (m_pHistory != nullptr) m_pSettings->saveWindow(QStringLiteral("history"), *m_pHistory);
  if (m_pPractice != nullptr) m_pSettings->saveWindow(QStringLiteral("practice"), *m_pPractice);
  m_pSettings->setAutoSpeed(m_pWindow->autoSpeed());
  // Last, so that the places and the speed set above are written out together.
  m_pSettings->sync();
}

}  // namespace pachislot
