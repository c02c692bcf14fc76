// The slot machine's panel on screen: every control of the machine at its designed position and
// size, the role list that setGain fills, and the auto-play timer.
//
// It is the machine's SlotPanelDisplay (what the machine shows) and its AutoTimer (a precise
// QTimer whose every tick calls SlotInf::Timer1_Timer), and it turns the player's clicks, picks
// and typing into the machine's inputs. Every call into the machine goes through the error
// boundary. A press first finishes an edit under way in any box (EntryBinding::finishEdits);
// neither a press nor a tick runs a phase while a box that holds play is open (PlayHold).
//
// The pace of auto play (AutoSpeed) is the player's choice. At the designed pace the timer ticks
// every millisecond and presses one phase a tick. At 高速 and 最速 it fires whenever the event
// loop has nothing else to do and presses the same ticks one after the other in a run, up to the
// end of a game once the run's time is up: about a frame's time less what the windows took to
// paint since the last run (高速), or most of a frame (最速, which has nothing to paint between
// runs; they only let the player's input and the other timers in). During a run the panel holds
// what the machine shows and shows it, as it stands, at the run's end (高速) or once a second and
// when auto play stops (最速); the hold handler lets the main window hold its boxes likewise.
//
// Every box shows its whole value (FittingLineEdit); the rate and hazushi boxes show the value the
// machine keeps once an edit is finished (EntryBinding).
//
// Keyboard: the read-only boxes and the controls that only show what the machine did (the role
// list, the state buttons, the JAC lamps) take no focus, and a game button that has the focus
// hands it on to the next live one, so Space plays game by game.
//
// Concealed (a day whose setting is hidden, as a hall hides it; the parts are HiddenDayList's):
// the setting box, the small-role counter box, the state buttons and the Big/Reg flag boxes show
// nothing and take no click, key or Tab, and what the machine shows of them meanwhile goes
// nowhere; the machine itself plays on as it stands (and keeps its bonus draws from the role list
// itself, SlotInf::setBonusDrawsConcealed). Shown again, they show the machine as it stands then.
//
// Ownership: the machine belongs to the main window's Tarnis and must outlive this widget; the
// widget attaches itself as the machine's display and timer and detaches itself when it goes.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/AutoTimer.h"
#include "slot/SlotInf.h"
#include "slot/SlotPanelDisplay.h"
#include "ui/widgets/AutoSpeed.h"
#include "ui/widgets/HiddenDayList.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pachislot {

class SlotPanelWidget final : public QWidget, public SlotPanelDisplay, public AutoTimer {
 public:
  // The panel's designed size in twips.
  static constexpr int kWidthTwips = 6435;
  static constexpr int kHeightTwips = 5490;

  explicit SlotPanelWidget(SlotInf& slot, QWidget* parent = nullptr);
  ~SlotPanelWidget() override;
  SlotPanelWidget(const SlotPanelWidget&) = delete;
  SlotPanelWidget& operator=(const SlotPanelWidget&) = delete;

  // SlotPanelDisplay.
  void showText1(int index, std::string_view text) override;
  void showText2(int index, std::string_view text) override;
  void showCheck1(int index, bool ticked) override;
  void showCheck3(int index, bool ticked) override;
  void enableCommand1(int index, bool enabled) override;
  void addOption1(int index, std::string_view caption, float top, float left) override;
  void selectOption1(int index) override;
  void selectOption2(int index) override;
  void selectCombo1(int listIndex) override;

  // Gives the keyboard focus to the live game button (none when no button is live).
  void focusLiveCommand();
  // Conceals the setting, counter, state and flag controls that `concealment` keeps, and shows
  // the others again.
  void setConcealment(const Concealment& concealment);
  bool concealed() const noexcept {
    return m_bSettingKept || m_bCounterKept || m_bStateKept || m_bFlagsKept;
  }
  // Shows the buttons, boxes and choices as the machine stands at them (after it was created
  // before this widget, or put back to a kept state).
  void showFromMachine();

  // AutoTimer: an interval above 0 runs the ticks, 0 stops them.
  void setInterval(int milliseconds) override;
  int interval() const override { return m_iInterval; }

  // The pace of auto play; a change takes effect at once, also while auto play runs.
  void setAutoSpeed(AutoSpeed speed);
  AutoSpeed autoSpeed() const noexcept { return m_speed; }
  // Called with true when a run of presses begins to hold what it shows and with false when what
  // was held is to be shown (at the end of a run at 高速, now and then at 最速).
  void setHoldHandler(std::function<void(bool hold)> handler) { m_onHold = std::move(handler); }
  // Runs of presses made at a fast pace, and how many showed what they held, since creation.
  std::int64_t runs() const noexcept { return m_iRuns; }
  std::int64_t shownRuns() const noexcept { return m_iShownRuns; }
  // Ticks of auto play that found play held (PlayHold) and pressed nothing, since creation.
  std::int64_t heldTicks() const noexcept { return m_iHeldTicks; }

  // The controls, for the main window and tests.
  QLineEdit* text1(int index) const { return m_apText1.at(static_cast<std::size_t>(index)); }
  QLineEdit* text2(int index) const { return m_apText2.at(static_cast<std::size_t>(index)); }
  QCheckBox* check1(int index) const { return m_apCheck1.at(static_cast<std::size_t>(index)); }
  QCheckBox* check2() const { return m_pCheck2; }
  QCheckBox* check3(int index) const { return m_apCheck3.at(static_cast<std::size_t>(index)); }
  QPushButton* command1(int index) const {
    return m_apCommand1.at(static_cast<std::size_t>(index));
  }
  QComboBox* combo1() const { return m_pCombo1; }
  // Option1(0) "なし" and the role buttons; null for an index not created.
  QRadioButton* option1(int index) const;
  int option1Count() const { return static_cast<int>(m_apOption1.size()); }
  QRadioButton* option2(int index) const { return m_apOption2.at(static_cast<std::size_t>(index)); }
  QGroupBox* frame1() const { return m_pFrame1; }
  QGroupBox* frame2() const { return m_pFrame2; }
  QGroupBox* frame3() const { return m_pFrame3; }
  const QTimer& timer() const { return m_timer; }

 private:
  // A caption at its designed place, kept clear of the control whose left is at `right` (twips).
  QLabel* addLabel(int index, const char* caption, int left, int top, int right);
  QLineEdit* addTextBox(const char* name, const char* text, int left, int top, int width,
                        int height, bool readOnly);
  // A press of Command1(index) by the player: edits under way finish first; nothing while play
  // is held.
  void press(int index);
  // Auto play's tick: the live button's phase; nothing while play is held.
  void onTimerTick();
  // A run of presses at a fast pace, to the end of the game once its time is up.
  void playRun();
  // Holds what the machine shows, or shows what was held and stops holding.
  void hold(bool holding);
  void showHeld();

  // What the machine has shown while it was held: the last of each control.
  struct Held {
    std::array<std::optional<std::string>, 7> text1;
    std::array<std::optional<std::string>, 2> text2;
    std::array<std::optional<bool>, 2> check1;
    std::array<std::optional<bool>, 12> check3;
    std::array<std::optional<bool>, 3> command1;
    std::optional<int> option1;
    std::optional<int> option2;
    std::optional<int> combo1;
  };

  SlotInf& m_slot;
  // The parts of HiddenDayList the panel keeps back now.
  bool m_bSettingKept = false;
  bool m_bCounterKept = false;
  bool m_bStateKept = false;
  bool m_bFlagsKept = false;
  QTimer m_timer;
  int m_iInterval = 0;
  // Auto play's clock: the ticks due since it started and the ticks given so far.
  QElapsedTimer m_clock;
  qint64 m_iTicksGiven = 0;
  bool m_bResumeClock = false;  // ticks were held back by a box: count afresh
  AutoSpeed m_speed = AutoSpeed::Designed;
  std::function<void(bool)> m_onHold;
  bool m_bHolding = false;
  Held m_held;
  QElapsedTimer m_sinceRun;    // since the last run of presses ended
  QElapsedTimer m_sinceShown;  // since what was held was last shown
  std::int64_t m_iRuns = 0;
  std::int64_t m_iShownRuns = 0;
  std::int64_t m_iHeldTicks = 0;

  std::array<QLineEdit*, 7> m_apText1{};
  std::array<QLineEdit*, 2> m_apText2{};
  std::array<QCheckBox*, 2> m_apCheck1{};
  std::array<QCheckBox*, 12> m_apCheck3{};
  std::array<QPushButton*, 3> m_apCommand1{};
  std::array<QRadioButton*, 2> m_apOption2{};
  std::vector<QRadioButton*> m_apOption1;
  QCheckBox* m_pCheck2 = nullptr;
  QComboBox* m_pCombo1 = nullptr;
  QGroupBox* m_pFrame1 = nullptr;
  QGroupBox* m_pFrame2 = nullptr;
  QGroupBox* m_pFrame3 = nullptr;
  QButtonGroup* m_pOption1Group = nullptr;
  QLabel* m_pSettingLabel = nullptr;  // 設定
  QLabel* m_pCounterLabel = nullptr;  // 子役カウンタ
};

}  // namespace pachislot
