// The data window's AnalysisRunner: makes a table on a thread of Qt's global pool and hands its
// outcome back on the window thread, through the event loop (PoolMaking says how).
//
// Ownership: keeps the `done` of the making under way. When the worker goes first, that making
// finishes on its pool thread with its outcome thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread.
#pragma once

#include <QObject>
#include <functional>

#include "analysis/AnalysisRunner.h"
#include "ui/widgets/PoolMaking.h"

namespace pachislot {

class AnalysisWorker final : public QObject, public analysis::AnalysisRunner {
 public:
  explicit AnalysisWorker(QObject* parent = nullptr) : QObject(parent) {}
  AnalysisWorker(const AnalysisWorker&) = delete;
  AnalysisWorker& operator=(const AnalysisWorker&) = delete;

  // AnalysisRunner.
  void start(std::function<analysis::TableOutcome()> make,
             std::function<void(analysis::TableOutcome)> done) override {
    m_making.start(std::move(make), std::move(done));
  }

 private:
  PoolMaking<analysis::TableOutcome> m_making;
};

}  // namespace pachislot
