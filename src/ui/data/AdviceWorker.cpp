#include "ui/data/AdviceWorker.h"

#include <QFutureInterface>
#include <QThreadPool>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/widgets/ErrorBoundary.h"

namespace pachislot {

struct AdviceWorker::Job {
  std::mutex mutex;
  std::function<advice::AdviceMade()> make;  // cleared once made
  std::optional<advice::AdviceMade> made;    // set once made
  QFutureInterface<void> end;                // tells the worker's watcher
};

namespace {

// The makings handed to the pool, first come first made. Made once and never freed, since a
// making may still run while the program's statics are taken down.
struct Queue {
  std::mutex mutex;
  std::deque<std::shared_ptr<AdviceWorker::Job>> jobs;
};

Queue& queue() {
  static Queue* const jobs = new Queue;
  return *jobs;
}

// The pool's task: a plain function, so that the task carries nothing of ours.
void makeOne() {
  std::shared_ptr<AdviceWorker::Job> job;
  {
    const std::lock_guard lock(queue().mutex);
    job = std::move(queue().jobs.front());
    queue().jobs.pop_front();
  }
  // Only this thread touches `make` between the queue and the job's mutex. `make` throws nothing.
  advice::AdviceMade made = job->make();
  {
    const std::lock_guard lock(job->mutex);
    job->make = nullptr;
    job->made = std::move(made);
  }
  job->end.reportFinished();
}

}  // namespace

AdviceWorker::AdviceWorker(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] { finished(); });
}

AdviceWorker::~AdviceWorker() {
  // A making still running finishes on its pool thread; nothing is told of it.
  disconnect(&m_watcher, nullptr, this, nullptr);
}

void AdviceWorker::start(std::function<advice::AdviceMade()> make,
                         std::function<void(advice::AdviceMade)> done) {
  ++m_iStarts;
  auto job = std::make_shared<Job>();
  job->make = std::move(make);
  job->end.reportStarted();
  m_watcher.setFuture(job->end.future());
  m_pJob = job;
  m_done = std::move(done);
  {
    const std::lock_guard lock(queue().mutex);
    queue().jobs.push_back(std::move(job));
  }
  QThreadPool::globalInstance()->start(&makeOne);
}

void AdviceWorker::finished() {
  // `done` may start the next making, which sets new ones: take these out first.
  auto done = std::exchange(m_done, {});
  const auto job = std::exchange(m_pJob, {});
  if (!done || !job) return;
  std::optional<advice::AdviceMade> made;
  {
    const std::lock_guard lock(job->mutex);
    made = std::move(job->made);
  }
  if (made) ErrorBoundary::guardHandler([&] { done(std::move(*made)); });
}

}  // namespace pachislot
