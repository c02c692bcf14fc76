// The slot machine's panel: its creation, the role list that setGain builds, the setting box,
// the rate and hazushi boxes, the bonus flag boxes and auto play. The rules of the game are in
// SlotInfCycle.h and SlotInf.cpp.
#include "slot/SlotInf.h"
#include "slot/SlotInfCycle.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "entry/Module1.h"
#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

// Option1(0) "なし" as designed in the role frame, in twips.
constexpr double kOption1Left = 240;
constexpr double kOption1Top = 360;
constexpr double kOption1Height = 255;

constexpr std::array<std::string_view, kSettingCount> kCombo1Items{"1", "2", "3", "4", "5", "6"};

constexpr int kRateBox = 2;
constexpr int kHazushiBox = 6;

}  // namespace

SlotInf::SlotInf() {
  m_text1Rate.setChangeHandler([this] { Text1_Change(kRateBox); });
  m_text1Rate.setShownCallback([this](const std::string& text) {
    if (m_pDisplay != nullptr) m_pDisplay->showText1(kRateBox, text);
  });
  m_text1Hazushi.setChangeHandler([this] { Text1_Change(kHazushiBox); });
  m_text1Hazushi.setShownCallback([this](const std::string& text) {
    if (m_pDisplay != nullptr) m_pDisplay->showText1(kHazushiBox, text);
  });
  UserControl_Initialize();
}

void SlotInf::UserControl_Initialize() {
  selectCombo1(0);
  m_iStopRate = toInt16(toNumberStrict(m_text1Rate.textRef()));
  m_iHazushiGames = toInt16(toNumberStrict(m_text1Hazushi.textRef()));
  m_announced = playStyle();
}

void SlotInf::setTimer(AutoTimer* timer) {
  m_pTimer = timer != nullptr ? timer : &m_ownTimer;
  m_iTimerInterval = m_pTimer->interval();
}

// --- The role list -----------------------------------------------------------------------------

void SlotInf::setGain(std::unique_ptr<Gain>&& inGain) {
  if (m_pGainTop != nullptr) {
    // The argument is left with the caller.
    throw RuntimeError(kErrAlreadyRegistered, "SlotInf", "オブジェクトは登録済みです");
  }
  m_pGainTop = std::move(inGain);
  int i = 0;
  for (Gain* role = m_pGainTop.get(); role != nullptr; role = role->m_pNext.get()) {
    ++i;
    if (m_pDisplay != nullptr) {
      const auto top = static_cast<float>(kOption1Height * 1.2 * i + kOption1Top);
      const std::string caption =
          role->getAttribString() + "：" + role->Pattern + "(" + integerText(role->Medals) + ")";
      m_pDisplay->addOption1(i, caption, top, static_cast<float>(kOption1Left));
    }
    role->m_pOption = i;
    if (role->Attrib == kAttribReg) {
      m_pRegGain = role;
    } else if (role->Attrib == kAttribBig) {
      m_pBigGain = role;
    }
  }
  // From here on the chain is the machine's alone and no count changes: the draw may use a flat
  // copy of its lottery.
  m_lottery = LotteryTable(m_pGainTop.get());
}

// --- Bonus flag boxes --------------------------------------------------------------------------

void SlotInf::Check1_Click(std::int16_t Index) {
  // Writes the flag from the box directly, not through the property, so nothing is redisplayed.
  if (Index == 1) {
    m_bBigFlg = m_abCheck1[1];
  } else if (Index == 0) {
    m_bRegFlg = m_abCheck1[0];
  }
}

void SlotInf::clickCheck1(int index, bool ticked) {
  if (index < 0 || index >= static_cast<int>(m_abCheck1.size())) raiseSubscriptOutOfRange();
  setCheck1Box<true>(index, ticked);
}

// --- Rate and hazushi boxes --------------------------------------------------------------------

EntryBox& SlotInf::Text1(int index) {
  if (index == kRateBox) return m_text1Rate;
  if (index == kHazushiBox) return m_text1Hazushi;
  raiseSubscriptOutOfRange();  // the other boxes are read-only and only shown
}

void SlotInf::Text1_Change(std::int16_t Index) {
  EntryBox* box = nullptr;
  std::int16_t* field = nullptr;
  if (Index == kRateBox) {
    box = &m_text1Rate;
    field = &m_iStopRate;
  } else if (Index == kHazushiBox) {
    box = &m_text1Hazushi;
    field = &m_iHazushiGames;
  } else {
    return;
  }
  // The check may rewrite the text, which runs this handler again for the new text; the text
  // is read afresh afterwards. It leaves an empty box or a whole number 0..32767.
  Module1::CheckNumber(*box, Module1::kKindInteger);
  const double value = valLenient(box->textRef());
  if (value > 0) *field = toInt16(value);
  announcePlayStyle();
}

// --- Hazushi box -------------------------------------------------------------------------------

void SlotInf::setCheck2(bool ticked) {
  m_bCheck2 = ticked;
  announcePlayStyle();
}

void SlotInf::setPlayStyleListener(PlayStyleListener* listener) noexcept {
  m_pStyleListener = listener;
  m_announced = playStyle();
}

void SlotInf::announcePlayStyle() {
  // Against the style last told, not the one before this handler: the check's rewrite runs the
  // handler again inside this one, and the inner run has told the listener already.
  const PlayStyle now = playStyle();
  if (now == m_announced) return;
  m_announced = now;
  if (m_pStyleListener != nullptr) m_pStyleListener->playStyleChanged(now);
}

// --- Role list -------------------------------------------------------------------------------

void SlotInf::setBonusDrawsConcealed(bool concealed) {
  m_bBonusDrawsConcealed = concealed;
  // Shown again before the stop: the bonus drawn in the game under way is in the list.
  if (!concealed && m_iDaiMode == 2 && m_pNowGain != nullptr &&
      (m_pNowGain->Attrib == kAttribBig || m_pNowGain->Attrib == kAttribReg)) {
    selectOption1<true>(m_pNowGain->m_pOption);
  }
}

int SlotInf::drawShown() const noexcept {
  if (m_pNowGain == nullptr || m_pNowGain->m_pOption <= 0 || m_pNowGain->m_pOption > 255) return 0;
  if (m_bBonusDrawsConcealed &&
      (m_pNowGain->Attrib == kAttribBig || m_pNowGain->Attrib == kAttribReg)) {
    return 0;
  }
  return m_pNowGain->m_pOption;
}

// --- Setting box -------------------------------------------------------------------------------

void SlotInf::selectCombo1(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(kCombo1Items.size())) {
    raiseSubscriptOutOfRange();
  }
  if (listIndex == m_iCombo1) return;  // an unchanged selection raises nothing
  m_iCombo1 = listIndex;
  if (m_pDisplay != nullptr) m_pDisplay->selectCombo1(listIndex);
  Combo1_Click();
}

void SlotInf::Combo1_Click() {
  const std::string_view item = kCombo1Items.at(static_cast<std::size_t>(m_iCombo1));
  m_iLevel = sub16(toInt16(toNumberStrict(item)), 1);
}

// --- Auto play ---------------------------------------------------------------------------------

void SlotInf::autoStart() {
  setTimerInterval(1);
  if (m_pOwner != nullptr) m_pOwner->autoStart();
}

void SlotInf::autoStop() {
  setTimerInterval(0);
  if (m_pOwner != nullptr) m_pOwner->autoStop();
}

void SlotInf::setTimerInterval(int milliseconds) {
  m_pTimer->setInterval(milliseconds);
  m_iTimerInterval = m_pTimer->interval();
}

void SlotInf::Timer1_Timer() {
  // One phase per tick: the live button's. Exactly one is live once the machine is reset; with
  // none live (-1, or a phase outside 0..2) the press does nothing, as no button is pressed.
  Command1_Click(m_iLiveCommand);
}

}  // namespace pachislot
