// Where the keyboard goes: the live game button has it from start-up on and keeps it from press
// to press, so that Space plays game after game; Tab reaches every box the player edits and none
// of the boxes that only show figures.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <vector>

#include "UiTestSupport.h"
#include "ui/widgets/EditableComboBox.h"

namespace pachislot::uitest {
namespace {

class FocusTest : public MainWindowTest {
 protected:
  QPushButton* liveButton() {
    for (int i = 0; i < 3; ++i) {
      if (panel().command1(i)->isEnabled()) {
        return panel().command1(i);
      }
    }
    return nullptr;
  }

  // Every box that only shows figures, on the panel and in the main window.
  std::vector<QLineEdit*> readOnlyBoxes() {
    std::vector<QLineEdit*> boxes;
    for (int i : {0, 1, 3, 4, 5}) {
      boxes.push_back(panel().text1(i));
    }
    boxes.push_back(panel().text2(0));
    boxes.push_back(panel().text2(1));
    for (int i = 0; i <= 10; ++i) {
      boxes.push_back(window->text1(i));
    }
    return boxes;
  }

  // The controls that only show what the machine did: the role list, the state buttons and the
  // JAC lamps. The player may click them, which changes only what they show.
  std::vector<QAbstractButton*> displayOnlyControls() {
    std::vector<QAbstractButton*> controls;
    for (int i = 0; i < panel().option1Count(); ++i) {
      controls.push_back(panel().option1(i));
    }
    controls.push_back(panel().option2(0));
    controls.push_back(panel().option2(1));
    for (int i = 0; i < 12; ++i) {
      controls.push_back(panel().check3(i));
    }
    return controls;
  }
};

TEST_F(FocusTest, TheLiveButtonHasTheFocusFromStartUpAndSpacePlaysWholeGames) {
  ASSERT_NE(liveButton(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), panel().command1(0));

  // One game: coin, draw, stop, each by Space on whatever has the focus.
  for (int press = 0; press < 3; ++press) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "press " << press;
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), liveButton()) << "after press " << press;
  }
  EXPECT_EQ(tarnis().games(), 1);
  EXPECT_EQ(window->text1(2)->text(), QStringLiteral("1"));

  // And on: twenty games by Space alone, bonuses and replays included as they come.
  for (int presses = 0; presses < 500 && tarnis().games() < 21; ++presses) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), liveButton()) << "after " << tarnis().games();
  }
  EXPECT_EQ(tarnis().games(), 21);
  for (QLineEdit* box : readOnlyBoxes()) {
    EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
  }
}

// Space alone, game after game, through the coin, draw and stop of every game and through a Big
// and a Reg from their first game to their last: after every key the focus is on the one live
// button, never on a button that is being or has been disabled.
TEST_F(FocusTest, SpaceAloneCarriesTheFocusThroughEveryPhaseAndTheBonuses) {
  slot().selectCombo1(5);  // setting 6: the bonuses come sooner
  int presses = 0;
  bool sawBig = false;
  bool sawReg = false;
  for (; presses < 30000 && !(sawBig && sawReg && !slot().isBonus); ++presses) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "press " << presses;
    ASSERT_TRUE(focused->isEnabled()) << "press " << presses;
    ASSERT_EQ(focused, liveButton()) << "press " << presses;
    QTest::keyClick(focused, Qt::Key_Space);
    sawBig = sawBig || tarnis().bigCount() > 0;
    sawReg = sawReg || tarnis().regCount() > 0;
  }
  EXPECT_TRUE(sawBig);
  EXPECT_TRUE(sawReg);
  EXPECT_EQ(QApplication::focusWidget(), liveButton());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel().command1(i)->isEnabled(), slot().Command1Enabled(i)) << i;
  }
}

TEST_F(FocusTest, ReadOnlyBoxesTakeNoFocusAndTabReachesEveryBoxToEdit) {
  for (QLineEdit* box : readOnlyBoxes()) {
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << box->objectName().toStdString();
  }
  // Round the window by Tab from the live button until it comes back.
  std::set<QWidget*> reached;
  QWidget* start = QApplication::focusWidget();
  ASSERT_NE(start, nullptr);
  for (int step = 0; step < 100; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (focused == start) {
      break;
    }
    reached.insert(focused);
  }
  EXPECT_EQ(QApplication::focusWidget(), start) << "Tab comes round to the live button";
  const std::vector<QWidget*> editable = {panel().text1(2), panel().text1(6), window->combo1(),
                                          window->text2()};
  for (QWidget* box : editable) {
    EXPECT_TRUE(reached.count(box) == 1 ||
                (box == window->combo1() && reached.count(window->combo1()->lineEdit()) == 1))
        << box->objectName().toStdString();
  }
  for (QLineEdit* box : readOnlyBoxes()) {
    EXPECT_EQ(reached.count(box), 0u) << box->objectName().toStdString();
  }
  EXPECT_EQ(reached.count(window->command2()), 1u);
}

TEST_F(FocusTest, TypingInABoxDuringAutoPlayKeepsTheFocusThere) {
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tarnis().games() >= 5; }, 10000));
  typeKeys(panel().text1(2), QStringLiteral("9"));
  QTest::qWait(30);  // many phases go by
  EXPECT_EQ(QApplication::focusWidget(), panel().text1(2));
  EXPECT_EQ(panel().text1(2)->text(), QStringLiteral("9"));
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_FALSE(slot().isAuto());
  EXPECT_EQ(slot().stopRate(), 9);  // the press finished the edit
}

TEST_F(FocusTest, ControlsThatOnlyShowStayOutOfTheTabChainAndStillTakeAClick) {
  const std::vector<QAbstractButton*> shownOnly = displayOnlyControls();
  ASSERT_EQ(shownOnly.size(), 9u + 2u + 12u);
  for (QAbstractButton* control : shownOnly) {
    EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
  }
  // From the live game button round to it again, Tab goes through the controls the player works
  // and through nothing else.
  const std::set<QWidget*> worked = {window->combo1(),   window->text2(),   window->command2(),
                                     window->speedBox(), panel().check1(0), panel().check1(1),
                                     panel().combo1(),   panel().text1(2),  panel().check2(),
                                     panel().text1(6)};
  QWidget* start = QApplication::focusWidget();
  ASSERT_EQ(start, panel().command1(0));
  std::set<QWidget*> reached;
  for (int step = 0; step < 100; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == start) {
      break;
    }
    reached.insert(QApplication::focusWidget());
  }
  EXPECT_EQ(reached, worked);
  // Tab from the hazushi box goes to the live game button, not into the role list, whose arrow
  // keys would mark a role as drawn.
  panel().text1(6)->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(panel().text1(6), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), panel().command1(0));

  // A click still marks a role, a state or a lamp on screen, and the machine stays as it was.
  const int drawn = slot().Option1Selected();
  QTest::mouseClick(panel().option1(3), Qt::LeftButton);
  EXPECT_TRUE(panel().option1(3)->isChecked());
  EXPECT_EQ(slot().Option1Selected(), drawn);
  QTest::mouseClick(panel().option2(0), Qt::LeftButton);
  EXPECT_TRUE(panel().option2(0)->isChecked());
  QTest::mouseClick(panel().check3(4), Qt::LeftButton);
  EXPECT_TRUE(panel().check3(4)->isChecked());
  EXPECT_FALSE(slot().Check3(4));
  EXPECT_EQ(QApplication::focusWidget(), panel().command1(0)) << "a click takes no keyboard";
}

}  // namespace
}  // namespace pachislot::uitest
