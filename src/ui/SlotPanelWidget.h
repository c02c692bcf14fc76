// The slot machine's panel on screen: every control of the machine at its designed position and
// size, the role list that setGain fills, and the auto-play timer.
//
// It is the machine's SlotPanelDisplay (what the machine shows) and its AutoTimer (a precise
// QTimer whose every tick calls SlotInf::Timer1_Timer), and it turns the player's clicks, picks
// and typing into the machine's inputs. Every call into the machine goes through the error
// boundary. A press first finishes an edit under way in any box (EntryBinding::finishEdits);
// neither a press nor a tick runs a phase while the entry warning is open.
//
// Every box shows its whole value (FittingLineEdit); the rate and hazushi boxes show the value the
// machine keeps once an edit is finished (EntryBinding).
//
// Keyboard: the read-only boxes and the controls that only show what the machine did (the role
// list, the state buttons, the JAC lamps) take no focus, and a game button that has the focus
// hands it on to the next live one, so Space plays game by game.
//
// Ownership: the machine belongs to the main window's Tarnis and must outlive this widget; the
// widget attaches itself as the machine's display and timer and detaches itself when it goes.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <string_view>
#include <vector>

#include "slot/AutoTimer.h"
#include "slot/SlotInf.h"
#include "slot/SlotPanelDisplay.h"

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
  // Shows the buttons, boxes and choices as the machine stands at them (after it was created
  // before this widget, or put back to a kept state).
  void showFromMachine();

  // AutoTimer: an interval above 0 runs the ticks, 0 stops them.
  void setInterval(int milliseconds) override;
  int interval() const override { return m_iInterval; }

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
  // A press of Command1(index) by the player: edits under way finish first; nothing while the
  // entry warning is open.
  void press(int index);
  // Auto play's tick: the live button's phase; nothing while the entry warning is open.
  void onTimerTick();

  SlotInf& m_slot;
  QTimer m_timer;
  int m_iInterval = 0;
  // Auto play's clock: the ticks due since it started and the ticks given so far.
  QElapsedTimer m_clock;
  qint64 m_iTicksGiven = 0;
  bool m_bResumeClock = false;  // ticks were held back by the entry warning: count afresh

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
};

}  // namespace pachislot
