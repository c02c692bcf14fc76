// One making at a time on a thread of Qt's global pool, its result handed back on the window
// thread through the event loop: the data window's analysis worker and the panel 判断's advice
// worker each keep one.
//
// What crosses between the threads (the making, what it made) goes through mutexes of this file's
// own; Qt carries only the pool's task, which holds nothing of ours, and the word that the making
// has ended (a future without a result). Qt's library orders its own handovers where the thread
// sanitizer cannot see them, so that data crossing inside them would read as a race.
//
// Ownership: keeps the `done` of the making under way. When the holder goes first, that making
// finishes on its pool thread with what it made thrown away; it holds nothing of the window.
// Threads: created, started and destroyed on the window thread; `make` runs on a pool thread and
// throws nothing.
#pragma once

#include <QFutureInterface>
#include <QFutureWatcher>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/widgets/ErrorBoundary.h"

namespace pachislot {

template <class Result>
class PoolMaking {
 public:
  PoolMaking() {
    QObject::connect(&m_watcher, &QFutureWatcher<void>::finished, &m_watcher,
                     [this] { finished(); });
  }
  ~PoolMaking() {
    // A making still running finishes on its pool thread; nothing is told of it.
    m_watcher.disconnect();
  }
  PoolMaking(const PoolMaking&) = delete;
  PoolMaking& operator=(const PoolMaking&) = delete;

  void start(std::function<Result()> make, std::function<void(Result)> done) {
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

 private:
  struct Job {
    std::mutex mutex;
    std::function<Result()> make;  // cleared once made
    std::optional<Result> made;    // set once made
    QFutureInterface<void> end;    // tells the holder's watcher
  };

  // The makings handed to the pool, first come first made: each task given to the pool takes
  // one. Made once and never freed, since a making may still run while the program's statics
  // are taken down.
  struct Queue {
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> jobs;
  };
  static Queue& queue() {
    static Queue* const jobs = new Queue;
    return *jobs;
  }

  // The pool's task: a plain function, so that the task carries nothing of ours.
  static void makeOne() {
    std::shared_ptr<Job> job;
    {
      const std::lock_guard lock(queue().mutex);
      job = std::move(queue().jobs.front());
      queue().jobs.pop_front();
    }
    // Only this thread touches `make` between the queue and the job's mutex.
    Result made = job->make();
    {
      const std::lock_guard lock(job->mutex);
      job->make = nullptr;
      job->made = std::move(made);
    }
    job->end.reportFinished();
  }

  void finished() {
    // `done` may start the next making, which sets new ones: take these out first.
    auto done = std::exchange(m_done, {});
    const auto job = std::exchange(m_pJob, {});
    if (!done || !job) return;
    std::optional<Result> made;
    {
      const std::lock_guard lock(job->mutex);
      made = std::move(job->made);
    }
    if (made) ErrorBoundary::guardHandler([&] { done(std::move(*made)); });
  }

  QFutureWatcher<void> m_watcher;
  std::shared_ptr<Job> m_pJob;
  std::function<void(Result)> m_done;
};

}  // namespace pachislot
