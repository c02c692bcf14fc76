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

std::string SlotInf::Text1Shown(int index) const {
  const auto number = [](bool set, std::int64_t value) {
    return set ? integerText(value) : std::string();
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
      return number(m_bShownCounter, m_lCounter);
    case 5:
      return number(m_bShownBonusOut, m_iBonusOut);
    case 6:
      return m_text1Hazushi.textRef();
    default:
      throw std::out_of_range("Text1");
  }
}

std::string SlotInf::Text2Shown(int index) const {
  if (index == 0) {
    return m_bShownBigGames ? integerText(std::int64_t{kBigGames} - m_iRetBonusCount)
                            : std::string();
  }
  if (index == 1) {
    return m_bShownJacIns ? integerText(m_iRetJacGameCount) : std::string();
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
