// The main window as the player sees and uses it: the start-up texts, a game by hand, the
// exchange rate and auto-play limit boxes with their entry check, auto play from its button, the
// lamps and the end of the program.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include "UiTestSupport.h"
#include "analysis/DayEstimate.h"
#include "ui/data/AnalysisPanel.h"
#include "ui/play/LampShape.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/FittingLineEdit.h"
#include "ui/widgets/Twips.h"

namespace pachislot::uitest {
namespace {

TEST_F(MainWindowTest, StartUpShowsTheDesignedTextsAndOpensTheRecordWindow) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("メイン"));
  EXPECT_EQ(window->text1(0)->text(), QStringLiteral("100000"));
  EXPECT_EQ(window->text1(1)->text(), QStringLiteral("0"));
  EXPECT_EQ(window->text2()->text(), QStringLiteral("6000"));
  EXPECT_EQ(window->combo1()->currentText(), QStringLiteral("7"));
  EXPECT_EQ(window->command2()->text(), QStringLiteral("自動"));
  for (int i = 2; i <= 10; ++i) {
    EXPECT_TRUE(window->text1(i)->text().isEmpty()) << "Text1(" << i << ")";
  }
  for (int i = 0; i <= 10; ++i) {
    EXPECT_TRUE(window->text1(i)->isReadOnly()) << "Text1(" << i << ")";
  }
  EXPECT_FALSE(window->text2()->isReadOnly());
  EXPECT_TRUE(window->combo1()->isEditable());
  ASSERT_EQ(window->combo1()->entryCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(window->combo1()->entryText(i), QString::number(i + 5));
  }
  EXPECT_EQ(window->combo1()->listIndex(), 2);
  EXPECT_EQ(tarnis().autoGames(), 6000);
  // Reset left the coin button live and "なし" chosen; the state buttons wait for the first coin.
  EXPECT_TRUE(panel().command1(0)->isEnabled());
  EXPECT_FALSE(panel().command1(1)->isEnabled());
  EXPECT_FALSE(panel().command1(2)->isEnabled());
  EXPECT_TRUE(panel().option1(0)->isChecked());
  EXPECT_FALSE(panel().option2(0)->isChecked());
  EXPECT_FALSE(panel().option2(1)->isChecked());
  // The role list: "なし" and the eight roles.
  EXPECT_EQ(panel().option1Count(), 9);

  ASSERT_NE(window->recordWindow(), nullptr);
  EXPECT_TRUE(window->recordWindow()->isVisible());
  EXPECT_EQ(window->recordWindow()->windowTitle(), QStringLiteral("記録"));
  EXPECT_TRUE(window->lampTimer().isActive());
  EXPECT_EQ(window->lampTimer().interval(), MainWindow::kLampIntervalMs);
}

// The window as designed: no practice button and no practice keys until the program gives the
// practice's work.
TEST_F(MainWindowTest, ThePracticeButtonIsThereOnlyWhenThePracticeIsGiven) {
  EXPECT_FALSE(window->practiceButton()->isVisible());
  EXPECT_FALSE(window->hideSettingAction()->isVisible());
  int asked = 0;
  window->setPracticeHandlers({[&asked] { ++asked; }, {}, {}});
  EXPECT_TRUE(window->practiceButton()->isVisible());
  EXPECT_EQ(window->practiceButton()->geometry(), Twips::rect(5985, 7560, 750, 375));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window->guessAction()->isEnabled()) << "nothing hidden to guess";
  window->setPracticeHandlers({});
  EXPECT_FALSE(window->practiceButton()->isVisible());
  QTest::keyClick(window.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(asked, 1);
}

// Likewise ホール in the free left corner of the bottom row and a sitting's 離れる where 練習
// stands: each there only with its work, run once the click is over; closing a sitting's window
// hands the close to the hall instead of ending the program.
TEST_F(MainWindowTest, TheHallAndLeaveButtonsAreThereOnlyWhenTheirWorkIsGiven) {
  EXPECT_FALSE(window->hallButton()->isVisible());
  EXPECT_FALSE(window->leaveButton()->isVisible());
  int hall = 0;
  int leave = 0;
  window->setHallHandler([&hall] { ++hall; });
  EXPECT_TRUE(window->hallButton()->isVisible());
  EXPECT_EQ(window->hallButton()->geometry(), Twips::rect(60, 7560, 660, 375));
  QTest::mouseClick(window->hallButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall == 1; }, 5000));
  window->setLeaveHandler([&leave] { ++leave; });
  EXPECT_TRUE(window->leaveButton()->isVisible());
  EXPECT_EQ(window->leaveButton()->geometry(), Twips::rect(5985, 7560, 750, 375));
  QTest::mouseClick(window->leaveButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return leave == 1; }, 5000));
  window->setHallHandler({});
  window->setLeaveHandler({});
  EXPECT_FALSE(window->hallButton()->isVisible());
  EXPECT_FALSE(window->leaveButton()->isVisible());

  int closes = 0;
  window->setCloseHandler([&closes] { ++closes; });
  closeByUser(window.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000));
  EXPECT_EQ(boundary.endedWith, -1) << "the program goes on";
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ControlsStandAtTheirDesignedPlaces) {
  EXPECT_EQ(window->size(), Twips::size(6915, 8070));
  EXPECT_EQ(window->panel()->geometry(), Twips::rect(120, 480, 6615, 5415));
  EXPECT_EQ(window->text1(0)->geometry(), Twips::rect(720, 6120, 800, 375));
  EXPECT_EQ(window->text1(10)->geometry(), Twips::rect(720, 7080, 800, 375));
  EXPECT_EQ(window->text1(9)->geometry(), Twips::rect(5640, 7080, 615, 375));
  EXPECT_EQ(window->combo1()->geometry(), Twips::rect(720, 7560, 750, 300));
  EXPECT_EQ(window->text2()->geometry(), Twips::rect(3480, 7560, 615, 375));
  EXPECT_EQ(window->command2()->geometry(), Twips::rect(4200, 7560, 735, 375));
  EXPECT_EQ(window->lamp(Lamp::Shape1Left)->geometry(), Twips::rect(0, 0, 2175, 375));
  EXPECT_EQ(window->lamp(Lamp::Shape2)->geometry(), Twips::rect(2160, 0, 2535, 375));
  EXPECT_EQ(window->lamp(Lamp::Shape1Right)->geometry(), Twips::rect(4680, 0, 2175, 375));

  // Captions, each at its designed place and sized to its text.
  const struct {
    const char* name;
    const char* caption;
    int left;
    int top;
  } labels[] = {{"Label1(0)", "お金", 120, 6240},      {"Label1(2)", "総ゲーム数", 2400, 6240},
                {"Label1(3)", "ハマリ数", 4200, 6240}, {"Label1(10)", "平均獲得枚数", 5640, 6360},
                {"Label1(1)", "持ち玉", 120, 6720},    {"Label1(4)", "Ｂｉｇ回数", 2400, 6720},
                {"Label1(5)", "出現率", 4200, 6720},   {"Label1(9)", "枚", 6360, 6720},
                {"Label1(11)", "収支", 120, 7200},     {"Label1(6)", "Ｒｅｇ回数", 2400, 7200},
                {"Label1(7)", "出現率", 4200, 7200},   {"Label1(8)", "枚", 6360, 7200},
                {"Label1(12)", "枚交換", 1560, 7680},  {"Label1(13)", "自動プレイ", 2400, 7680}};
  for (const auto& expected : labels) {
    auto* label =
        window->findChild<QLabel*>(QString::fromUtf8(expected.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr) << expected.name;
    EXPECT_EQ(label->text(), QString::fromUtf8(expected.caption)) << expected.name;
    EXPECT_EQ(label->pos(), Twips::point(expected.left, expected.top)) << expected.name;
    EXPECT_EQ(label->size(), label->sizeHint()) << expected.name;
  }
}

// Each caption with the control it must not touch (its box, the next caption), or none for one
// that ends at the window's edge.
struct CaptionRoom {
  const char* label;
  const char* neighbour;
};

// A caption keeps clear of its neighbour and shows its whole text, at a font at most a point
// smaller than the window's; one cut short shows the whole of it as its tooltip.
void expectCaptionsFit(QWidget* parent, std::initializer_list<CaptionRoom> rooms) {
  for (const CaptionRoom& room : rooms) {
    auto* label =
        parent->findChild<QLabel*>(QString::fromUtf8(room.label), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr) << room.label;
    const int limit = room.neighbour == nullptr
                          ? parent->width()
                          : parent
                                ->findChild<QWidget*>(QString::fromUtf8(room.neighbour),
                                                      Qt::FindDirectChildrenOnly)
                                ->x();
    EXPECT_LE(label->x() + label->width() + 2, limit) << room.label << " touches its neighbour";
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << room.label;
    EXPECT_GE(label->font().pointSizeF(), parent->font().pointSizeF() - 1.0) << room.label;
    if (label->text().endsWith(QStringLiteral("…"))) {
      EXPECT_FALSE(label->toolTip().isEmpty()) << room.label;
    }
  }
}

TEST_F(MainWindowTest, CaptionsFitWithoutTouchingTheirNeighbours) {
  expectCaptionsFit(window.get(), {{"Label1(0)", "Text1(0)"},
                                   {"Label1(2)", "Text1(2)"},
                                   {"Label1(3)", "Text1(3)"},
                                   {"Label1(10)", nullptr},
                                   {"Label1(1)", "Text1(1)"},
                                   {"Label1(4)", "Text1(4)"},
                                   {"Label1(5)", "Text1(5)"},
                                   {"Label1(9)", nullptr},
                                   {"Label1(11)", "Text1(10)"},
                                   {"Label1(6)", "Text1(6)"},
                                   {"Label1(7)", "Text1(7)"},
                                   {"Label1(8)", nullptr},
                                   {"Label1(12)", "Label1(13)"},
                                   {"Label1(13)", "Text2"}});
  expectCaptionsFit(&panel(), {{"Label1(8)", "Text2(0)"},
                               {"Label1(6)", "Combo1"},
                               {"Label1(2)", "Text1(2)"},
                               {"Label1(9)", "Frame2"},
                               {"Label1(7)", "Frame2"},
                               {"Label1(3)", "Label1(5)"},
                               {"Label1(5)", "Frame2"},
                               {"Label1(0)", "Label1(1)"},
                               {"Label1(1)", "Label1(4)"},
                               {"Label1(4)", "Frame3"}});
}

TEST_F(MainWindowTest, ReadOnlyFiguresCarryTheirWholeTextAsATooltip) {
  window->showText1(9, "666.666666666667");
  EXPECT_EQ(window->text1(9)->toolTip(), QStringLiteral("666.666666666667"));
  panel().showText1(4, "-1234567890");
  EXPECT_EQ(panel().text1(4)->toolTip(), QStringLiteral("-1234567890"));
  panel().showText2(1, "3");
  EXPECT_EQ(panel().text2(1)->toolTip(), QStringLiteral("3"));

  // After a few games every figure box's tooltip is its text.
  while (tarnis().games() < 4) {
    ASSERT_TRUE(pressLiveButton());
  }
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(window->text1(i)->toolTip(), window->text1(i)->text()) << "Text1(" << i << ")";
  }
  for (int i : {0, 1, 3, 4, 5}) {
    EXPECT_EQ(panel().text1(i)->toolTip(), panel().text1(i)->text()) << "panel Text1(" << i << ")";
  }
  // The boxes the player edits show no figure of the game's.
  EXPECT_TRUE(panel().text1(2)->toolTip().isEmpty());
  EXPECT_TRUE(window->text2()->toolTip().isEmpty());
}

TEST_F(MainWindowTest, LampsShowTheirDesignedColoursAtRest) {
  EXPECT_EQ(window->lamp(Lamp::Shape1Left)->backColor(), QColor(128, 128, 0));
  EXPECT_EQ(window->lamp(Lamp::Shape1Right)->backColor(), QColor(128, 128, 0));
  EXPECT_EQ(window->lamp(Lamp::Shape2)->backColor(), QColor(128, 0, 0));
  QTest::qWait(2 * MainWindow::kLampIntervalMs);  // ticks in the high state change nothing
  EXPECT_EQ(window->lamp(Lamp::Shape2)->backColor(), QColor(128, 0, 0));
  // The lamps follow what the game sets.
  window->showLampColor(Lamp::Shape2, kRed);
  EXPECT_EQ(window->lamp(Lamp::Shape2)->backColor(), QColor(255, 0, 0));
  window->showLampColor(Lamp::Shape1Left, kYellow);
  EXPECT_EQ(window->lamp(Lamp::Shape1Left)->backColor(), QColor(255, 255, 0));
}

// The long fraction of a real is too wide for its box at any font that still reads: the box shows
// the start of the figure, its whole part included, and "…" at its end, and the whole figure as
// its tooltip; the game's text is untouched.
TEST_F(MainWindowTest, AFigureTooWideForEveryFontShowsItsStartAndAnEllipsis) {
  const QString whole = QStringLiteral("315.789473684211");
  window->showText1(5, whole.toStdString());
  auto* box = dynamic_cast<FittingLineEdit*>(window->text1(5));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), whole);
  EXPECT_TRUE(box->cutShort());
  EXPECT_TRUE(box->shownText().startsWith(QStringLiteral("315.")))
      << box->shownText().toStdString();
  EXPECT_TRUE(box->shownText().endsWith(QStringLiteral("…")));
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->shownText()), box->textRoom());
  EXPECT_EQ(box->toolTip(), whole);
  EXPECT_GE(box->font().pointSizeF(),
            window->font().pointSizeF() - FittingLineEdit::kMostShrinkPoints);

  // A figure that fits again is shown whole at the window's font.
  window->showText1(5, "315.5");
  EXPECT_FALSE(box->cutShort());
  EXPECT_EQ(box->shownText(), QStringLiteral("315.5"));
  panel().showText1(4, "12");
  EXPECT_EQ(panel().text1(4)->font(), panel().font());
}

TEST_F(MainWindowTest, AGameByHandGoesThroughTheThreeButtons) {
  QTest::mouseClick(panel().command1(0), Qt::LeftButton);
  // The first coin press bought a lot of 50 medals for 1000 yen and bet 3.
  EXPECT_EQ(window->text1(0)->text(), QStringLiteral("99000"));
  EXPECT_FALSE(panel().command1(0)->isEnabled());
  EXPECT_TRUE(panel().command1(1)->isEnabled());
  QTest::mouseClick(panel().command1(1), Qt::LeftButton);
  EXPECT_TRUE(panel().command1(2)->isEnabled());
  QTest::mouseClick(panel().command1(2), Qt::LeftButton);
  EXPECT_EQ(window->text1(2)->text(), QStringLiteral("1"));
  EXPECT_EQ(tarnis().games(), 1);
  EXPECT_FALSE(panel().text1(1)->text().isEmpty());  // the symbol of the stop
  EXPECT_EQ(panel().text1(0)->text(), QString::number(slot().Credits()));
  // The next game starts at the coin button, or at the draw after a won replay.
  EXPECT_TRUE(panel().command1(0)->isEnabled() || panel().command1(1)->isEnabled());

  // Ten more games by hand: the counters follow.
  while (tarnis().games() < 11) {
    ASSERT_TRUE(pressLiveButton());
  }
  EXPECT_EQ(window->text1(2)->text(), QStringLiteral("11"));
  EXPECT_EQ(window->text1(1)->text(), QString::number(tarnis().pals()));
  EXPECT_EQ(window->text1(0)->text(), QString::number(tarnis().money()));
}

TEST_F(MainWindowTest, TypingTheLimitGoesThroughTheEntryCheck) {
  MessageBoxCloser closer;
  const struct {
    const char* typed;
    const char* shown;
    int limit;
  } cases[] = {{"-120", "120", 120}, {"12.5", "12", 12}, {"13.5", "14", 14},
               {"abc", "0", 14},     {"", "", 14},       {"250", "250", 250}};
  for (const auto& c : cases) {
    typeWhole(window->text2(), QString::fromUtf8(c.typed));
    EXPECT_EQ(window->text2()->text(), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(tarnis().Text2.text(), c.shown) << c.typed;
    EXPECT_EQ(tarnis().autoGames(), c.limit) << c.typed;
  }
  EXPECT_EQ(closer.seen().shown, 0);

  typeWhole(window->text2(), QStringLiteral("40000"));
  EXPECT_EQ(closer.seen().shown, 1);
  EXPECT_EQ(closer.seen().title, QStringLiteral("オーバーフロー"));
  EXPECT_EQ(closer.seen().text, QStringLiteral("-32,768 ～ 32,767 の範囲内でなければなりません"));
  EXPECT_EQ(closer.seen().icon, QMessageBox::Warning);
  EXPECT_TRUE(closer.seen().modal);
  EXPECT_TRUE(window->text2()->text().isEmpty());
  EXPECT_EQ(tarnis().autoGames(), 250);
}

TEST_F(MainWindowTest, TypingKeyByKeyIsCheckedWhenTheEditIsFinished) {
  typeWhole(window->text2(), QString());
  QTest::keyClicks(window->text2(), QStringLiteral("3a0"));
  // The check sees the whole text at Enter: the number it starts with is 3.
  EXPECT_EQ(window->text2()->text(), QStringLiteral("3a0"));
  EXPECT_EQ(tarnis().autoGames(), 6000);
  QTest::keyClick(window->text2(), Qt::Key_Return);
  EXPECT_EQ(window->text2()->text(), QStringLiteral("3"));
  EXPECT_EQ(tarnis().autoGames(), 3);
}

TEST_F(MainWindowTest, TheExchangeRateIsTypedOrPickedFromItsList) {
  // A few games so that the balance has something to show.
  while (tarnis().games() < 3) {
    ASSERT_TRUE(pressLiveButton());
  }
  typeWhole(window->combo1()->lineEdit(), QStringLiteral("5"));
  EXPECT_EQ(tarnis().Combo1.text(), "5");
  const QString atFive = window->text1(10)->text();
  EXPECT_FALSE(atFive.isEmpty());

  // Picking "10", the last item, from the list by the keyboard: the list's click handler.
  window->combo1()->setFocus();
  for (int step = 0; step < 6 && window->combo1()->listIndex() != 5; ++step) {
    QTest::keyClick(window->combo1(), Qt::Key_Down);
  }
  EXPECT_EQ(window->combo1()->currentText(), QStringLiteral("10"));
  EXPECT_EQ(tarnis().Combo1.text(), "10");
  if (tarnis().pals() != 0) {  // held medals are what the rate values
    EXPECT_NE(window->text1(10)->text(), atFive);
  }
}

TEST_F(MainWindowTest, AutoPlayFromItsButtonStopsAtTheLimit) {
  typeWhole(window->text2(), QStringLiteral("30"));
  ASSERT_EQ(tarnis().autoGames(), 30);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_TRUE(slot().isAuto());
  EXPECT_TRUE(panel().runner().timer().isActive());
  EXPECT_EQ(panel().runner().timer().interval(), 1);
  EXPECT_EQ(window->command2()->text(), QStringLiteral("停止"));

  EXPECT_TRUE(QTest::qWaitFor([&] { return !slot().isAuto(); }, 10000));
  EXPECT_EQ(window->command2()->text(), QStringLiteral("自動"));
  EXPECT_FALSE(panel().runner().timer().isActive());
  EXPECT_EQ(tarnis().games(), 30);
  EXPECT_EQ(window->text1(2)->text(), QStringLiteral("30"));
  QTest::qWait(20);  // stopped: no further press
  EXPECT_EQ(tarnis().games(), 30);
}

TEST_F(MainWindowTest, TheAutoButtonStopsAutoPlayAtOnce) {
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tarnis().games() >= 5; }, 10000));
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_FALSE(slot().isAuto());
  EXPECT_FALSE(panel().runner().timer().isActive());
  EXPECT_EQ(window->command2()->text(), QStringLiteral("自動"));
  const int games = tarnis().games();
  const int daiMode = slot().daiMode();
  QTest::qWait(30);
  EXPECT_EQ(tarnis().games(), games);
  EXPECT_EQ(slot().daiMode(), daiMode);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramEvenDuringAutoPlay) {
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tarnis().games() >= 3; }, 10000));
  ASSERT_TRUE(window->close());
  EXPECT_TRUE(boundary.ending());
  EXPECT_EQ(boundary.endedWith, 0);
  EXPECT_FALSE(window->recordWindow()->isVisible());
  // No handler of the game runs any more.
  const int games = tarnis().games();
  const int daiMode = slot().daiMode();
  QTest::qWait(30);
  EXPECT_EQ(tarnis().games(), games);
  EXPECT_EQ(slot().daiMode(), daiMode);
}

// The standard machine without its cherry, its plum known as スイカ.
MachineDescription otherMachine() {
  MachineDescription machine = standardMachine();
  machine.roles.erase(machine.roles.begin() + 4);
  machine.roles[2].pattern = "スイカ";
  return machine;
}

TEST(MainWindowDayTest, TheWindowShowsTheDayItIsHandedAndTheAnalysisOfItsMachine) {
  RecordingBoundary boundary;
  const MachineDescription machine = otherMachine();
  auto handed = std::make_unique<Day>(machine);
  Day* day = handed.get();
  MainWindow window(std::move(handed));
  EXPECT_EQ(&window.day(), day);
  EXPECT_EQ(&window.tarnis(), &day->tarnis());
  EXPECT_EQ(&window.dayData(), day->data());
  EXPECT_FALSE(day->started());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(day->started());

  // The panel lists the day's machine: "なし" and its seven roles.
  SlotPanelWidget& panel = *window.panel();
  ASSERT_EQ(panel.option1Count(), 8);
  EXPECT_EQ(panel.option1(3)->text(), QStringLiteral("子役：スイカ(10)"));
  // A press on the live button plays the day: the first coin buys a lot of it.
  QTest::mouseClick(panel.command1(0), Qt::LeftButton);
  EXPECT_EQ(day->tarnis().money(), 99000);
  EXPECT_EQ(window.text1(0)->text(), QStringLiteral("99000"));

  // With no analysis given the table is the exact analysis of the day's machine.
  DataWindow& data = *window.dataWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !data.analysisRunning(); }, 120000));
  const std::vector<analysis::SettingRow> rows = analysis::settingRows(machine, 100, std::nullopt);
  const std::vector<analysis::SettingRow> standard =
      analysis::settingRows(standardMachine(), 100, std::nullopt);
  ASSERT_NE(data.analysisPanel().table()->item(0, 4), nullptr);
  EXPECT_EQ(data.analysisPanel().table()->item(0, 4)->text(),
            QStringLiteral("%1 %").arg(100.0 * rows[0].payoutRate, 0, 'f', 2));
  EXPECT_NE(rows[0].payoutRate, standard[0].payoutRate);
}

TEST(MainWindowDayTest, ADayWithoutItsDataOrNoDayIsRefused) {
  RecordingBoundary boundary;
  EXPECT_THROW(MainWindow(std::make_unique<Day>(standardMachine(), Day::Data::NotKept)),
               std::invalid_argument);
  EXPECT_THROW(MainWindow(std::unique_ptr<Day>()), std::invalid_argument);
}

}  // namespace
}  // namespace pachislot::uitest
