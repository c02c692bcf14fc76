#include "ui/AnalysisWorker.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "ui/ErrorBoundary.h"

namespace pachislot {

AnalysisWorker::AnalysisWorker(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &QFutureWatcher<analysis::TableOutcome>::finished, this, [this] {
    // `done` may start the next making, which sets a new one: take this one out first.
    auto done = std::exchange(m_done, {});
    if (done) ErrorBoundary::guardHandler([&] { done(m_watcher.result()); });
  });
}

AnalysisWorker::~AnalysisWorker() {
  // A making still running finishes on its worker; nothing is told of it.
  disconnect(&m_watcher, nullptr, this, nullptr);
}

void AnalysisWorker::start(std::function<analysis::TableOutcome()> make,
                           std::function<void(analysis::TableOutcome)> done) {
  m_done = std::move(done);
  m_watcher.setFuture(QtConcurrent::run(std::move(make)));
}

}  // namespace pachislot
