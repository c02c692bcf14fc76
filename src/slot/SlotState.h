// The whole state of the machine between two presses of its buttons, as a plain value: what a
// machine taken down and built again needs to stand exactly where it stood. The role chain, the
// multipliers, the random stream and the auto-play timer are not in it: start-up builds the first
// two from the machine's description, the stream is drawn afresh and auto play is stopped.
//
// Ownership: a plain value. Threads: any.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pachislot {

struct SlotState {
  // Public fields.
  bool isBonus = false;
  bool isBonusGame = false;
  std::int16_t nowMode = 0;
  std::int32_t s_CounterBk = 0;
  // Properties.
  std::int16_t credits = 0;
  std::int16_t daiMode = 0;
  bool bigFlg = false;
  bool regFlg = false;
  std::int32_t counter = 0;  // s_Counter
  std::int16_t bonusOut = 0;
  std::int16_t retBonusCount = 0;
  std::int16_t retJacGameCount = 0;
  // Private fields of the state record.
  std::int16_t level = 0;
  int nowGain = 0;  // the role drawn in the game under way: its place in the chain, 0 for none
  std::int16_t lastCount = 0;
  std::int16_t lastPercent = 0;
  std::int16_t bet = 0;
  bool replay = false;
  std::int16_t jacIn = 0;
  std::int16_t jacGames = 0;
  std::int16_t jacHits = 0;
  std::int16_t stopRate = 0;
  std::int16_t hazushiGames = 0;
  // The panel: the two boxes' texts, the flag boxes, the JAC lamps, the hazushi box, the role
  // list's and the state buttons' choice (-1 none) and the setting box's item.
  std::string rateText;
  std::string hazushiText;
  std::array<bool, 2> check1{};
  std::array<bool, 12> check3{};
  bool check2 = false;
  int option1 = -1;
  int option2 = -1;
  int combo1 = -1;
  // What the boxes that only show show: which number boxes have been set (a bit each), the
  // symbol box's kind of text and the role whose pattern it shows (its place in the chain, 0 for
  // none), and the payout box's medals (-1 while it is empty).
  int shownNumbers = 0;
  int shownSymbol = 0;
  int shownRole = 0;
  std::int32_t shownPayout = -1;

  bool operator==(const SlotState&) const = default;
};

}  // namespace pachislot
