// The data window's AnalysisRunner: makes a table on a thread of Qt's global pool and hands its
// outcome back on the window thread, through the event loop.
//
// What crosses between the threads (the making, its outcome) goes through mutexes of this file's
// own; Qt carries only the pool's task, which holds nothing of ours, and the word that the making
// has ended (a future without a result). Qt's library orders its own handovers where the thread
// sanitizer cannot see them, so that data crossing inside them would read as a race.
//
// Ownership: keeps the `done` of the making under way. When the worker goes first, that making
// finishes on its pool thread with its outcome thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <memory>

#include "analysis/AnalysisRunner.h"

namespace pachislot {

class AnalysisWorker final : public QObject, public analysis::AnalysisRunner {
 public:
  struct Job;  // a making on its way, shared with the pool thread that makes it

  explicit AnalysisWorker(QObject* parent = nullptr);
  ~AnalysisWorker() override;
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  // AnalysisRunner.
  void start(std::function<analysis::TableOutcome()> make,
             std::function<void(analysis::TableOutcome)> done) override;

 private:
  void finished();

  QFutureWatcher<void> m_watcher;
  std::shared_ptr<Job> m_pJob;
  std::function<void(analysis::TableOutcome)> m_done;
};

}  // namespace pachislot
