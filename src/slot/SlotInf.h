// The slot machine: its state record, credit and counters, the three-phase game cycle with the
// draw, the stop judgement with payouts and bonuses, the panel's logic and auto play.
//
// Ownership: the owner (the main window) holds the machine for the life of the process. The
// machine owns the role chain registered with setGain and keeps three more pointers into it (the
// BIG role, the REG role and the role drawn in this game). The owner, display and timer are
// attached from outside and not owned; each may be null (no events, nothing shown, the built-in
// ManualTimer). So is the play-style listener (PlayStyleListener), told when the style the
// machine plays by changes.
//
// Toolkit-free: the panel's widgets reach the machine through its inputs (presses, the setting
// choice, the rate and hazushi boxes, the Big/Reg boxes, the hazushi box) and see it through
// SlotPanelDisplay.
//
// The game cycle is written once (SlotInfCycle.h) over the type its owner's events are raised on
// and whether a display may be attached: the presses, the properties and the credit calls raise
// them through SlotInfEvents and test the display at every let; autoGame, for a batch program,
// raises them on the owner's own type and tests the display once a game.
// Threads: one; every call on the thread that plays the game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "entry/EntryBox.h"
#include "machine/Gain.h"
#include "machine/LotteryTable.h"
#include "machine/MachineRules.h"
#include "runtime/Random.h"
#include "slot/AutoTimer.h"
#include "slot/PlayStyleListener.h"
#include "slot/SlotInfEvents.h"
#include "slot/SlotPanelDisplay.h"
#include "slot/SlotState.h"

namespace pachislot {

// Error raised by a second setGain.
inline constexpr int kErrAlreadyRegistered = 1000;

// The coin, draw and stop buttons Command1(0..2).
inline constexpr int kCommandCount = 3;

class SlotInf {
 public:
  // A Big: up to this many Big small-role games and this many JAC-ins. The owner reads how far
  // a Big has come from retBonusCount and retJacGameCount against them.
  static constexpr std::int16_t kBigGames = kMachineRules.bigGames;
  static constexpr std::int16_t kBigJacIns = kMachineRules.bigJacIns;

  // Creates the panel and runs UserControl_Initialize: setting 1, skill-stop rate 100 and
  // hazushi games 20 from the designed boxes.
  SlotInf();
  SlotInf(const SlotInf&) = delete;
  SlotInf& operator=(const SlotInf&) = delete;

  void setOwner(SlotInfEvents* owner) noexcept { m_pOwner = owner; }
  // Attaching a display does not replay what was shown before; attach it first.
  void setDisplay(SlotPanelDisplay* display) noexcept { m_pDisplay = display; }
  // Null detaches. Attaching tells nothing: read playStyle() for the style at that moment.
  void setPlayStyleListener(PlayStyleListener* listener) noexcept;
  // Null goes back to the built-in ManualTimer.
  void setTimer(AutoTimer* timer);
  // The clock that Reset reseeds from: time of day as a fraction of a day.
  void setTimeOfDay(double (*timeOfDay)()) noexcept { m_pTimeOfDay = timeOfDay; }
  UniformRandom& random() noexcept { return m_random; }

  // Public fields.
  bool isBonus = false;
  bool isBonusGame = false;
  std::int16_t nowMode = 0;
  std::int32_t s_CounterBk = 0;

  // Properties: each set also updates its display.
  std::int16_t Credits() const noexcept { return m_iCredits; }
  void setCredits(std::int16_t value);
  std::int16_t daiMode() const noexcept { return m_iDaiMode; }
  void setDaiMode(std::int16_t value);
  bool BigFlg() const noexcept { return m_bBigFlg; }
  void setBigFlg(bool value);
  bool RegFlg() const noexcept { return m_bRegFlg; }
  void setRegFlg(bool value);
  std::int32_t s_Counter() const noexcept { return m_lCounter; }
  void setS_Counter(std::int32_t value);
  std::int16_t BonusOut() const noexcept { return m_iBonusOut; }
  void setBonusOut(std::int16_t value);
  std::int16_t retBonusCount() const noexcept { return m_iRetBonusCount; }
  void setRetBonusCount(std::int16_t value);
  std::int16_t retJacGameCount() const noexcept { return m_iRetJacGameCount; }
  void setRetJacGameCount(std::int16_t value);

  // Credits and counters.
  bool decCredits(std::int16_t nb, bool noCountFlg);
  void incCredits(std::int16_t nb, bool noCountFlg);
  void InsertCoins(std::int16_t Coins);
  // Elements 0..5 become the multipliers of settings 1..6 (rounded to 16 bits); fewer than six
  // raise error 9.
  void SetIncValue(std::span<const double> inArr);
  void SetDecValue(std::span<const double> inArr);

  // The game cycle: a press of Command1(Index); 0 coin, 1 draw, 2 stop, anything else nothing.
  void Command1_Click(std::int16_t Index);
  void Reset();
  // Judges the stop for inGain and settles it; inGain comes back null when the stop missed.
  void BonusSub(Gain*& inGain);

  // Registers the role chain (taking it over) and builds the role list. A second registration
  // raises error 1000 from "SlotInf" and leaves inGain with the caller; null registers nothing.
  void setGain(std::unique_ptr<Gain>&& inGain);

  // Auto play.
  void autoStart();
  void autoStop();
  // The interval as last given to the timer: only the machine sets it, and asking the timer
  // itself would be a call through its interface at every tick and every settled game.
  bool isAuto() const noexcept { return m_iTimerInterval > 0; }
  void Timer1_Timer();

  // Auto play for a program that plays without the timer (a batch session): presses what the
  // ticks would press while auto play runs, from here to the end of the game (its stop, a coin
  // press the credit refused, or auto play stopping on the way), and returns the presses made (0
  // when auto play is off or no button is live). The same presses in the same order as the
  // ticks, so the same game; onDraw(const SlotInf&) runs after each draw. `owner` is the owner
  // the machine reports to (setOwner; another raises std::invalid_argument), as the caller knows
  // its type, so that the compiler sees into its handlers. The display is read once per call: one
  // attached inside an event shows from the next game on. Defined in slot/SlotInfCycle.h, which
  // the caller includes.
  template <class Owner, class OnDraw>
  int autoGame(Owner& owner, OnDraw&& onDraw);

  // Panel handlers.
  void Check1_Click(std::int16_t Index);
  void Text1_Change(std::int16_t Index);
  void Combo1_Click();

  // A day whose setting is hidden keeps its bonus draws from the role list until they are lined
  // up: a BIG or REG drawn selects "なし", and a stop that misses one shows "None", as a stop with
  // nothing to judge (its flag is held all the same). Turned off, the draw of the game under way
  // is shown as it is. Not part of the state: whoever shows the day says it.
  void setBonusDrawsConcealed(bool concealed);
  bool bonusDrawsConcealed() const noexcept { return m_bBonusDrawsConcealed; }
  // The role list's button for the game's draw as it was shown: its role's, 0 for none and for a
  // concealed BIG or REG (a button past 255 is 0, as the game log names at most 255).
  int drawShown() const noexcept;

  // Panel inputs, as the player (or a test) gives them.
  EntryBox& Text1(int index);  // the editable boxes: 2 skill-stop rate, 6 hazushi games
  void clickCheck1(int index, bool ticked);  // the Big (1) and Reg (0) boxes
  void setCheck2(bool ticked);
  bool Check2() const noexcept { return m_bCheck2; }
  void selectCombo1(int listIndex);  // the setting box, items 0..5

  // What the panel stands at, for a display attached late and for tests.
  // Out of 0..2 it throws std::out_of_range, as an element of the buttons' array would.
  bool Command1Enabled(int index) const {
    if (index < 0 || index >= kCommandCount) throw std::out_of_range("Command1");
    return index == m_iLiveCommand;
  }
  bool Check1(int index) const { return m_abCheck1.at(static_cast<std::size_t>(index)); }
  bool Check3(int index) const { return m_abCheck3.at(static_cast<std::size_t>(index)); }
  int Option1Selected() const noexcept { return m_iOption1; }
  int Option2Selected() const noexcept { return m_iOption2; }
  int Combo1ListIndex() const noexcept { return m_iCombo1; }
  // The text each box shows: Text1(0..6) and Text2(0..1) as the machine last set them, the
  // designed text while it has set none. Out of range it throws std::out_of_range.
  std::string Text1Shown(int index) const;
  std::string Text2Shown(int index) const;

  // The machine's whole state between two presses, and the machine put back to one. restore
  // needs the role chain registered (a drawn role is found by its place in it, error 9 for a place
  // it does not have); it shows every value on the display, raises no event to the owner, and
  // leaves the random stream and the auto-play timer as they are (auto play stays stopped).
  SlotState state() const;
  void restore(const SlotState& state);

  // Read-only views of private fields, for owners that gather figures and for tests.
  const Gain* gainTop() const noexcept { return m_pGainTop.get(); }
  const Gain* nowGain() const noexcept { return m_pNowGain; }
  std::int16_t level() const noexcept { return m_iLevel; }
  std::int16_t lastCount() const noexcept { return m_iLastCount; }
  std::int16_t lastPercent() const noexcept { return m_iLastPercent; }
  std::int16_t bet() const noexcept { return m_iBet; }
  bool replay() const noexcept { return m_bReplay; }
  std::int16_t jacIn() const noexcept { return m_iJacIn; }
  std::int16_t jacGames() const noexcept { return m_iJacGames; }
  std::int16_t jacHits() const noexcept { return m_iJacHits; }
  std::int16_t stopRate() const noexcept { return m_iStopRate; }
  std::int16_t hazushiGames() const noexcept { return m_iHazushiGames; }
  // The style the machine plays by (playedStyle of its boxes).
  PlayStyle playStyle() const noexcept {
    return playedStyle(m_iStopRate, m_iHazushiGames, m_bCheck2);
  }

 private:
  void UserControl_Initialize();
  void setTimerInterval(int milliseconds);
  // Tells the listener the style when it differs from the one told last.
  void announcePlayStyle();

  // The game cycle (slot/SlotInfCycle.h), over the type the owner's events are raised on and
  // whether a display may be attached (kShown false: none is, and nothing is shown).
  template <bool kShown>
  SlotPanelDisplay* shown() const noexcept;
  template <bool kShown, class Owner>
  bool decCreditsFor(Owner* owner, std::int16_t nb, bool noCountFlg);
  template <bool kShown, class Owner>
  void incCreditsFor(Owner* owner, std::int16_t nb, bool noCountFlg);
  template <bool kShown, class Owner>
  void coinPhaseFor(Owner* owner);
  // kEngine: the caller has made sure that no scripted source is installed, and the draws take
  // the generator's bits directly.
  template <bool kShown, bool kEngine = false>
  void drawPhaseFor();
  template <bool kShown, class Owner, bool kEngine = false>
  void stopPhaseFor(Owner* owner);
  template <bool kShown, class Owner, bool kEngine = false>
  void BonusSubFor(Owner* owner, Gain*& inGain);
  template <bool kShown, class Owner>
  void EndBonusFor(Owner* owner);
  template <bool kShown, class Owner, class OnDraw>
  int autoGameFor(Owner* owner, OnDraw& onDraw);
  template <class Owner, class OnDraw>
  int autoDrawAndStopFromEngine(Owner* owner, OnDraw& onDraw);
  template <bool kEngine>
  std::uint32_t drawBits();

  // The properties' lets, the value stored and shown (the public sets are letX<true>).
  template <bool kShown>
  void letCredits(std::int16_t value);
  template <bool kShown>
  void letDaiMode(std::int16_t value);
  template <bool kShown>
  void letBigFlg(bool value);
  template <bool kShown>
  void letRegFlg(bool value);
  template <bool kShown>
  void letS_Counter(std::int32_t value);
  template <bool kShown>
  void letBonusOut(std::int16_t value);
  template <bool kShown>
  void letRetBonusCount(std::int16_t value);
  template <bool kShown>
  void letRetJacGameCount(std::int16_t value);

  // The panel's controls as the machine sets them: each keeps the model and shows it when a
  // display is attached. A changed Check1 box runs Check1_Click, as a click would.
  template <bool kShown>
  void setCheck1Box(int index, bool ticked);
  template <bool kShown>
  void setCheck3(int index, bool ticked);
  template <bool kShown>
  void clearJacLamps();
  template <bool kShown>
  void selectOption1(int index);
  template <bool kShown>
  void selectOption2(int index);
  // The multiplier tables looked up with the setting index (range-checked, error 9).
  std::int16_t incValue() const;
  std::int16_t decValue() const;

  // Private fields of the state record.
  std::int16_t m_iLevel = 0;
  std::array<std::int16_t, kSettingCount> m_aIncValue{};
  std::array<std::int16_t, kSettingCount> m_aDecValue{};
  std::unique_ptr<Gain> m_pGainTop;
  LotteryTable m_lottery;  // flat copy of the chain's lottery, built by setGain
  Gain* m_pNowGain = nullptr;
  Gain* m_pBigGain = nullptr;
  Gain* m_pRegGain = nullptr;
  std::int16_t m_iLastCount = 0;    // 0..16383: only the draw sets it
  std::int16_t m_iLastPercent = 0;  // 0..99: only the stop sets it
  std::int16_t m_iBet = 0;
  bool m_bReplay = false;
  std::int16_t m_iJacIn = 0;
  std::int16_t m_iJacGames = 0;
  std::int16_t m_iJacHits = 0;
  std::int16_t m_iStopRate = 0;
  std::int16_t m_iHazushiGames = 0;

  // Fields behind the properties.
  std::int16_t m_iCredits = 0;
  std::int16_t m_iDaiMode = 0;
  bool m_bBigFlg = false;
  bool m_bRegFlg = false;
  std::int32_t m_lCounter = 0;
  std::int16_t m_iBonusOut = 0;
  std::int16_t m_iRetBonusCount = 0;
  std::int16_t m_iRetJacGameCount = 0;

  // What the number boxes and the two stop boxes show, kept as values so that a machine with no
  // display formats nothing: a flag per number box once it has been set (slot_cycle::kShown...;
  // one per bit of the state's shownNumbers, 0..255), the symbol box's last text (none, "None",
  // "ハズシ" or the pattern of m_pShownRole) and the payout box's medals (-1 while it is empty).
  std::array<bool, 8> m_abShownNumbers{};
  std::int8_t m_iShownSymbol = 0;
  const Gain* m_pShownRole = nullptr;
  std::int32_t m_iShownPayout = -1;

  // The panel's own state.
  EntryBox m_text1Rate{ControlKind::TextBox, "100"};    // Text1(2)
  EntryBox m_text1Hazushi{ControlKind::TextBox, "20"};  // Text1(6)
  // The one live Command1 button: the phase as setDaiMode last set it, none (-1) before it first
  // ran. A phase outside 0..2 leaves no button live. Kept as an index, not three flags, so that
  // the auto-play tick goes straight to the live button.
  std::int16_t m_iLiveCommand = -1;
  std::array<bool, 2> m_abCheck1{};
  std::array<bool, 12> m_abCheck3{};
  bool m_bCheck2 = false;
  int m_iOption1 = -1;  // none selected until the first selection
  bool m_bBonusDrawsConcealed = false;
  int m_iOption2 = -1;
  int m_iCombo1 = -1;

  SlotInfEvents* m_pOwner = nullptr;
  SlotPanelDisplay* m_pDisplay = nullptr;
  PlayStyleListener* m_pStyleListener = nullptr;
  PlayStyle m_announced;  // the style last told, or the one at creation or attachment
  ManualTimer m_ownTimer;
  AutoTimer* m_pTimer = &m_ownTimer;
  int m_iTimerInterval = 0;  // what the timer was last set to
  double (*m_pTimeOfDay)() = &timeOfDayNow;
  UniformRandom m_random;
};

}  // namespace pachislot
