// The machine's game cycle: the property lets that the rules use, credits and counters, the
// three phases with the draw, the stop judgement with payouts and bonuses, and a whole game of
// auto play (SlotInf::autoGame). Each is written once, over what its caller knows:
//
// - Owner, the type the owner's events are raised on. The machine's own calls raise them on
//   SlotInfEvents (one virtual call each, none without an owner); a program that plays its own
//   owner's machine without the timer (a batch session) names that owner's type, and the
//   compiler then sees into its handlers.
// - kShown, whether a display may be attached. The machine's own calls test it at every let, as
//   the panel shows each value when it is set; a whole game of auto play tests it once and, with
//   none attached, runs a cycle with nothing of the display left in it.
// - kEngine, that no scripted random source is installed (a whole game with no display looks
//   once its coin is in): the draw and the stop then take the generator's bits directly, with no
//   call through the source that the compiler must take to change the machine.
//
// Include it where SlotInf::autoGame is called; SlotInf.cpp instantiates the rest.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "entry/Module1.h"
#include "machine/MachineRules.h"
#include "runtime/Carry.h"
#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"
#include "slot/SlotInf.h"

namespace pachislot {

namespace slot_cycle {

inline constexpr std::int16_t kCreditCap = kMachineRules.creditCap;
inline constexpr std::int16_t kJacSetGames = kMachineRules.jacSetGames;
inline constexpr std::int16_t kJacSetWins = kMachineRules.jacSetWins;
inline constexpr std::int16_t kFloorPercent = kMachineRules.floorPercent;
inline constexpr std::int16_t kJacPercent = kMachineRules.jacPercent;
inline constexpr std::int32_t kCountRange = kMachineRules.countRange;
inline constexpr std::int32_t kCountMask = kCountRange - 1;
static_assert((kCountRange & kCountMask) == 0, "the count wraps by its low bits");
inline constexpr auto kPercentRange = static_cast<std::uint32_t>(kMachineRules.percentRange);
static_assert(kCountRange > 0 && kCountRange <= (1 << 24) && kPercentRange > 0 &&
                  kPercentRange <= (1u << 24),
              "the carried draws stay in whole numbers below 2^49");
inline constexpr std::int16_t kBet = kMachineRules.bet;
inline constexpr std::int16_t kJacBet = kMachineRules.jacBet;
inline constexpr std::int16_t kResetJacIns = kMachineRules.resetJacIns;

// The number boxes the machine has set: a flag each in m_abShownNumbers, bit 1 << n of the state's
// shownNumbers. A flag of its own, so that a let stores a byte instead of reading and writing back
// the bits.
inline constexpr std::size_t kShownCredit = 0;
inline constexpr std::size_t kShownCounter = 1;
inline constexpr std::size_t kShownBonusOut = 2;
inline constexpr std::size_t kShownBigGames = 3;
inline constexpr std::size_t kShownJacIns = 4;

// The symbol box's last text.
inline constexpr std::int8_t kSymbolDesigned = 0;
inline constexpr std::int8_t kSymbolNone = 1;
inline constexpr std::int8_t kSymbolMissed = 2;
inline constexpr std::int8_t kSymbolRole = 3;

// The text of a shown number is built out of line (SlotInf.cpp), so that a let with a display
// tested stays a store and a test that the compiler inlines into the game cycle.
[[gnu::noinline, gnu::cold]] void showNumber1(SlotPanelDisplay& display, int index,
                                              std::int64_t value);
[[gnu::noinline, gnu::cold]] void showNumber2(SlotPanelDisplay& display, int index,
                                              std::int64_t value);

}  // namespace slot_cycle

template <bool kShown>
SlotPanelDisplay* SlotInf::shown() const noexcept {
  if constexpr (kShown) {
    return m_pDisplay;
  } else {
    return nullptr;
  }
}

// --- Property lets ------------------------------------------------------------------------------

template <bool kShown>
void SlotInf::letCredits(std::int16_t value) {
  m_iCredits = value;
  m_abShownNumbers[slot_cycle::kShownCredit] = true;
  if (SlotPanelDisplay* display = shown<kShown>()) slot_cycle::showNumber1(*display, 0, value);
}

template <bool kShown>
void SlotInf::letDaiMode(std::int16_t value) {
  m_iDaiMode = value;
  m_iLiveCommand = value;
  if (SlotPanelDisplay* display = shown<kShown>()) [[unlikely]] {
    for (int i = 0; i < kCommandCount; ++i) display->enableCommand1(i, Command1Enabled(i));
  }
}

template <bool kShown>
void SlotInf::letBigFlg(bool value) {
  m_bBigFlg = value;
  setCheck1Box<kShown>(1, value);
}

template <bool kShown>
void SlotInf::letRegFlg(bool value) {
  m_bRegFlg = value;
  setCheck1Box<kShown>(0, value);
}

template <bool kShown>
void SlotInf::letS_Counter(std::int32_t value) {
  m_lCounter = value;
  m_abShownNumbers[slot_cycle::kShownCounter] = true;
  if (SlotPanelDisplay* display = shown<kShown>()) slot_cycle::showNumber1(*display, 4, value);
}

template <bool kShown>
void SlotInf::letBonusOut(std::int16_t value) {
  m_iBonusOut = value;
  m_abShownNumbers[slot_cycle::kShownBonusOut] = true;
  if (SlotPanelDisplay* display = shown<kShown>()) slot_cycle::showNumber1(*display, 5, value);
}

template <bool kShown>
void SlotInf::letRetBonusCount(std::int16_t value) {
  m_iRetBonusCount = value;
  m_abShownNumbers[slot_cycle::kShownBigGames] = true;
  // Shown as the games played; the box is text only, so the difference is taken wide.
  if (SlotPanelDisplay* display = shown<kShown>()) {
    slot_cycle::showNumber2(*display, 0, std::int64_t{kBigGames} - value);
  }
}

template <bool kShown>
void SlotInf::letRetJacGameCount(std::int16_t value) {
  m_iRetJacGameCount = value;
  m_abShownNumbers[slot_cycle::kShownJacIns] = true;
  if (SlotPanelDisplay* display = shown<kShown>()) slot_cycle::showNumber2(*display, 1, value);
}

// --- Panel controls that the rules set ----------------------------------------------------------

template <bool kShown>
void SlotInf::setCheck1Box(int index, bool ticked) {
  bool& box = m_abCheck1.at(static_cast<std::size_t>(index));
  if (box == ticked) return;  // an unchanged value raises nothing
  box = ticked;
  if (SlotPanelDisplay* display = shown<kShown>()) display->showCheck1(index, ticked);
  Check1_Click(static_cast<std::int16_t>(index));
}

template <bool kShown>
void SlotInf::setCheck3(int index, bool ticked) {
  if (index < 0 || index >= static_cast<int>(m_abCheck3.size())) raiseSubscriptOutOfRange();
  m_abCheck3[static_cast<std::size_t>(index)] = ticked;
  if (SlotPanelDisplay* display = shown<kShown>()) display->showCheck3(index, ticked);
}

template <bool kShown>
void SlotInf::clearJacLamps() {
  for (int i = 0; i < static_cast<int>(m_abCheck3.size()); ++i) setCheck3<kShown>(i, false);
}

template <bool kShown>
void SlotInf::selectOption1(int index) {
  m_iOption1 = index;
  if (SlotPanelDisplay* display = shown<kShown>()) display->selectOption1(index);
}

template <bool kShown>
void SlotInf::selectOption2(int index) {
  m_iOption2 = index;
  if (SlotPanelDisplay* display = shown<kShown>()) display->selectOption2(index);
}

// --- Credits and counters -----------------------------------------------------------------------

inline std::int16_t SlotInf::incValue() const {
  if (m_iLevel < 0 || m_iLevel >= kSettingCount) raiseSubscriptOutOfRange();
  return m_aIncValue[static_cast<std::size_t>(m_iLevel)];
}

inline std::int16_t SlotInf::decValue() const {
  if (m_iLevel < 0 || m_iLevel >= kSettingCount) raiseSubscriptOutOfRange();
  return m_aDecValue[static_cast<std::size_t>(m_iLevel)];
}

template <bool kShown, class Owner>
bool SlotInf::decCreditsFor(Owner* owner, std::int16_t nb, bool noCountFlg) {
  if (m_iCredits < nb && owner != nullptr) owner->LackCoin();
  // The owner may have inserted medals inside LackCoin: read the credit again.
  if (m_iCredits < nb) return false;
  letCredits<kShown>(sub16(m_iCredits, nb));
  if (noCountFlg) return true;
  if (isBonusGame) {
    letBonusOut<kShown>(sub16(m_iBonusOut, nb));
  } else {
    letS_Counter<kShown>(sub32(m_lCounter, mul16(decValue(), nb)));
  }
  if (owner != nullptr) owner->inputCoin(nb);
  return true;
}

template <bool kShown, class Owner>
void SlotInf::incCreditsFor(Owner* owner, std::int16_t nb, bool noCountFlg) {
  const std::int16_t sum = add16(m_iCredits, nb);
  if (sum <= slot_cycle::kCreditCap) {
    letCredits<kShown>(sum);
  } else {
    if (owner != nullptr) owner->OverCoin(sub16(sum, slot_cycle::kCreditCap));
    letCredits<kShown>(slot_cycle::kCreditCap);
  }
  if (noCountFlg) return;
  if (isBonusGame) {
    letBonusOut<kShown>(add16(m_iBonusOut, nb));
  } else {
    letS_Counter<kShown>(add32(m_lCounter, mul16(incValue(), nb)));
  }
  m_iShownPayout = nb;
  if (SlotPanelDisplay* display = shown<kShown>()) slot_cycle::showNumber1(*display, 3, nb);
  if (owner != nullptr) owner->outputCoin(nb);
}

// --- Game cycle ---------------------------------------------------------------------------------

template <bool kShown, class Owner>
void SlotInf::coinPhaseFor(Owner* owner) {
  s_CounterBk = m_lCounter;
  if (nowMode == 0 || nowMode == 1) {
    if (m_lCounter > 0) {
      nowMode = 0;
      selectOption2<kShown>(0);
    } else {
      nowMode = 1;
      selectOption2<kShown>(1);
    }
    isBonusGame = false;
  }
  if (nowMode == 2 || nowMode == 3) isBonusGame = true;
  m_iBet = nowMode == 3 ? slot_cycle::kJacBet : slot_cycle::kBet;
  if (decCreditsFor<kShown>(owner, m_iBet, false)) letDaiMode<kShown>(1);
}

template <bool kEngine>
std::uint32_t SlotInf::drawBits() {
  if constexpr (kEngine) {
    return m_random.nextEngineBits();
  } else {
    return m_random.nextBits();
  }
}

template <bool kShown, bool kEngine>
void SlotInf::drawPhaseFor() {
  // The previous count plus a uniform offset of 0..16384, taken modulo 16384: r × 16384 + the
  // last count, rounded, in whole numbers (runtime/Carry.h).
  const std::uint32_t n = carriedRound(drawBits<kEngine>(), slot_cycle::kCountRange,
                                       static_cast<std::uint32_t>(m_iLastCount));
  m_iLastCount = static_cast<std::int16_t>(n & slot_cycle::kCountMask);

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
    selectOption1<kShown>(0);
  } else if (m_pNowGain->Attrib == kAttribBig) {
    selectOption1<kShown>(m_bBonusDrawsConcealed ? 0 : m_pNowGain->m_pOption);
    letBigFlg<kShown>(true);
  } else if (m_pNowGain->Attrib == kAttribReg) {
    selectOption1<kShown>(m_bBonusDrawsConcealed ? 0 : m_pNowGain->m_pOption);
    letRegFlg<kShown>(true);
  } else {
    selectOption1<kShown>(m_pNowGain->m_pOption);
  }
  letDaiMode<kShown>(2);
}

template <bool kShown, class Owner, bool kEngine>
void SlotInf::stopPhaseFor(Owner* owner) {
  // The drawn role, else a held Reg flag, else a held Big flag.
  Gain* role = m_pNowGain;
  if (role == nullptr && m_bRegFlg) role = m_pRegGain;
  if (role == nullptr && m_bBigFlg) role = m_pBigGain;
  if (nowMode == 2) letRetBonusCount<kShown>(sub16(m_iRetBonusCount, 1));

  BonusSubFor<kShown, Owner, kEngine>(owner, role);

  if (m_bReplay) {
    letDaiMode<kShown>(1);
    m_bReplay = false;
  } else {
    letDaiMode<kShown>(0);
  }
  if (owner != nullptr) owner->AbsorbGame(role != nullptr);

  switch (nowMode) {
    case 2:
      if (m_iRetBonusCount == 0) EndBonusFor<kShown>(owner);
      break;
    case 3:
      m_iJacGames = sub16(m_iJacGames, 1);
      if (m_iJacHits == slot_cycle::kJacSetWins || m_iJacGames == 0) {
        // Back to the Big only while it has JAC-ins and small-role games left: a bonus-in won
        // in the 30th Big game leaves no games, and returning to state 2 then would play on
        // past 30 games (the count would run below 0 and never meet the end test again).
        if (m_iRetJacGameCount > 0 && m_iRetBonusCount > 0) {
          nowMode = 2;
        } else {
          EndBonusFor<kShown>(owner);
        }
      }
      break;
    default:
      break;
  }
}

template <bool kShown, class Owner, bool kEngine>
void SlotInf::BonusSubFor(Owner* owner, Gain*& inGain) {
  // The percent moves on at every stop, also when there is nothing to judge: r × 100 + the last
  // percent, rounded, in whole numbers (runtime/Carry.h). The sum lies below 200, so the
  // remainder is one subtraction at most.
  const std::uint32_t n = carriedRound(drawBits<kEngine>(), slot_cycle::kPercentRange,
                                       static_cast<std::uint32_t>(m_iLastPercent));
  const auto percent =
      static_cast<std::int16_t>(n >= slot_cycle::kPercentRange ? n - slot_cycle::kPercentRange : n);
  m_iLastPercent = percent;

  if (inGain == nullptr) {
    m_iShownSymbol = slot_cycle::kSymbolNone;
    m_iShownPayout = -1;
    if (SlotPanelDisplay* display = shown<kShown>()) {
      display->showText1(1, "None");
      display->showText1(3, "");
    }
    return;
  }

  std::int16_t threshold = m_iStopRate;
  switch (inGain->Attrib) {
    case kAttribReplay:
      threshold = Module1::vMax(slot_cycle::kFloorPercent, m_iStopRate);
      break;
    case kAttribBonusIn:
      // Hazushi: the bonus-in that would use the last JAC-in passes until the set game.
      if (m_iHazushiGames > sub16(kBigGames, m_iRetBonusCount) && m_iRetJacGameCount == 1 &&
          m_bCheck2) {
        threshold = 0;
      } else {
        threshold = Module1::vMax(slot_cycle::kFloorPercent, m_iStopRate);
      }
      break;
    case kAttribJac:
      threshold = slot_cycle::kJacPercent;
      break;
    default:
      break;
  }

  if (percent >= threshold) {
    // A concealed bonus missed looks like a stop with nothing to judge.
    const bool kept =
        m_bBonusDrawsConcealed && (inGain->Attrib == kAttribBig || inGain->Attrib == kAttribReg);
    m_iShownSymbol = kept ? slot_cycle::kSymbolNone : slot_cycle::kSymbolMissed;
    m_iShownPayout = -1;
    if (SlotPanelDisplay* display = shown<kShown>()) {
      display->showText1(1, kept ? "None" : "ハズシ");
      display->showText1(3, "");
    }
    inGain = nullptr;  // a missed BIG or REG keeps its flag
    return;
  }

  m_iShownSymbol = slot_cycle::kSymbolRole;
  m_pShownRole = inGain;
  if (SlotPanelDisplay* display = shown<kShown>()) display->showText1(1, inGain->Pattern);
  switch (inGain->Attrib) {
    case kAttribReplay:
      m_bReplay = true;
      break;
    case kAttribReg:
      m_iJacHits = 0;
      m_iJacGames = slot_cycle::kJacSetGames;
      m_iJacIn = 1;
      nowMode = 3;
      letRegFlg<kShown>(false);
      letBonusOut<kShown>(inGain->Medals);
      if (owner != nullptr) owner->BonusStart(false);
      isBonus = true;
      clearJacLamps<kShown>();
      break;
    case kAttribBig:
      letRetBonusCount<kShown>(kBigGames);
      letRetJacGameCount<kShown>(kBigJacIns);
      m_iJacIn = 0;
      nowMode = 2;
      letBigFlg<kShown>(false);
      letBonusOut<kShown>(inGain->Medals);
      if (owner != nullptr) owner->BonusStart(true);
      isBonus = true;
      break;
    case kAttribBonusIn:
      m_iJacIn = add16(m_iJacIn, 1);
      m_iJacHits = 0;
      m_iJacGames = slot_cycle::kJacSetGames;
      nowMode = 3;
      if (m_iRetJacGameCount > 0) letRetJacGameCount<kShown>(sub16(m_iRetJacGameCount, 1));
      clearJacLamps<kShown>();
      break;
    case kAttribJac:
      m_iJacHits = add16(m_iJacHits, 1);
      // The k-th game lights lamp k - 1.
      setCheck3<kShown>(sub16(slot_cycle::kJacSetGames - 1, m_iJacGames), true);
      break;
    default:  // a small role pays and does nothing more
      break;
  }
  incCreditsFor<kShown>(owner, inGain->Medals, false);
}

template <bool kShown, class Owner>
void SlotInf::EndBonusFor(Owner* owner) {
  nowMode = 1;
  if (owner != nullptr) owner->BonusEnd(sub16(kBigGames, m_iRetBonusCount), m_iJacIn);
  letRetBonusCount<kShown>(0);
  letRetJacGameCount<kShown>(0);
  isBonus = false;
  if (m_iJacIn >= slot_cycle::kResetJacIns) letS_Counter<kShown>(0);
}

// --- A whole game of auto play -------------------------------------------------------------------

template <class Owner, class OnDraw>
int SlotInf::autoGame(Owner& owner, OnDraw&& onDraw) {
  Owner* const events = &owner;
  if (static_cast<SlotInfEvents*>(events) != m_pOwner) {
    throw std::invalid_argument("auto play reports to the machine's own owner");
  }
  return m_pDisplay == nullptr ? autoGameFor<false>(events, onDraw)
                               : autoGameFor<true>(events, onDraw);
}

template <bool kShown, class Owner, class OnDraw>
int SlotInf::autoGameFor(Owner* owner, OnDraw& onDraw) {
  // The ticks' presses: the live button's phase while auto play runs, one after the other. The
  // coin and the stop raise events, whose handlers may stop auto play or move the phase; the
  // draw raises none and always leaves the stop live.
  if (!isAuto()) return 0;
  int presses = 0;
  if (m_iLiveCommand == 0) {
    coinPhaseFor<kShown>(owner);
    presses = 1;
    if (!isAuto() || m_iLiveCommand != 1) return presses;
  }
  if (m_iLiveCommand == 1) {
    // With no display and no scripted source the draw and the stop take the generator's bits
    // directly (the same bits): no call the compiler must take to change the machine. The source
    // is looked for after the coin, whose events may install one.
    if constexpr (!kShown) {
      if (!m_random.scripted()) return presses + autoDrawAndStopFromEngine(owner, onDraw);
    }
    drawPhaseFor<kShown>();
    onDraw(std::as_const(*this));
    ++presses;
  } else if (m_iLiveCommand != 2) {
    return presses;  // no button is live: nothing is pressed
  }
  stopPhaseFor<kShown>(owner);
  return presses + 1;
}

template <class Owner, class OnDraw>
int SlotInf::autoDrawAndStopFromEngine(Owner* owner, OnDraw& onDraw) {
  // Between the two draws only onDraw runs outside the machine: a source it installs is used from
  // the stop on, as the ticks would use it.
  drawPhaseFor<false, true>();
  onDraw(std::as_const(*this));
  if (m_random.scripted()) [[unlikely]] {
    stopPhaseFor<false>(owner);
  } else {
    stopPhaseFor<false, Owner, true>(owner);
  }
  return 2;
}

}  // namespace pachislot
