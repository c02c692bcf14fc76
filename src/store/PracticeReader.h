// What the practice window reads of the kept days: the record of practice. DayStore is one.
//
// Ownership: an interface, attached from outside. Threads: the implementation's (DayStore: the
// thread that made it).
#pragma once

#include <vector>

#include "record/Practice.h"
#include "store/StoreStatus.h"

namespace pachislot {

class PracticeReader {
 public:
  virtual ~PracticeReader() = default;

  virtual bool isOpen() const noexcept = 0;
  // Every result kept, newest first; a row that cannot be read makes the list fail as Corrupt.
  virtual StoreStatus listPractice(std::vector<PracticeDay>& days) const = 0;
};

}  // namespace pachislot
