// The window ホール, driven as the player drives it: clicks on tiles and buttons, arrows and
// Enter, the sitting's own buttons and paces; what the tiles show is read against the hall's
// model, and no text tells a setting before closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "UiTestSupport.h"
#include "WindowTexts.h"
#include "analysis/Analysis.h"
#include "analysis/PriorText.h"
#include "hall/HallAdvice.h"
#include "hall/HallPolicy.h"
#include "machine/StandardMachine.h"
#include "record/ScoreGrid.h"
#include "store/DayStore.h"
#include "ui/app/DayHost.h"
#include "ui/kept/DayKeeper.h"
#include "ui/kept/HallRecordWindow.h"
#include "ui/kept/HallTile.h"
#include "ui/kept/HallWindow.h"
#include "ui/play/MainWindow.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/FigureText.h"

namespace pachislot::uitest {
namespace {

const std::array<analysis::SettingFigures, 6>& hallFigures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), PlayStyle{});
  return outcome.figures;
}

hall::HallConfig hallConfig(std::uint64_t seed) {
  hall::HallConfig config;
  config.seed = seed;
  config.policy = hall::defaultPolicy();
  return config;
}

class HallWindowTest : public testing::Test {
 protected:
  void SetUp() override { open(21); }
  void TearDown() override { m_pHall.reset(); }

  void open(std::uint64_t seed) {
    m_pHall = std::make_unique<HallWindow>(standardMachine(), hallConfig(seed), hallFigures(),
                                           &quickAnalysisRows);
    m_pHall->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHall.get()));
    activate(m_pHall.get());
  }
  static void activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  HallWindow& hall() { return *m_pHall; }
  hall::HallFloor& floor() { return m_pHall->floor(); }
  MainWindow& sitting() { return *m_pHall->sitting(); }
  SlotPanelWidget& panel() { return *sitting().panel(); }

  // 待つ with the wait picked in its box by the keyboard: `index` into kWaitMinutes.
  void waitFor(int index) {
    activate(m_pHall.get());
    QComboBox* box = hall().waitBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
    QTest::mouseClick(hall().waitButton(), Qt::LeftButton);
  }
  // A click on the tile, then 台を選ぶ; back once the sitting's window is up.
  void sitAt(int machine) {
    activate(m_pHall.get());
    QTest::mouseClick(hall().tile(machine), Qt::LeftButton);
    ASSERT_EQ(hall().selected(), machine);
    ASSERT_TRUE(hall().sitButton()->isEnabled());
    QTest::mouseClick(hall().sitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sitting()));
    activate(&sitting());
  }
  // Auto play at the pace picked in the speed box by the keyboard, up to `limit` games typed
  // into the limit box; back once it has stopped.
  void autoPlay(int speedIndex, int limit) {
    activate(&sitting());
    QComboBox* box = sitting().speedBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < speedIndex; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(sitting().autoSpeed(), kAutoSpeeds.at(static_cast<std::size_t>(speedIndex)));
    typeWhole(sitting().text2(), QString::number(limit));
    QTest::mouseClick(sitting().command2(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return hall().sitting() == nullptr || !sitting().day().slot().isAuto(); }, 60000));
  }
  // Games by hand: a click on the live game button, press by press, until `games` are counted.
  void playByHand(int games) {
    activate(&sitting());
    for (int presses = 0; presses < 40 * games && sitting().tarnis().games() < games; ++presses) {
      QPushButton* live = panel().command1(sitting().day().slot().daiMode());
      ASSERT_TRUE(live->isEnabled());
      QTest::mouseClick(live, Qt::LeftButton);
    }
    ASSERT_EQ(sitting().tarnis().games(), games);
  }

  // The tile's texts against the hall's model of the machine now.
  void expectTileShowsTheModel(int machine) {
    SCOPED_TRACE(machine);
    const HallTile& tile = *hall().tile(machine);
    const hall::CounterView counter = floor().day().counter(machine);
    EXPECT_EQ(tile.numberLabel()->text(), QString::number(1101 + machine));
    EXPECT_EQ(tile.gamesLabel()->text(), QStringLiteral("%1G").arg(counter.games));
    EXPECT_EQ(tile.bigLabel()->text(), QStringLiteral("BIG %1").arg(counter.bigs));
    EXPECT_EQ(tile.regLabel()->text(), QStringLiteral("REG %1").arg(counter.regs));
    EXPECT_EQ(tile.totalLabel()->text(),
              QStringLiteral("合算 ") + oddsOf(counter.bigs + counter.regs, counter.games));
    EXPECT_EQ(tile.sinceLabel()->text(), QStringLiteral("スタート %1").arg(counter.sinceBonus));
    const bool seated = floor().seat() == machine;
    const QString state = floor().closed()              ? QStringLiteral("閉店")
                          : seated                      ? QStringLiteral("あなた")
                          : floor().day().free(machine) ? QStringLiteral("空き")
                                                        : QStringLiteral("遊技中");
    EXPECT_EQ(tile.stateLabel()->text(), state);
    if (!counter.slump.empty()) {
      ASSERT_FALSE(tile.slumpPoints().empty());
      EXPECT_EQ(tile.slumpPoints().back(), counter.slump.back());
    }
  }

  // Every text of the hall window that names a setting by its number.
  QStringList settingTexts() {
    QStringList texts;
    collectTexts(m_pHall.get(), QString(), texts);
    return texts.filter(QRegularExpression(QStringLiteral("設定[1-6]")));
  }

  std::unique_ptr<HallWindow> m_pHall;
};

TEST_F(HallWindowTest, TheTilesShowTheModelsCountersAndEachSettingOnlyAtClosing) {
  EXPECT_EQ(hall().windowTitle(), QStringLiteral("ホール"));
  EXPECT_EQ(hall().clockLabel()->text(), QStringLiteral("10:00"));
  waitFor(2);  // an hour
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().clockLabel()->text() == "11:00"; }, 5000));
  waitFor(1);  // and half an hour
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().clockLabel()->text() == "11:30"; }, 5000));
  EXPECT_EQ(floor().clock(), 90 * 600);
  std::int64_t played = 0;
  for (int m = 0; m < floor().machines(); ++m) {
    expectTileShowsTheModel(m);
    played += floor().day().counter(m).games;
    const hall::Tile t = floor().tile(m);
    EXPECT_EQ(hall().tile(m)->estimateLabel()->text(),
              QStringLiteral("4-6 %1%").arg((t.estimate[3] + t.estimate[4] + t.estimate[5]) * 100,
                                            0, 'f', 0));
  }
  EXPECT_GT(played, 5000) << "the visitors played on while the clock went";
  EXPECT_EQ(settingTexts(), QStringList());

  // 推定を隠す: no estimate on a tile, in the picked machine's line or as a move.
  QTest::mouseClick(hall().hideEstimateBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !hall().showsEstimate(); }, 5000));
  for (int m = 0; m < floor().machines(); ++m) {
    EXPECT_EQ(hall().tile(m)->estimateLabel()->text(), QStringLiteral("推定 ―")) << m;
  }
  EXPECT_EQ(hall().estimateLabel()->text(), QStringLiteral("推定 ―"));
  EXPECT_EQ(hall().moveLabel()->text(), QStringLiteral("移動の目安: 推定を隠しています"));

  // Closing: each tile shows its machine's setting.
  waitFor(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().closed(); }, 10000));
  EXPECT_EQ(hall().clockLabel()->text(), QStringLiteral("閉店"));
  const std::vector<int>& settings = floor().day().settings();
  for (int m = 0; m < floor().machines(); ++m) {
    EXPECT_EQ(hall().tile(m)->settingLabel()->text(),
              QStringLiteral("設定%1").arg(settings[static_cast<std::size_t>(m)]))
        << m;
    expectTileShowsTheModel(m);
  }
  EXPECT_FALSE(hall().waitButton()->isEnabled());
  EXPECT_FALSE(hall().sitButton()->isEnabled());
  EXPECT_TRUE(hall().nextDayButton()->isEnabled());
  EXPECT_TRUE(hall().resultLabel()->isVisible());
  EXPECT_TRUE(hall().resultLabel()->text().contains(QStringLiteral("座った台: なし")));
}

TEST_F(HallWindowTest, APickedMachineShowsItsLastSevenDaysAndTodaysBonusesNewestFirst) {
  waitFor(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().clock() == 36000; }, 5000));
  // The machine with the most bonuses so far.
  int busiest = 0;
  for (int m = 1; m < floor().machines(); ++m) {
    if (floor().day().counter(m).bonuses.size() > floor().day().counter(busiest).bonuses.size()) {
      busiest = m;
    }
  }
  QTest::mouseClick(hall().tile(busiest), Qt::LeftButton);
  ASSERT_EQ(hall().selected(), busiest);
  EXPECT_EQ(hall().detailLabel()->text(), QStringLiteral("%1番台").arg(1101 + busiest));
  const auto past = floor().day().past(busiest);
  ASSERT_EQ(past.size(), 7u);
  ASSERT_EQ(hall().pastTable()->rowCount(), 7);
  for (int r = 0; r < 7; ++r) {
    const hall::PastDay& day = past[past.size() - 1 - static_cast<std::size_t>(r)];
    EXPECT_TRUE(
        hall().pastTable()->item(r, 0)->text().startsWith(QString::fromStdString(day.date.text())));
    EXPECT_EQ(hall().pastTable()->item(r, 1)->text(), QString::number(day.counter.games));
    EXPECT_EQ(hall().pastTable()->item(r, 2)->text(), QString::number(day.counter.bigs));
    EXPECT_EQ(hall().pastTable()->item(r, 3)->text(), QString::number(day.counter.regs));
    EXPECT_EQ(hall().pastTable()->item(r, 5)->text(), signedText(day.counter.net));
  }
  const auto bonuses = floor().day().counter(busiest).bonuses;
  ASSERT_GT(bonuses.size(), 0u);
  ASSERT_EQ(hall().bonusTable()->rowCount(), static_cast<int>(bonuses.size()));
  EXPECT_EQ(hall().bonusTable()->item(0, 2)->text(), QString::number(bonuses.back().game));
  EXPECT_EQ(hall().bonusTable()->item(0, 1)->text(),
            bonuses.back().big ? QStringLiteral("BIG") : QStringLiteral("REG"));
  EXPECT_EQ(hall().bonusTable()->item(hall().bonusTable()->rowCount() - 1, 2)->text(),
            QString::number(bonuses.front().game));
}

TEST_F(HallWindowTest, ASittingIsAHiddenDayPlayedByHandAndAtEveryPaceAndItsGamesMoveTheClock) {
  const hall::SettingChances atSitting = floor().tile(4).estimate;
  sitAt(4);
  // The data window reads the player's draws from what the counters said of the machine.
  EXPECT_EQ(sitting().dataWindow()->priorText(),
            QString::fromStdString(analysis::priorText(atSitting)));
  EXPECT_NE(sitting().dataWindow()->priorText(), QString()) << "not the even prior";
  EXPECT_EQ(floor().seat(), 4);
  // Kept back as on a hidden day.
  EXPECT_TRUE(sitting().settingHidden());
  EXPECT_EQ(panel().combo1()->currentText(), QString());
  EXPECT_FALSE(panel().combo1()->isEnabled());
  EXPECT_EQ(panel().text1(4)->text(), QString());
  EXPECT_EQ(sitting().text1(0)->text(), QStringLiteral("100000")) << "the sitting's purse";
  EXPECT_TRUE(sitting().recordWindow()->isVisible());
  EXPECT_TRUE(sitting().dataWindow()->isVisible());
  EXPECT_TRUE(sitting().leaveButton()->isVisible());
  EXPECT_FALSE(hall().sitButton()->isEnabled());
  EXPECT_TRUE(hall().leaveButton()->isEnabled());

  const hall::MachineDay& seat = floor().day().day(4);
  playByHand(5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().tile(4)->gamesLabel()->text() == "5G"; }, 5000));
  EXPECT_EQ(seat.counter().games(), 5);
  EXPECT_GE(floor().clock(), 5 * hall::kGameTenths);

  const auto othersGames = [&] {
    std::int64_t games = 0;
    for (int m = 0; m < floor().machines(); ++m) {
      if (m != 4) games += floor().day().counter(m).games;
    }
    return games;
  };
  const std::int64_t othersAtFirst = othersGames();
  for (const int speed : {0, 1, 2}) {
    SCOPED_TRACE(speed);
    const int limit = sitting().tarnis().games() + (speed == 0 ? 60 : 600);
    autoPlay(speed, limit);
    EXPECT_EQ(sitting().tarnis().games(), limit);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return hall().tile(4)->gamesLabel()->text() == QStringLiteral("%1G").arg(limit); },
        5000));
    EXPECT_EQ(seat.counter().games(), limit) << "every game of the sitting in the counter";
    EXPECT_EQ(floor().clock(), seat.clock()) << "the hall's clock is the seat's";
    EXPECT_GE(floor().clock(), limit * hall::kGameTenths);
    const hall::CounterView counter = floor().day().counter(4);
    EXPECT_EQ(counter.bigs, sitting().tarnis().bigCount());
    EXPECT_EQ(counter.regs, sitting().tarnis().regCount());
    for (int m = 0; m < floor().machines(); ++m) expectTileShowsTheModel(m);
  }
  // The others played on meanwhile.
  EXPECT_GT(othersGames(), othersAtFirst + 2000);

  // 離れる in the sitting's main window: back to the hall.
  const std::int64_t games = sitting().tarnis().games();
  QTest::mouseClick(sitting().leaveButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() == nullptr; }, 5000));
  ASSERT_EQ(floor().seats().size(), 1u);
  EXPECT_EQ(floor().seats()[0].result.games, games);
  EXPECT_EQ(floor().seats()[0].number, 1105);
  EXPECT_EQ(hall().tile(4)->stateLabel()->text(), QStringLiteral("空き"));
  EXPECT_FALSE(floor().seat().has_value());
}

// The games played in the windows are the hall's own: the same hall played headless, sitting at
// the same machine at the same time for as many games, ends at the same time with the same
// counter, every bonus where it began.
TEST_F(HallWindowTest, ASittingInTheWindowsIsTheDayTheHallPlaysHeadless) {
  waitFor(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().clock() == 18000; }, 5000));
  int machine = 0;
  while (!floor().tile(machine).free) ++machine;
  sitAt(machine);
  autoPlay(2, 1500);
  const std::int64_t draws = sitting().day().data()->counts().draws;
  ASSERT_GT(sitting().tarnis().bigCount() + sitting().tarnis().regCount(), 2);
  hall::HallFloor headless(standardMachine(), hallConfig(21), hallFigures());
  headless.wait(18000);
  headless.sit(machine);
  for (std::int64_t d = 0; d < draws; ++d) ASSERT_TRUE(headless.playGame().has_value());
  EXPECT_EQ(headless.clock(), floor().clock());
  const hall::CounterView shown = floor().day().counter(machine);
  const hall::CounterView played = headless.day().counter(machine);
  EXPECT_EQ(shown.games, played.games);
  EXPECT_EQ(shown.net, played.net);
  ASSERT_EQ(shown.bonuses.size(), played.bonuses.size());
  for (std::size_t b = 0; b < shown.bonuses.size(); ++b) {
    EXPECT_EQ(shown.bonuses[b], played.bonuses[b])
        << b << " " << shown.bonuses[b].at << " " << played.bonuses[b].at << " "
        << shown.bonuses[b].big;
  }
  EXPECT_TRUE(
      std::equal(shown.slump.begin(), shown.slump.end(), played.slump.begin(), played.slump.end()));
}

TEST_F(HallWindowTest, AMoveSitsAtTheNamedMachineAndTheDaysYenIsEverySittingsBalance) {
  sitAt(0);
  autoPlay(2, 300);
  // The close box of the sitting's main window gets up, as 台を離れる does.
  closeByUser(&sitting());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() == nullptr; }, 5000));
  ASSERT_EQ(floor().seats().size(), 1u);
  // The move the hall names: the free machine the estimate expects most of.
  const QRegularExpressionMatch named =
      QRegularExpression(QStringLiteral("移動の目安: (\\d+)")).match(hall().moveLabel()->text());
  ASSERT_TRUE(named.hasMatch()) << hall().moveLabel()->text().toStdString();
  const int next = named.captured(1).toInt() - 1101;
  EXPECT_EQ(floor().bestFree(), next);
  sitAt(next);
  // The advice's 移動 is priced from the hall as it stands: its best free machine, as the hall
  // reads it, at the walk's games.
  const std::optional<int> best = floor().bestFree();
  ASSERT_TRUE(best.has_value());
  const std::optional<advice::MoveOffer> offer = sitting().dataWindow()->adviceAsk().move;
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->posterior, floor().tile(*best).estimate);
  EXPECT_EQ(offer->games, hall::moveGames());
  autoPlay(2, 200);
  QTest::mouseClick(hall().leaveButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() == nullptr; }, 5000));
  ASSERT_EQ(floor().seats().size(), 2u);
  EXPECT_EQ(floor().seats()[1].number, 1101 + next);
  const double yen = floor().seats()[0].result.balance + floor().seats()[1].result.balance;
  EXPECT_DOUBLE_EQ(floor().yen(), yen);

  waitFor(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().closed(); }, 10000));
  const QString result = hall().resultLabel()->text();
  EXPECT_TRUE(result.contains(QStringLiteral("あなたの収支 ") + signedText(std::llround(yen)) +
                              QStringLiteral("円 (500ゲーム, 高設定で")))
      << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("1101 (10:00–")));
  EXPECT_TRUE(result.contains(QStringLiteral("推定の採点: 1101 設定")));
}

TEST_F(HallWindowTest, ArrowsMoveBetweenTheTwoRowsOfTilesAndEnterSits) {
  QTest::mouseClick(hall().tile(0), Qt::LeftButton);
  const struct {
    Qt::Key key;
    int selected;
  } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 12}, {Qt::Key_Left, 11},
               {Qt::Key_Up, 1},    {Qt::Key_Left, 0},  {Qt::Key_Left, 0},  {Qt::Key_Down, 10}};
  for (const auto& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(hall().selected(), step.selected);
    EXPECT_EQ(QApplication::focusWidget(), hall().tile(step.selected));
    EXPECT_TRUE(hall().tile(step.selected)->selected());
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() != nullptr; }, 5000));
  EXPECT_EQ(floor().seat(), 10);
}

TEST_F(HallWindowTest, NearClosingAutoPlayStopsBeforeAGameWouldEndAfterItAndTheHallCloses) {
  floor().wait(hall::kClosing - 3000 - floor().clock());  // 22:40
  hall().refresh();
  int machine = 0;
  while (!floor().tile(machine).free) ++machine;
  sitAt(machine);
  autoPlay(2, 32767);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().closed(); }, 10000));
  EXPECT_EQ(hall().sitting(), nullptr);
  ASSERT_EQ(floor().seats().size(), 1u);
  const hall::SeatTaken& seat = floor().seats()[0];
  EXPECT_LE(seat.result.to, hall::kClosing);
  EXPECT_GT(seat.result.to + hall::kBonusGameTenths, hall::kClosing) << "played to the last";
  EXPECT_GT(seat.result.games, 0);
  EXPECT_LE(seat.result.games, 3000 / hall::kGameTenths);
  for (const hall::BonusMark& bonus : floor().day().counter(machine).bonuses) {
    EXPECT_LE(bonus.at, hall::kClosing);
  }
  EXPECT_TRUE(hall().resultLabel()->isVisible());
  EXPECT_FALSE(hall().tile(machine)->settingLabel()->text().isEmpty());
}

// What the sitting keeps back is kept in every window, and no text of the hall names a setting,
// until closing.
TEST_F(HallWindowTest, NoTextTellsASettingBeforeClosing) {
  waitFor(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().clock() == 36000; }, 5000));
  int machine = 0;
  while (!floor().tile(machine).free) ++machine;
  sitAt(machine);
  autoPlay(2, 800);
  EXPECT_EQ(settingTexts(), QStringList());
  EXPECT_EQ(panel().combo1()->currentIndex(), -1);
  EXPECT_FALSE(panel().combo1()->isEnabled());
  EXPECT_EQ(panel().text1(4)->text(), QString());
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(panel().check1(i)->isChecked()) << i;
    EXPECT_FALSE(panel().check1(i)->isEnabled()) << i;
    EXPECT_FALSE(panel().option2(i)->isChecked()) << i;
    EXPECT_FALSE(panel().option2(i)->isEnabled()) << i;
  }
  for (int r = 1; r <= sitting().recordWindow()->grid()->rowCount() - 1; ++r) {
    EXPECT_EQ(sitting().recordWindow()->cellText(r, ScoreGrid::kCounterCol), QString()) << r;
  }
  // With the estimate hidden in the hall, the sitting's data window keeps it back too.
  QTest::mouseClick(hall().hideEstimateBox(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sitting().concealment().estimate; }, 5000));
  EXPECT_TRUE(sitting().concealment().keeps(Kept::EstimateBars));

  closeByUser(&sitting());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() == nullptr; }, 5000));
  QTest::mouseClick(hall().hideEstimateBox(), Qt::LeftButton);
  EXPECT_EQ(settingTexts(), QStringList());
  waitFor(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().closed(); }, 10000));
  EXPECT_GE(settingTexts().size(), floor().machines());
}

TEST_F(HallWindowTest, TheNextDayOpensWithTodayAmongEachMachinesLastDays) {
  sitAt(3);
  autoPlay(2, 400);
  waitFor(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return floor().closed(); }, 10000));
  const std::int64_t games = floor().day().day(3).counter().games();
  QTest::mouseClick(hall().nextDayButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !floor().closed(); }, 5000));
  EXPECT_EQ(hall().clockLabel()->text(), QStringLiteral("10:00"));
  EXPECT_FALSE(hall().resultLabel()->isVisible());
  EXPECT_EQ(settingTexts(), QStringList());
  QTest::mouseClick(hall().tile(3), Qt::LeftButton);
  EXPECT_EQ(hall().pastTable()->item(0, 1)->text(), QString::number(games));
}

// The hall kept in the database of days, through the program's host: a hall left in the middle of
// a sitting (the program gone without a word, as a kill leaves it) comes back at its last commit
// with every machine's counter as committed, the sitting kept as one played; a closed day is in
// the record of hall days.
class HallKeptTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("days"));
  }
  void start() {
    m_pStore = std::make_unique<DayStore>(m_folder);
    const StoreStatus opened = m_pStore->open();
    ASSERT_TRUE(opened.ok());
    m_pKeeper = std::make_unique<DayKeeper>(m_pStore.get(), nullptr, opened);
    m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, nullptr, &quickAnalysisRows);
    m_pHost->setHallSeed(5);
    m_pHost->openHall(hall::defaultPolicy());
    ASSERT_NE(m_pHost->hallWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->hallWindow()));
  }
  // Gone without a commit more: the last one stands.
  void kill() {
    m_pHost.reset();
    m_pKeeper.reset();
    m_pStore.reset();
  }
  HallWindow& hall() { return *m_pHost->hallWindow(); }

  QTemporaryDir m_dir;
  QString m_folder;
  std::unique_ptr<DayStore> m_pStore;
  std::unique_ptr<DayKeeper> m_pKeeper;
  std::unique_ptr<DayHost> m_pHost;
};

TEST_F(HallKeptTest, AHallLeftInASittingResumesAtItsLastCommitWithEveryCounterAsCommitted) {
  start();
  QTest::mouseClick(hall().waitButton(), Qt::LeftButton);  // 10 minutes
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().floor().clock() == 6000; }, 5000));
  int machine = 0;
  while (!hall().floor().tile(machine).free) ++machine;
  QTest::mouseClick(hall().tile(machine), Qt::LeftButton);
  QTest::mouseClick(hall().sitButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().sitting() != nullptr; }, 5000));
  MainWindow& sitting = *hall().sitting();
  typeWhole(sitting.panel()->text1(2), QStringLiteral("70"));  // a style of the player's own
  QTest::mouseClick(sitting.speedBox(), Qt::LeftButton);
  sitting.speedBox()->setFocus();
  // At the designed pace the last commit before the stop is a bonus's end, some games back.
  QTest::keyClick(sitting.speedBox(), Qt::Key_Home);
  typeWhole(sitting.text2(), QStringLiteral("700"));
  QTest::mouseClick(sitting.command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sitting.day().slot().isAuto(); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return hall().kept().clock == hall().floor().clock(); }, 5000));
  ASSERT_TRUE(hall().keptStatus().ok()) << hall().keptStatus().detail();
  EXPECT_EQ(hall().todaysSittings().back().stretches.back().stopRate, 70);
  const std::string committed = hall().kept().counters;
  EXPECT_EQ(committed, hall().countersText());
  const hall::Tenths clock = hall().floor().clock();
  const std::int64_t games = hall().floor().day().counter(machine).games;
  kill();

  start();
  EXPECT_EQ(hall().floor().clock(), clock);
  EXPECT_EQ(hall().countersText(), committed) << "every machine's counter as committed";
  EXPECT_EQ(hall().floor().day().counter(machine).games, games);
  EXPECT_FALSE(hall().keptLabel()->isVisible()) << hall().keptLabel()->text().toStdString();
  EXPECT_EQ(hall().sitting(), nullptr) << "the player is up";
  ASSERT_EQ(hall().floor().seats().size(), 1u);
  EXPECT_EQ(hall().floor().seats()[0].machine, machine);

  // Played on to closing: the day is in the record, and the hall goes on with the next day.
  hall().wait(0);
  ASSERT_TRUE(hall().floor().closed());
  std::vector<KeptHallDay> days;
  ASSERT_TRUE(m_pStore->listHallDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].sittings, 1);
  EXPECT_EQ(days[0].games, hall().floor().seats()[0].result.games);
  EXPECT_DOUBLE_EQ(days[0].yen, hall().floor().yen());
  EXPECT_EQ(days[0].settings.size(), 39u) << "20 settings";
  // The hall's record: the day, and the yen a day and hit rate over all of them.
  ASSERT_TRUE(hall().recordButton()->isVisible());
  QTest::mouseClick(hall().recordButton(), Qt::LeftButton);
  ASSERT_NE(hall().recordWindow(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(hall().recordWindow()));
  EXPECT_EQ(hall().recordWindow()->table()->rowCount(), 1);
  EXPECT_EQ(hall().recordWindow()->table()->item(0, 1)->text(),
            signedText(std::llround(hall().floor().yen())) + QStringLiteral("円"));
  const QString totals = hall().recordWindow()->totals()->text();
  EXPECT_TRUE(totals.startsWith(QStringLiteral("1日　1日あたりの収支 %1円　高設定で打った割合 ")
                                    .arg(signedText(std::llround(hall().floor().yen())))))
      << totals.toStdString();
  EXPECT_TRUE(
      totals.endsWith(QStringLiteral("推定の的中 %1/%2").arg(days[0].hits).arg(days[0].named)));
  // The advice's day was played at closing, and kept beside the player's.
  ASSERT_TRUE(days[0].advisorYen.has_value());
  EXPECT_DOUBLE_EQ(*days[0].advisorYen, hall().floor().close().advisor->yen);
  EXPECT_TRUE(totals.contains(QStringLiteral("(アドバイスなら 1日で1日あたり ")))
      << totals.toStdString();
  kill();
  start();
  EXPECT_TRUE(hall().floor().closed()) << "a closed day comes back closed";
  EXPECT_TRUE(hall().resultLabel()->isVisible());
}

// ホール in the main window's bottom row: the day being played ends and the hall opens; the
// designed window shows the button only because the program gives it its work.
TEST_F(HallKeptTest, HallInTheMainWindowsBottomRowEndsTheDayAndOpensTheHall) {
  m_pStore = std::make_unique<DayStore>(m_folder);
  const StoreStatus opened = m_pStore->open();
  ASSERT_TRUE(opened.ok());
  m_pKeeper = std::make_unique<DayKeeper>(m_pStore.get(), nullptr, opened);
  m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, nullptr, &quickAnalysisRows);
  m_pHost->open(std::nullopt, std::nullopt);
  MainWindow& window = m_pHost->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QPushButton* button = window.hallButton();
  ASSERT_TRUE(button->isVisible());
  EXPECT_EQ(button->text(), QStringLiteral("ホール"));
  EXPECT_EQ(button->geometry().top(), window.command2()->geometry().top()) << "the bottom row";
  EXPECT_LE(button->geometry().right(), window.combo1()->geometry().left());
  EXPECT_FALSE(window.leaveButton()->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_pHost->hallWindow() != nullptr; }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->hallWindow()));
  EXPECT_EQ(m_pHost->hallWindow()->floor().machines(), 20);
  EXPECT_EQ(m_pHost->hallWindow()->floor().config().policy, hall::defaultPolicy());
}

}  // namespace
}  // namespace pachislot::uitest
