// The seam through which visitors who play by the advisor's rule (VisitorModel::advisorShare) are
// told when to get up; their budget and closing time still end their sessions. The hall ships
// none: until one is given, those visitors play by the hamari and profit rules they drew, as
// every other visitor does. The advisor (src/advice) is to be wrapped in one.
//
// Ownership: given to a hall from outside, not owned; it must outlive the hall's days.
// Threads: quits() is const and may be called from several workers at once.
#pragma once

#include "hall/HallClock.h"
#include "hall/MachineCounter.h"
#include "hall/Session.h"

namespace pachislot::hall {

class VisitorAdvisor {
 public:
  virtual ~VisitorAdvisor() = default;
  // Asked after every counted game that ends outside a bonus: whether the visitor gets up now,
  // with the visitor's sitting, the machine's counter as it stands and the time.
  virtual bool quits(const Session& session, const CounterView& counter, Tenths at) const = 0;
};

}  // namespace pachislot::hall
