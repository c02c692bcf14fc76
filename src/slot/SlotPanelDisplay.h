// What the machine's panel shows. The machine calls these only when a display is attached; with
// none (tests of the rules, batch runs) nothing is formatted at all.
#pragma once

#include <string_view>

namespace pachislot {

class SlotPanelDisplay {
 public:
  virtual ~SlotPanelDisplay() = default;

  // Text boxes Text1(0..6): 0 credit, 1 symbol, 2 skill-stop rate, 3 payout, 4 small-role
  // counter, 5 bonus payout, 6 hazushi games.
  virtual void showText1(int index, std::string_view text) = 0;
  // Text2(0) Big small-role games played, Text2(1) JAC-ins left.
  virtual void showText2(int index, std::string_view text) = 0;
  // Check1(0) Reg box, Check1(1) Big box.
  virtual void showCheck1(int index, bool ticked) = 0;
  // Check3(0..11): the JAC lamps.
  virtual void showCheck3(int index, bool ticked) = 0;
  // Command1(0..2): the coin, draw and stop buttons.
  virtual void enableCommand1(int index, bool enabled) = 0;
  // A new role button Option1(index) in the role frame, with its caption and position in twips.
  virtual void addOption1(int index, std::string_view caption, float top, float left) = 0;
  // The role list's selected button: 0 "なし", i the i-th role of the chain.
  virtual void selectOption1(int index) = 0;
  // Option2(0) "低", Option2(1) "高".
  virtual void selectOption2(int index) = 0;
  // The setting box's selected item (0..5 for "1".."6").
  virtual void selectCombo1(int listIndex) = 0;
};

}  // namespace pachislot
