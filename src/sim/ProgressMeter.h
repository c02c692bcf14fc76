// The progress line of a batch run on stderr: nothing for a run shorter than a second, then a
// bar redrawn in place on a terminal, or a plain line every few seconds otherwise. It watches a
// counter of games done from its own thread.
//
// Ownership: the counter is the caller's and must outlive the meter; the stream is not owned.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace pachislot::sim {

class ProgressMeter {
 public:
  // What the counter counts: counted games (rates in millions a second) or hall days.
  enum class Unit { Games, HallDays };

  // `terminal`: the stream is a terminal (draw a bar). `enabled` false shows nothing at all.
  ProgressMeter(const std::atomic<std::int64_t>& done, std::int64_t total, std::FILE* stream,
                bool terminal, bool enabled, Unit unit = Unit::Games);
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;
  ~ProgressMeter();

  // Stops watching and finishes the line; called by the destructor too.
  void finish();

 private:
  void watch();
  void show(double seconds);

  const std::atomic<std::int64_t>& m_done;
  std::int64_t m_total;
  std::FILE* m_stream;
  bool m_bTerminal;
  Unit m_unit;
  bool m_bShown = false;
  double m_lastLine = 0.0;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_bStop = false;
  std::thread m_thread;
};

}  // namespace pachislot::sim
