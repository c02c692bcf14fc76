// The panel 判断's AdviceRunner: makes the advice on a thread of Qt's global pool and hands what it
// made back on the window thread, through the event loop, the way AnalysisWorker makes the table.
//
// What crosses between the threads (the making, what it made) goes through mutexes of this file's
// own; Qt carries only the pool's task, which holds nothing of ours, and the word that the making
// has ended (a future without a result).
//
// Ownership: keeps the `done` of the making under way. When the worker goes first, that making
// finishes on its pool thread with what it made thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>

#include "advice/DayAdvice.h"

namespace pachislot {

class AdviceWorker final : public QObject, public advice::AdviceRunner {
 public:
  struct Job;  // a making on its way, shared with the pool thread that makes it

  explicit AdviceWorker(QObject* parent = nullptr);
  ~AdviceWorker() override;
  AdviceWorker(const AdviceWorker&) = delete;
  AdviceWorker& operator=(const AdviceWorker&) = delete;

  // AdviceRunner.
  void start(std::function<advice::AdviceMade()> make,
             std::function<void(advice::AdviceMade)> done) override;
  // Makings started since the worker was made.
  int starts() const noexcept { return m_iStarts; }

 private:
  void finished();

  QFutureWatcher<void> m_watcher;
  std::shared_ptr<Job> m_pJob;
  std::function<void(advice::AdviceMade)> m_done;
  int m_iStarts = 0;
};

}  // namespace pachislot
