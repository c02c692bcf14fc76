/*
 * Runs the hall on screen: the player picks a machine, sits, leaves, waits and goes on to the next
 * day, while HallFloor holds the clock and the machines. A sitting borrows the machine's Day from
 * the floor's session for a MainWindow, and the Day must go back before the floor gives up the
 * seat. Each game ended there queues catchUp(), which plays the others up to the clock and closes
 * the hall when no further game fits. commit() writes the state to the store and refresh() redraws
 * it. m_today and m_current are the day's sittings, finished and under way.
 */
#include "ui/kept/HallWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/PriorText.h"
#include "hall/HallAdvice.h"
#include "hall/HallClock.h"
#include "store/DayKeeping.h"
#include "store/DayStore.h"
#include "ui/kept/HallRecordWindow.h"
#include "ui/kept/HallTile.h"
#include "ui/play/MainWindow.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/FigureText.h"
#include "ui/widgets/PlayHold.h"

namespace pachislot {

namespace {

// Indexed by HallDate::weekday(), so Sunday must stay first.
constexpr std::array<const char*, 7> kWeekdays{"日", "月", "火", "水", "木", "金", "土"};

QString clockText(hall::Tenths at) {
  return QString::fromStdString(hall::clockText(at));
}

QString yenText(double yen) {
  return signedText(std::llround(yen)) + QStringLiteral("円");
}

QString dateText(const hall::HallDate& date, bool event) {
  return QStringLiteral("%1 (%2) %3")
      .arg(QString::fromStdString(date.text()),
           QString::fromUtf8(kWeekdays.at(static_cast<std::size_t>(date.weekday()))),
           event ? QStringLiteral("イベント日") : QStringLiteral("通常日"));
}

// A table only to be read: it takes no focus, so the arrow keys stay with the tiles.
QTableWidget* newTable(const char* name, const QStringList& headers, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  table->setObjectName(QString::fromUtf8(name));
  table->setHorizontalHeaderLabels(headers);
  table->verticalHeader()->setVisible(false);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  return table;
}

// The row must exist already, as setItem() takes no item outside the table; the callers set the
// row count first. The table owns the item and deletes the one it replaces.
void setRow(QTableWidget* table, int row, const QStringList& cells) {
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, c, item);
  }
}

}  // namespace

HallWindow::HallWindow(const MachineDescription& machine, hall::HallConfig config,
                       const std::array<analysis::SettingFigures, 6>& figures,
                       DataWindow::AnalysisFunction analysis, QWidget* parent)
    : QWidget(parent),
      m_machine(machine),
      m_pFloor(std::make_unique<hall::HallFloor>(machine, std::move(config), figures)),
      m_analysis(std::move(analysis)) {
  setObjectName(QStringLiteral("Hall"));
  setWindowTitle(QStringLiteral("ホール"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  // The top row: the day, the clock, and what the player may do.
  auto* top = new QHBoxLayout();
  m_pDate = new QLabel(this);
  m_pDate->setObjectName(QStringLiteral("Date"));
  top->addWidget(m_pDate);
  m_pClock = new QLabel(this);
  m_pClock->setObjectName(QStringLiteral("Clock"));
  QFont big = m_pClock->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  m_pClock->setFont(big);
  top->addWidget(m_pClock);
  top->addStretch(1);
  m_pSit = new QPushButton(QStringLiteral("台を選ぶ"), this);
  m_pSit->setObjectName(QStringLiteral("Sit"));
  m_pLeave = new QPushButton(QStringLiteral("台を離れる"), this);
  m_pLeave->setObjectName(QStringLiteral("Leave"));
  m_pWaitBox = new QComboBox(this);
  m_pWaitBox->setObjectName(QStringLiteral("WaitBox"));
  // The entries follow kWaitMinutes one for one, because the 待つ button looks the minutes up by the
  // box's index. 0 stands for closing; an entry of 30 reads 30分 and one of 120 reads 2時間.
  for (const int minutes : kWaitMinutes) {
    m_pWaitBox->addItem(minutes == 0    ? QStringLiteral("閉店まで")
                        : minutes >= 60 ? QStringLiteral("%1時間").arg(minutes / 60)
                                        : QStringLiteral("%1分").arg(minutes));
  }
  m_pWait = new QPushButton(QStringLiteral("待つ"), this);
  m_pWait->setObjectName(QStringLiteral("Wait"));
  m_pHideEstimate = new QCheckBox(QStringLiteral("推定を隠す"), this);
  m_pHideEstimate->setObjectName(QStringLiteral("HideEstimate"));
  m_pNextDay = new QPushButton(QStringLiteral("次の日"), this);
  m_pNextDay->setObjectName(QStringLiteral("NextDay"));
  m_pRecord = new QPushButton(QStringLiteral("記録…"), this);
  m_pRecord->setObjectName(QStringLiteral("Record"));
  // There is nothing to show without a store; keepIn() brings the button out when it is given one.
  m_pRecord->hide();
  for (QPushButton* button : {m_pSit, m_pLeave, m_pWait, m_pNextDay, m_pRecord}) {
    button->setAutoDefault(false);
  }
  top->addWidget(m_pSit);
  top->addWidget(m_pLeave);
  top->addWidget(m_pWaitBox);
  top->addWidget(m_pWait);
  top->addWidget(m_pHideEstimate);
  top->addWidget(m_pNextDay);
  top->addWidget(m_pRecord);
  layout->addLayout(top);

  // The island, scrolled when the window is too small for it.
  m_pIsland = new QScrollArea(this);
  m_pIsland->setObjectName(QStringLiteral("Island"));
  m_pIsland->setWidgetResizable(true);
  m_pIslandBody = new QWidget(m_pIsland);
  m_pIslandBody->setObjectName(QStringLiteral("IslandBody"));
  m_pIsland->setWidget(m_pIslandBody);
  layout->addWidget(m_pIsland, 3);
  buildIsland();
  // Both rows in sight when the screen has the room (the tables below give way first).
  m_pIsland->setMinimumHeight(std::min(m_pIslandBody->sizeHint().height() + 6, 330));

  m_pMove = new QLabel(this);
  m_pMove->setObjectName(QStringLiteral("Move"));
  layout->addWidget(m_pMove);

  // The machine picked: its last days, today's bonuses and the estimate.
  m_pDetail = new QLabel(this);
  m_pDetail->setObjectName(QStringLiteral("Detail"));
  QFont bold = m_pDetail->font();
  bold.setBold(true);
  m_pDetail->setFont(bold);
  layout->addWidget(m_pDetail);
  m_pEstimate = new QLabel(this);
  m_pEstimate->setObjectName(QStringLiteral("EstimateLine"));
  layout->addWidget(m_pEstimate);
  auto* tables = new QHBoxLayout();
  m_pPast = newTable("PastDays",
                     {QStringLiteral("日付"), QStringLiteral("ゲーム数"), QStringLiteral("BIG"),
                      QStringLiteral("REG"), QStringLiteral("合算"), QStringLiteral("差枚"),
                      QStringLiteral("最大ハマリ")},
                     this);
  m_pBonuses = newTable("BonusHistory",
                        {QStringLiteral("回"), QStringLiteral("種別"), QStringLiteral("ゲーム"),
                         QStringLiteral("時刻")},
                        this);
  tables->addWidget(m_pPast, 3);
  tables->addWidget(m_pBonuses, 2);
  layout->addLayout(tables, 1);

  m_pResult = new QLabel(this);
  m_pResult->setObjectName(QStringLiteral("Result"));
  m_pResult->setWordWrap(true);
  m_pResult->hide();
  layout->addWidget(m_pResult);
  m_pKept = new QLabel(this);
  m_pKept->setObjectName(QStringLiteral("Kept"));
  m_pKept->setWordWrap(true);
  m_pKept->hide();
  layout->addWidget(m_pKept);

  connect(m_pSit, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { sit(); }); });
  connect(m_pLeave, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { leave(); }); });
  connect(m_pWait, &QPushButton::clicked, this, [this] {
    // A box with nothing chosen has index -1, which is taken as the first entry.
    const int index = std::max(0, m_pWaitBox->currentIndex());
    ErrorBoundary::guardHandler([&] { wait(kWaitMinutes.at(static_cast<std::size_t>(index))); });
  });
  connect(m_pRecord, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { showRecord(); }); });
  connect(m_pNextDay, &QPushButton::clicked, this,
          [this] { ErrorBoundary::guardHandler([this] { nextDay(); }); });
  connect(m_pHideEstimate, &QCheckBox::toggled, this,
          [this](bool hides) { setShowsEstimate(!hides); });

  // As much of the screen as the island and the tables use, the title bar's room left over.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    // On a free area of 1024 × 768 this gives 1008 × 728.
    resize(std::min(room.width() - 16, 1400), std::min(room.height() - 40, 940));
    move(room.topLeft() + QPoint(4, 4));
  } else {
    resize(1000, 700);
  }
  // catchUp() starts this timer only when it is not running, so a fast run of games redraws at
  // most once in kRefreshMs.
  m_refreshTimer.setSingleShot(true);
  connect(&m_refreshTimer, &QTimer::timeout, this,
          [this] { ErrorBoundary::guardHandler([this] { refresh(); }); });
  // select() refreshes by itself but returns early when there is no machine 0, so the refresh
  // after it still fills the window.
  select(0);
  refresh();
}

// A sitting still open holds a Day lent by the floor's session. Its milestones point at this
// window, so they are cut first; then the Day goes back, and only then is the sitting's window
// destroyed. Nothing is committed here.
HallWindow::~HallWindow() {
  if (m_pSitting != nullptr) {
    m_pSitting->day().tarnis().setMilestones(nullptr);
    m_pFloor->session().giveBack(m_pSitting->releaseDay());
    m_pSitting.reset();
  }
}

// Lays the machines out in two rows, the first taking the odd one: 7 machines make 4 columns, with
// machine 4 starting the second row. moveSelection() works out the same columns and must be
// changed along with this. m_tiles is filled in machine order, so its index is the machine's.
void HallWindow::buildIsland() {
  auto* grid = new QGridLayout(m_pIslandBody);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(3);
  const int machines = m_pFloor->machines();
  const int columns = (machines + 1) / 2;
  for (int m = 0; m < machines; ++m) {
    auto* tile = new HallTile(m, m_pIslandBody);
    tile->setMinimumWidth(86);
    tile->setClickHandler([this](int machine) { select(machine); });
    // sit() takes the selected machine, so the double-clicked one is selected first.
    tile->setActivateHandler([this](int machine) {
      select(machine);
      ErrorBoundary::guardHandler([this] { sit(); });
    });
    // Lets eventFilter() see the tile's keys before the tile does.
    tile->installEventFilter(this);
    grid->addWidget(tile, m / columns, m % columns);
    m_tiles.push_back(tile);
  }
}

// Called by the check box and by code alike, and keeps the two in step. Setting the box emits
// toggled, which calls this again with the same value; by then the box agrees, so the second call
// goes no deeper.
void HallWindow::setShowsEstimate(bool shows) {
  m_bShowsEstimate = shows;
  if (m_pHideEstimate->isChecked() == shows) m_pHideEstimate->setChecked(!shows);
  if (m_pSitting != nullptr) {
    // Changes the estimate alone in a copy, so that whatever else the sitting conceals stays as it
    // is.
    Concealment concealment = m_pSitting->concealment();
    concealment.estimate = !shows;
    m_pSitting->setConcealment(concealment);
  }
  refresh();
}

// Moves the selection to `machine`; an index outside the floor is ignored. Before the window is
// visible the focus is left alone, and showEvent() gives it to the tile later.
void HallWindow::select(int machine) {
  if (machine < 0 || machine >= m_pFloor->machines()) return;
  if (m_selected) tile(*m_selected)->setSelected(false);
  m_selected = machine;
  HallTile* picked = tile(machine);
  picked->setSelected(true);
  if (!picked->hasFocus() && isVisible()) picked->setFocus(Qt::OtherFocusReason);
  m_pIsland->ensureWidgetVisible(picked);
  refresh();
}

// Opens a sitting at the selected machine. It does nothing without a selection, during another
// sitting, after closing, while play is held, when the machine is taken or when a game would not
// end by closing. The double click and the Enter key come here without looking at the button, so
// these tests cannot be left to its enabled state.
void HallWindow::sit() {
  if (!m_selected || m_pSitting != nullptr || m_pFloor->closed() || PlayHold::held()) return;
  if (!m_pFloor->tile(*m_selected).free || !m_pFloor->gameFits()) return;
  // The clock and the estimate are read before sit() touches the floor, so both are those of the
  // moment the seat was still free.
  const hall::Tenths satAt = m_pFloor->clock();
  // The others' part of the machine's day as the hall reads it from the counters: the prior the
  // data window reads the player's own draws from.
  const hall::SettingChances others = m_pFloor->tile(*m_selected).estimate;
  hall::Session& session = m_pFloor->sit(*m_selected);
  m_current = hall::SittingPlay{};
  m_current->machine = *m_selected;
  m_current->satAt = satAt;
  // Only lent: leave() or the destructor has to hand it back with giveBack().
  std::unique_ptr<Day> day = session.lend();
  // The sitting begins with auto play running (the hall's own players); the player starts it.
  if (day->slot().isAuto()) day->slot().autoStop();
  m_pSitting = std::make_unique<MainWindow>(std::move(day), m_analysis);
  MainWindow& window = *m_pSitting;
  // The pace of the sitting before, which leave() took down.
  window.setAutoSpeed(m_speed);
  window.setConcealment({true, !m_bShowsEstimate});
  window.dataWindow()->setPriorText(QString::fromStdString(analysis::priorText(others)));
  window.panel()->showFromMachine();
  window.day().tarnis().showAccounts();
  // From here on each game ended calls gameEnded() on this window, until the milestones are taken
  // off again.
  window.day().tarnis().setMilestones(this);
  // From the hall, once the window's own handler is over: leave() takes that window down.
  const auto leaveSoon = [this] {
    QTimer::singleShot(0, this, [this] { ErrorBoundary::guardHandler([this] { leave(); }); });
  };
  // Both ways out only queue a leave(). Should both be used, the second call finds no sitting and
  // returns.
  window.setCloseHandler(leaveSoon);
  window.setLeaveHandler(leaveSoon);
  // m_current and m_pSitting are both set by now, so the seat just taken is already among the
  // sittings written.
  commit();
  window.show();
  // The sitting's start-up ran before the window (the hall started the day), so the record
  // window that start-up opens is shown here.
  window.recordWindow()->show();
  window.raise();
  window.activateWindow();
  refresh();
}

// Runs while the machine is still ending its game, so it must not take the sitting's window down;
// closing the hall and redrawing are left to the queued catchUp().
void HallWindow::gameEnded() {
  if (m_pSitting == nullptr) return;
  // Each game as it ends: the seat's counter takes it (its bonus where it began, the slump at
  // its net), the clock moves by it, and the other machines are played up to the clock, so that
  // their work rides on the games the player plays.
  m_pFloor->catchUp();
  Day& day = m_pSitting->day();
  // The style the game's stop was judged by, for the sitting as it is kept.
  const PlayStyle style = day.slot().playStyle();
  if (m_current) {
    // Without a hazushi rate the 0 is only a filler, and the last argument says so; a real rate of
    // 0 comes with true.
    m_current->addDraw(style.stopRate, style.hazushi.value_or(0), style.hazushi.has_value());
  }
  if (!m_pFloor->gameFits() && day.slot().isAuto()) {
    day.slot().autoStop();  // the next game would not end by closing
  }
  scheduleCatchUp();
}

// Folds the games ended before the event loop comes round into one catchUp(): after the first, the
// flag turns the others away.
void HallWindow::scheduleCatchUp() {
  if (m_bCatchUpDue) return;
  m_bCatchUpDue = true;
  // Between two presses, once the machine's phase (or a run of games) is over.
  QTimer::singleShot(0, this, [this] { ErrorBoundary::guardHandler([this] { catchUp(); }); });
}

void HallWindow::catchUp() {
  // Cleared before any return, or no later game could queue another call.
  m_bCatchUpDue = false;
  // The player may have left between the queueing and this call.
  if (m_pSitting == nullptr) return;
  m_pFloor->catchUp();
  // closeHall() leaves the seat, commits and redraws by itself, so nothing further is done here.
  if (!m_pFloor->gameFits()) {
    closeHall();
    return;
  }
  // The tiles, estimates and tables go again now and then, not at every game.
  if (!m_refreshTimer.isActive()) m_refreshTimer.start(kRefreshMs);
}

// Ends the sitting, in an order that matters. Play is stopped and the milestones cut so that no
// game reports in between; the last games are counted; what the sitting's record needs is read
// from the Day; the Day goes back to the session; the window is destroyed; and only then does the
// floor give up the seat. Without a sitting it does nothing, so it can be called twice.
void HallWindow::leave() {
  if (m_pSitting == nullptr) return;
  MainWindow& window = *m_pSitting;
  Day& day = window.day();
  if (day.slot().isAuto()) day.slot().autoStop();
  day.tarnis().setMilestones(nullptr);
  // Read while the window still exists, for the next sitting to start at.
  m_speed = window.autoSpeed();
  m_pFloor->catchUp();
  // These two can change during play, so they are noted at the end, while the Day is still in the
  // window.
  if (m_current) {
    m_current->phase = day.slot().daiMode();
    m_current->exchangeRate = day.tarnis().Combo1.textRef();
  }
  // After this the sitting's window no longer has the Day, and `back` is moved on in the next
  // step; `day` is not to be used below.
  std::unique_ptr<Day> back = window.releaseDay();
  m_pFloor->session().giveBack(std::move(back));
  m_pSitting.reset();
  m_pFloor->leave();
  // Moves the sitting to the finished ones and empties m_current in one step, so that
  // todaysSittings() does not list it twice.
  if (m_current) m_today.push_back(*std::exchange(m_current, std::nullopt));
  // A catchUp() still queued will find no sitting and return; clearing the flag lets the next
  // sitting queue its own.
  m_bCatchUpDue = false;
  if (!m_pFloor->closed()) commit();
  raise();
  activateWindow();
  if (m_selected) tile(*m_selected)->setFocus(Qt::OtherFocusReason);
  refresh();
}

// Passes time in the hall, with or without a sitting; a seated player keeps the seat. `minutes` of
// 0 means until closing. It does nothing once closed or while play is held.
void HallWindow::wait(int minutes) {
  if (m_pFloor->closed() || PlayHold::held()) return;
  if (m_pSitting != nullptr) {
    Day& day = m_pSitting->day();
    if (day.slot().isAuto()) day.slot().autoStop();
    // Counts the games already played before the wait moves the clock on from them.
    m_pFloor->catchUp();
  }
  // The floor counts in tenths of a second, 600 to the minute: 30 minutes are 18000.
  m_pFloor->wait(minutes == 0 ? hall::kClosing : minutes * 600);
  if (!m_pFloor->gameFits()) {
    closeHall();
    return;
  }
  commit();
  refresh();
}

// Closes the day once; a second call returns at the first test. The order is leave, close, show,
// commit: the last sitting has to be finished before the floor works out the result, and the
// result has to exist before it can be written.
void HallWindow::closeHall() {
  if (m_pFloor->closed()) return;
  leave();
  // Without makeAdvice() the future is not valid and the result has no advisor's part. With it,
  // get() waits here until the work is done, and still gives null if that came to nothing. The
  // pointer stays good because m_advice keeps the object.
  const hall::HallAdvice* advice = m_advice.valid() ? m_advice.get().get() : nullptr;
  const hall::ClosingResult& result = m_pFloor->close(advice);
  showResult(result);
  // The commit in leave() wrote the sitting with the hall still open; this one adds the closed
  // state and the row for the hall's record.
  commit(&result);
  // Comes after the commit, so that an open record window reads the new day too.
  if (m_pRecordWindow != nullptr && m_pRecordWindow->isVisible()) m_pRecordWindow->reload();
  refresh();
}

// Refused during a sitting, whose Day belongs to the floor's present day. refresh() enables the
// button only once the hall has closed.
void HallWindow::nextDay() {
  if (m_pSitting != nullptr) return;
  m_pFloor->nextDay();
  // Must come before the commit, which would otherwise write the old day's sittings under the new
  // day's index.
  m_today.clear();
  m_pResult->hide();
  m_pResult->clear();
  commit();
  refresh();
}

// Starts working out the advice on another thread, for closeHall() to fetch. The policy, setup and
// figures are copied into the task; the machine description is taken by reference and must outlive
// it.
void HallWindow::makeAdvice(const hall::HallAdviceSetup& setup) {
  const hall::HallPolicy policy = m_pFloor->config().policy;
  const std::array<analysis::SettingFigures, 6> figures = m_pFloor->estimator().figures();
  const MachineDescription& machine = m_machine;
  // The last future of a std::async task waits for it when it goes, so destroying this window, or
  // calling this again while a task runs, blocks until that task ends.
  m_advice = std::async(std::launch::async, [&machine, policy, setup, figures] {
               const auto made = hall::HallAdvice::make(machine, policy, setup, figures);
               return made ? made.value() : std::shared_ptr<const hall::HallAdvice>();
             }).share();
}

void HallWindow::showRecord() {
  if (m_pStore == nullptr) return;
  if (m_pRecordWindow == nullptr) m_pRecordWindow = std::make_unique<HallRecordWindow>(m_pStore);
  // Reads the days at each opening, since the window may have been made before the latest ones
  // were kept.
  m_pRecordWindow->reload();
  m_pRecordWindow->show();
  m_pRecordWindow->raise();
  m_pRecordWindow->activateWindow();
}

// Gives the hall its place in the store and writes the present state there at once. m_kept must be
// in place before the commit, which keeps its startedAt when it has one and fills in the rest.
void HallWindow::keepIn(DayStore* store, KeptHall kept) {
  m_pStore = store;
  m_pRecord->setVisible(store != nullptr);
  m_kept = std::move(kept);
  // A hall already closed passes its result too, so that the day's row in the record is written
  // with it.
  commit(m_pFloor->closed() ? &m_pFloor->close() : nullptr);
}

// Brings the floor to a kept state by playing the sittings again: `days` has one list for each
// hall day, the last being the day in hand. Nothing is committed here.
void HallWindow::replay(const std::vector<std::vector<hall::SittingPlay>>& days, hall::Tenths clock,
                        bool closed) {
  hall::replayHall(*m_pFloor, days, clock, closed);
  // The last day's sittings become today's, so that later commits write them again with the new
  // ones. back() of an empty list would be undefined, hence the test.
  m_today = days.empty() ? std::vector<hall::SittingPlay>{} : days.back();
  if (closed) showResult(m_pFloor->close());
  refresh();
}

// The day's sittings in order, the one under way last. m_current gets its phase and exchange rate
// only in leave(), so they are read from the live Day into a copy.
std::vector<hall::SittingPlay> HallWindow::todaysSittings() const {
  std::vector<hall::SittingPlay> today = m_today;
  if (m_current) {
    hall::SittingPlay under = *m_current;
    if (m_pSitting != nullptr) {
      under.phase = m_pSitting->day().slot().daiMode();
      under.exchangeRate = m_pSitting->day().tarnis().Combo1.textRef();
    }
    today.push_back(std::move(under));
  }
  return today;
}

// One group a machine, in order and parted by spaces, as games/bigs/regs/net: two machines may
// read "812/3/2/-140 0/0/0/0".
std::string HallWindow::countersText() const {
  std::string text;
  for (int m = 0; m < m_pFloor->machines(); ++m) {
    const hall::CounterView c = m_pFloor->day().counter(m);
    if (m > 0) text += ' ';
    text += std::to_string(c.games) + '/' + std::to_string(c.bigs) + '/' + std::to_string(c.regs) +
            '/' + std::to_string(c.net);
  }
  return text;
}

// Asks for a commit from the event loop; further requests before it runs are folded into it.
void HallWindow::scheduleCommit() {
  if (m_pStore == nullptr || m_bCommitDue) return;
  m_bCommitDue = true;
  // Once the machine's phase is over, as the days are kept.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the commit, so that one that fails does not shut out the next request.
    m_bCommitDue = false;
    // Brings the floor up to the sitting's last game first, so that the clock and the counters
    // written belong together.
    if (m_pSitting != nullptr) m_pFloor->catchUp();
    ErrorBoundary::guardHandler([this] { commit(); });
  });
}

// Writes the hall as it stands: its state, all of today's sittings and, when `closing` is given,
// the closed day's row for the record. Without a store it does nothing. A failure is kept in
// m_keptStatus and shown under the tables; play goes on.
void HallWindow::commit(const hall::ClosingResult* closing) {
  if (m_pStore == nullptr) return;
  const std::string now = DayKeeping::now();
  // Stamped once, at the first commit; savedAt moves with each one.
  if (m_kept.startedAt.empty()) m_kept.startedAt = now;
  m_kept.savedAt = now;
  m_kept.dayIndex = static_cast<std::int64_t>(m_pFloor->dayIndex());
  m_kept.clock = m_pFloor->clock();
  m_kept.closed = m_pFloor->closed();
  m_kept.counters = countersText();
  std::vector<KeptSitting> sittings;
  int seq = 0;
  for (const hall::SittingPlay& play : todaysSittings()) {
    KeptSitting kept;
    kept.dayIndex = m_kept.dayIndex;
    kept.seq = seq;
    kept.play = hall::playText(play);
    kept.number = m_pFloor->day().number(play.machine);
    // The floor's seats run in the same order as the sittings, so `seq` finds the match; a sitting
    // past their end keeps the default games and balance.
    if (static_cast<std::size_t>(seq) < m_pFloor->seats().size()) {
      const hall::SeatTaken& seat = m_pFloor->seats()[static_cast<std::size_t>(seq)];
      kept.games = seat.result.games;
      kept.balance = seat.result.balance;
    }
    sittings.push_back(std::move(kept));
    ++seq;
  }
  KeptHallDay day;
  if (closing != nullptr) {
    day.dayIndex = m_kept.dayIndex;
    day.date = m_pFloor->day().date().text();
    day.closedAt = now;
    day.yen = closing->yen;
    day.games = closing->games;
    day.sittings = static_cast<int>(closing->seats.size());
    // The settings in machine order, parted by commas, such as "1,4,2".
    for (std::size_t m = 0; m < closing->settings.size(); ++m) {
      if (m > 0) day.settings += ',';
      day.settings += std::to_string(closing->settings[m]);
    }
    day.oracleYen = closing->oracle.yen;
    day.highGames = closing->highGames;
    // Without advice these stay unset, and the record window shows dashes and leaves the day out
    // of the advice's average.
    if (closing->advisor) {
      day.advisorYen = closing->advisor->yen;
      day.advisorGames = closing->advisor->games;
      day.advisorHighGames = closing->advisor->highGames;
    }
    // `named` counts the machines where the estimate gave an answer and `hits` those it got right;
    // the record window shows their sums as hits/named.
    for (const hall::SeatScore& score : closing->scores) {
      day.named += score.named ? 1 : 0;
      day.hits += score.hit ? 1 : 0;
    }
  }
  m_keptStatus = m_pStore->commitHall(m_kept, sittings, closing != nullptr ? &day : nullptr);
  if (m_keptStatus.ok()) {
    m_pKept->hide();
    m_pKept->clear();
  } else {
    // Nothing is lost: the next commit writes the whole day again.
    m_pKept->setText(QStringLiteral("ホールを記録できません (次の区切りでもう一度記録します): ") +
                     QString::fromStdString(m_keptStatus.detail()));
    m_pKept->show();
  }
}

// Puts the closing result into words, a line each for the player's yen, the seats taken, the
// estimate's marks, the best setting's play and the advice's. The lines for the marks and the
// advice are left out when there is nothing to tell.
void HallWindow::showResult(const hall::ClosingResult& result) {
  QStringList lines;
  lines << QStringLiteral("閉店。あなたの収支 %1 (%2ゲーム, 高設定で%3ゲーム)")
               .arg(yenText(result.yen))
               .arg(result.games)
               .arg(result.highGames);
  QStringList seats;
  for (const hall::SeatTaken& seat : result.seats) {
    seats << QStringLiteral("%1 (%2–%3, %4G, %5)")
                 .arg(seat.number)
                 .arg(clockText(seat.result.from), clockText(seat.result.to))
                 .arg(seat.result.games)
                 .arg(yenText(seat.result.balance));
  }
  lines << QStringLiteral("座った台: ") +
               (seats.isEmpty() ? QStringLiteral("なし") : seats.join(QStringLiteral("、")));
  QStringList scores;
  // An estimate that named nothing is told as unanswered, not as wrong, so `named` is tested
  // before `hit`.
  for (const hall::SeatScore& score : result.scores) {
    scores << QStringLiteral("%1 設定%2: 推定は設定%3 %4% %5")
                  .arg(score.number)
                  .arg(score.setting)
                  .arg(score.likeliest)
                  .arg(score.share * 100.0, 0, 'f', 0)
                  .arg(!score.named ? QStringLiteral("(答えず)")
                       : score.hit  ? QStringLiteral("的中")
                                    : QStringLiteral("外れ"));
  }
  if (!scores.isEmpty())
    lines << QStringLiteral("推定の採点: ") + scores.join(QStringLiteral("、"));
  lines << QStringLiteral("同じ日を最高設定の空き台で%1から閉店まで: %2 (%3ゲーム, 設定%4)")
               .arg(clockText(result.arrival))
               .arg(yenText(result.oracle.yen))
               .arg(result.oracle.games)
               .arg(result.oracle.mainSetting);
  if (result.advisor) {
    lines << QStringLiteral(
                 "同じ日をアドバイスの台選びとやめ時で%1から: %2 (%3ゲーム, 高設定で%4ゲーム)")
                 .arg(clockText(result.arrival))
                 .arg(yenText(result.advisor->yen))
                 .arg(result.advisor->games)
                 .arg(result.advisor->highGames);
  }
  m_pResult->setText(lines.join(QLatin1Char('\n')));
  m_pResult->show();
}

// Redraws the window from the floor, without moving the clock or playing a game. It is called
// after each change, and from the timer while games are being played.
void HallWindow::refresh() {
  const hall::HallFloor& floor = *m_pFloor;
  const hall::HallDay& day = floor.day();
  m_pDate->setText(dateText(day.date(), day.eventDay()));
  m_pClock->setText(floor.closed() ? QStringLiteral("閉店") : clockText(floor.clock()));
  for (int m = 0; m < floor.machines(); ++m) tile(m)->show(floor.tile(m), m_bShowsEstimate);
  const bool seated = m_pSitting != nullptr;
  const bool open = !floor.closed();
  const bool freeSelected = m_selected && floor.tile(*m_selected).free;
  // The tests of sit(), except for held play, which sit() checks when it is called.
  m_pSit->setEnabled(open && !seated && freeSelected && m_pFloor->gameFits());
  m_pLeave->setEnabled(seated);
  m_pWait->setEnabled(open);
  m_pWaitBox->setEnabled(open);
  m_pNextDay->setEnabled(!open);
  // The order decides: after closing the settings are out, so no move is told; a hidden estimate
  // must not show through the suggestion; only then is the best free machine looked for.
  if (!open) {
    m_pMove->setText(QStringLiteral("閉店しました: 各台の設定を表示しています"));
  } else if (!m_bShowsEstimate) {
    m_pMove->setText(QStringLiteral("移動の目安: 推定を隠しています"));
  } else if (const std::optional<int> best = floor.bestFree()) {
    const hall::Tile t = floor.tile(*best);
    // An estimated payout of 1.0234 reads 102.3%.
    m_pMove->setText(QStringLiteral("移動の目安: %1 (推定の機械割 %2%)")
                         .arg(t.number)
                         .arg(t.payout * 100.0, 0, 'f', 1));
  } else {
    m_pMove->setText(QStringLiteral("移動の目安: 空き台なし"));
  }
  if (seated) offerMove();
  showDetail();
}

// The advice's 移動 goes to the free machine the hall's estimate expects most of, as the hall
// reads it now, at the walk's games; with none free a fresh machine of the prior stands in.
// During auto play a new offer is taken at the panel's own pace, not at every game.
void HallWindow::offerMove() {
  // Stays empty when no machine is free or the hall has closed, and is handed on all the same, so
  // that an earlier offer does not linger.
  std::optional<advice::MoveOffer> offer;
  if (const std::optional<int> best = m_pFloor->bestFree(); best && !m_pFloor->closed()) {
    offer = advice::MoveOffer{m_pFloor->tile(*best).estimate, hall::moveGames()};
  }
  m_pSitting->dataWindow()->setAdviceMove(offer, !m_pSitting->day().slot().isAuto());
}

// Fills the lines and the two tables for the selected machine, free or not.
void HallWindow::showDetail() {
  if (!m_selected) return;
  const hall::Tile t = m_pFloor->tile(*m_selected);
  m_pDetail->setText(QStringLiteral("%1番台").arg(t.number));
  if (m_bShowsEstimate) {
    QStringList chances;
    for (int s = 0; s < 6; ++s) {
      // Index s is setting s + 1: a chance of 0.125 at index 0 reads "1: 12.5%" or its neighbour,
      // as the rounding falls.
      chances << QStringLiteral("%1: %2%").arg(s + 1).arg(
          t.estimate[static_cast<std::size_t>(s)] * 100.0, 0, 'f', 1);
    }
    m_pEstimate->setText(QStringLiteral("推定 ") + chances.join(QStringLiteral("  ")) +
                         QStringLiteral("   機械割 %1%").arg(t.payout * 100.0, 0, 'f', 1));
  } else {
    m_pEstimate->setText(QStringLiteral("推定 ―"));
  }
  // The last days, the newest first.
  const auto past = t.past;
  m_pPast->setRowCount(static_cast<int>(past.size()));
  for (std::size_t i = 0; i < past.size(); ++i) {
    // The list runs from oldest to newest and is read from its end: of 3 days, row 0 shows index 2
    // and row 2 shows index 0.
    const hall::PastDay& d = past[past.size() - 1 - i];
    const hall::DaySummary& c = d.counter;
    setRow(m_pPast, static_cast<int>(i),
           {QString::fromStdString(d.date.text()) + (d.event ? QStringLiteral(" ★") : QString()),
            QString::number(c.games), QString::number(c.bigs), QString::number(c.regs),
            oddsOf(c.bigs + c.regs, c.games), signedText(c.net), QString::number(c.longestRun)});
  }
  const auto bonuses = t.counter.bonuses;
  m_pBonuses->setRowCount(static_cast<int>(bonuses.size()));
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    // Newest first as well, while the count in the first column runs down: of 5 bonuses, row 0 is
    // number 5 and the last row number 1.
    const hall::BonusMark& b = bonuses[bonuses.size() - 1 - i];
    setRow(
        m_pBonuses, static_cast<int>(i),
        {QString::number(bonuses.size() - i), b.big ? QStringLiteral("BIG") : QStringLiteral("REG"),
         QString::number(b.game), clockText(b.at)});
  }
}

// Moves within the two rows of buildIsland(), stopping at the edges instead of wrapping round. It
// is reached from a tile's key, so there is at least one machine and `columns` is not 0.
void HallWindow::moveSelection(int key) {
  const int machines = m_pFloor->machines();
  const int columns = (machines + 1) / 2;
  const int at = m_selected.value_or(0);
  int row = at / columns;
  int column = at % columns;
  switch (key) {
    case Qt::Key_Left:
      column = std::max(0, column - 1);
      break;
    case Qt::Key_Right:
      column = std::min(columns - 1, column + 1);
      break;
    case Qt::Key_Up:
      row = 0;
      break;
    case Qt::Key_Down:
      row = 1;
      break;
    default:
      return;
  }
  // The second row may be one short: with 7 machines, Down from machine 3 gives 1 * 4 + 3 = 7,
  // which is cut to 6, the last tile.
  const int next = std::min(machines - 1, row * columns + column);
  select(next);
}

// Handles the arrows and Enter on a focused tile. Returning true ends the event there, so the
// scroll area does not scroll on the same key.
bool HallWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && dynamic_cast<HallTile*>(watched) != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        moveSelection(key->key());
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        ErrorBoundary::guardHandler([this] { sit(); });
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The keyboard starts on the picked tile: arrows move, Enter sits.
void HallWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // During a sitting the focus is left where it is.
  if (m_selected && m_pSitting == nullptr) tile(*m_selected)->setFocus(Qt::OtherFocusReason);
}

// Closing the hall ends the program, as the main window's close does outside the hall.
void HallWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // The sitting's windows are only hidden; its Day is handed back later, in the destructor.
  if (m_pSitting != nullptr) {
    m_pSitting->hide();
    m_pSitting->recordWindow()->hide();
    m_pSitting->dataWindow()->hide();
  }
  ErrorBoundary::current().endProgram(0);
}

}  // namespace pachislot
