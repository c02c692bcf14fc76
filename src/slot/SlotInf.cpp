// The slot machine's rules as its owner and panel call them: the properties, credits and
// counters, the presses of the game cycle and Reset. The cycle itself is in SlotInfCycle.h,
// written over the owner's type and whether a display may be attached; here every call raises
// the owner's events through SlotInfEvents and tests the display at every let. The panel's
// handlers, the role list and auto play are in SlotInfPanel.cpp.
//
// The game cycle is the hot path of batch runs: with no display attached it builds no text and
// allocates nothing, and each event is one virtual call into the owner (none without an owner).
#include "slot/SlotInf.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/Text.h"
#include "slot/SlotInfCycle.h"

namespace pachislot {

namespace slot_cycle {

void showNumber1(SlotPanelDisplay& display, int index, std::int64_t value) {
  display.showText1(index, integerText(value));
}

void showNumber2(SlotPanelDisplay& display, int index, std::int64_t value) {
  display.showText2(index, integerText(value));
}

}  // namespace slot_cycle

// --- Properties -------------------------------------------------------------------------------

void SlotInf::setCredits(std::int16_t value) {
  letCredits<true>(value);
}

void SlotInf::setDaiMode(std::int16_t value) {
  letDaiMode<true>(value);
}

void SlotInf::setBigFlg(bool value) {
  letBigFlg<true>(value);
}

void SlotInf::setRegFlg(bool value) {
  letRegFlg<true>(value);
}

void SlotInf::setS_Counter(std::int32_t value) {
  letS_Counter<true>(value);
}

void SlotInf::setBonusOut(std::int16_t value) {
  letBonusOut<true>(value);
}

void SlotInf::setRetBonusCount(std::int16_t value) {
  letRetBonusCount<true>(value);
}

void SlotInf::setRetJacGameCount(std::int16_t value) {
  letRetJacGameCount<true>(value);
}

// --- Credits and counters ----------------------------------------------------------------------

bool SlotInf::decCredits(std::int16_t nb, bool noCountFlg) {
  return decCreditsFor<true>(m_pOwner, nb, noCountFlg);
}

void SlotInf::incCredits(std::int16_t nb, bool noCountFlg) {
  incCreditsFor<true>(m_pOwner, nb, noCountFlg);
}

void SlotInf::InsertCoins(std::int16_t Coins) {
  incCredits(Coins, true);
}

void SlotInf::SetIncValue(std::span<const double> inArr) {
  // Element by element, as the run time assigns them: a short sequence keeps what was stored.
  for (std::size_t i = 0; i < m_aIncValue.size(); ++i) {
    if (i >= inArr.size()) raiseSubscriptOutOfRange();
    m_aIncValue[i] = toInt16(inArr[i]);
  }
}

void SlotInf::SetDecValue(std::span<const double> inArr) {
  for (std::size_t i = 0; i < m_aDecValue.size(); ++i) {
    if (i >= inArr.size()) raiseSubscriptOutOfRange();
    m_aDecValue[i] = toInt16(inArr[i]);
  }
}

// --- Game cycle ------------------------------------------------------------------------------

void SlotInf::Command1_Click(std::int16_t Index) {
  switch (Index) {
    case 0:
      coinPhaseFor<true>(m_pOwner);
      break;
    case 1:
      drawPhaseFor<true>();
      break;
    case 2:
      stopPhaseFor<true>(m_pOwner);
      break;
    default:
      break;
  }
}

void SlotInf::BonusSub(Gain*& inGain) {
  BonusSubFor<true>(m_pOwner, inGain);
}

// --- What the boxes show ------------------------------------------------------------------------

// --- The state as a value --------------------------------------------------------------------

SlotState SlotInf::state() const {
  SlotState state;
  state.isBonus = isBonus;
  state.isBonusGame = isBonusGame;
  state.nowMode = nowMode;
  state.s_CounterBk = s_CounterBk;
  state.credits = m_iCredits;
  state.daiMode = m_iDaiMode;
  state.bigFlg = m_bBigFlg;
  state.regFlg = m_bRegFlg;
  state.counter = m_lCounter;
  state.bonusOut = m_iBonusOut;
  state.retBonusCount = m_iRetBonusCount;
  state.retJacGameCount = m_iRetJacGameCount;
  state.level = m_iLevel;
  state.nowGain = m_pNowGain != nullptr ? m_pNowGain->m_pOption : 0;
  state.lastCount = m_iLastCount;
  state.lastPercent = m_iLastPercent;
  state.bet = m_iBet;
  state.replay = m_bReplay;
  state.jacIn = m_iJacIn;
  state.jacGames = m_iJacGames;
  state.jacHits = m_iJacHits;
  state.stopRate = m_iStopRate;
  state.hazushiGames = m_iHazushiGames;
  state.rateText = m_text1Rate.textRef();
  state.hazushiText = m_text1Hazushi.textRef();
  state.check1 = m_abCheck1;
  state.check3 = m_abCheck3;
  state.check2 = m_bCheck2;
  state.option1 = m_iOption1;
  state.option2 = m_iOption2;
  state.combo1 = m_iCombo1;
  state.shownNumbers = 0;
  for (std::size_t i = 0; i < m_abShownNumbers.size(); ++i) {
    if (m_abShownNumbers[i]) state.shownNumbers |= 1 << i;
  }
  state.shownSymbol = m_iShownSymbol;
  state.shownRole = m_pShownRole != nullptr ? m_pShownRole->m_pOption : 0;
  state.shownPayout = m_iShownPayout;
  return state;
}

void SlotInf::restore(const SlotState& state) {
  // The roles named by their place in the chain; a place it does not have is refused before
  // anything changes.
  const auto roleAt = [this](int place) -> Gain* {
    if (place == 0) return nullptr;
    for (Gain* role = m_pGainTop.get(); role != nullptr; role = role->m_pNext.get()) {
      if (role->m_pOption == place) return role;
    }
    raiseSubscriptOutOfRange();
  };
  Gain* const drawn = roleAt(state.nowGain);
  const Gain* const shownRole = roleAt(state.shownRole);
  // The setting first: its box sets the level, which the state then gives as it was.
  if (state.combo1 >= 0) selectCombo1(state.combo1);
  m_iLevel = state.level;
  m_text1Rate.assignText(state.rateText);
  m_text1Hazushi.assignText(state.hazushiText);
  m_iStopRate = state.stopRate;
  m_iHazushiGames = state.hazushiGames;
  m_bCheck2 = state.check2;

  isBonus = state.isBonus;
  isBonusGame = state.isBonusGame;
  nowMode = state.nowMode;
  s_CounterBk = state.s_CounterBk;
  m_pNowGain = drawn;
  m_iLastCount = state.lastCount;
  m_iLastPercent = state.lastPercent;
  m_iBet = state.bet;
  m_bReplay = state.replay;
  m_iJacIn = state.jacIn;
  m_iJacGames = state.jacGames;
  m_iJacHits = state.jacHits;

  setCredits(state.credits);
  setDaiMode(state.daiMode);
  setS_Counter(state.counter);
  setBonusOut(state.bonusOut);
  setRetBonusCount(state.retBonusCount);
  setRetJacGameCount(state.retJacGameCount);
  // The flag boxes as they stood, then the flags themselves (a box's click writes its flag).
  for (int i = 0; i < 2; ++i) setCheck1Box<true>(i, state.check1[static_cast<std::size_t>(i)]);
  m_bBigFlg = state.bigFlg;
  m_bRegFlg = state.regFlg;
  for (int i = 0; i < static_cast<int>(m_abCheck3.size()); ++i) {
    setCheck3<true>(i, state.check3[static_cast<std::size_t>(i)]);
  }
  selectOption1<true>(state.option1);
  selectOption2<true>(state.option2);

  // What the boxes showed, as it was (the setters above marked every number box as set), and
  // shown so.
  for (std::size_t i = 0; i < m_abShownNumbers.size(); ++i) {
    m_abShownNumbers[i] = (state.shownNumbers & (1 << i)) != 0;
  }
  m_iShownSymbol = static_cast<std::int8_t>(state.shownSymbol);
  m_pShownRole = shownRole;
  m_iShownPayout = state.shownPayout;
  if (m_pDisplay != nullptr) {
    for (int i = 0; i < 7; ++i) m_pDisplay->showText1(i, Text1Shown(i));
    for (int i = 0; i < 2; ++i) m_pDisplay->showText2(i, Text2Shown(i));
  }
}

std::string SlotInf::Text1Shown(int index) const {
  const auto number = [this](std::size_t box, std::int64_t value) {
    return m_abShownNumbers[box] ? integerText(value) : std::string();
  };
  switch (index) {
    case 0:
      return integerText(m_iCredits);  // designed "0", as the credit starts
    case 1:
      if (m_iShownSymbol == slot_cycle::kSymbolNone) return "None";
      if (m_iShownSymbol == slot_cycle::kSymbolMissed) return "ハズシ";
      if (m_iShownSymbol == slot_cycle::kSymbolRole && m_pShownRole != nullptr)
        return m_pShownRole->Pattern;
      return {};
    case 2:
      return m_text1Rate.textRef();
    case 3:
      return m_iShownPayout >= 0 ? integerText(m_iShownPayout) : std::string();
    case 4:
      return number(slot_cycle::kShownCounter, m_lCounter);
    case 5:
      return number(slot_cycle::kShownBonusOut, m_iBonusOut);
    case 6:
      return m_text1Hazushi.textRef();
    default:
      throw std::out_of_range("Text1");
  }
}

std::string SlotInf::Text2Shown(int index) const {
  if (index == 0) {
    return m_abShownNumbers[slot_cycle::kShownBigGames]
               ? integerText(std::int64_t{kBigGames} - m_iRetBonusCount)
               : std::string();
  }
  if (index == 1) {
    return m_abShownNumbers[slot_cycle::kShownJacIns] ? integerText(m_iRetJacGameCount)
                                                      : std::string();
  }
  throw std::out_of_range("Text2");
}

void SlotInf::Reset() {
  setDaiMode(0);
  setCredits(0);
  m_pNowGain = nullptr;
  selectOption1<true>(0);
  setBigFlg(false);
  setRegFlg(false);
  nowMode = 1;
  m_random.reseedFromTimeOfDay(m_pTimeOfDay());
}

}  // namespace pachislot
