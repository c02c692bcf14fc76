// A RandomSource that gives the machine exactly the draws and stops a test asks for, and the
// counts of the standard machine that fall on each role, for the suites of the machine and of
// the main window.
//
// A wanted count or percent is turned into the offset from the machine's carried value at the
// moment it is drawn, so it may be queued before the presses that draw it; raw 24-bit values test
// the arithmetic itself (a value v is the real v / 2^24). Once the script has run out the source
// gives the fallback when one is set (0: an unscripted draw repeats the last count and an
// unscripted stop the last percent) and throws std::logic_error otherwise, so that a test that
// scripts every draw notices one too many.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>

#include "runtime/Random.h"
#include "slot/SlotInf.h"

namespace pachislot::testing_support {

class ScriptedRandomSource final : public RandomSource {
 public:
  // The machine whose carried count and percent the wanted values are reached from; it must
  // outlive the source.
  explicit ScriptedRandomSource(const SlotInf& machine) : m_machine(machine) {}

  void bits(std::uint32_t value) { m_steps.push_back({Kind::Bits, value}); }
  void count(int wanted) { m_steps.push_back({Kind::Count, static_cast<std::uint32_t>(wanted)}); }
  void percent(int wanted) {
    m_steps.push_back({Kind::Percent, static_cast<std::uint32_t>(wanted)});
  }
  bool empty() const noexcept { return m_steps.empty(); }

  std::optional<std::uint32_t> fallback;

  std::uint32_t next24() override {
    if (m_steps.empty()) {
      if (fallback) return *fallback;
      throw std::logic_error("the random script has run out");
    }
    const Step step = m_steps.front();
    m_steps.pop_front();
    switch (step.kind) {
      case Kind::Bits:
        return step.value;
      case Kind::Count: {
        // r * 16384 is the whole offset exactly: 1024 steps of 2^-24 per count.
        const std::uint32_t offset =
            (step.value + 16384u - static_cast<std::uint32_t>(m_machine.lastCount())) % 16384u;
        return offset * 1024u;
      }
      case Kind::Percent: {
        const std::uint32_t offset =
            (step.value + 100u - static_cast<std::uint32_t>(m_machine.lastPercent())) % 100u;
        // The nearest 24-bit value to offset / 100, within a few millionths of the offset.
        return static_cast<std::uint32_t>((offset * 16777216ull + 50u) / 100u);
      }
    }
    return 0;
  }

 private:
  enum class Kind { Bits, Count, Percent };
  struct Step {
    Kind kind;
    std::uint32_t value;
  };
  const SlotInf& m_machine;
  std::deque<Step> m_steps;
};

// Counts of the standard machine at setting 1 that fall on one role: in both ordinary states
// (0 and 1), in the Big small-role state (2) or in the JAC state (3).
inline constexpr int kCountBig = 0;          // ７７７
inline constexpr int kCountReg = 60;         // ＢＡＲ
inline constexpr int kCountPlum = 100;       // プラム (10)
inline constexpr int kCountBell = 1000;      // ベル (8)
inline constexpr int kCountReplay = 4000;    // the replay
inline constexpr int kCountNone = 16000;     // no role, in every state
inline constexpr int kCountBigBell = 2000;   // ベル (8), state 2
inline constexpr int kCountBonusIn = 10000;  // the bonus-in (4), state 2
inline constexpr int kCountBigNone = 15000;  // no role, state 2
inline constexpr int kCountJac = 0;          // the JAC (15), state 3
inline constexpr int kCountJacNone = 15000;  // no role, state 3

}  // namespace pachislot::testing_support
