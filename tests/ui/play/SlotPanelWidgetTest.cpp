// The machine's panel on screen: its designed controls, the role list that start-up fills, and
// the player's inputs (rate and hazushi boxes, the bonus flag boxes, the setting, the buttons).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/widgets/Twips.h"

namespace pachislot::uitest {
namespace {

// A machine that its owner has not started yet, with its panel.
class FreshPanelTest : public testing::Test {
 protected:
  // The order matters: members are built from top to bottom and destroyed in reverse, so the
  // machine exists before the panel made over it and outlives it.
  RecordingBoundary boundary;
  SlotInf slot;
  SlotPanelWidget panel{slot};
};

TEST_F(FreshPanelTest, ShowsTheDesignedCaptionsAndTextsWithTheButtonsDisabled) {
  const char* const commandCaptions[] = {"コイン投入", "抽選", "ドラム停止"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel.command1(i)->text(), QString::fromUtf8(commandCaptions[i]));
    EXPECT_FALSE(panel.command1(i)->isEnabled()) << "Command1(" << i << ")";
    // The buttons stand 480 twips apart, with tops at 2160, 2640 and 3120. At 96 dpi each is 81 by
    // 25 pixels.
    EXPECT_EQ(panel.command1(i)->geometry(), Twips::rect(840, 2160 + 480 * i, 1215, 375));
  }
  EXPECT_EQ(panel.text1(0)->text(), QStringLiteral("0"));
  EXPECT_EQ(panel.text1(2)->text(), QStringLiteral("100"));
  EXPECT_EQ(panel.text1(6)->text(), QStringLiteral("20"));
  for (int i : {1, 3, 4, 5}) {
    EXPECT_TRUE(panel.text1(i)->text().isEmpty()) << "Text1(" << i << ")";
  }
  // Only boxes 2 and 6, the stop rate and the hazushi games, take typing; the others just show
  // what the machine reports.
  for (int i : {0, 1, 3, 4, 5}) {
    EXPECT_TRUE(panel.text1(i)->isReadOnly()) << "Text1(" << i << ")";
  }
  EXPECT_FALSE(panel.text1(2)->isReadOnly());
  EXPECT_FALSE(panel.text1(6)->isReadOnly());
  EXPECT_TRUE(panel.text2(0)->isReadOnly());
  EXPECT_TRUE(panel.text2(1)->isReadOnly());

  // The setting: a choice-only list "1".."6" with "1" chosen by the panel's creation.
  EXPECT_FALSE(panel.combo1()->isEditable());
  ASSERT_EQ(panel.combo1()->count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(panel.combo1()->itemText(i), QString::number(i + 1));
  }
  EXPECT_EQ(panel.combo1()->currentText(), QStringLiteral("1"));

  EXPECT_EQ(panel.frame1()->title(), QStringLiteral("ボーナス"));
  EXPECT_EQ(panel.frame2()->title(), QStringLiteral("役"));
  EXPECT_EQ(panel.frame3()->title(), QStringLiteral("状態"));
  EXPECT_EQ(panel.check1(1)->text(), QStringLiteral("Big"));
  EXPECT_EQ(panel.check1(0)->text(), QStringLiteral("Reg"));
  EXPECT_EQ(panel.check2()->text(), QStringLiteral("ハズシ"));
  EXPECT_EQ(panel.option2(0)->text(), QStringLiteral("低"));
  EXPECT_EQ(panel.option2(1)->text(), QStringLiteral("高"));
  // Before start-up the role list holds this one button; the eight roles are added later.
  ASSERT_EQ(panel.option1Count(), 1);
  EXPECT_EQ(panel.option1(0)->text(), QStringLiteral("なし"));
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(panel.check3(i)->text().isEmpty());
  }
  // Nothing may tick yet: the timer is idle and has no interval until play is started.
  EXPECT_FALSE(panel.runner().timer().isActive());
  EXPECT_EQ(panel.runner().interval(), 0);
  EXPECT_FALSE(slot.isAuto());
}

TEST_F(FreshPanelTest, ControlsStandAtTheirDesignedPlacesFramesHoldingTheirOwn) {
  EXPECT_EQ(panel.text2(0)->geometry(), Twips::rect(1800, 120, 495, 270));
  EXPECT_EQ(panel.text2(1)->geometry(), Twips::rect(2520, 120, 495, 270));
  // The lamps form three groups of four: 240 twips from one to the next, but 360 between groups,
  // as from 3840 to 4200.
  const int check3Left[] = {3120, 3360, 3600, 3840, 4200, 4440, 4680, 4920, 5280, 5520, 5760, 6000};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(panel.check3(i)->geometry(), Twips::rect(check3Left[i], 120, 255, 255));
  }
  EXPECT_EQ(panel.frame1()->geometry(), Twips::rect(3120, 600, 3135, 495));
  EXPECT_EQ(panel.check1(1)->parentWidget(), panel.frame1());
  // A control in a frame is placed from the frame's corner, not the panel's. This box at 120,180
  // in a frame at 3120,600 stands at 3240,780 on the panel.
  EXPECT_EQ(panel.check1(1)->geometry(), Twips::rect(120, 180, 735, 255));
  EXPECT_EQ(panel.check1(0)->geometry(), Twips::rect(1560, 180, 615, 255));
  EXPECT_EQ(panel.combo1()->geometry(), Twips::rect(1320, 660, 1095, 300));
  EXPECT_EQ(panel.text1(2)->geometry(), Twips::rect(1320, 1080, 735, 270));
  EXPECT_EQ(panel.frame2()->geometry(), Twips::rect(3120, 1200, 3135, 3495));
  EXPECT_EQ(panel.option1(0)->parentWidget(), panel.frame2());
  EXPECT_EQ(panel.option1(0)->geometry(), Twips::rect(240, 360, 2655, 255));
  EXPECT_EQ(panel.check2()->geometry(), Twips::rect(360, 1560, 855, 255));
  EXPECT_EQ(panel.text1(6)->geometry(), Twips::rect(1320, 1560, 735, 270));
  EXPECT_EQ(panel.text1(3)->geometry(), Twips::rect(480, 4080, 975, 375));
  EXPECT_EQ(panel.text1(5)->geometry(), Twips::rect(1920, 4080, 975, 375));
  EXPECT_EQ(panel.text1(0)->geometry(), Twips::rect(480, 4920, 975, 375));
  EXPECT_EQ(panel.text1(1)->geometry(), Twips::rect(1920, 4920, 975, 375));
  EXPECT_EQ(panel.text1(4)->geometry(), Twips::rect(3240, 5040, 975, 270));
  EXPECT_EQ(panel.frame3()->geometry(), Twips::rect(4440, 4800, 1815, 615));
  EXPECT_EQ(panel.option2(0)->parentWidget(), panel.frame3());
  EXPECT_EQ(panel.option2(0)->geometry(), Twips::rect(240, 240, 495, 255));
  EXPECT_EQ(panel.option2(1)->geometry(), Twips::rect(960, 240, 495, 255));

  const struct {
    const char* name;
    const char* caption;
    int left;
    int top;
  } labels[] = {{"Label1(8)", "ボーナスゲーム情報", 120, 120},
                {"Label1(6)", "設定", 600, 720},
                {"Label1(2)", "目押し率", 360, 1140},
                {"Label1(9)", "ゲームまで", 2160, 1605},
                {"Label1(7)", "ＰＬＡＹ", 120, 1920},
                {"Label1(3)", "払い出し", 360, 3840},
                {"Label1(5)", "Bonus 払い出し", 1800, 3840},
                {"Label1(0)", "クレジット", 120, 4680},
                {"Label1(1)", "絵柄", 1680, 4680},
                {"Label1(4)", "子役カウンタ", 3240, 4800}};
  // The labels are found by object name among the panel's direct children only, so a label moved
  // into a frame would not be found. Only the position is compared, since the size is not part of
  // the table.
  for (const auto& expected : labels) {
    auto* label =
        panel.findChild<QLabel*>(QString::fromUtf8(expected.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr) << expected.name;
    EXPECT_EQ(label->text(), QString::fromUtf8(expected.caption)) << expected.name;
    EXPECT_EQ(label->pos(), Twips::point(expected.left, expected.top)) << expected.name;
  }
}

TEST(TwipsTest, ScaleByTheLogicalResolution) {
  const double dpi = Twips::dpiX();
  EXPECT_GT(dpi, 0.0);
  // An inch is 1440 twips, so this width in pixels is the resolution itself, rounded.
  EXPECT_EQ(Twips::toPixelsX(1440), static_cast<int>(std::lround(dpi)));
  EXPECT_EQ(Twips::toPixelsX(0), 0);
  // The doubling comes before the rounding: at 100.5 dpi two inches are 201 pixels, whereas twice
  // the rounded 101 would be 202.
  EXPECT_EQ(Twips::toPixelsY(2880), static_cast<int>(std::lround(2 * Twips::dpiY())));
}

TEST_F(MainWindowTest, StartUpBuildsTheRoleListIn306TwipSteps) {
  // The designed button at index 0 and the eight that start-up adds.
  ASSERT_EQ(panel().option1Count(), 9);
  QButtonGroup* group = panel().option1(0)->group();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->exclusive());
  for (int i = 1; i <= 8; ++i) {
    QRadioButton* button = panel().option1(i);
    ASSERT_NE(button, nullptr) << "Option1(" << i << ")";
    // The added buttons must share the first one's exclusive group; otherwise choosing a role
    // would leave the earlier choice checked.
    EXPECT_EQ(button->group(), group);
    EXPECT_EQ(button->parentWidget(), panel().frame2());
    EXPECT_TRUE(button->isVisible());
    // The step is 1.2 button heights, 306 twips, which leaves 51 twips between one button and the
    // next. The first role stands at 306 + 360 = 666, right under the designed button at 360.
    const double top = 255 * 1.2 * i + 360;  // 666, 972, ..., 2808
    EXPECT_EQ(button->geometry(), Twips::rect(240, static_cast<float>(top), 2655, 255));
  }
  EXPECT_EQ(panel().option1(1)->text(), QStringLiteral("BIG：７７７(15)"));
  EXPECT_TRUE(panel().option1(8)->text().startsWith(QStringLiteral("Jac：")));
}

TEST_F(MainWindowTest, TheDrawSelectsItsRoleInTheList) {
  for (int game = 0; game < 20; ++game) {
    // Each call presses whichever button is live, so the loop walks through the steps of several
    // games; the list is compared only after a press that has drawn.
    ASSERT_TRUE(pressLiveButton());
    if (slot().daiMode() == 2) {  // drawn: the stop button is live
      const int selected = slot().Option1Selected();
      // The index comes from the machine, so make sure that the list has a button for it before
      // using the pointer.
      ASSERT_NE(panel().option1(selected), nullptr);
      EXPECT_TRUE(panel().option1(selected)->isChecked());
    }
  }
}

TEST_F(MainWindowTest, TypingTheRateAndHazushiBoxesGoesThroughTheEntryCheck) {
  // A message box holds the test in its own event loop until it is closed, so the closer must be
  // there before anything is typed.
  MessageBoxCloser closer;
  const struct {
    const char* typed;
    const char* shown;
    // The rate the machine uses afterwards. The cases run in order and build on each other: text
    // that comes to 0 or is empty leaves the rate as it was, so "abc" keeps the starting 100, and
    // "0" and "" keep the 50 that "-50" set.
    int rate;
  } cases[] = {{"abc", "0", 100}, {"12.6", "13", 13}, {"-50", "50", 50},
               {"0", "0", 50},    {"", "", 50},       {"85", "85", 85}};
  for (const auto& c : cases) {
    typeWhole(panel().text1(2), QString::fromUtf8(c.typed));
    EXPECT_EQ(panel().text1(2)->text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(slot().Text1(2).text(), c.shown) << c.typed;
    EXPECT_EQ(slot().stopRate(), c.rate) << c.typed;
  }
  typeWhole(panel().text1(6), QStringLiteral("7.5"));
  EXPECT_EQ(panel().text1(6)->text(), QStringLiteral("8"));
  EXPECT_EQ(slot().hazushiGames(), 8);
  // None of the entries so far, not even "abc" or the empty text, may open a box.
  EXPECT_EQ(closer.seen().shown, 0);

  // 99999 is above 32,767: the box opens, the entry is emptied and the machine keeps the 8 games
  // set before.
  typeWhole(panel().text1(6), QStringLiteral("99999"));
  EXPECT_EQ(closer.seen().shown, 1);
  EXPECT_EQ(closer.seen().title, QStringLiteral("オーバーフロー"));
  EXPECT_EQ(closer.seen().text, QStringLiteral("-32,768 ～ 32,767 の範囲内でなければなりません"));
  EXPECT_TRUE(panel().text1(6)->text().isEmpty());
  EXPECT_EQ(slot().hazushiGames(), 8);

  // The value is within the range that the message names, but the sign is dropped as for "-50",
  // and 32768 is one too many. The count of boxes runs on, so it is 2 now.
  typeWhole(panel().text1(2), QStringLiteral("-32768"));
  EXPECT_EQ(closer.seen().shown, 2);
  EXPECT_TRUE(panel().text1(2)->text().isEmpty());
  // Still the 85 of the last case in the table, since a refused entry does not touch the rate.
  EXPECT_EQ(slot().stopRate(), 85);
}

TEST_F(MainWindowTest, TickingTheBigBoxByHandSetsAndClearsTheFlag) {
  ASSERT_FALSE(slot().BigFlg());
  // Index 1 is the Big box and index 0 the Reg box, the reverse of their order on screen.
  QTest::mouseClick(panel().check1(1), Qt::LeftButton);
  EXPECT_TRUE(panel().check1(1)->isChecked());
  EXPECT_TRUE(slot().BigFlg());
  QTest::mouseClick(panel().check1(1), Qt::LeftButton);
  EXPECT_FALSE(slot().BigFlg());
  QTest::mouseClick(panel().check1(0), Qt::LeftButton);
  EXPECT_TRUE(slot().RegFlg());
  // Ticking Reg must leave the Big flag alone, so each box drives its own flag.
  EXPECT_FALSE(slot().BigFlg());
}

TEST_F(MainWindowTest, AFlagTickedByHandIsJudgedAtTheNextStopThatDrawsNothing) {
  QTest::mouseClick(panel().check1(1), Qt::LeftButton);
  ASSERT_TRUE(slot().BigFlg());
  // With the rate at 100 the held Big is won at the first stop that draws no role.
  for (int presses = 0; presses < 300 && !slot().isBonus; ++presses) {
    // The draws decide when the bonus comes, so the loop presses until it does; the limit of 300
    // presses lets the test fail at the check below instead of running on.
    ASSERT_TRUE(pressLiveButton());
  }
  EXPECT_TRUE(slot().isBonus);
  EXPECT_FALSE(panel().check1(1)->isChecked());  // the machine cleared the box when it won
}

TEST_F(MainWindowTest, PickingTheSettingAndTheHazushiBox) {
  QComboBox* setting = panel().combo1();
  setting->setFocus();
  for (int step = 0; step < 6 && setting->currentIndex() != 5; ++step) {
    // Each key moves one entry down the list, as a player would do it. The limit of six ends the
    // loop even if the keys have no effect.
    QTest::keyClick(setting, Qt::Key_Down);
  }
  EXPECT_EQ(setting->currentText(), QStringLiteral("6"));
  // The machine counts settings from 0, so the entry "6" is level 5.
  EXPECT_EQ(slot().level(), 5);
  EXPECT_EQ(slot().Combo1ListIndex(), 5);

  QTest::mouseClick(panel().check2(), Qt::LeftButton);
  EXPECT_TRUE(slot().Check2());
  QTest::mouseClick(panel().check2(), Qt::LeftButton);
  EXPECT_FALSE(slot().Check2());
}

}  // namespace
}  // namespace pachislot::uitest
