/*
 * Keeps the day being played in a DayStore and brings an unended one back at start-up. unendedDay
 * reads the kept rows before begin attaches the Day; from then on the day's milestones or the
 * owner lead to commitNow, which snapshots the day, refreshes m_summary and hands both to the
 * store. An m_summary.id of 0 means that the day has no row yet, which holds back the practice
 * results waiting in m_pending. endDay commits a last time, closes the row and detaches the day.
 */
#include "store/DayKeeping.h"

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "machine/PlayStyle.h"
#include "player/Day.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "store/DayStore.h"

namespace pachislot {

static_assert(kKeptSettings == kSettingCount, "a day keeps the estimate of every setting");

// Overwrites only what follows from the state. The id, start time, hidden-setting marks and
// estimate stay as the caller had them, so commitNow can refresh the same summary again and again.
// The level counts from 0: level 3 is setting 4.
void summariseDay(const DayState& state, DaySummary& summary) {
  const SlotState& slot = state.slot;
  const TarnisState& accounts = state.accounts;
  summary.style.setting = slot.level + 1;
  summary.style.play = playedStyle(slot.stopRate, slot.hazushiGames, slot.check2);
  const double rate = valLenient(accounts.rateText);
  summary.style.exchangeRate =
      std::isfinite(rate) && rate > 0.0 ? std::optional<double>(rate) : std::nullopt;
  summary.games = accounts.games;
  summary.bigs = accounts.bigCount;
  summary.regs = accounts.regCount;
  // As the slump graph and the data window have it: up to the last settled game.
  summary.netMedals = state.data.counts.netMedals();
  // Widened before the subtraction, so the difference is taken in 64 bits. It is negative when the
  // player holds more than at the start: 10000 - 12000 gives -2000.
  summary.moneySpent = std::int64_t{accounts.startMoney} - accounts.money;
  summary.balance = accounts.balance ? std::optional<std::int64_t>(std::llround(*accounts.balance))
                                     : std::nullopt;
}

DayKeeping::DayKeeping(DayStore* store, const StoreStatus& opened)
    : m_pStore(store), m_status(opened) {
  // The opening fault goes into the start notice and counts as told, so a first commit that fails
  // the same way does not announce it again.
  if (m_pStore != nullptr && !opened.ok()) {
    m_startNotice = StartNotice{StartNotice::Kind::StoreFault, opened, {}, {}};
    m_told = opened.fault();
  }
}

DayKeeping::~DayKeeping() {
  release();
}

// The day is not owned and may live on, so its pointer back to this object must be cleared before
// the day is forgotten.
void DayKeeping::release() {
  if (m_pDay != nullptr) m_pDay->tarnis().setMilestones(nullptr);
  m_pDay = nullptr;
  m_estimate = {};
}

DayStore* DayKeeping::openStore() const noexcept {
  return m_pStore != nullptr && m_pStore->isOpen() ? m_pStore : nullptr;
}

std::string DayKeeping::now() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc();
  // The sign is printed separately, so the parts are taken from the absolute offset: -12600
  // seconds is 210 minutes, printed as -03:30.
  const int minutes = std::abs(offset) / 60;
  return (now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
          QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60))
      .toStdString();
}

// Offers the first unended day in the store's order that reads back whole. Later ones go unread
// into others, while an unreadable one met before it is ended on the spot.
std::optional<DayKeeping::Unended> DayKeeping::unendedDay() {
  if (openStore() == nullptr) return std::nullopt;
  std::vector<DaySummary> days;
  if (!m_pStore->listDays(days).ok()) return std::nullopt;
  std::optional<Unended> found;
  std::vector<DaySummary> others;
  for (const DaySummary& day : days) {
    // A damaged row is shown in the history as it is, never put back nor ended here.
    if (day.ended() || day.damaged()) continue;
    if (found) {
      others.push_back(day);  // offered in its turn, once the one offered is over
      continue;
    }
    Unended unended{day, {}, {}};
    std::optional<std::string> text;
    std::optional<std::string> error;
    if (!m_pStore->readBonuses(day.id, unended.state.records).ok() ||
        !m_pStore->readSeries(day.id, unended.state.data.series).ok() ||
        !m_pStore->readState(day.id, text).ok()) {
      error = "the database could not be read";
    } else if (!text) {
      error = "no state was kept";
    } else {
      error = readDayStateText(*text, unended.state);
      if (!error) error = checkDayState(unended.state);
      // A log that cannot be read leaves the day reading from where it is put back, as a day
      // kept before the log was.
      if (!error && !m_pStore->readLog(day.id, unended.state.data.log).ok()) {
        unended.state.data.log.reset();
      }
    }
    if (error) {
      // Ended at its last save, not at the present time, as nothing is known of the day after
      // that.
      m_pStore->endDay(day.id, day.savedAt);
      m_startNotice = StartNotice{StartNotice::Kind::Unresumable, {}, day, *error};
      continue;
    }
    found = std::move(unended);
  }
  if (found) found->others = std::move(others);
  return found;
}

// Returns true only when the resumed day was really restored; a failed restore ends that row and
// falls through to a new day. A day still attached is not detached here, so endDay or release has
// to come first.
bool DayKeeping::begin(Day& day, EstimateSource estimate, std::optional<Unended> resumed,
                       const std::optional<DaySummary>& previous) {
  m_pDay = &day;
  m_estimate = std::move(estimate);
  if (resumed) {
    try {
      day.restore(resumed->state);
      // Taking over the kept summary, with its id, makes later commits continue the same row.
      m_summary = resumed->summary;
    } catch (const RuntimeError& error) {
      m_startNotice = StartNotice{StartNotice::Kind::NotRestored, {}, {}, error.description()};
      if (m_pStore != nullptr) m_pStore->endDay(resumed->summary.id, resumed->summary.savedAt);
      resumed.reset();
    }
  }
  if (!resumed) {
    if (previous && openStore() != nullptr) m_pStore->endDay(previous->id, previous->savedAt);
    m_summary = DaySummary{};
    m_summary.startedAt = now();
  }
  // Attached last, so that a milestone cannot ask for a commit before the state and m_summary
  // belong together.
  day.tarnis().setMilestones(this);
  return resumed.has_value();
}

std::optional<DayKeeping::StartNotice> DayKeeping::takeStartNotice() {
  std::optional<StartNotice> notice = std::move(m_startNotice);
  // Moving from an optional leaves it engaged, so only the reset empties it.
  m_startNotice.reset();  // told once, not again for a later day of the run
  return notice;
}

// The order matters: the commit may give the day its id, which the row's end and the waiting
// results need before m_summary is cleared.
void DayKeeping::endDay() {
  if (m_pDay == nullptr) return;
  commitNow();
  if (m_summary.id != 0 && openStore() != nullptr) m_pStore->endDay(m_summary.id, now());
  // Results of this day still waiting keep its id (0 when it never reached the file).
  for (PendingPractice& pending : m_pending) {
    if (pending.ofCurrentDay) {
      pending.day.dayId = m_summary.id;
      pending.ofCurrentDay = false;
    }
  }
  release();
  m_summary = DaySummary{};
}

void DayKeeping::markHidden(const std::array<double, kKeptSettings>& weights) {
  m_summary.style.hidden = true;
  m_summary.drawnFrom = weights;
  m_summary.answered = false;
}

void DayKeeping::keepPractice(PracticeDay result) {
  m_summary.answered = true;  // kept from now on, even with nothing played
  commitNow();
  // Queued after the commit, so that the day can have its id by the time writePending reaches this
  // result. Without an open store it simply waits.
  m_pending.push_back({std::move(result), true});
  writePending();
}

std::vector<PracticeDay> DayKeeping::pendingPractice() const {
  std::vector<PracticeDay> days;
  for (const PendingPractice& pending : m_pending) {
    days.push_back(pending.day);
    if (pending.ofCurrentDay) days.back().dayId = m_summary.id;
  }
  return days;
}

// Only the kind of fault is compared. The same fault twice running is told once, but again after a
// successful commit, which resets m_told.
void DayKeeping::tellOnce(KeepingFault what, const StoreStatus& status) {
  if (status.fault() == m_told) return;
  m_told = status.fault();
  if (m_pDisplay != nullptr) m_pDisplay->tellFault(what, status);
}

// Writes the results waiting, oldest first, while the store takes them.
void DayKeeping::writePending() {
  if (openStore() == nullptr) return;
  while (!m_pending.empty()) {
    PendingPractice& next = m_pending.front();
    if (next.ofCurrentDay) {
      if (m_summary.id == 0) return;  // the day itself is not in the file yet
      next.day.dayId = m_summary.id;
    }
    const StoreStatus status = m_pStore->addPractice(next.day);
    // A refused result stays at the front, so the order holds and a later call tries it again.
    if (!status.ok()) {
      tellOnce(KeepingFault::Practice, status);
      m_status = status;
      return;
    }
    m_pending.erase(m_pending.begin());
  }
}

bool DayKeeping::playUnkept() const {
  return m_pDay != nullptr && m_pStore != nullptr && dayBegun() && !m_status.ok();
}

// Needs an attached day; callers test m_pDay first. It keeps a day that was opened but never
// touched from getting a row.
bool DayKeeping::dayBegun() const {
  const Tarnis& tarnis = m_pDay->tarnis();
  return m_summary.id != 0 || m_summary.answered || tarnis.medalsBetTotal() > 0 ||
         tarnis.money() != tarnis.startMoney() || tarnis.scoreGraph().ScoreGrid1.recordCount() > 0;
}

// Several milestones in one phase set the flag once and so share one commit.
void DayKeeping::commitSoon() {
  if (m_bCommitDue) return;
  m_bCommitDue = true;
  // After the phase that reached the point: the day then stands between two presses.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the commit, so a milestone reached during it can schedule another.
    m_bCommitDue = false;
    if (m_guard) {
      m_guard([this] { commitNow(); });
    } else {
      commitNow();
    }
  });
}

// With nothing to keep, the last status is returned unchanged.
StoreStatus DayKeeping::commitNow() {
  if (m_pDay == nullptr || m_pStore == nullptr || !dayBegun()) return m_status;
  if (!m_pStore->isOpen()) {
    // A file that is too new is not tried again; after other faults each commit tries to open the
    // store anew.
    if (m_status.fault() == StoreFault::TooNew) return m_status;
    m_status = m_pStore->open();
    if (!m_pStore->isOpen()) {
      tellOnce(KeepingFault::Commit, m_status);
      return m_status;
    }
  }
  const DayState state = m_pDay->state();
  summariseDay(state, m_summary);
  const Estimate estimate = m_estimate ? m_estimate() : Estimate{};
  m_summary.estimate = estimate.posterior;
  // An origin is recorded only together with a posterior, and is Counts when the source names
  // none.
  m_summary.estimateFrom = estimate.posterior
                               ? estimate.from.value_or(DaySummary::EstimateFrom::Counts)
                               : std::optional<DaySummary::EstimateFrom>();
  m_summary.prior = estimate.prior;
  m_summary.savedAt = now();
  m_status = m_pStore->commit(m_summary, state.records, state.data.series, dayStateText(state),
                              state.data.log ? &*state.data.log : nullptr);
  if (m_status.ok()) {
    m_told = StoreFault::None;
    if (!m_pending.empty()) {
      writePending();
      if (m_pDisplay != nullptr) m_pDisplay->practiceWritten();
    }
  } else if (m_status.fault() == StoreFault::Corrupt && m_pStore->isOpen()) {
    // Set aside, and kept in a new file.
    if (m_pDisplay != nullptr) m_pDisplay->tellFault(KeepingFault::SetAside, m_status);
    m_status = StoreStatus::done();
    m_told = StoreFault::None;
  } else {
    tellOnce(KeepingFault::Commit, m_status);
  }
  if (m_pDisplay != nullptr) m_pDisplay->committed(m_status);
  return m_status;
}

}  // namespace pachislot
