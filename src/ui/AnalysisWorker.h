// The data window's AnalysisRunner: makes a table on a worker thread of Qt's pool and hands its
// outcome back on the window thread, through the event loop.
//
// Ownership: keeps the `done` of the making under way. When the worker goes first, that making
// finishes on its pool thread with its outcome thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>

#include "analysis/AnalysisRunner.h"

namespace pachislot {

class AnalysisWorker final : public QObject, public analysis::AnalysisRunner {
 public:
  explicit AnalysisWorker(QObject* parent = nullptr);
  ~AnalysisWorker() override;
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  // AnalysisRunner.
  void start(std::function<analysis::TableOutcome()> make,
             std::function<void(analysis::TableOutcome)> done) override;

 private:
  QFutureWatcher<analysis::TableOutcome> m_watcher;
  std::function<void(analysis::TableOutcome)> m_done;
};

}  // namespace pachislot
