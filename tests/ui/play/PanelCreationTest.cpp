// A panel made over a machine that has played: every box, lamp, flag box, choice and button shows
// what the machine stands at, as the machine itself last showed it on a display.
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "slot/SlotTestSupport.h"

namespace pachislot::uitest {
namespace {

namespace slotrig = pachislot::testing_support;

TEST(PanelCreationTest, APanelMadeOverAMachineInPlayShowsEveryBoxLampAndButtonOfIt) {
  RecordingBoundary boundary;
  slotrig::SlotRig rig;  // the machine of the role table, reset, its panel a recording display
  rig.slot.selectCombo1(2);
  rig.setStopRate("85");
  rig.slot.Text1(6).setText("25");
  rig.slot.setCheck2(true);
  // A Big: a bell, then a bonus-in whose JAC set misses 4 games and wins the next 8, the last
  // in its 12th game, which lights the 12th lamp and ends the set; the Big goes on.
  rig.winBig();
  rig.game(slotrig::kCountBigBell);
  rig.game(slotrig::kCountBonusIn);
  rig.games(4, slotrig::kCountJacNone);
  rig.games(8, slotrig::kCountJac);
  ASSERT_EQ(rig.slot.nowMode, 2);
  ASSERT_TRUE(rig.slot.Check3(11));
  ASSERT_FALSE(rig.slot.Check3(0));
  rig.slot.clickCheck1(0, true);  // the player ticks the Reg box
  rig.slot.setDisplay(nullptr);

  const SlotPanelWidget panel(rig.slot);
  const slotrig::FakeDisplay& shown = rig.display;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "Text1(" + std::to_string(i) + ")";
    const std::string wanted = i == 2 ? "85" : i == 6 ? "25" : shown.shows(name);
    EXPECT_EQ(panel.text1(i)->text().toStdString(), wanted) << name;
  }
  for (int i = 0; i < 2; ++i) {
    const std::string name = "Text2(" + std::to_string(i) + ")";
    EXPECT_EQ(panel.text2(i)->text().toStdString(), shown.shows(name)) << name;
  }
  EXPECT_EQ(panel.text1(1)->text(), QStringLiteral("リプレイ"));  // the JAC's symbol
  EXPECT_EQ(panel.text2(0)->text(), QStringLiteral("2"));         // Big games played
  EXPECT_EQ(panel.text2(1)->text(), QStringLiteral("2"));         // JAC-ins left
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(panel.check3(i)->isChecked(), i >= 4) << "Check3(" << i << ")";
  }
  EXPECT_TRUE(panel.check1(0)->isChecked());
  EXPECT_FALSE(panel.check1(1)->isChecked());
  EXPECT_TRUE(panel.check2()->isChecked());
  EXPECT_EQ(panel.combo1()->currentText(), QStringLiteral("3"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(panel.command1(i)->isEnabled(), rig.slot.Command1Enabled(i)) << "Command1(" << i;
  }
  EXPECT_TRUE(panel.command1(0)->isEnabled());
  ASSERT_NE(panel.option2(1), nullptr);
  EXPECT_EQ(panel.option2(0)->isChecked(), rig.slot.Option2Selected() == 0);
  EXPECT_EQ(panel.option2(1)->isChecked(), rig.slot.Option2Selected() == 1);
}

}  // namespace
}  // namespace pachislot::uitest
