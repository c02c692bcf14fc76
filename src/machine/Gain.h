// A role of the machine and the lottery chain that the roles form.
//
// Ownership: each role owns the rest of the chain through m_pNext, so whoever holds the head
// (the slot machine, once registered) keeps the whole chain alive and frees it in one go. No role
// is ever removed; pointers into the chain stay valid as long as its head lives.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace pachislot {

// Attribute codes of a role.
inline constexpr std::int16_t kAttribSmall = 0;    // small role, a plain payout
inline constexpr std::int16_t kAttribReplay = 1;   // replay: the next game is free
inline constexpr std::int16_t kAttribReg = 2;      // Reg bonus
inline constexpr std::int16_t kAttribBig = 3;      // Big bonus
inline constexpr std::int16_t kAttribBonusIn = 4;  // bonus-in: starts a JAC set inside a Big
inline constexpr std::int16_t kAttribJac = 5;      // JAC game win

inline constexpr int kStateCount = 4;    // machine states 0..3
inline constexpr int kSettingCount = 6;  // setting index 0..5 for settings 1..6

// No option button: the role list has not been built yet.
inline constexpr int kNoOption = -1;

// Odds denominators: four rows (states 0..3) of six entries (settings 1..6). An entry x means
// odds of 1 in x; 0 means never drawn.
using ProbTable = std::vector<std::vector<Value>>;

class Gain {
 public:
  std::string Pattern;
  std::int16_t Medals = 0;
  std::int16_t Attrib = kAttribSmall;
  int m_pOption = kNoOption;  // index i of the panel's role button Option1(i); never read here
  std::unique_ptr<Gain> m_pNext;

  // Appends trgGain (and whatever chain it leads) behind the last role of this chain.
  void Add(std::unique_ptr<Gain> trgGain);

  // The role that the drawn count falls on for the state and setting index, or null. Each role
  // takes the next `count` counts after the roles before it. A state outside 0..3 or a setting
  // outside 0..5 raises the subscript error (9). Allocates nothing.
  Gain* getGainByCount(std::int16_t inCount, std::int16_t inMode, int inLevel);

  // Fills the counts from a table of denominators, state by state and within a state setting
  // by setting. A short table raises error 9, a text that is not a number 13, a denominator too
  // small for 16 bits 6; the entries converted before the error keep their new counts.
  void setProbs(const ProbTable& dtArr);

  // The display name of Attrib ("子役", "リプレイ", "REG", "BIG", "ボーナスイン", "Jac");
  // an attribute outside 0..5 raises error 9.
  std::string getAttribString() const;

  // The lottery count for a state and setting index (both range-checked, error 9).
  std::int16_t count(int inMode, int inLevel) const;

 private:
  // 16384 / x rounded to the nearest count, halves to even; 0 for x = 0; error 6 outside 16 bits.
  static std::int16_t probToCount(float x);

  // Element (state, setting) at state + 4 * setting.
  std::array<std::int16_t, kStateCount * kSettingCount> m_aCounts{};
};

}  // namespace pachislot
