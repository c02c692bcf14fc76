// The pace of auto play: the speed box beside 自動, the same day at every pace from the same
// random stream (every box, grid cell and counter of the three windows as the designed pace shows
// them), the limit and 停止 kept exactly, the windows shown as they stand after each run, and no
// game behind the entry warning.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "record/CounterDisplay.h"
#include "ui/data/CounterPanel.h"
#include "ui/data/DataWindow.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/SlumpPanel.h"
#include "ui/play/LampShape.h"
#include "ui/widgets/AutoSpeed.h"

namespace pachislot::uitest {
namespace {

using Shown = std::map<std::string, QString>;

// Everything the three windows show, by control.
Shown shownBy(MainWindow& window) {
  Shown shown;
  for (int i = 0; i <= 10; ++i)
    shown["main Text1(" + std::to_string(i) + ")"] = window.text1(i)->text();
  shown["main Command2"] = window.command2()->text();
  for (const Lamp lamp : {Lamp::Shape1Left, Lamp::Shape1Right, Lamp::Shape2}) {
    shown["lamp " + std::to_string(static_cast<int>(lamp))] = window.lamp(lamp)->backColor().name();
  }
  SlotPanelWidget& panel = *window.panel();
  for (int i = 0; i <= 6; ++i)
    shown["panel Text1(" + std::to_string(i) + ")"] = panel.text1(i)->text();
  for (int i = 0; i < 2; ++i) {
    shown["panel Text2(" + std::to_string(i) + ")"] = panel.text2(i)->text();
    shown["panel Check1(" + std::to_string(i) + ")"] =
        QString::number(panel.check1(i)->isChecked());
    shown["panel Option2(" + std::to_string(i) + ")"] =
        QString::number(panel.option2(i)->isChecked());
  }
  for (int i = 0; i < 12; ++i) {
    shown["panel Check3(" + std::to_string(i) + ")"] =
        QString::number(panel.check3(i)->isChecked());
  }
  for (int i = 0; i < 3; ++i) {
    shown["panel Command1(" + std::to_string(i) + ")"] =
        QString::number(panel.command1(i)->isEnabled());
  }
  for (int i = 0; i < panel.option1Count(); ++i) {
    shown["panel Option1(" + std::to_string(i) + ")"] =
        QString::number(panel.option1(i)->isChecked());
  }
  shown["panel Combo1"] = panel.combo1()->currentText();
  const QTableWidget* grid = window.recordWindow()->grid();
  shown["grid rows"] = QString::number(grid->rowCount());
  for (int r = 0; r <= grid->rowCount(); ++r) {
    for (int c = 0; c < grid->columnCount(); ++c) {
      shown["grid " + std::to_string(r) + "," + std::to_string(c)] =
          window.recordWindow()->cellText(r, c);
    }
  }
  DataWindow& data = *window.dataWindow();
  for (const DayCounter counter : kDayCounters) {
    shown["data counter " + std::to_string(static_cast<int>(counter))] =
        data.counterPanel().value(counter)->text();
  }
  shown["data current"] = data.slumpPanel().currentLabel()->text();
  shown["data estimate"] = data.estimatePanel().label()->text();
  return shown;
}

// A fresh main window on the tests' seed, auto-played to `limit` at `speed`, the windows given
// time to show the end (the data window's last redraw, a lamp tick after the last game).
// Optionally the data window draws at every push, which makes a game dear enough that a long day
// takes many runs.
class PacedWindow {
 public:
  PacedWindow(AutoSpeed speed, int limit, bool redrawEveryPush = false) {
    window =
        std::make_unique<MainWindow>(std::make_unique<Day>(standardMachine()), &quickRowsForPace);
    if (redrawEveryPush) window->dataWindow()->setRedrawInterval(0);
    window->setAutoSpeed(speed);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->tarnis().SlotInf1.random().seed(kPaceSeed);
    typeWhole(window->text2(), QString::number(limit));
    QTest::mouseClick(window->command2(), Qt::LeftButton);
  }

  bool finish() {
    const bool stopped =
        QTest::qWaitFor([this] { return !window->tarnis().SlotInf1.isAuto(); }, 60000);
    QTest::qWait(2 * DataWindow::kRedrawMs + 2 * MainWindow::kLampIntervalMs);
    return stopped;
  }

  static std::vector<analysis::SettingRow> quickRowsForPace(int, std::optional<int>) {
    std::vector<analysis::SettingRow> rows;
    for (int s = 1; s <= 6; ++s) rows.push_back({s, 1.0 / (300.0 - 10 * s), 1.0 / 400.0, 1.0, 0.4});
    return rows;
  }

  static constexpr std::uint64_t kPaceSeed = 4242;
  std::unique_ptr<MainWindow> window;
};

class AutoSpeedTest : public ::testing::TestWithParam<AutoSpeed> {
 protected:
  RecordingBoundary boundary;
};

// The designed pace's day is the reference: played once (about five seconds) and held against
// every other pace in turn.
TEST(AutoSpeedTest, TheSameSeedShowsTheSameDayAtEveryPaceAsAtTheDesignedPace) {
  RecordingBoundary boundary;
  constexpr int kLimit = 400;
  PacedWindow designed(AutoSpeed::Designed, kLimit);
  ASSERT_TRUE(designed.finish());
  EXPECT_EQ(designed.window->panel()->runner().runs(), 0);
  const Shown atDesignedPace = shownBy(*designed.window);
  const Tarnis& slow = designed.window->tarnis();
  ASSERT_EQ(slow.games(), kLimit);
  ASSERT_GT(slow.bigCount() + slow.regCount(), 0) << "the day has a record to compare";
  const auto slowLog = designed.window->dayData().log();
  ASSERT_GE(slowLog.size(), static_cast<std::size_t>(kLimit));

  for (const AutoSpeed pace : {AutoSpeed::Fast, AutoSpeed::Fastest}) {
    SCOPED_TRACE(pace == AutoSpeed::Fast ? "fast" : "fastest");
    PacedWindow paced(pace, kLimit);
    ASSERT_TRUE(paced.finish());
    const Tarnis& fast = paced.window->tarnis();
    EXPECT_EQ(fast.games(), kLimit);
    EXPECT_EQ(fast.medalsBetTotal(), slow.medalsBetTotal());
    EXPECT_EQ(fast.medalsPaidTotal(), slow.medalsPaidTotal());
    // Played in runs of many games, not a phase a tick.
    EXPECT_GE(paced.window->panel()->runner().runs(), 1);
    EXPECT_LT(paced.window->panel()->runner().runs(), kLimit / 10);
    const Shown atThisPace = shownBy(*paced.window);
    EXPECT_EQ(atThisPace.size(), atDesignedPace.size());
    for (const auto& [control, text] : atDesignedPace) {
      const auto it = atThisPace.find(control);
      ASSERT_NE(it, atThisPace.end()) << control;
      EXPECT_EQ(it->second.toStdString(), text.toStdString()) << control;
    }
    // The game log the whole-day estimate reads is the same draw for draw.
    const auto fastLog = paced.window->dayData().log();
    EXPECT_TRUE(std::equal(slowLog.begin(), slowLog.end(), fastLog.begin(), fastLog.end()));
  }
}

TEST_P(AutoSpeedTest, StopAtTheLimitOrByTheButtonShowsTheGamesPlayedAndPlaysNoMore) {
  PacedWindow limited(GetParam(), 37);
  ASSERT_TRUE(limited.finish());
  EXPECT_EQ(limited.window->tarnis().games(), 37);
  EXPECT_EQ(limited.window->text1(2)->text(), QStringLiteral("37"));
  EXPECT_EQ(limited.window->command2()->text(), QStringLiteral("自動"));

  // 停止 between two runs of a long day: the run under way ends its presses, nothing follows.
  // The data window draws at every push, so that the day takes many runs.
  PacedWindow stopped(GetParam(), 32767, /*redrawEveryPush=*/true);
  MainWindow& window = *stopped.window;
  ASSERT_TRUE(window.tarnis().SlotInf1.isAuto());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.panel()->runner().runs() >= 2; }, 10000));
  ASSERT_TRUE(window.tarnis().SlotInf1.isAuto()) << "the day outran its first two runs";
  QTest::mouseClick(window.command2(), Qt::LeftButton);
  EXPECT_FALSE(window.tarnis().SlotInf1.isAuto());
  const int games = window.tarnis().games();
  const int daiMode = window.tarnis().SlotInf1.daiMode();
  EXPECT_GT(games, 0);
  EXPECT_LT(games, 32767);
  QTest::qWait(50);
  EXPECT_EQ(window.tarnis().games(), games);
  EXPECT_EQ(window.tarnis().SlotInf1.daiMode(), daiMode);
  EXPECT_EQ(window.text1(2)->text(), QString::number(games));
  EXPECT_EQ(window.command2()->text(), QStringLiteral("自動"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window.panel()->command1(i)->isEnabled(),
              window.tarnis().SlotInf1.Command1Enabled(i));
  }
  EXPECT_EQ(window.panel()->text1(0)->text(), QString::number(window.tarnis().SlotInf1.Credits()));
}

TEST_P(AutoSpeedTest, NoRunPressesAnythingWhileTheEntryWarningIsOpen) {
  PacedWindow paced(GetParam(), 5);
  ASSERT_TRUE(paced.finish());
  MainWindow& window = *paced.window;
  typeWhole(window.text2(), QStringLiteral("300"));
  // Inside the warning's own event loop: auto play started, runs given time, then OK.
  int gamesWhileOpen = -1;
  bool autoWhileOpen = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (!autoWhileOpen) {
      window.tarnis().Command2_Click();
      autoWhileOpen = true;
      return;
    }
    QTest::qWait(100);
    gamesWhileOpen = window.tarnis().games();
    box->button(QMessageBox::Ok)->click();
  });
  watch.start();
  typeKeys(window.panel()->text1(2), QStringLiteral("40000"));
  QTest::keyClick(window.panel()->text1(2), Qt::Key_Return);
  watch.stop();
  EXPECT_TRUE(autoWhileOpen);
  EXPECT_EQ(gamesWhileOpen, 5);
  // After the box the runs go on to the limit.
  ASSERT_TRUE(paced.finish());
  EXPECT_EQ(window.tarnis().games(), 300);
}

INSTANTIATE_TEST_SUITE_P(Paces, AutoSpeedTest,
                         ::testing::Values(AutoSpeed::Fast, AutoSpeed::Fastest),
                         [](const ::testing::TestParamInfo<AutoSpeed>& param) {
                           return param.param == AutoSpeed::Fast ? std::string("Fast")
                                                                 : std::string("Fastest");
                         });

TEST_F(MainWindowTest, TheSpeedBoxBesideAutoSetsThePaceAndShowsIt) {
  QComboBox* box = window->speedBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), QStringLiteral("標準"));
  EXPECT_EQ(box->itemText(1), QStringLiteral("高速"));
  EXPECT_EQ(box->itemText(2), QStringLiteral("最速"));
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(window->autoSpeed(), AutoSpeed::Designed);
  // Beside the auto-play button, on its row.
  EXPECT_GE(box->geometry().left(), window->command2()->geometry().right());
  EXPECT_EQ(box->geometry().top(), window->command2()->geometry().top());

  // Picked by the keyboard, as the player does.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(window->autoSpeed(), AutoSpeed::Fast);
  EXPECT_EQ(panel().autoSpeed(), AutoSpeed::Fast);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(window->autoSpeed(), AutoSpeed::Fastest);
  // Set from code (a kept option), the box follows.
  window->setAutoSpeed(AutoSpeed::Designed);
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(panel().autoSpeed(), AutoSpeed::Designed);

  // At the designed pace the timer asks for a tick a millisecond; at 高速 it fires whenever the
  // event loop is idle. A change during auto play takes effect at once.
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_EQ(panel().runner().timer().interval(), 1);
  window->setAutoSpeed(AutoSpeed::Fast);
  EXPECT_TRUE(panel().runner().timer().isActive());
  EXPECT_EQ(panel().runner().timer().interval(), 0);
  window->setAutoSpeed(AutoSpeed::Designed);
  EXPECT_EQ(panel().runner().timer().interval(), 1);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_FALSE(panel().runner().timer().isActive());
}

}  // namespace
}  // namespace pachislot::uitest
