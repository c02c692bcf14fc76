/*
 * Draws a batch run's progress from a thread of its own, which wakes every 200 ms, reads the
 * shared counter and prints share done, rate and time left. The constructor starts watch(),
 * watch() calls show(), and finish() ends both. m_mutex covers the stop flag and is held while
 * show() prints.
 */
#include "sim/ProgressMeter.h"

#include <chrono>
#include <string>

namespace pachislot::sim {
namespace {

constexpr double kQuietSeconds = 1.0;  // runs shorter than this show nothing
constexpr double kLineSeconds = 5.0;   // a plain line at most this often
constexpr int kBarWidth = 30;

}  // namespace

ProgressMeter::ProgressMeter(const std::atomic<std::int64_t>& done, std::int64_t total,
                             std::FILE* stream, bool terminal, bool enabled, Unit unit)
    : m_done(done), m_total(total), m_stream(stream), m_bTerminal(terminal), m_unit(unit) {
  // With a total of zero there is no thread, so show() never divides by zero and finish() has
  // nothing to join.
  if (enabled && total > 0) {
    m_thread = std::thread([this] { watch(); });
  }
}

ProgressMeter::~ProgressMeter() {
  finish();
}

void ProgressMeter::finish() {
  {
    // Setting the flag under the mutex keeps watch() from missing the wake between testing m_bStop
    // and going to sleep.
    std::lock_guard lock(m_mutex);
    m_bStop = true;
  }
  m_wake.notify_all();
  // A second call, such as the destructor's after an explicit finish(), finds the thread already
  // joined and does nothing.
  if (m_thread.joinable()) {
    m_thread.join();
    if (m_bShown && m_bTerminal) {
      std::fputs("\r\033[K", m_stream);
      std::fflush(m_stream);
    }
  }
}

void ProgressMeter::watch() {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(m_mutex);
  while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_bStop; })) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds >= kQuietSeconds) {
      show(seconds);
    }
  }
}

void ProgressMeter::show(double seconds) {
  const std::int64_t done = m_done.load(std::memory_order_relaxed);
  const double fraction = static_cast<double>(done) / static_cast<double>(m_total);
  const double rate = static_cast<double>(done) / seconds;
  const double left = rate > 0.0 ? static_cast<double>(m_total - done) / rate : 0.0;
  const bool games = m_unit == Unit::Games;
  const char* unit = games ? "games" : "hall days";
  const double shownRate = games ? rate / 1e6 : rate;
  const char* rateUnit = games ? "M games/s" : "hall days/s";
  if (m_bTerminal) {
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(m_stream, "\r[%s] %5.1f %%  %.1f %s  %.0f s left ", bar.c_str(), 100.0 * fraction,
                 shownRate, rateUnit, left);
  } else {
    // The first plain line comes once the quiet second is over; after one at 1.0 s the next waits
    // until 6.0 s.
    if (m_bShown && seconds - m_lastLine < kLineSeconds) {
      return;
    }
    m_lastLine = seconds;
    std::fprintf(m_stream, "pachislot-sim: %.1f %% of %lld %s, %.1f %s, %.0f s left\n",
                 100.0 * fraction, static_cast<long long>(m_total), unit, shownRate, rateUnit,
                 left);
  }
  std::fflush(m_stream);
  m_bShown = true;
}

}  // namespace pachislot::sim
