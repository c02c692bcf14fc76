// Keeps the Day being played in the database of days, headless: it finds the day not ended at
// start-up, puts a resumed day back or ends the old one, commits at every finished bonus and every
// stop of auto play (once the phase that reached it has ended), holds the practice results the
// store could not take yet, and tells each fault once (KeepingDisplay). The estimate a commit
// keeps comes from a function the caller gives with the day, never from a window.
//
// Ownership: the store belongs to the caller and must outlive the keeping; the Day too, from
// begin() until endDay() or release(). Threads: the thread that plays the day (the commit is
// queued on its event loop). Raises nothing: faults come back as StoreStatus and to the display.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/DayMilestones.h"
#include "player/DayState.h"
#include "record/KeptDay.h"
#include "record/Practice.h"
#include "store/KeepingDisplay.h"
#include "store/StoreStatus.h"

namespace pachislot {

class Day;
class DayStore;

// The summary's figures (setting, style, games, counts, money) from the day's state; the rest of
// the summary (its times, id, estimate, prior, hidden marks) is left as it is.
void summariseDay(const DayState& state, DaySummary& summary);

class DayKeeping final : public QObject, private DayMilestones {
 public:
  // A day not ended, read whole from the database, and the other days not ended beside it
  // (newest first): they are left as they are, offered at a later start, never ended unasked.
  struct Unended {
    DaySummary summary;
    DayState state;
    std::vector<DaySummary> others;
  };
  // What the player is told when the day's windows open, once a run: why the store could not be
  // opened (its status), or why the last day cannot be resumed (the day and the reason; a day
  // read but not put back has no summary to name).
  struct StartNotice {
    enum class Kind { StoreFault, Unresumable, NotRestored };
    Kind kind = Kind::StoreFault;
    StoreStatus status;
    DaySummary day;
    std::string reason;
  };
  // The estimate a commit keeps with the day, and the prior it was made from (empty: uniform).
  struct Estimate {
    std::optional<std::array<double, kKeptSettings>> posterior;
    std::string prior;
    // Which estimate the posterior is; none: not said (kept as the counts').
    std::optional<DaySummary::EstimateFrom> from;
  };
  using EstimateSource = std::function<Estimate()>;

  // `opened` is what the store's open() said. The store may be null (nothing is kept).
  DayKeeping(DayStore* store, const StoreStatus& opened);
  ~DayKeeping() override;
  DayKeeping(const DayKeeping&) = delete;
  DayKeeping& operator=(const DayKeeping&) = delete;

  void setDisplay(KeepingDisplay* display) noexcept { m_pDisplay = display; }
  // What the commit queued after a phase runs inside (the windows' error boundary, which runs
  // nothing once the program is ending); by default it runs as it is.
  using Guard = std::function<void(const std::function<void()>&)>;
  void setGuard(Guard guard) { m_guard = std::move(guard); }

  // The last day not ended, when it can be resumed, with the others not ended beside it (left as
  // they are: each is offered in its turn). One whose state cannot be read is ended here (the
  // reason waits in the start notice); a damaged row is left for the history to show.
  std::optional<Unended> unendedDay();
  // Takes the day in hand after its start-up: puts `resumed` back into it (true when it was put
  // back; a state it refuses ends that day, with a start notice), or ends `previous`, the day the
  // player chose not to resume. Commits are made from here on.
  bool begin(Day& day, EstimateSource estimate, std::optional<Unended> resumed,
             const std::optional<DaySummary>& previous);
  // The start notice, given once.
  std::optional<StartNotice> takeStartNotice();

  // Commits the day now; nothing is written for a day with nothing played yet (but a hidden day
  // that was guessed). A store that could not be opened is opened again first.
  StoreStatus commitNow();
  // Commits the day, marks it ended and lets it go. A day never kept is not written.
  void endDay();
  // Lets the day go without committing.
  void release();

  // The day just begun is one whose setting is hidden, drawn from `weights`.
  void markHidden(const std::array<double, kKeptSettings>& weights);
  bool settingHidden() const noexcept { return m_summary.style.hidden && !m_summary.answered; }
  // The guess of the hidden day: the day is committed and the result kept (tied to the day;
  // `result.dayId` is set here), or held until a commit succeeds when it cannot be written.
  void keepPractice(PracticeDay result);
  // Results not written yet, newest last.
  std::vector<PracticeDay> pendingPractice() const;

  bool holdsDay() const noexcept { return m_pDay != nullptr; }
  // Whether the day has play the store has not taken: begun, and its last commit (or the store's
  // start-up) failed.
  bool playUnkept() const;
  // The database's key of the day being played; 0 until its first commit.
  std::int64_t dayId() const noexcept { return m_summary.id; }
  const DaySummary& summary() const noexcept { return m_summary; }
  // What the last commit (or the store's start-up) came to.
  const StoreStatus& status() const noexcept { return m_status; }
  DayStore* store() const noexcept { return m_pStore; }
  // The store when it is open, else null: what the windows may read.
  DayStore* openStore() const noexcept;
  // The local time now as the days are stamped with it: ISO 8601 with its UTC offset.
  static std::string now();

 private:
  void bonusEnded() override { commitSoon(); }
  void autoPlayStopped() override { commitSoon(); }
  void commitSoon();
  bool dayBegun() const;
  void tellOnce(KeepingFault what, const StoreStatus& status);
  void writePending();

  DayStore* m_pStore;
  KeepingDisplay* m_pDisplay = nullptr;
  Guard m_guard;
  StoreStatus m_status;
  StoreFault m_told = StoreFault::None;  // the fault the player was last told of
  std::optional<StartNotice> m_startNotice;
  Day* m_pDay = nullptr;
  EstimateSource m_estimate;
  DaySummary m_summary;
  bool m_bCommitDue = false;
  // Practice results waiting for the store; one of the day being played takes its id when it is
  // written.
  struct PendingPractice {
    PracticeDay day;
    bool ofCurrentDay = false;
  };
  std::vector<PendingPractice> m_pending;
};

}  // namespace pachislot
