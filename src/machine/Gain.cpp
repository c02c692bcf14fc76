#include "machine/Gain.h"

#include <utility>

#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"

namespace pachislot {

namespace {

constexpr const char* kAttribNames[] = {"子役", "リプレイ", "REG", "BIG", "ボーナスイン", "Jac"};

// Position of (state, setting) in the counts table, after the range check (error 9).
int countIndex(int inMode, int inLevel) {
  if (inMode < 0 || inMode >= kStateCount || inLevel < 0 || inLevel >= kSettingCount) {
    raiseSubscriptOutOfRange();
  }
  return inMode + kStateCount * inLevel;
}

}  // namespace

void Gain::Add(std::unique_ptr<Gain> trgGain) {
  Gain* last = this;
  while (last->m_pNext) last = last->m_pNext.get();
  last->m_pNext = std::move(trgGain);
}

Gain* Gain::getGainByCount(std::int16_t inCount, std::int16_t inMode, int inLevel) {
  // Every role would check the same indices, so checking them once gives the same answer.
  const int index = countIndex(inMode, inLevel);
  Gain* role = this;
  int count = inCount;
  for (;;) {
    const int c = role->m_aCounts[static_cast<std::size_t>(index)];
    if (count < c && c > 0) return role;
    if (!role->m_pNext) return nullptr;
    // 16-bit subtraction: the machine's counts are never negative, so this stays in range;
    // a table loaded with a negative denominator could leave it, and that is an overflow.
    count -= c;
    if (count < -32768 || count > 32767) raiseOverflow();
    role = role->m_pNext.get();
  }
}

void Gain::setProbs(const ProbTable& dtArr) {
  for (int state = 0; state < kStateCount; ++state) {
    if (static_cast<std::size_t>(state) >= dtArr.size()) raiseSubscriptOutOfRange();
    const std::vector<Value>& row = dtArr[static_cast<std::size_t>(state)];
    for (int setting = 0; setting < kSettingCount; ++setting) {
      if (static_cast<std::size_t>(setting) >= row.size()) raiseSubscriptOutOfRange();
      const float x = toSingle(numberOf(row[static_cast<std::size_t>(setting)]));
      m_aCounts[static_cast<std::size_t>(countIndex(state, setting))] = probToCount(x);
    }
  }
}

std::string Gain::getAttribString() const {
  if (Attrib < 0 || Attrib > kAttribJac) raiseSubscriptOutOfRange();
  return kAttribNames[Attrib];
}

std::int16_t Gain::count(int inMode, int inLevel) const {
  return m_aCounts[static_cast<std::size_t>(countIndex(inMode, inLevel))];
}

std::int16_t Gain::probToCount(float x) {
  if (x == 0.0f) return 0;
  // The quotient is taken in double precision and is not rounded to single first.
  return toInt16(16384.0 / static_cast<double>(x));
}

}  // namespace pachislot
