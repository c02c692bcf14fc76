// The seam through which visitors who play by the advisor's rule (VisitorModel::advisorShare) are
// told when to get up; their budget and closing time still end their sessions. The hall ships
// none of its own: HallAdvice::visitorAdvisor wraps the advice's rule in one, and until a hall is
// given one those visitors play by the hamari and profit rules they drew, as every other does.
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
  // with the visitor's sitting, the machine's counter as it stands, the time and the day's kind.
  virtual bool quits(const Session& session, const CounterView& counter, Tenths at,
                     bool eventDay) const = 0;
};

}  // namespace pachislot::hall
