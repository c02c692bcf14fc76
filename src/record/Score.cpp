#include "record/Score.h"

namespace pachislot {

void Score::append(Score* addScore) noexcept {
  // A loop to the last record: the same result as handing the record down, without the depth.
  Score* last = this;
  while (last->m_pNext != nullptr) last = last->m_pNext;
  last->setNext(addScore);
}

}  // namespace pachislot
