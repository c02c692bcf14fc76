// Where the advice is made: away from the window thread (2000 continuations take some tenths of a
// second, a new style's rule a second more), with what was made handed back on the window thread.
// The data window will run it on Qt's thread pool, as it runs the analysis table; the tests make
// it when they choose to.
//
// Ownership: the runner keeps `make` and `done` until it calls `done`; a runner that goes first
// drops both, and a making under way then finishes with what it made thrown away.
// Threads: start() and `done` on the window thread, `make` on another.
#pragma once

#include <functional>

namespace pachislot::advice {

struct AdviceMade;

class AdviceRunner {
 public:
  virtual ~AdviceRunner() = default;
  // Runs `make` and then gives what it made to `done`, later and never inside this call. `make`
  // throws nothing. One at a time: the caller starts no other before `done` has been called.
  virtual void start(std::function<AdviceMade()> make, std::function<void(AdviceMade)> done) = 0;
};

}  // namespace pachislot::advice
