// The slot machine's panel on screen: every control of the machine at its designed position and
// size, the role list that setGain fills; the machine's SlotPanelDisplay, and the turn of the
// player's clicks, picks and typing into the machine's inputs, each through the error boundary
// (a press first finishes an edit under way, EntryBinding::finishEdits, and runs nothing while a
// box holds play, PlayHold). Auto play's timer is its AutoPlayRunner, whose runs it holds what it
// shows for. A concealed part (HiddenDayList) shows nothing and takes no click, key or Tab.
//
// Ownership: the machine belongs to the main window's Tarnis and must outlive this widget; the
// widget attaches itself (and its runner) as the machine's display and timer and detaches both
// when it goes. Threads: the window thread.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slot/SlotInf.h"
#include "slot/SlotPanelDisplay.h"
#include "ui/play/AutoPlayRunner.h"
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

class SlotPanelWidget final : public QWidget, public SlotPanelDisplay {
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

  // Auto play's timer and its pace; a change of pace takes effect at once.
  AutoPlayRunner& runner() noexcept { return m_runner; }
  const AutoPlayRunner& runner() const noexcept { return m_runner; }
  void setAutoSpeed(AutoSpeed speed) { m_runner.setAutoSpeed(speed); }
  AutoSpeed autoSpeed() const noexcept { return m_runner.autoSpeed(); }
  // Called with true when a run of presses begins to hold what the windows show and with false
  // when what was held is to be shown; the panel holds its own controls meanwhile.
  void setHoldHandler(std::function<void(bool hold)> handler) { m_onHold = std::move(handler); }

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

 private:
  // A caption at its designed place, kept clear of the control whose left is at `right` (twips).
  QLabel* addLabel(int index, const char* caption, int left, int top, int right);
  QLineEdit* addTextBox(const char* name, const char* text, int left, int top, int width,
                        int height, bool readOnly);
  // The panel's parts, top to bottom, as designed.
  void addBonusInfo();
  void addFlagBoxes();
  void addStyleBoxes();
  void addRoleList();
  void addGameButtons();
  void addPayoutBoxes();
  void addStateButtons();
  // A press of Command1(index) by the player: edits under way finish first; nothing while play
  // is held.
  void press(int index);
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
  AutoPlayRunner m_runner;
  std::function<void(bool)> m_onHold;
  bool m_bHolding = false;
  Held m_held;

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
