// Auto play on the desktop at the pace the player chose: the machine's AutoTimer. At the designed
// pace a precise timer ticks every millisecond and presses one phase a tick; at 高速 and 最速 it
// fires whenever the event loop is idle and presses the ticks one after the other in a run, up to
// a game's end once the run's time is up. A run holds what the windows show (the hold handler
// hears true) and shows it at the run's end (高速) or once a second and when auto play stops
// (最速). No tick presses while a box holds play (PlayHold); every press goes through the error
// boundary.
//
// Ownership: the machine belongs to the caller and must outlive the runner; attach() makes the
// runner the machine's timer and the destructor detaches it. Threads: the window thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "slot/AutoTimer.h"
#include "ui/widgets/AutoSpeed.h"

namespace pachislot {

class SlotInf;

class AutoPlayRunner final : public QObject, public AutoTimer {
 public:
  explicit AutoPlayRunner(SlotInf& slot);
  ~AutoPlayRunner() override;
  AutoPlayRunner(const AutoPlayRunner&) = delete;
  AutoPlayRunner& operator=(const AutoPlayRunner&) = delete;

  // Becomes the machine's timer.
  void attach();

  // AutoTimer: an interval above 0 runs the ticks, 0 stops them.
  void setInterval(int milliseconds) override;
  int interval() const override { return m_iInterval; }

  // The pace of auto play; a change takes effect at once, also while auto play runs.
  void setAutoSpeed(AutoSpeed speed);
  AutoSpeed autoSpeed() const noexcept { return m_speed; }
  // Called with true when a run begins to hold what the windows show and with false when what
  // was held is to be shown.
  void setHoldHandler(std::function<void(bool hold)> handler) { m_onHold = std::move(handler); }

  // Runs of presses made at a fast pace, and how many showed what they held, since creation.
  std::int64_t runs() const noexcept { return m_iRuns; }
  std::int64_t shownRuns() const noexcept { return m_iShownRuns; }
  // Ticks that found play held (PlayHold) and pressed nothing, since creation.
  std::int64_t heldTicks() const noexcept { return m_iHeldTicks; }
  const QTimer& timer() const { return m_timer; }

 private:
  // A tick: the live button's phase at the designed pace, a run at a fast one.
  void onTick();
  // The ticks fallen due since the last, a few at most.
  void playDueTicks();
  // A run of presses at a fast pace, to the end of the game once its time is up.
  void playRun();
  // Holds what the windows show, or lets it be shown and stops holding.
  void hold(bool holding);

  SlotInf& m_slot;
  QTimer m_timer;
  int m_iInterval = 0;
  // The designed pace's clock: the ticks due since it started and the ticks given so far.
  QElapsedTimer m_clock;
  qint64 m_iTicksGiven = 0;
  bool m_bResumeClock = false;  // ticks were held back by a box: count afresh
  AutoSpeed m_speed = AutoSpeed::Designed;
  std::function<void(bool)> m_onHold;
  bool m_bHolding = false;
  QElapsedTimer m_sinceRun;    // since the last run of presses ended
  QElapsedTimer m_sinceShown;  // since what was held was last shown
  std::int64_t m_iRuns = 0;
  std::int64_t m_iShownRuns = 0;
  std::int64_t m_iHeldTicks = 0;
};

}  // namespace pachislot
