#include "ui/play/AutoPlayRunner.h"

#include <algorithm>

#include "slot/SlotInf.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/PlayHold.h"

namespace pachislot {

AutoPlayRunner::AutoPlayRunner(SlotInf& slot) : m_slot(slot) {
  // Stopped until autoStart.
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &AutoPlayRunner::onTick);
}

AutoPlayRunner::~AutoPlayRunner() {
  m_timer.stop();
  m_slot.setTimer(nullptr);
}

void AutoPlayRunner::attach() {
  m_slot.setTimer(this);
}

void AutoPlayRunner::setInterval(int milliseconds) {
  m_iInterval = milliseconds;
  if (milliseconds > 0) {
    // A fast pace runs its presses whenever the event loop is idle: a timer of no interval.
    m_timer.start(m_speed == AutoSpeed::Designed ? milliseconds : 0);
    m_clock.start();
    m_iTicksGiven = 0;
    m_sinceRun.invalidate();
  } else {
    m_timer.stop();
    hold(false);  // auto play has stopped: everything is shown as it stands
  }
}

void AutoPlayRunner::setAutoSpeed(AutoSpeed speed) {
  if (speed == m_speed) {
    return;
  }
  m_speed = speed;
  hold(false);
  if (m_iInterval > 0) {
    setInterval(m_iInterval);  // the new pace from the next tick on
  }
}

void AutoPlayRunner::onTick() {
  if (PlayHold::held()) {
    // No game phase while a box that holds play is open. The ticks due meanwhile are not made up
    // afterwards: auto play goes on from where it stood, one phase at the first tick.
    ++m_iHeldTicks;
    m_bResumeClock = true;
    hold(false);
    return;
  }
  if (m_speed != AutoSpeed::Designed) {
    playRun();
    return;
  }
  playDueTicks();
}

void AutoPlayRunner::playDueTicks() {
  if (m_bResumeClock) {
    m_bResumeClock = false;
    m_clock.start();
    m_iTicksGiven = 0;
  }
  // Qt's 1 ms timer fires a little late every time (about 1.1 ms on a loaded desktop), which over
  // the 18000 ticks of a day adds up to seconds. The ticks that fell due meanwhile are given
  // here, a few at most, so auto play keeps the rate its interval asks for; after a long stall
  // (a message box, a busy machine) the count starts afresh instead of rushing.
  constexpr qint64 kMostTicksAtOnce = 4;
  const qint64 due = m_iInterval > 0 ? m_clock.elapsed() / m_iInterval : 0;
  qint64 ticks = due - m_iTicksGiven;
  if (ticks > kMostTicksAtOnce) {
    m_iTicksGiven = due - kMostTicksAtOnce;
    ticks = kMostTicksAtOnce;
  }
  if (ticks < 1) ticks = 1;
  // A tick may stop auto play (the game limit) or end the program (an error): then no more.
  for (qint64 i = 0; i < ticks && m_iInterval > 0 && !ErrorBoundary::current().ending(); ++i) {
    ++m_iTicksGiven;
    ErrorBoundary::guardHandler([this] { m_slot.Timer1_Timer(); });
  }
}

void AutoPlayRunner::playRun() {
  // A frame is 1/60 s; what the windows took since the last run (painting, the other timers, the
  // player's input) comes off it, but every run plays for a little while at least.
  constexpr qint64 kFrameNs = 16'666'667;
  constexpr qint64 kLeastRunNs = 2'000'000;
  constexpr qint64 kMostRunNs = 14'000'000;
  constexpr qint64 kFastestShownMs = 1000;  // 最速 shows what it held once a second
  qint64 budget = kMostRunNs;  // 最速: nothing to paint between runs, which only let input in
  if (m_speed == AutoSpeed::Fast) {
    // Before the first run nothing is known of the painting: half a frame each.
    const qint64 outside = m_sinceRun.isValid() ? m_sinceRun.nsecsElapsed() : kFrameNs / 2;
    budget = std::clamp(kFrameNs - outside, kLeastRunNs, kMostRunNs);
  }

  QElapsedTimer run;
  run.start();
  ++m_iRuns;
  hold(true);
  // A tick may stop auto play (the game limit, 停止 from an event) or end the program (an
  // error): then no more. The run ends after a game's stop once its time is up, or with no
  // stop at twice its time (a machine with no button live presses nothing).
  while (m_iInterval > 0 && !ErrorBoundary::current().ending()) {
    const bool settles = m_slot.Command1Enabled(2);
    ErrorBoundary::guardHandler([this] { m_slot.Timer1_Timer(); });
    const qint64 spent = run.nsecsElapsed();
    if (spent >= budget && (settles || spent >= 2 * budget)) break;
  }
  const bool stopped = m_iInterval <= 0 || ErrorBoundary::current().ending();
  if (m_speed == AutoSpeed::Fast || stopped || !m_sinceShown.isValid() ||
      m_sinceShown.elapsed() >= kFastestShownMs) {
    hold(false);
  }
  m_sinceRun.start();
}

void AutoPlayRunner::hold(bool holding) {
  if (holding == m_bHolding) {
    return;
  }
  m_bHolding = holding;
  if (m_onHold) m_onHold(holding);
  if (!holding) {
    ++m_iShownRuns;
    m_sinceShown.start();
  }
}

}  // namespace pachislot
