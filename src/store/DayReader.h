// What the history window reads of the kept days (the list, a day's records and its series) and
// the one change it makes: taking a day out. DayStore is one; a test gives the window another.
//
// Ownership: an interface, attached from outside. Threads: the implementation's (DayStore: the
// thread that made it).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "record/KeptDay.h"
#include "store/StoreStatus.h"

namespace pachislot {

class DayReader {
 public:
  virtual ~DayReader() = default;

  // Whether there is anything to read; a reader that is not open fails every call.
  virtual bool isOpen() const noexcept = 0;
  // Days newest first (by start, then by id).
  virtual StoreStatus listDays(std::vector<DaySummary>& days) const = 0;
  // One day's row (none when it is not there), for a window that follows one day's commits
  // without reading the list again. By default it is found in the list.
  virtual StoreStatus readDay(std::int64_t dayId, std::optional<DaySummary>& day) const {
    day.reset();
    std::vector<DaySummary> days;
    const StoreStatus status = listDays(days);
    for (DaySummary& d : days) {
      if (d.id == dayId) day = std::move(d);
    }
    return status;
  }
  virtual StoreStatus readBonuses(std::int64_t dayId, std::vector<KeptBonus>& bonuses) const = 0;
  virtual StoreStatus readSeries(std::int64_t dayId, KeptSeries& series) const = 0;
  // Takes the day, its records, series and state out; its practice result stays, no longer tied
  // to a day.
  virtual StoreStatus deleteDay(std::int64_t dayId) = 0;
};

}  // namespace pachislot
