// The draws of the hidden days' settings, scripted: each wanted setting is drawn as the value that
// falls in the middle of its sixth of an even draw. The practice's tests and the tool
// window_texts play their hidden days through it.
//
// Ownership: a plain value. Threads: one.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>

#include "runtime/Random.h"

namespace pachislot::uitest {

class SettingScript final : public RandomSource {
 public:
  void want(int setting) {
    m_bits.push_back(static_cast<std::uint32_t>((2 * setting - 1) * (1u << 24) / 12));
  }
  // Raises std::logic_error once no wanted setting is left.
  std::uint32_t next24() override {
    if (m_bits.empty()) throw std::logic_error("no setting was asked for");
    const std::uint32_t bits = m_bits.front();
    m_bits.pop_front();
    return bits;
  }

 private:
  std::deque<std::uint32_t> m_bits;
};

}  // namespace pachislot::uitest
