// Where an analysis table is made: away from the window thread, since it may take seconds, with
// its outcome handed back on the window thread. The data window runs it on Qt's thread pool; the
// tests make it when they choose to.
//
// Ownership: the runner keeps `make` and `done` until it calls `done`; a runner that goes first
// drops both, and a making under way then finishes with its outcome thrown away.
// Threads: start() and `done` on the window thread, `make` on another.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/SettingRow.h"
#include "machine/PlayStyle.h"

namespace pachislot::analysis {

// A table made, or the reason it could not be.
struct TableOutcome {
  PlayStyle style;               // the style it was made for
  std::vector<SettingRow> rows;  // unset when it failed
  std::string error;             // what the analysis threw; empty when it did not
};

class AnalysisRunner {
 public:
  virtual ~AnalysisRunner() = default;
  // Runs `make` and then gives its outcome to `done`, later and never inside this call. `make`
  // throws nothing (a failure is an outcome with its error). One at a time: the caller starts no
  // other before `done` has been called.
  virtual void start(std::function<TableOutcome()> make,
                     std::function<void(TableOutcome)> done) = 0;
};

}  // namespace pachislot::analysis
