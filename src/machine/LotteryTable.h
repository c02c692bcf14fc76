// A flat copy of a role chain's lottery, for the machine's draw: for every state and setting, the
// roles with a positive count in chain order with the running total of their counts. It answers
// exactly as Gain::getGainByCount on the chain's head does, without walking the chain's links,
// which is most of the cost of a game.
//
// Ownership: the table points into the chain and owns nothing. It is a snapshot: build it once
// the chain is complete and no count changes any more (the machine builds it when the chain is
// registered, after which the chain is the machine's alone).
#pragma once

#include <array>
#include <cstdint>

#include "machine/Gain.h"

namespace pachislot {

class LotteryTable {
 public:
  static constexpr int kMaxRoles = 16;

  LotteryTable() = default;
  // A chain with a negative count, or with more than kMaxRoles roles that can be drawn in one
  // state and setting, cannot be flattened: the table is then left unusable and the caller walks
  // the chain instead.
  explicit LotteryTable(const Gain* head);

  bool usable() const noexcept { return m_bUsable; }

  // The role that the count falls on, or null. inMode and inLevel must be in range: the caller
  // has checked them (the machine's state and setting always are).
  Gain* lookup(std::int16_t inCount, int inMode, int inLevel) const noexcept {
    const Slot& slot = m_aSlots[static_cast<std::size_t>(inMode + kStateCount * inLevel)];
    const std::int32_t count = inCount;
    if (count >= slot.total) return nullptr;
    for (int i = 0;; ++i) {
      if (count < slot.bounds[static_cast<std::size_t>(i)]) {
        return slot.roles[static_cast<std::size_t>(i)];
      }
    }
  }

 private:
  struct Slot {
    std::int32_t total = 0;  // the sum of all counts: at or above it no role is drawn
    std::array<std::int32_t, kMaxRoles> bounds{};  // running totals, strictly rising
    std::array<Gain*, kMaxRoles> roles{};
    // Up to a power of two in size, so that the draw finds its slot by a shift.
    std::array<std::uint64_t, 7> unused{};
  };
  static_assert(sizeof(Slot) == 256, "a slot is found by a shift");

  std::array<Slot, kStateCount * kSettingCount> m_aSlots{};
  bool m_bUsable = false;
};

}  // namespace pachislot
