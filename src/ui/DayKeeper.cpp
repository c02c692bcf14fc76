/*
 * Carries a day of play between the main window and the database. At start-up an unended day is
 * looked up and offered, then keep() binds a window to the keeper and hooks its milestones, whose
 * reports lead through commitSoon() to commitNow(). That one takes a snapshot of the day, fills
 * m_summary from it and writes both; finish() and endDay() commit too, save the window places and
 * then release the window. The id in m_summary ties these steps together: while it is 0 the day
 * has no row, and practice results of that day have to wait in m_pending. m_told holds back a
 * repeated notice of the same fault.
 */
#include "ui/DayKeeper.h"

#include <QAction>
#include <QDateTime>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "ui/DataWindow.h"
#include "store/DayStore.h"
#include "ui/ErrorBoundary.h"
#include "ui/FigureText.h"
#include "ui/HistoryWindow.h"
#include "ui/MainWindow.h"
#include "ui/PlayHold.h"
#include "ui/PracticeWindow.h"
#include "ui/ProgramSettings.h"
#include "ui/RecordWindow.h"
#include "ui/SlotPanelWidget.h"
#include "ui/Utf8Text.h"

namespace pachislot {

namespace {

static_assert(kKeptSettings == kSettingCount, "a day keeps the estimate of every setting");

// Puts a state back into the window's day, just started, and shows the panel as it stands.
void restoreDay(MainWindow& window, const DayState& state) {
  // The panel is drawn from the machine, so the state has to be back in place first. A
  // RuntimeError thrown on the way is caught in keep(), which then starts a new day instead.
  window.day().restore(state);
  window.panel()->showFromMachine();
  window.panel()->focusLiveCommand();
}

// The summary's figures from the day's state.
void summarise(const DayState& state, DaySummary& summary) {
  // Writes just the fields that follow from play. The id, startedAt, style.hidden, drawnFrom and
  // answered are left alone, so a hidden day stays hidden through its commits.
  const SlotState& slot = state.slot;
  const TarnisState& accounts = state.accounts;
  // The machine counts levels from 0 and the summary settings from 1: level 3 is kept as setting
  // 4.
  summary.style.setting = slot.level + 1;
  summary.style.stopRate = playedStopRate(slot.stopRate);
  summary.style.hazushi = slot.check2 ? std::optional<int>(slot.hazushiGames) : std::nullopt;
  // The rate is read from text, so it can come out as nothing usable. Zero, a negative number, an
  // infinity or NaN is kept as no rate.
  const double rate = valLenient(accounts.rateText);
  summary.style.exchangeRate =
      std::isfinite(rate) && rate > 0.0 ? std::optional<double>(rate) : std::nullopt;
  summary.games = accounts.games;
  summary.bigs = accounts.bigCount;
  summary.regs = accounts.regCount;
  // As the slump graph and the data window have it: up to the last settled game.
  summary.netMedals = state.data.counts.netMedals();
  // Widened before the subtraction so that the difference cannot overflow 32 bits. Starting with
  // 10000 and holding 7000 gives 3000 spent; holding more than at the start gives a negative
  // figure.
  summary.moneySpent = std::int64_t{accounts.startMoney} - accounts.money;
  // Rounded to the nearest whole number, halves away from zero: 1234.5 becomes 1235 and -1234.5
  // becomes -1235. A missing balance stays missing and is not turned into 0, and dayLine() shows
  // it as dashes.
  summary.balance = accounts.balance ? std::optional<std::int64_t>(std::llround(*accounts.balance))
                                     : std::nullopt;
}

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
    : m_pStore(store), m_pSettings(settings), m_status(opened) {
  // No window exists yet, so the text waits in m_sStartNotice until keep() shows it. Setting
  // m_told here stops the next commit from telling the same fault a second time.
  if (m_pStore != nullptr && !opened.ok()) {
    m_sStartNotice = faultText(opened);
    m_told = opened.fault();
  }
}

DayKeeper::~DayKeeper() {
  release();
}

void DayKeeper::release() {
  // The milestone pointer and both callbacks lead back to this keeper, so they are taken out while
  // the window is still there. A second call finds no window and does nothing, which lets the
  // destructor call this after finish() or endDay().
  if (m_pWindow != nullptr) {
    m_pWindow->tarnis().setMilestones(nullptr);
    m_pWindow->dataWindow()->setHistoryOpener(nullptr);
    m_pWindow->dataWindow()->setPriorListener(nullptr);
  }
  m_pWindow = nullptr;
}

std::string DayKeeper::now() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc();
  // The sign is printed on its own, so hours and minutes come from the absolute offset. An offset
  // of -12600 seconds gives 210 minutes and the suffix "-03:30"; 32400 seconds gives "+09:00".
  const int minutes = std::abs(offset) / 60;
  return (now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
          QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60))
      .toStdString();
}

std::optional<DayKeeper::Unended> DayKeeper::unendedDay() {
  if (m_pStore == nullptr || !m_pStore->isOpen()) return std::nullopt;
  std::vector<DaySummary> days;
  if (!m_pStore->listDays(days).ok()) return std::nullopt;
  std::optional<Unended> found;
  // The first day that reads well is kept and later ones in the list are ended, so this relies on
  // listDays() giving the latest day first. A day that fails is ended and the search goes on, so
  // an older one may still be offered.
  for (const DaySummary& day : days) {
    if (day.ended()) continue;
    if (found) {
      // The time of the last save stands as the end, because play after it left no trace in the
      // database.
      m_pStore->endDay(day.id, day.savedAt);  // only the last one is offered
      continue;
    }
    Unended unended{day, {}};
    std::optional<std::string> text;
    std::optional<std::string> error;
    // The records and the series are read into the same state that the text is parsed into below.
    // The check comes after all three, so that it judges the day as a whole. The first read that
    // fails skips the rest.
    if (!m_pStore->readBonuses(day.id, unended.state.records).ok() ||
        !m_pStore->readSeries(day.id, unended.state.data.series).ok() ||
        !m_pStore->readState(day.id, text).ok()) {
      error = "the database could not be read";
    } else if (!text) {
      error = "no state was kept";
    } else {
      error = readDayStateText(*text, unended.state);
      if (!error) error = checkDayState(unended.state);
    }
    if (error) {
      m_pStore->endDay(day.id, day.savedAt);
      m_sStartNotice = QStringLiteral(
                           "前回の日 (%1) は続きから打てません: %2\n"
                           "その日は終わった日として履歴に残しました。")
                           .arg(dayLine(day), fromUtf8(*error));
      continue;
    }
    found = std::move(unended);
  }
  return found;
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

bool DayKeeper::askToResume(const DaySummary& day, QWidget* parent) {
  QMessageBox ask(QMessageBox::Question, questionTitle(),
                  QStringLiteral("前回の日が終わっていません。\n%1\n\n"
                                 "続きから打ちますか？ 新しい日にすると、前回の日は終わった日と"
                                 "して履歴に残ります。")
                      .arg(dayLine(day)),
                  QMessageBox::NoButton, parent);
  QPushButton* resume = ask.addButton(resumeButtonText(), QMessageBox::AcceptRole);
  ask.addButton(newDayButtonText(), QMessageBox::DestructiveRole);
  ask.setDefaultButton(resume);
  ask.setEscapeButton(resume);  // closing the question loses nothing
  PlayHold::exec(ask);
  // Escape and the close button count as a press of the resume button, so they give true as well.
  return ask.clickedButton() == resume;
}

void DayKeeper::keep(MainWindow& window, std::optional<Unended> resumed,
                     const std::optional<DaySummary>& previous) {
  m_pWindow = &window;
  // The state is put back into a day that has just started, so the window has to be loaded before
  // restoreDay() runs.
  window.load();
  placeWindows();
  if (resumed) {
    try {
      restoreDay(window, resumed->state);
      // Taken over once the restore has succeeded. Its id comes along, so later commits go on with
      // the same day instead of adding another.
      m_summary = resumed->summary;
    } catch (const RuntimeError& error) {
      m_sStartNotice =
          QStringLiteral("前回の日は続きから打てません: %1").arg(fromUtf8(error.description()));
      if (m_pStore != nullptr) m_pStore->endDay(resumed->summary.id, resumed->summary.savedAt);
      // Emptied so that the branch below runs and the window gets a new day with its own summary.
      resumed.reset();
    }
  }
  if (!resumed) {
    if (previous && m_pStore != nullptr && m_pStore->isOpen()) {
      m_pStore->endDay(previous->id, previous->savedAt);
    }
    // A fresh summary has id 0: the new day gets its row at its first commit, not here.
    m_summary = DaySummary{};
    m_summary.startedAt = now();
  }
  // The estimate's prior: a resumed day's own, else the one the player chose last; each choice is
  // kept for the next start at once.
  QString prior = m_pSettings != nullptr ? m_pSettings->priorText() : QString();
  if (m_summary.prior) prior = QString::fromStdString(*m_summary.prior);
  // Set before the listener is attached, so that putting back a resumed day's prior cannot be
  // saved as a new choice of the player.
  window.dataWindow()->setPriorText(prior);
  window.dataWindow()->setPriorListener([this](const QString& chosen) {
    if (m_pSettings == nullptr) return;
    m_pSettings->setPriorText(chosen);
    m_pSettings->sync();
  });
  // Attached after the load and the restore. A milestone reported earlier would ask for a commit
  // while m_summary did not yet describe this day.
  window.tarnis().setMilestones(this);

  // The window is the action's parent and deletes it. The keeper is the context of the connection,
  // so the shortcut stops calling it once the keeper is gone.
  auto* history = new QAction(QStringLiteral("履歴…"), &window);
  history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  history->setShortcutContext(Qt::ApplicationShortcut);
  connect(history, &QAction::triggered, this,
          [this] { ErrorBoundary::guardHandler([this] { showHistory(); }); });
  window.addAction(history);
  window.dataWindow()->setHistoryOpener([this] { showHistory(); });

  // The history window can be left over from an earlier day of this run and would still mark that
  // day as the current one.
  if (m_pHistory != nullptr) m_pHistory->setCurrentDay(m_summary.id);

  if (!m_sStartNotice.isEmpty()) {
    const QString text = m_sStartNotice;
    m_sStartNotice.clear();  // told once, not again for a later day of the run
    // Runs when control is back in the event loop, after the caller has finished its start-up. The
    // text is captured by value because the member has just been cleared.
    QTimer::singleShot(0, this, [this, text] { tell(QStringLiteral("日の記録"), text); });
  }
}

void DayKeeper::endDay() {
  if (m_pWindow == nullptr) return;
  // Comes first because this commit may be the one that gives the day its id, which the steps
  // below need.
  commitNow();
  if (m_summary.id != 0 && m_pStore != nullptr && m_pStore->isOpen()) {
    m_pStore->endDay(m_summary.id, now());
  }
  // Results of this day still waiting keep its id (0 when it never reached the file).
  for (PendingPractice& pending : m_pending) {
    // Without this, a result still waiting from day 12 would be written under the id of day 13
    // once the next day is committed.
    if (pending.ofCurrentDay) {
      pending.day.dayId = m_summary.id;
      pending.ofCurrentDay = false;
    }
  }
  // Has to come before release(), since without a window there is nothing to read the places from
  // and the call returns at once.
  saveWindowPlaces();
  release();
  m_summary = DaySummary{};
  if (m_pHistory != nullptr) {
    m_pHistory->setCurrentDay(0);
    if (m_pHistory->isVisible()) m_pHistory->reload();
  }
}

void DayKeeper::markHidden(const std::array<double, kKeptSettings>& weights) {
  // Call this after keep(), which replaces m_summary and would wipe these marks. With answered
  // false, settingHidden() is true until keepPractice() is called.
  m_summary.style.hidden = true;
  m_summary.drawnFrom = weights;
  m_summary.answered = false;
}

void DayKeeper::keepPractice(PracticeDay result) {
  // Set before the commit because dayBegun() looks at it: a day guessed before the first bet still
  // gets a row, and with it the id that the result needs.
  m_summary.answered = true;  // kept from now on, even with nothing played
  commitNow();
  m_pending.push_back({std::move(result), true});
  writePending();
  if (m_pHistory != nullptr && m_pHistory->isVisible()) m_pHistory->reload();
  refreshPractice();
}

std::vector<PracticeDay> DayKeeper::pendingPractice() const {
  std::vector<PracticeDay> days;
  for (const PendingPractice& pending : m_pending) {
    days.push_back(pending.day);
    // The copy gets the id as it is now. The waiting entry keeps its flag and takes the id when it
    // is written.
    if (pending.ofCurrentDay) days.back().dayId = m_summary.id;
  }
  return days;
}

// Writes the results waiting, oldest first, while the store takes them.
void DayKeeper::writePending() {
  if (m_pStore == nullptr || !m_pStore->isOpen()) return;
  while (!m_pending.empty()) {
    PendingPractice& next = m_pending.front();
    if (next.ofCurrentDay) {
      // Ends the whole pass, so entries behind this one wait too and the order is kept.
      if (m_summary.id == 0) return;  // the day itself is not in the file yet
      next.day.dayId = m_summary.id;
    }
    const StoreStatus status = m_pStore->addPractice(next.day);
    if (!status.ok()) {
      if (status.fault() != m_told) {
        m_told = status.fault();
        tell(QStringLiteral("練習の記録を保存できません"), faultText(status));
      }
      m_status = status;
      return;
    }
    // Removed once the store has taken it. After a failure the entry stays in front and is tried
    // again at the next pass.
    m_pending.erase(m_pending.begin());
  }
}

void DayKeeper::refreshPractice() {
  if (m_pPractice == nullptr) return;
  m_pPractice->setPending(pendingPractice());
  if (m_pPractice->isVisible()) m_pPractice->reload();
}

bool DayKeeper::dayBegun() const {
  // Needs a window; commitNow() checks for one before asking. A day that already has an id counts
  // as begun, so a resumed day is saved again even if nothing more is played.
  const Tarnis& tarnis = m_pWindow->tarnis();
  return m_summary.id != 0 || m_summary.answered || tarnis.medalsBetTotal() > 0 ||
         tarnis.money() != tarnis.startMoney() || tarnis.scoreGraph().ScoreGrid1.recordCount() > 0;
}

void DayKeeper::commitSoon() {
  // Several milestones before the timer fires share one commit, as when a bonus ends and auto play
  // stops in the same phase.
  if (m_bCommitDue) return;
  m_bCommitDue = true;
  // After the phase that reached the point: the day then stands between two presses.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the commit, so that a milestone reached during it can ask for another, and an
    // exception cannot leave the flag set and block all later ones.
    m_bCommitDue = false;
    ErrorBoundary::guardHandler([this] { commitNow(); });
  });
}

StoreStatus DayKeeper::commitNow() {
  if (m_pWindow == nullptr || m_pStore == nullptr || !dayBegun()) return m_status;
  if (!m_pStore->isOpen()) {
    // A database from a later version is not opened again. After other faults each commit point
    // makes a new attempt.
    if (m_status.fault() == StoreFault::TooNew) return m_status;
    m_status = m_pStore->open();
    if (!m_pStore->isOpen()) {
      if (m_status.fault() != m_told) {
        m_told = m_status.fault();
        tell(QStringLiteral("日の記録を保存できません"), faultText(m_status));
      }
      return m_status;
    }
  }
  // One snapshot feeds the summary, the records, the series and the state text, so the parts
  // written together agree with each other.
  const DayState state = m_pWindow->day().state();
  summarise(state, m_summary);
  m_summary.estimate = m_pWindow->dataWindow()->estimate();
  m_summary.prior = m_pWindow->dataWindow()->priorText().toStdString();
  m_summary.savedAt = now();
  m_status = m_pStore->commit(m_summary, state.records, state.data.series, dayStateText(state));
  if (m_status.ok()) {
    // A fault that comes back after a good commit is news again and will be told.
    m_told = StoreFault::None;
    if (!m_pending.empty()) {
      writePending();
      refreshPractice();
    }
  } else if (m_status.fault() == StoreFault::Corrupt && m_pStore->isOpen()) {
    // Shown whatever m_told holds, and worded before m_status is overwritten. The status then
    // becomes good, so the history window shows no problem for it.
    tell(QStringLiteral("日の記録"), faultText(m_status));  // set aside, and kept in a new file
    m_status = StoreStatus::done();
    m_told = StoreFault::None;
  } else if (m_status.fault() != m_told) {
    m_told = m_status.fault();
    tell(QStringLiteral("日の記録を保存できません"), faultText(m_status));
  }
  if (m_pHistory != nullptr) {
    m_pHistory->setProblem(m_status.ok() ? QString() : faultText(m_status));
    m_pHistory->setCurrentDay(m_summary.id);
    if (m_pHistory->isVisible()) m_pHistory->reload();
  }
  return m_status;
}

void DayKeeper::finish() {
  if (m_pWindow == nullptr) return;
  const ErrorBoundary& boundary = ErrorBoundary::current();
  // A game ended by an error is not kept: its last commit stands.
  if (!boundary.ending() || boundary.exitCode() == 0) commitNow();
  saveWindowPlaces();
  release();
}

QString DayKeeper::faultText(const StoreStatus& status) const {
  QString text;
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
          "この版はそのファイルに書き込みません。");
      break;
    case StoreFault::Failed:
      text = QStringLiteral("日の記録を保存できません。");
      break;
  }
  // Left out for a damaged file, whose own text already says where the day is saved from now on.
  if (goesOn) {
    text += QStringLiteral(
        "\nこのまま遊べます。今日の日はメモリに残り、保存できるようになれば次"
        "の区切り (ボーナスの終わり、自動プレイの停止、終了) でまとめて保存"
        "します。");
  }
  if (m_pStore != nullptr) text += QStringLiteral("\n\n") + m_pStore->filePath();
  if (!status.detail().empty()) text += QStringLiteral("\n(") + fromUtf8(status.detail()) + ")";
  return text;
}

void DayKeeper::tell(const QString& title, const QString& text) {
  // One box serves every notice: a new one replaces the text of a notice that is still open. It is
  // shown without waiting for an answer, so the caller goes on at once.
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

void DayKeeper::setEstimateKept(bool kept) {
  // Remembered here as well, because the history window may not exist yet and takes the value when
  // it is made.
  m_bEstimateKept = kept;
  if (m_pHistory != nullptr) m_pHistory->setEstimateKept(kept);
}

HistoryWindow& DayKeeper::historyWindow() {
  if (m_pHistory == nullptr) {
    // The window gets the store only while that is open. The settings below bring it up to date
    // with what was set before it existed.
    m_pHistory = std::make_unique<HistoryWindow>(
        m_pStore != nullptr && m_pStore->isOpen() ? m_pStore : nullptr);
    m_pHistory->setCurrentDay(m_summary.id);
    m_pHistory->setEstimateKept(m_bEstimateKept);
    if (!m_status.ok()) m_pHistory->setProblem(faultText(m_status));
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
  // Given again at each opening: the commit above may have opened a store that was closed when the
  // window was made.
  history.setStore(m_pStore != nullptr && m_pStore->isOpen() ? m_pStore : nullptr);
  history.show();
  history.raise();
  history.activateWindow();
}

PracticeWindow& DayKeeper::practiceWindow() {
  if (m_pPractice == nullptr) {
    m_pPractice = std::make_unique<PracticeWindow>(
        m_pStore != nullptr && m_pStore->isOpen() ? m_pStore : nullptr);
    if (m_pSettings != nullptr) {
      m_pSettings->restoreWindow(QStringLiteral("practice"), *m_pPractice);
    }
  }
  // Refreshed at every call, not just the first, so that results still waiting in memory are shown
  // without a commit.
  m_pPractice->setPending(pendingPractice());
  return *m_pPractice;
}

void DayKeeper::showPractice() {
  PracticeWindow& practice = practiceWindow();
  practice.setStore(m_pStore != nullptr && m_pStore->isOpen() ? m_pStore : nullptr);
  practice.show();
  practice.raise();
  practice.activateWindow();
}

void DayKeeper::placeWindows() {
  // The names used here have to match those in saveWindowPlaces(). The history and practice
  // windows are placed when they are made, since they may not exist at this point.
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
  // A window that was never opened in this run is skipped, so the place saved for it earlier is
  // not overwritten.
  if (m_pHistory != nullptr) m_pSettings->saveWindow(QStringLiteral("history"), *m_pHistory);
  if (m_pPractice != nullptr) m_pSettings->saveWindow(QStringLiteral("practice"), *m_pPractice);
  m_pSettings->setAutoSpeed(m_pWindow->autoSpeed());
  m_pSettings->sync();
}

}  // namespace pachislot
