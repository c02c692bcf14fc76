// The slot machine's rules: its properties, credit and counters, the three-phase game cycle with
// the draw, and the stop judgement with payouts and bonuses. The panel's handlers, the role list
// and auto play are in SlotInfPanel.cpp.
//
// The game cycle is the hot path of batch runs: with no display attached it builds no text and
// allocates nothing, and each event is one virtual call into the owner (none without an owner).
#include "slot/SlotInf.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "entry/Module1.h"
#include "machine/MachineRules.h"
#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

constexpr std::int16_t kCreditCap = kMachineRules.creditCap;
constexpr std::int16_t kJacSetGames = kMachineRules.jacSetGames;
constexpr std::int16_t kJacSetWins = kMachineRules.jacSetWins;
constexpr std::int16_t kFloorPercent = kMachineRules.floorPercent;
constexpr std::int16_t kJacPercent = kMachineRules.jacPercent;
constexpr std::int32_t kCountRange = kMachineRules.countRange;
constexpr std::int32_t kCountMask = kCountRange - 1;
static_assert((kCountRange & kCountMask) == 0, "the count wraps by its low bits");
constexpr auto kPercentRange = static_cast<std::uint32_t>(kMachineRules.percentRange);
constexpr std::int16_t kBet = kMachineRules.bet;
constexpr std::int16_t kJacBet = kMachineRules.jacBet;
constexpr std::int16_t kResetJacIns = kMachineRules.resetJacIns;

// Nearest whole number with halves to the even one, for 0 <= x < 2^52: adding 2^52 leaves no
// fraction bits, so the hardware rounds the sum under the default rounding mode (to nearest,
// ties to even), and the subtraction is exact. Cheaper than a library call on the draw path.
inline double roundHalfEvenSmall(double x) noexcept {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return (x + kShift) - kShift;
}

// The text of a shown number is built out of line, so that a setter without a display stays
// a store and a test that the compiler inlines into the game cycle.
[[gnu::noinline, gnu::cold]] void showNumber1(SlotPanelDisplay& display, int index,
                                              std::int64_t value) {
  display.showText1(index, integerText(value));
}

[[gnu::noinline, gnu::cold]] void showNumber2(SlotPanelDisplay& display, int index,
                                              std::int64_t value) {
  display.showText2(index, integerText(value));
}

// The number boxes the machine has set, as bits of m_uShownNumbers.
constexpr std::uint8_t kShownCredit = 1;
constexpr std::uint8_t kShownCounter = 2;
constexpr std::uint8_t kShownBonusOut = 4;
constexpr std::uint8_t kShownBigGames = 8;
constexpr std::uint8_t kShownJacIns = 16;

// The symbol box's last text.
constexpr std::int8_t kSymbolDesigned = 0;
constexpr std::int8_t kSymbolNone = 1;
constexpr std::int8_t kSymbolMissed = 2;
constexpr std::int8_t kSymbolRole = 3;

}  // namespace

// --- Properties -------------------------------------------------------------------------------

void SlotInf::setCredits(std::int16_t value) {
  m_iCredits = value;
  m_uShownNumbers |= kShownCredit;
  if (m_pDisplay != nullptr) showNumber1(*m_pDisplay, 0, value);
}

void SlotInf::setDaiMode(std::int16_t value) {
  m_iDaiMode = value;
  m_iLiveCommand = value;
  if (m_pDisplay != nullptr) [[unlikely]] {
    for (int i = 0; i < kCommandCount; ++i) m_pDisplay->enableCommand1(i, Command1Enabled(i));
  }
}

void SlotInf::setBigFlg(bool value) {
  m_bBigFlg = value;
  setCheck1Box(1, value);
}

void SlotInf::setRegFlg(bool value) {
  m_bRegFlg = value;
  setCheck1Box(0, value);
}

void SlotInf::setS_Counter(std::int32_t value) {
  m_lCounter = value;
  m_uShownNumbers |= kShownCounter;
  if (m_pDisplay != nullptr) showNumber1(*m_pDisplay, 4, value);
}

void SlotInf::setBonusOut(std::int16_t value) {
  m_iBonusOut = value;
  m_uShownNumbers |= kShownBonusOut;
  if (m_pDisplay != nullptr) showNumber1(*m_pDisplay, 5, value);
}

void SlotInf::setRetBonusCount(std::int16_t value) {
  m_iRetBonusCount = value;
  m_uShownNumbers |= kShownBigGames;
  // Shown as the games played; the box is text only, so the difference is taken wide.
  if (m_pDisplay != nullptr) showNumber2(*m_pDisplay, 0, std::int64_t{kBigGames} - value);
}

void SlotInf::setRetJacGameCount(std::int16_t value) {
  m_iRetJacGameCount = value;
  m_uShownNumbers |= kShownJacIns;
  if (m_pDisplay != nullptr) showNumber2(*m_pDisplay, 1, value);
}

// --- Panel controls that the rules set ---------------------------------------------------------

void SlotInf::setCheck1Box(int index, bool ticked) {
  bool& box = m_abCheck1.at(static_cast<std::size_t>(index));
  if (box == ticked) return;  // an unchanged value raises nothing
  box = ticked;
  if (m_pDisplay != nullptr) m_pDisplay->showCheck1(index, ticked);
  Check1_Click(static_cast<std::int16_t>(index));
}

void SlotInf::setCheck3(int index, bool ticked) {
  if (index < 0 || index >= static_cast<int>(m_abCheck3.size())) raiseSubscriptOutOfRange();
  m_abCheck3[static_cast<std::size_t>(index)] = ticked;
  if (m_pDisplay != nullptr) m_pDisplay->showCheck3(index, ticked);
}

void SlotInf::clearJacLamps() {
  for (int i = 0; i < static_cast<int>(m_abCheck3.size()); ++i) setCheck3(i, false);
}

void SlotInf::selectOption1(int index) {
  m_iOption1 = index;
  if (m_pDisplay != nullptr) m_pDisplay->selectOption1(index);
}

void SlotInf::selectOption2(int index) {
  m_iOption2 = index;
  if (m_pDisplay != nullptr) m_pDisplay->selectOption2(index);
}

// --- Credits and counters ----------------------------------------------------------------------

std::int16_t SlotInf::incValue() const {
  if (m_iLevel < 0 || m_iLevel >= kSettingCount) raiseSubscriptOutOfRange();
  return m_aIncValue[static_cast<std::size_t>(m_iLevel)];
}

std::int16_t SlotInf::decValue() const {
  if (m_iLevel < 0 || m_iLevel >= kSettingCount) raiseSubscriptOutOfRange();
  return m_aDecValue[static_cast<std::size_t>(m_iLevel)];
}

bool SlotInf::decCredits(std::int16_t nb, bool noCountFlg) {
  if (m_iCredits < nb && m_pOwner != nullptr) m_pOwner->LackCoin();
  // The owner may have inserted medals inside LackCoin: read the credit again.
  if (m_iCredits < nb) return false;
  setCredits(sub16(m_iCredits, nb));
  if (noCountFlg) return true;
  if (isBonusGame) {
    setBonusOut(sub16(m_iBonusOut, nb));
  } else {
    setS_Counter(sub32(m_lCounter, mul16(decValue(), nb)));
  }
  if (m_pOwner != nullptr) m_pOwner->inputCoin(nb);
  return true;
}

void SlotInf::incCredits(std::int16_t nb, bool noCountFlg) {
  const std::int16_t sum = add16(m_iCredits, nb);
  if (sum <= kCreditCap) {
    setCredits(sum);
  } else {
    if (m_pOwner != nullptr) m_pOwner->OverCoin(sub16(sum, kCreditCap));
    setCredits(kCreditCap);
  }
  if (noCountFlg) return;
  if (isBonusGame) {
    setBonusOut(add16(m_iBonusOut, nb));
  } else {
    setS_Counter(add32(m_lCounter, mul16(incValue(), nb)));
  }
  m_iShownPayout = nb;
  if (m_pDisplay != nullptr) showNumber1(*m_pDisplay, 3, nb);
  if (m_pOwner != nullptr) m_pOwner->outputCoin(nb);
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
      coinPhase();
      break;
    case 1:
      drawPhase();
      break;
    case 2:
      stopPhase();
      break;
    default:
      break;
  }
}

void SlotInf::coinPhase() {
  s_CounterBk = m_lCounter;
  if (nowMode == 0 || nowMode == 1) {
    if (m_lCounter > 0) {
      nowMode = 0;
      selectOption2(0);
    } else {
      nowMode = 1;
      selectOption2(1);
    }
    isBonusGame = false;
  }
  if (nowMode == 2 || nowMode == 3) isBonusGame = true;
  m_iBet = nowMode == 3 ? kJacBet : kBet;
  if (decCredits(m_iBet, false)) setDaiMode(1);
}

void SlotInf::drawPhase() {
  // The previous count plus a uniform offset of 0..16384, taken modulo 16384. x is never
  // negative and stays far below 2^52.
  const double x = static_cast<double>(m_random.next()) * kCountRange + m_iLastCount;
  const auto n = static_cast<std::int32_t>(roundHalfEvenSmall(x));
  m_iLastCount = static_cast<std::int16_t>(n & kCountMask);

  // The flat copy of the chain's lottery answers as the chain does; a state or setting out of
  // range goes to the chain, which rejects it. Without a registered chain nothing is drawn.
  if (m_lottery.usable() && nowMode >= 0 && nowMode < kStateCount && m_iLevel >= 0 &&
      m_iLevel < kSettingCount) [[likely]] {
    m_pNowGain = m_lottery.lookup(m_iLastCount, nowMode, m_iLevel);
  } else {
    m_pNowGain = m_pGainTop != nullptr ? m_pGainTop->getGainByCount(m_iLastCount, nowMode, m_iLevel)
                                       : nullptr;
  }
  if (m_pNowGain == nullptr) {
    selectOption1(0);
  } else {
    selectOption1(m_pNowGain->m_pOption);
    if (m_pNowGain->Attrib == kAttribBig) {
      setBigFlg(true);
    } else if (m_pNowGain->Attrib == kAttribReg) {
      setRegFlg(true);
    }
  }
  setDaiMode(2);
}

void SlotInf::stopPhase() {
  // The drawn role, else a held Reg flag, else a held Big flag.
  Gain* role = m_pNowGain;
  if (role == nullptr && m_bRegFlg) role = m_pRegGain;
  if (role == nullptr && m_bBigFlg) role = m_pBigGain;
  if (nowMode == 2) setRetBonusCount(sub16(m_iRetBonusCount, 1));

  BonusSub(role);

  if (m_bReplay) {
    setDaiMode(1);
    m_bReplay = false;
  } else {
    setDaiMode(0);
  }
  if (m_pOwner != nullptr) m_pOwner->AbsorbGame(role != nullptr);

  switch (nowMode) {
    case 2:
      if (m_iRetBonusCount == 0) EndBonus();
      break;
    case 3:
      m_iJacGames = sub16(m_iJacGames, 1);
      if (m_iJacHits == kJacSetWins || m_iJacGames == 0) {
        // Back to the Big only while it has JAC-ins and small-role games left: a bonus-in won
        // in the 30th Big game leaves no games, and returning to state 2 then would play on
        // past 30 games (the count would run below 0 and never meet the end test again).
        if (m_iRetJacGameCount > 0 && m_iRetBonusCount > 0) {
          nowMode = 2;
        } else {
          EndBonus();
        }
      }
      break;
    default:
      break;
  }
}

void SlotInf::BonusSub(Gain*& inGain) {
  // The percent moves on at every stop, also when there is nothing to judge.
  const double y = static_cast<double>(m_random.next()) * kPercentRange + m_iLastPercent;
  // y is never negative, so the remainder may be taken unsigned (no sign fix-up).
  const auto n = static_cast<std::uint32_t>(roundHalfEvenSmall(y));
  const auto percent = static_cast<std::int16_t>(n % kPercentRange);
  m_iLastPercent = percent;

  if (inGain == nullptr) {
    m_iShownSymbol = kSymbolNone;
    m_iShownPayout = -1;
    if (m_pDisplay != nullptr) {
      m_pDisplay->showText1(1, "None");
      m_pDisplay->showText1(3, "");
    }
    return;
  }

  std::int16_t threshold = m_iStopRate;
  switch (inGain->Attrib) {
    case kAttribReplay:
      threshold = Module1::vMax(kFloorPercent, m_iStopRate);
      break;
    case kAttribBonusIn:
      // Hazushi: the bonus-in that would use the last JAC-in passes until the set game.
      if (m_iHazushiGames > sub16(kBigGames, m_iRetBonusCount) && m_iRetJacGameCount == 1 &&
          m_bCheck2) {
        threshold = 0;
      } else {
        threshold = Module1::vMax(kFloorPercent, m_iStopRate);
      }
      break;
    case kAttribJac:
      threshold = kJacPercent;
      break;
    default:
      break;
  }

  if (percent >= threshold) {
    m_iShownSymbol = kSymbolMissed;
    m_iShownPayout = -1;
    if (m_pDisplay != nullptr) {
      m_pDisplay->showText1(1, "ハズシ");
      m_pDisplay->showText1(3, "");
    }
    inGain = nullptr;  // a missed BIG or REG keeps its flag
    return;
  }

  m_iShownSymbol = kSymbolRole;
  m_pShownRole = inGain;
  if (m_pDisplay != nullptr) m_pDisplay->showText1(1, inGain->Pattern);
  switch (inGain->Attrib) {
    case kAttribReplay:
      m_bReplay = true;
      break;
    case kAttribReg:
      m_iJacHits = 0;
      m_iJacGames = kJacSetGames;
      m_iJacIn = 1;
      nowMode = 3;
      setRegFlg(false);
      setBonusOut(inGain->Medals);
      if (m_pOwner != nullptr) m_pOwner->BonusStart(false);
      isBonus = true;
      clearJacLamps();
      break;
    case kAttribBig:
      setRetBonusCount(kBigGames);
      setRetJacGameCount(kBigJacIns);
      m_iJacIn = 0;
      nowMode = 2;
      setBigFlg(false);
      setBonusOut(inGain->Medals);
      if (m_pOwner != nullptr) m_pOwner->BonusStart(true);
      isBonus = true;
      break;
    case kAttribBonusIn:
      m_iJacIn = add16(m_iJacIn, 1);
      m_iJacHits = 0;
      m_iJacGames = kJacSetGames;
      nowMode = 3;
      if (m_iRetJacGameCount > 0) setRetJacGameCount(sub16(m_iRetJacGameCount, 1));
      clearJacLamps();
      break;
    case kAttribJac:
      m_iJacHits = add16(m_iJacHits, 1);
      setCheck3(sub16(kJacSetGames - 1, m_iJacGames), true);  // the k-th game lights lamp k - 1
      break;
    default:  // a small role pays and does nothing more
      break;
  }
  incCredits(inGain->Medals, false);
}

void SlotInf::EndBonus() {
  nowMode = 1;
  if (m_pOwner != nullptr) m_pOwner->BonusEnd(sub16(kBigGames, m_iRetBonusCount), m_iJacIn);
  setRetBonusCount(0);
  setRetJacGameCount(0);
  isBonus = false;
  if (m_iJacIn >= kResetJacIns) setS_Counter(0);
}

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
  state.shownNumbers = m_uShownNumbers;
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
  for (int i = 0; i < 2; ++i) setCheck1Box(i, state.check1[static_cast<std::size_t>(i)]);
  m_bBigFlg = state.bigFlg;
  m_bRegFlg = state.regFlg;
  for (int i = 0; i < static_cast<int>(m_abCheck3.size()); ++i) {
    setCheck3(i, state.check3[static_cast<std::size_t>(i)]);
  }
  selectOption1(state.option1);
  selectOption2(state.option2);

  // What the boxes showed, as it was (the setters above marked every number box as set), and
  // shown so.
  m_uShownNumbers = static_cast<std::uint8_t>(state.shownNumbers);
  m_iShownSymbol = static_cast<std::int8_t>(state.shownSymbol);
  m_pShownRole = shownRole;
  m_iShownPayout = state.shownPayout;
  if (m_pDisplay != nullptr) {
    for (int i = 0; i < 7; ++i) m_pDisplay->showText1(i, Text1Shown(i));
    for (int i = 0; i < 2; ++i) m_pDisplay->showText2(i, Text2Shown(i));
  }
}

std::string SlotInf::Text1Shown(int index) const {
  const auto number = [this](std::uint8_t bit, std::int64_t value) {
    return (m_uShownNumbers & bit) != 0 ? integerText(value) : std::string();
  };
  switch (index) {
    case 0:
      return integerText(m_iCredits);  // designed "0", as the credit starts
    case 1:
      if (m_iShownSymbol == kSymbolNone) return "None";
      if (m_iShownSymbol == kSymbolMissed) return "ハズシ";
      if (m_iShownSymbol == kSymbolRole && m_pShownRole != nullptr) return m_pShownRole->Pattern;
      return {};
    case 2:
      return m_text1Rate.textRef();
    case 3:
      return m_iShownPayout >= 0 ? integerText(m_iShownPayout) : std::string();
    case 4:
      return number(kShownCounter, m_lCounter);
    case 5:
      return number(kShownBonusOut, m_iBonusOut);
    case 6:
      return m_text1Hazushi.textRef();
    default:
      throw std::out_of_range("Text1");
  }
}

std::string SlotInf::Text2Shown(int index) const {
  if (index == 0) {
    return (m_uShownNumbers & kShownBigGames) != 0
               ? integerText(std::int64_t{kBigGames} - m_iRetBonusCount)
               : std::string();
  }
  if (index == 1) {
    return (m_uShownNumbers & kShownJacIns) != 0 ? integerText(m_iRetJacGameCount) : std::string();
  }
  throw std::out_of_range("Text2");
}

void SlotInf::Reset() {
  setDaiMode(0);
  setCredits(0);
  m_pNowGain = nullptr;
  selectOption1(0);
  setBigFlg(false);
  setRegFlg(false);
  nowMode = 1;
  m_random.reseedFromTimeOfDay(m_pTimeOfDay());
}

}  // namespace pachislot
