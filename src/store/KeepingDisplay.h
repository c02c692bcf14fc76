// What DayKeeping tells the windows: a fault the player should hear of (it decides when, so that
// one fault is told once), a commit that changed what the store holds, and a record of practice
// that changed. The desktop's DayKeeper is one; tests record what they are told.
//
// Ownership: attached to DayKeeping from outside, not owned; it must outlive the attachment.
// Threads: called on the keeping's thread, inside the call that met the fault or made the commit.
#pragma once

#include "store/StoreStatus.h"

namespace pachislot {

// What was being done when the fault came.
enum class KeepingFault {
  Commit,    // a commit of the day, or opening the store again before it
  Practice,  // writing a practice result
  SetAside,  // the file was found damaged, put aside and the day kept in a new one (not a failure)
};

class KeepingDisplay {
 public:
  virtual ~KeepingDisplay() = default;
  virtual void tellFault(KeepingFault what, const StoreStatus& status) = 0;
  // A commit reached the store and came to `status` (the day's id is set once one succeeded).
  virtual void committed(const StoreStatus& status) = 0;
  // Results waiting for the store were written.
  virtual void practiceWritten() = 0;
};

}  // namespace pachislot
