#include "machine/LotteryTable.h"

namespace pachislot {

LotteryTable::LotteryTable(const Gain* head) {
  if (head == nullptr) return;
  for (int level = 0; level < kSettingCount; ++level) {
    for (int mode = 0; mode < kStateCount; ++mode) {
      Slot& slot = m_aSlots[static_cast<std::size_t>(mode + kStateCount * level)];
      int n = 0;
      for (const Gain* role = head; role != nullptr; role = role->m_pNext.get()) {
        const std::int16_t c = role->count(mode, level);
        if (c < 0) return;  // the chain's own walk would differ (and may overflow): not flat
        if (c == 0) continue;
        if (n == kMaxRoles) return;
        slot.total += c;
        slot.bounds[static_cast<std::size_t>(n)] = slot.total;
        // The machine only ever hands out roles of the chain it owns.
        slot.roles[static_cast<std::size_t>(n)] = const_cast<Gain*>(role);
        ++n;
      }
    }
  }
  m_bUsable = true;
}

}  // namespace pachislot
