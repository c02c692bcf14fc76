// The panel 判断's AdviceRunner: makes the advice on a thread of Qt's global pool and hands what it
// made back on the window thread, through the event loop, the way AnalysisWorker makes the table
// (PoolMaking says how).
//
// Ownership: keeps the `done` of the making under way. When the worker goes first, that making
// finishes on its pool thread with what it made thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread.
#pragma once

#include <QObject>
#include <functional>

#include "advice/DayAdvice.h"
#include "ui/widgets/PoolMaking.h"

namespace pachislot {

class AdviceWorker final : public QObject, public advice::AdviceRunner {
 public:
  explicit AdviceWorker(QObject* parent = nullptr) : QObject(parent) {}
  AdviceWorker(const AdviceWorker&) = delete;
  AdviceWorker& operator=(const AdviceWorker&) = delete;

  // AdviceRunner.
  void start(std::function<advice::AdviceMade()> make,
             std::function<void(advice::AdviceMade)> done) override {
    ++m_iStarts;
    m_making.start(std::move(make), std::move(done));
  }
  // Makings started since the worker was made.
  int starts() const noexcept { return m_iStarts; }

 private:
  PoolMaking<advice::AdviceMade> m_making;
  int m_iStarts = 0;
};

}  // namespace pachislot
