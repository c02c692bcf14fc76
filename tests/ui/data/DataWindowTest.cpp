// The data window: the slump graph and its markers as the day's data pushes them, the counters,
// the estimate's bars and the analysis table from injected computations (the table made off the
// window thread) for the play style the machine takes from the boxes as they are typed key by
// key, a user close that only minimises it, and the place start-up gives the three windows. The
// saving of the day is DaySaverTest's.
#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QValueAxis>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>
#include <thread>

#include "DataWindowTestSupport.h"
#include "analysis/DayEstimate.h"
#include "analysis/LeadWords.h"
#include "machine/StandardMachine.h"
#include "record/DayCsv.h"
#include "ui/data/AnalysisPanel.h"
#include "ui/data/CounterPanel.h"
#include "ui/data/DataWindow.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/PosteriorPanel.h"
#include "ui/data/SlumpPanel.h"
#include "ui/play/RecordWindow.h"
#include "ui/widgets/WindowPlacement.h"

namespace pachislot::uitest {
namespace {

TEST_F(StandaloneDataWindowTest, ThreePointsInTheDayShowAsThreePointsAfterTheOrigin) {
  day.settledGame(counted(3, 0));
  day.settledGame(counted(6, 15));
  day.settledGame(counted(9, 15));
  const QList<QPointF> points = window->slumpPanel().slumpSeries()->points();
  ASSERT_EQ(points.size(), 4);
  EXPECT_EQ(points[0], QPointF(0, 0));
  EXPECT_EQ(points[1], QPointF(1, -3));
  EXPECT_EQ(points[2], QPointF(2, 9));
  EXPECT_EQ(points[3], QPointF(3, 6));
  EXPECT_EQ(window->slumpPanel().currentLabel()->text(),
            QStringLiteral("総ゲーム数 3　差枚 +6 枚"));
}

TEST(DataWindowDrawingTest, ALongDayIsDrawnWithItsLowsAndHighsInABoundedNumberOfPoints) {
  for (const qsizetype count : {qsizetype{10}, SlumpPanel::kDrawnPoints, qsizetype{5000},
                                qsizetype{32768}, qsizetype{65537}}) {
    SCOPED_TRACE(count);
    QList<QPointF> points;
    for (qsizetype i = 0; i < count; ++i) {
      // A wave with a spike and a pit placed away from any run's edge.
      double y = 500.0 * std::sin(static_cast<double>(i) / 97.0);
      if (i == count / 3) y = 5000.0;
      if (i == 2 * count / 3) y = -5000.0;
      points.append(QPointF(static_cast<double>(i), y));
    }
    const QList<QPointF> drawn = SlumpPanel::drawnPoints(points);
    if (count <= SlumpPanel::kDrawnPoints) {
      EXPECT_EQ(drawn, points);
      continue;
    }
    EXPECT_LE(drawn.size(), SlumpPanel::kDrawnPoints);
    EXPECT_GT(drawn.size(), SlumpPanel::kDrawnPoints / 2);
    EXPECT_EQ(drawn.front(), points.front());
    EXPECT_EQ(drawn.back(), points.back());
    EXPECT_TRUE(drawn.contains(points[count / 3]));
    EXPECT_TRUE(drawn.contains(points[2 * count / 3]));
    for (qsizetype i = 1; i < drawn.size(); ++i) EXPECT_LT(drawn[i - 1].x(), drawn[i].x());
  }
}

TEST_F(StandaloneDataWindowTest, PushesCloseTogetherAreDrawnTogetherAtTheEndOfTheInterval) {
  window->setRedrawInterval(DataWindow::kRedrawMs);
  QTest::qWait(DataWindow::kRedrawMs + 50);
  day.settledGame(counted(3, 0));  // the first push after a quiet while is drawn at once
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 2);
  day.settledGame(counted(6, 0));
  day.settledGame(counted(9, 0));
  day.bonusStarted(true);
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 2);
  EXPECT_EQ(window->slumpPanel().bigMarkers()->count(), 0);
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->slumpPanel().slumpSeries()->count() == 4; },
                              4 * DataWindow::kRedrawMs));
  EXPECT_EQ(window->slumpPanel().bigMarkers()->count(), 1);
  EXPECT_EQ(window->counterPanel().value(DayCounter::Games)->text(), QStringLiteral("3"));
}

// The picture of the posteriors is drawn at its own, slower pace, and the last push is always
// drawn in the end.
TEST_F(StandaloneDataWindowTest, ThePictureIsDrawnAtItsOwnPaceAndTheLastPushAlways) {
  window->setMachine(standardMachine());
  window->setRedrawInterval(DataWindow::kRedrawMs);
  QTest::qWait(DataWindow::kPictureEvery * DataWindow::kRedrawMs + 50);
  auto play = [this](int games) {
    for (int g = 0; g < games; ++g) {
      SettledGame game = counted(3 * (day.counts().games + 1), 0);
      game.draw = {DrawKind::Ordinary, 0, 3, 0};  // nothing drawn
      day.settledGame(game);
    }
  };
  play(1);  // after a quiet while: drawn at once
  EXPECT_EQ(window->posteriorPanel().line(1)->count(), 2);
  play(5);
  EXPECT_EQ(window->posteriorPanel().line(1)->count(), 2);
  QTest::qWait(2 * DataWindow::kRedrawMs);
  EXPECT_EQ(window->posteriorPanel().line(1)->count(), 2);  // the bars are drawn, not the picture
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->posteriorPanel().line(1)->count() == 7; },
                              2 * DataWindow::kPictureEvery * DataWindow::kRedrawMs));
  EXPECT_EQ(window->posteriorPanel().line(1)->points().back().x(), 6.0);
}

// A day put back from a state kept without its log (by an earlier version) logs from there on:
// the window reads it as a log from mid-day, weighed only after its first clearing, and says so.
TEST_F(StandaloneDataWindowTest, ADayPutBackWithoutItsLogIsReadFromItsFirstClearing) {
  window->setMachine(standardMachine());
  SettledGame game = counted(3, 8);
  game.draw = {DrawKind::Ordinary, 4, 3, 8};  // a bell
  day.settledGame(game);
  ASSERT_TRUE(window->sequence()->estimator().fromDraw());
  DayDataState kept = day.state();
  kept.log.reset();
  day.restore(kept);
  ASSERT_TRUE(window->sequence().has_value());
  EXPECT_EQ(window->sequence()->estimator().draws(), 0);
  EXPECT_FALSE(window->sequence()->estimator().fromDraw());
  game = counted(6, 8);
  game.draw = {DrawKind::Ordinary, 0, 3, 0};
  day.settledGame(game);
  EXPECT_EQ(window->sequence()->estimator().draws(), 1);
  EXPECT_TRUE(window->estimatePanel().label()->text().endsWith(
      QStringLiteral("子役カウンタが最初にクリアされた次の抽選から読みます")))
      << window->estimatePanel().label()->text().toStdString();
}

TEST_F(StandaloneDataWindowTest, MarkersSitWhereEachBonusBeganRedForBigBlueForReg) {
  for (int g = 1; g <= 40; ++g) day.settledGame(counted(3 * g, g));
  day.bonusStarted(true);
  day.bonusStarted(false);  // a Reg taken inside the Big: a marker of its own, a ring
  day.bonusEnded();
  for (int g = 41; g <= 50; ++g) day.settledGame(counted(3 * g, g + 300));
  day.bonusStarted(false);
  ASSERT_EQ(window->slumpPanel().bigMarkers()->count(), 1);
  ASSERT_EQ(window->slumpPanel().regMarkers()->count(), 1);
  ASSERT_EQ(window->slumpPanel().markerSeries().size(), 4);  // the dots and one ring each
  EXPECT_EQ(window->slumpPanel().bigMarkers()->at(0), QPointF(40, -80));
  EXPECT_EQ(window->slumpPanel().markerSeries()[3]->at(0), QPointF(40, -80));
  EXPECT_EQ(window->slumpPanel().regMarkers()->at(0), QPointF(50, 200));
  EXPECT_EQ(window->slumpPanel().bigMarkers()->color(), QColor(220, 0, 0));
  EXPECT_EQ(window->slumpPanel().regMarkers()->color(), QColor(0, 70, 230));
}

// A marker as the chart draws it: where, how wide, and whether it is filled.
struct DrawnMarker {
  QPointF at;
  qreal size = 0;
  bool filled = true;
  bool isBig = false;
};

// Every marker of the graph's marker series, with the width and fill it is drawn with.
std::vector<DrawnMarker> drawnMarkers(const SlumpPanel& panel) {
  std::vector<DrawnMarker> drawn;
  for (QScatterSeries* series : panel.markerSeries()) {
    const bool big = series->name() == QStringLiteral("BIG");
    EXPECT_TRUE(series->pointsConfiguration().isEmpty());  // every point as its series draws it
    for (int i = 0; i < series->count(); ++i) {
      drawn.push_back({series->at(i), series->markerSize(), series->color().alpha() > 0, big});
    }
  }
  return drawn;
}

TEST_F(StandaloneDataWindowTest, EveryMarkerAtOnePointStaysVisibleAsADotOrARingAroundIt) {
  for (int g = 1; g <= 40; ++g) day.settledGame(counted(3 * g, g));
  day.bonusStarted(true);
  day.bonusStarted(false);  // a Reg taken inside the Big
  day.bonusEnded();
  day.bonusStarted(true);  // a Big on the first game after: no counted game between
  day.bonusEnded();
  for (int g = 41; g <= 50; ++g) day.settledGame(counted(3 * g, g + 300));
  day.bonusStarted(false);

  const std::vector<DrawnMarker> drawn = drawnMarkers(window->slumpPanel());
  ASSERT_EQ(drawn.size(), 4u);
  std::vector<DrawnMarker> shared;
  for (const DrawnMarker& m : drawn) {
    if (m.at == QPointF(40, -80)) shared.push_back(m);
  }
  ASSERT_EQ(shared.size(), 3u);
  // At most one of them is filled, and each is wider than the others: none covers another.
  int filled = 0;
  for (std::size_t i = 0; i < shared.size(); ++i) {
    filled += shared[i].filled ? 1 : 0;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(shared[i].size, shared[j].size);
  }
  EXPECT_EQ(filled, 1);
  // The first to begin is the dot: the Big, at the dot's size; the rings grow outward in order.
  const auto dot = std::find_if(shared.begin(), shared.end(), [](auto& m) { return m.filled; });
  EXPECT_TRUE(dot->isBig);
  EXPECT_EQ(dot->size, SlumpPanel::kMarkerSize);
  const auto reg = std::find_if(shared.begin(), shared.end(), [](auto& m) { return !m.isBig; });
  EXPECT_EQ(reg->size, SlumpPanel::kMarkerSize + SlumpPanel::kRingStep);
  // A marker alone at its point is a dot.
  const auto alone =
      std::find_if(drawn.begin(), drawn.end(), [](auto& m) { return m.at == QPointF(50, 200); });
  ASSERT_NE(alone, drawn.end());
  EXPECT_TRUE(alone->filled);
  EXPECT_EQ(alone->size, SlumpPanel::kMarkerSize);
}

TEST_F(StandaloneDataWindowTest, TheAxesGrowWithTheDayAndKeepTheLineInside) {
  EXPECT_EQ(window->slumpPanel().gamesAxis()->titleText(), QStringLiteral("ゲーム数"));
  EXPECT_EQ(window->slumpPanel().medalsAxis()->titleText(), QStringLiteral("差枚"));
  EXPECT_GE(window->slumpPanel().gamesAxis()->max(), 100);
  std::int64_t bet = 0;
  std::int64_t paid = 0;
  for (int g = 1; g <= 2500; ++g) {
    bet += 3;
    paid += g == 1200 ? 2000 : 0;
    day.settledGame(counted(bet, paid, true));
  }
  day.autoStopped();
  EXPECT_GE(window->slumpPanel().gamesAxis()->max(), 2500);
  EXPECT_LE(window->slumpPanel().gamesAxis()->max(), 5000);
  EXPECT_LE(window->slumpPanel().medalsAxis()->min(), -7500 + 2000);
  EXPECT_GE(window->slumpPanel().medalsAxis()->max(), 2000 - 3 * 1199);
  EXPECT_LE(window->slumpPanel().medalsAxis()->min(), 0);
  EXPECT_GE(window->slumpPanel().medalsAxis()->max(), 0);
  // The zero line runs across the whole games axis.
  ASSERT_EQ(window->slumpPanel().zeroLine()->count(), 2);
  EXPECT_EQ(window->slumpPanel().zeroLine()->at(1),
            QPointF(window->slumpPanel().gamesAxis()->max(), 0));
}

TEST_F(StandaloneDataWindowTest, TheCountersShowTheDaysFigures) {
  struct Case {
    DayCounter counter;
    const char* name;    // its figure's object name
    const char* before;  // no game yet
    const char* after;   // 300 games, 2 Bigs, 1 Reg, the Big games below
  } cases[] = {
      {DayCounter::Games, "games", "0", "300"},
      {DayCounter::Current, "current", "0 G", "0 G"},
      {DayCounter::Big, "big", "0 回 (---)", "2 回 (1/150.0)"},
      {DayCounter::Reg, "reg", "0 回 (---)", "1 回 (1/300.0)"},
      {DayCounter::Combined, "combined", "---", "1/100.0"},
      {DayCounter::Net, "net", "0 枚", "-300 枚"},
      {DayCounter::Highest, "highest", "0 枚", "0 枚"},
      {DayCounter::Lowest, "lowest", "0 枚", "-300 枚"},
      {DayCounter::Payout, "payout", "---", "66.67 % (600/900)"},
      {DayCounter::Longest, "longest", "0 G", "160 G"},
      {DayCounter::Bells, "bells", "--- (0/0)", "1/2.50 (24/60)"},
  };
  ASSERT_EQ(std::size(cases), kDayCounters.size());
  const CounterPanel& counters = window->counterPanel();
  for (const Case& c : cases) {
    ASSERT_NE(counters.value(c.counter), nullptr) << c.name;
    EXPECT_EQ(counters.value(c.counter)->objectName(), QString::fromUtf8(c.name));
    EXPECT_EQ(counters.value(c.counter)->text(), QString::fromUtf8(c.before)) << c.name;
  }
  auto play = [this](int from, int to) {
    for (int g = from; g <= to; ++g) day.settledGame(counted(3 * g, 2 * g));
  };
  play(1, 100);
  day.bonusStarted(true);
  for (int i = 0; i < 60; ++i) {
    SettledGame bigGame;
    bigGame.medalsBet = 300;
    bigGame.medalsPaid = 200;
    bigGame.bigGame = true;
    bigGame.bell = i % 5 < 2;
    day.settledGame(bigGame);
  }
  play(101, 140);
  day.bonusStarted(false);
  play(141, 300);
  day.bonusStarted(true);
  for (const Case& c : cases) {
    EXPECT_EQ(counters.value(c.counter)->text(), QString::fromUtf8(c.after)) << c.name;
  }
}

TEST_F(StandaloneDataWindowTest, TheCurrentRunAndTheDaysHighestAndLowestNetFollowThePlay) {
  for (int g = 1; g <= 20; ++g) day.settledGame(counted(3 * g, 0));  // down to -60
  EXPECT_EQ(window->counterPanel().value(DayCounter::Current)->text(), QStringLiteral("20 G"));
  day.bonusStarted(true);
  SettledGame bonusGame;  // the Big pays 420 over the bet: +357 is the day's highest
  bonusGame.medalsBet = 63;
  bonusGame.medalsPaid = 420;
  day.settledGame(bonusGame);
  for (int g = 1; g <= 5; ++g) day.settledGame(counted(63 + 3 * g, 420));
  const CounterPanel& counters = window->counterPanel();
  EXPECT_EQ(counters.value(DayCounter::Current)->text(), QStringLiteral("5 G"));
  EXPECT_EQ(counters.value(DayCounter::Highest)->text(), QStringLiteral("+357 枚"));
  EXPECT_EQ(counters.value(DayCounter::Lowest)->text(), QStringLiteral("-60 枚"));
  EXPECT_EQ(counters.value(DayCounter::Net)->text(), QStringLiteral("+342 枚"));
}

TEST_F(StandaloneDataWindowTest, WithNoComputationGivenThePanelsSaySo) {
  EXPECT_EQ(window->estimatePanel().countsLabel()->text(),
            QStringLiteral("回数だけから: 推定なし"));
  EXPECT_EQ(window->estimatePanel().label()->text(), QStringLiteral("履歴の推定なし"));
  EXPECT_TRUE(window->analysisPanel().label()->text().endsWith(QStringLiteral("解析なし")));
  EXPECT_TRUE(window->analysisPanel().table()->item(0, 1)->text().isEmpty());
  for (int s = 1; s <= 6; ++s) EXPECT_EQ(window->estimatePanel().bar(s)->at(s - 1), 0.0);
  for (const double p : window->estimatePanel().countsPosterior()) EXPECT_EQ(p, 0.0);
  EXPECT_FALSE(window->analysisRunning());
}

TEST_F(StandaloneDataWindowTest, TheTableIsMadeOffTheWindowThreadAndTheBarsSumToOne) {
  std::atomic<bool> release{false};
  std::thread::id ranOn;
  std::mutex ranOnMutex;
  window->setEstimator(
      [](const DayCounts& counts, const std::vector<analysis::SettingRow>& rows,
         const analysis::Prior& prior) { return fakePosterior(counts, rows, prior); });
  window->setAnalysis([&](int stopRate, std::optional<int> hazushi) {
    {
      std::lock_guard lock(ranOnMutex);
      ranOn = std::this_thread::get_id();
    }
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fakeRows(stopRate, hazushi);
  });
  // The window goes on while the table is being made: the day is shown, the panels wait.
  EXPECT_TRUE(window->analysisRunning());
  EXPECT_TRUE(window->analysisPanel().label()->text().endsWith(QStringLiteral("計算中…")));
  EXPECT_EQ(window->estimatePanel().countsLabel()->text(), QStringLiteral("回数だけから: 計算中…"));
  day.settledGame(counted(3, 0));
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 2);
  release = true;
  ASSERT_TRUE(waitForAnalysis());
  {
    std::lock_guard lock(ranOnMutex);
    EXPECT_NE(ranOn, std::this_thread::get_id());
  }

  const QTableWidget* table = window->analysisPanel().table();
  ASSERT_EQ(table->rowCount(), 6);
  ASSERT_EQ(table->columnCount(), 6);
  EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("機械割"));
  EXPECT_EQ(table->horizontalHeaderItem(5)->text(), QStringLiteral("BIG中ベル"));
  const char* const row1[] = {"1", "1/290.0", "1/390.0", "1/166.3", "92.00 %", "1/2.56"};
  const char* const row6[] = {"6", "1/240.0", "1/340.0", "1/140.7", "97.00 %", "1/2.04"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(table->item(0, c)->text(), QString::fromUtf8(row1[c])) << "column " << c;
    EXPECT_EQ(table->item(5, c)->text(), QString::fromUtf8(row6[c])) << "column " << c;
  }
  EXPECT_EQ(window->analysisPanel().label()->text(), QStringLiteral("目押し率 100 %　ハズシなし"));

  // The estimate from counts follows the day at every push, in the panel's thin row.
  const auto& counts = window->estimatePanel().countsPosterior();
  EXPECT_NEAR(std::accumulate(counts.begin(), counts.end(), 0.0), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(counts[0], 1.0 / 6.0);  // no Big yet: all alike
  day.bonusStarted(true);
  day.bonusStarted(true);
  EXPECT_NEAR(std::accumulate(counts.begin(), counts.end(), 0.0), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(counts[5], 11.0 / 36.0);
  EXPECT_EQ(window->estimatePanel().countsLabel()->text(),
            QStringLiteral("回数だけから: まだどの設定とも言えない (最も高い設定6で30.6 %)"));
}

TEST_F(StandaloneDataWindowTest, AFailingComputationIsShownAndTheWindowGoesOn) {
  window->setEstimator([](const DayCounts&, const std::vector<analysis::SettingRow>&,
                          const analysis::Prior&) -> std::array<double, 6> {
    throw std::runtime_error("no figures");
  });
  window->setAnalysis([](int, std::optional<int>) -> std::vector<analysis::SettingRow> {
    throw std::runtime_error("bad rate");
  });
  ASSERT_TRUE(waitForAnalysis());
  EXPECT_TRUE(
      window->analysisPanel().label()->text().endsWith(QStringLiteral("解析できません: bad rate")));
  window->setAnalysis(&fakeRows);
  ASSERT_TRUE(waitForAnalysis());
  day.settledGame(counted(3, 0));
  EXPECT_EQ(window->estimatePanel().countsLabel()->text(),
            QStringLiteral("回数だけから: 推定できません: no figures"));
  EXPECT_FALSE(boundary.ending());
}

TEST_F(StandaloneDataWindowTest, AUserCloseMinimisesTheWindowAndAProgramCloseIsLetThrough) {
  day.settledGame(counted(3, 0));
  closeByUser(window.get());
  EXPECT_TRUE(window->isMinimized());
  EXPECT_TRUE(window->isVisible());
  day.settledGame(counted(6, 0));
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 3);
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
}

// ---- In the program's own windows -----------------------------------------------------------

TEST_F(DataWindowTest, StartUpOpensTheDataWindowAfterTheRecordWindow) {
  ASSERT_NE(window->dataWindow(), nullptr);
  EXPECT_TRUE(data().isVisible());
  EXPECT_TRUE(window->recordWindow()->isVisible());
  EXPECT_EQ(data().windowTitle(), QStringLiteral("データ"));
  EXPECT_TRUE(data().isWindow());
  EXPECT_EQ(data().slumpPanel().slumpSeries()->count(), 1);  // the origin only
}

TEST_F(DataWindowTest, GamesByHandShowAfterEveryGameWithTheLedgersNet) {
  int games = 0;
  for (int press = 0; press < 60 && games < 12; ++press) {
    const int before = tarnis().games();
    ASSERT_TRUE(pressLiveButton());
    games = tarnis().games();
    if (games == before + 1) {
      // A counted game: its value holds everything paid and bet up to it. Games played faster
      // than the redraw interval are drawn at its end.
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return data().slumpPanel().slumpSeries()->count() == games + 1; },
                          4 * DataWindow::kRedrawMs));
      EXPECT_EQ(data().slumpPanel().slumpSeries()->points().back(),
                QPointF(games, static_cast<double>(tarnis().medalsPaidTotal() -
                                                   tarnis().medalsBetTotal())));
    }
  }
  EXPECT_GE(games, 12);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return data().counterPanel().value(DayCounter::Games)->text() ==
               QString::number(tarnis().games());
      },
      4 * DataWindow::kRedrawMs));
}

TEST_F(DataWindowTest, AutoPlayShowsTheWholeDayWhenItStops) {
  typeWhole(window->text2(), QStringLiteral("95"));
  slot().random().seed(7);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !slot().isAuto(); }, 20000));
  ASSERT_EQ(tarnis().games(), 95);
  ASSERT_TRUE(QTest::qWaitFor([this] { return data().slumpPanel().slumpSeries()->count() == 96; },
                              4 * DataWindow::kRedrawMs));
  const QList<QPointF> points = data().slumpPanel().slumpSeries()->points();
  ASSERT_EQ(points.size(), 96);
  EXPECT_EQ(points.back(), QPointF(95, static_cast<double>(window->dayData().lastCountedNet())));
  int bigs = 0;
  int regs = 0;
  for (const QScatterSeries* series : data().slumpPanel().markerSeries()) {
    (series->name() == QStringLiteral("BIG") ? bigs : regs) += series->count();
  }
  EXPECT_EQ(bigs, tarnis().bigCount());
  EXPECT_EQ(regs, tarnis().regCount());
  EXPECT_EQ(window->dayData().counts().games, tarnis().games());
  EXPECT_EQ(window->dayData().counts().bigs, tarnis().bigCount());
  EXPECT_EQ(window->dayData().counts().regs, tarnis().regCount());
}

// The day read draw by draw: the bars and the picture show the posterior of the machine's own
// game log, read again here from the day's data; its words name the prior.
TEST_F(DataWindowTest, TheEstimateAndThePictureShowTheDayReadDrawByDraw) {
  typeWhole(window->text2(), QStringLiteral("601"));
  slot().random().seed(11);
  slot().selectCombo1(5);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !slot().isAuto(); }, 60000));
  ASSERT_TRUE(data().sequence().has_value());
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return data().sequence()->estimator().countedGames() == tarnis().games(); },
      4 * DataWindow::kRedrawMs));
  // The drawing after the last push, and the picture's at its own pace.
  QTest::qWait((DataWindow::kPictureEvery + 1) * DataWindow::kRedrawMs);

  analysis::DaySequence read(*analysis::SequenceEstimator::create(standardMachine()).estimator);
  read.follow(day().log());
  ASSERT_FALSE(read.stopped());
  EXPECT_EQ(read.estimator().draws(), day().counts().draws);
  const std::array<double, 6> posterior = read.posterior();
  const EstimatePanel& estimate = data().estimatePanel();
  const PosteriorPanel& picture = data().posteriorPanel();
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_DOUBLE_EQ(estimate.bar(s)->at(s - 1), posterior[static_cast<std::size_t>(s - 1)]);
    for (int other = 1; other <= 6; ++other) {
      if (other != s) {
        EXPECT_EQ(estimate.bar(s)->at(other - 1), 0.0);
      }
    }
    const QLineSeries* line = picture.line(s);
    EXPECT_EQ(line->pen().color(), estimate.bar(s)->color());
    // Every second or third point of the 602 (games 0 to 601), and the last.
    ASSERT_EQ(read.points().size(), 602u);
    ASSERT_EQ(line->count(), 202);
    EXPECT_EQ(line->at(0), QPointF(0, 1.0 / 6.0));
    EXPECT_EQ(line->at(1).x(), 3.0);
    EXPECT_DOUBLE_EQ(line->at(1).y(), analysis::DaySequence::posteriorOf(read.points()[3])[s - 1]);
    EXPECT_EQ(line->points().back(),
              QPointF(tarnis().games(), posterior[static_cast<std::size_t>(s - 1)]));
  }
  EXPECT_EQ(picture.gamesAxis()->max(), data().slumpPanel().gamesAxis()->max());
  EXPECT_EQ(estimate.label()->text(), QStringLiteral("一様な事前分布から: ") +
                                          QString::fromUtf8(analysis::leadWords(posterior)));
}

// A handful of games read from the uniform prior name no setting.
TEST_F(DataWindowTest, AfterAHandfulOfGamesByHandNoSettingIsNamed) {
  slot().selectCombo1(5);
  while (tarnis().games() < 6) ASSERT_TRUE(pressLiveButton());
  ASSERT_TRUE(QTest::qWaitFor([this] { return data().sequence()->estimator().countedGames() == 6; },
                              4 * DataWindow::kRedrawMs));
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        return data().estimatePanel().label()->text().startsWith(
            QStringLiteral("一様な事前分布から: まだどの設定とも言えない"));
      },
      4 * DataWindow::kRedrawMs))
      << data().estimatePanel().label()->text().toStdString();
  // The counts row waits for the analysis table, made on a worker: it reads "計算中…" until then.
  EXPECT_TRUE(QTest::qWaitFor(
      [this] {
        return data().estimatePanel().countsLabel()->text().startsWith(
            QStringLiteral("回数だけから: まだどの設定とも言えない"));
      },
      20 * DataWindow::kRedrawMs))
      << data().estimatePanel().countsLabel()->text().toStdString();
}

// A Big flag ticked by hand is paid out of a draw of nothing, which the machine's own course
// cannot give: the reading stops before that draw and says so; the day goes on.
TEST_F(DataWindowTest, AFlagTickedByHandStopsTheReadingWhereItWasPaid) {
  for (int game = 0; game < 3; ++game) {
    while (slot().daiMode() != 0) ASSERT_TRUE(pressLiveButton());
    ASSERT_TRUE(pressLiveButton());
  }
  QTest::mouseClick(panel().check1(1), Qt::LeftButton);
  ASSERT_TRUE(slot().BigFlg());
  for (int press = 0; press < 600 && slot().nowMode != 2; ++press) ASSERT_TRUE(pressLiveButton());
  ASSERT_EQ(slot().nowMode, 2) << "the ticked Big never began";
  ASSERT_TRUE(QTest::qWaitFor([this] { return data().sequence()->stopped().has_value(); },
                              4 * DataWindow::kRedrawMs));
  const std::int64_t stoppedAt = data().sequence()->stopped()->draw;
  EXPECT_EQ(stoppedAt, day().counts().draws);
  EXPECT_EQ(data().sequence()->stopped()->fault.field, analysis::DrawField::Paid);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return data().estimatePanel().label()->text().endsWith(
            QStringLiteral("　その日の%1回目の抽選が機械の動きと合わないため、その前までの推定")
                .arg(stoppedAt));
      },
      4 * DataWindow::kRedrawMs))
      << data().estimatePanel().label()->text().toStdString();
  ASSERT_TRUE(pressLiveButton());
  EXPECT_FALSE(boundary.ending());
}

TEST_F(DataWindowTest, TheTableIsMadeAgainWhenTheRateOrHazushiChanges) {
  std::mutex callsMutex;
  std::vector<std::pair<int, std::optional<int>>> calls;
  data().setAnalysis([&](int stopRate, std::optional<int> hazushi) {
    std::lock_guard lock(callsMutex);
    calls.emplace_back(stopRate, hazushi);
    return fakeRows(stopRate, hazushi);
  });
  auto settle = [this] {
    QTest::qWait(20);
    return QTest::qWaitFor([this] { return !data().analysisRunning(); }, 5000);
  };
  ASSERT_TRUE(settle());

  QLineEdit* rate = panel().text1(2);
  rate->setFocus();
  rate->selectAll();
  QTest::keyClicks(rate, QStringLiteral("90"));
  QTest::keyClick(rate, Qt::Key_Return);  // a typed number counts once its edit is finished
  ASSERT_TRUE(settle());
  QTest::mouseClick(panel().check2(), Qt::LeftButton);
  ASSERT_TRUE(settle());
  QLineEdit* games = panel().text1(6);
  games->setFocus();
  games->selectAll();
  QTest::keyClicks(games, QStringLiteral("25"));
  QTest::keyClick(games, Qt::Key_Return);
  ASSERT_TRUE(settle());

  std::lock_guard lock(callsMutex);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), std::make_pair(100, std::optional<int>()));
  EXPECT_EQ(calls.back(), std::make_pair(90, std::optional<int>(25)));
  // Each style is asked for once at most: 100 at start, 90 once typed, the tick at 20 games,
  // then 25 once typed.
  EXPECT_LE(calls.size(), 4u);
  EXPECT_EQ(data().analysisPanel().label()->text(), QStringLiteral("目押し率 90 %　ハズシ 25 G"));
  EXPECT_EQ(data().analysisPanel().table()->item(5, 4)->text(), QStringLiteral("97.15 %"));
}

// 150 typed into the skill-stop rate box plays as 100 (a stop's percent lies below 100): the
// finished edit shows 100, the machine keeps 100, the table is named and made for 100 and the
// saved summary says 100. One figure for one style.
TEST_F(DataWindowTest, ARateAbove100IsOneFigureInTheBoxTheMachineTheTableAndTheSavedSummary) {
  std::mutex callsMutex;
  std::vector<int> rates;
  data().setAnalysis([&](int stopRate, std::optional<int> hazushi) {
    std::lock_guard lock(callsMutex);
    rates.push_back(stopRate);
    return fakeRows(stopRate, hazushi);
  });
  ASSERT_TRUE(QTest::qWaitFor([this] { return !data().analysisRunning(); }, 5000));
  QLineEdit* rate = panel().text1(2);
  typeKeys(rate, QStringLiteral("80"), 5);
  QTest::keyClick(rate, Qt::Key_Return, Qt::NoModifier, 5);
  ASSERT_TRUE(QTest::qWaitFor([this] { return slot().stopRate() == 80; }, 5000));
  typeKeys(rate, QStringLiteral("150"), 5);
  QTest::keyClick(rate, Qt::Key_Return, Qt::NoModifier, 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rate->text() == QStringLiteral("100"); }, 5000))
      << rate->text().toStdString();
  EXPECT_EQ(slot().stopRate(), 100);
  EXPECT_EQ(slot().Text1(2).text(), "100");
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        return !data().analysisRunning() && data().analysisPanel().label()->text() ==
                                                QStringLiteral("目押し率 100 %　ハズシなし");
      },
      5000))
      << data().analysisPanel().label()->text().toStdString();
  {
    std::lock_guard lock(callsMutex);
    for (const int asked : rates) EXPECT_LE(asked, 100);
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString chosen = dir.filePath(QStringLiteral("day"));
  data().saver().setPathChooser([&] { return chosen; });
  QTest::mouseClick(data().saveButton(), Qt::LeftButton);
  QFile summary(DaySaver::summaryPath(chosen));
  ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = summary.readAll().split('\n');
  ASSERT_GE(lines.size(), 2);
  const QList<QByteArray> header = lines[0].split(',');
  const QList<QByteArray> row = lines[1].split(',');
  ASSERT_EQ(header.size(), row.size());
  EXPECT_EQ(row[header.indexOf("stop_rate")], "100");
}

// ---- The play style the window reads is the one the machine plays -----------------------------

// How a typed number is finished: each after the event loop has run, as a player's next action is.
enum class Finish { Enter, Tab, ClickElsewhere, GamePress, AutoPlay };

struct TypedStyle {
  const char* what;
  int box;  // the panel's Text1 index: 2 the skill-stop rate, 6 the hazushi games
  Finish finish;
};

void PrintTo(const TypedStyle& c, std::ostream* out) {
  *out << c.what;
}

class TypedStyleTest : public DataWindowTest, public testing::WithParamInterface<TypedStyle> {
 protected:
  // Waits until the table asked for last is shown and every push is drawn.
  bool settle() {
    QTest::qWait(30);
    return QTest::qWaitFor([this] { return !data().analysisRunning(); }, 5000);
  }
};

TEST_P(TypedStyleTest, TheWindowShowsTheTableAndEstimateOfTheStyleTheMachinePlays) {
  const TypedStyle& c = GetParam();
  std::vector<analysis::SettingRow> estimatedWith;  // the rows the last estimate was made from
  data().setEstimator([&](const DayCounts& counts, const std::vector<analysis::SettingRow>& rows,
                          const analysis::Prior& prior) {
    estimatedWith = rows;
    return fakePosterior(counts, rows, prior);
  });
  data().setAnalysis(&fakeRows);
  data().setRedrawInterval(0);
  if (c.finish == Finish::AutoPlay) typeWhole(window->text2(), QStringLiteral("3"));
  if (c.box == 6) {
    // The games count once the box is ticked; the tick alone reaches the window.
    QTest::mouseClick(panel().check2(), Qt::LeftButton);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(slot().Check2());
    EXPECT_EQ(data().analysisPanel().label()->text(),
              QStringLiteral("目押し率 100 %　ハズシ 20 G"));
  }
  ASSERT_TRUE(settle());

  QLineEdit* box = panel().text1(c.box);
  typeKeys(box, c.box == 2 ? QStringLiteral("80") : QStringLiteral("15"), 20);
  switch (c.finish) {
    case Finish::Enter:
      QTest::keyClick(box, Qt::Key_Return, Qt::NoModifier, 20);
      break;
    case Finish::Tab:
      QTest::keyClick(box, Qt::Key_Tab, Qt::NoModifier, 20);
      break;
    case Finish::ClickElsewhere:
      QTest::mouseClick(window->text2(), Qt::LeftButton, Qt::NoModifier, QPoint(), 20);
      break;
    case Finish::GamePress:
      QTest::qWait(20);
      ASSERT_TRUE(pressLiveButton());
      break;
    case Finish::AutoPlay:
      QTest::qWait(20);
      QTest::mouseClick(window->command2(), Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([this] { return !slot().isAuto(); }, 10000));
      break;
  }
  ASSERT_TRUE(settle());

  // The style the machine plays by ...
  const int stopRate = slot().stopRate();
  const std::optional<int> hazushi =
      slot().Check2() ? std::optional<int>(slot().hazushiGames()) : std::nullopt;
  ASSERT_EQ(stopRate, c.box == 2 ? 80 : 100);
  ASSERT_EQ(hazushi, c.box == 2 ? std::nullopt : std::optional<int>(15));
  // ... is the one the window names, tabulates and estimates with.
  const QString named =
      QStringLiteral("目押し率 %1 %　").arg(stopRate) +
      (hazushi ? QStringLiteral("ハズシ %1 G").arg(*hazushi) : QStringLiteral("ハズシなし"));
  EXPECT_EQ(data().analysisPanel().label()->text().toStdString(), named.toStdString());
  const std::vector<analysis::SettingRow> played = fakeRows(stopRate, hazushi);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(data().analysisPanel().table()->item(r, 4)->text().toStdString(),
              QStringLiteral("%1 %")
                  .arg(100.0 * played[static_cast<std::size_t>(r)].payoutRate, 0, 'f', 2)
                  .toStdString())
        << "setting " << r + 1;
  }
  day().autoStopped();  // one more push, the day unchanged: the estimate is made again
  ASSERT_EQ(estimatedWith.size(), 6u);
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(estimatedWith[r].payoutRate, played[r].payoutRate) << "setting " << r + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothBoxes, TypedStyleTest,
    testing::Values(TypedStyle{"RateByEnter", 2, Finish::Enter},
                    TypedStyle{"RateByTab", 2, Finish::Tab},
                    TypedStyle{"RateByAClickElsewhere", 2, Finish::ClickElsewhere},
                    TypedStyle{"RateByAGamePress", 2, Finish::GamePress},
                    TypedStyle{"RateByAutoPlay", 2, Finish::AutoPlay},
                    TypedStyle{"HazushiByEnter", 6, Finish::Enter},
                    TypedStyle{"HazushiByTab", 6, Finish::Tab},
                    TypedStyle{"HazushiByAClickElsewhere", 6, Finish::ClickElsewhere},
                    TypedStyle{"HazushiByAGamePress", 6, Finish::GamePress},
                    TypedStyle{"HazushiByAutoPlay", 6, Finish::AutoPlay}),
    [](const testing::TestParamInfo<TypedStyle>& param) { return std::string(param.param.what); });

// The program as it starts, with the machine's own exact analysis behind the table.
class ExactDataWindowTest : public DataWindowTest {
 protected:
  // None given: the main window makes the table with the exact analysis of its day's machine.
  DataWindow::AnalysisFunction analysis() override { return {}; }
};

TEST_F(ExactDataWindowTest, TheProgramShowsTheExactAnalysisAndTheDaysPosterior) {
  // The table is made on a worker; the sanitizer build takes its time.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !data().analysisRunning(); }, 120000));
  EXPECT_EQ(data().analysisPanel().table()->item(0, 4)->text(), QStringLiteral("96.33 %"));
  EXPECT_EQ(data().analysisPanel().table()->item(5, 4)->text(), QStringLiteral("112.52 %"));
  EXPECT_EQ(data().analysisPanel().table()->item(0, 1)->text(), QStringLiteral("1/296.3"));
  // Before the first game every setting is as likely: none is named.
  EXPECT_TRUE(QTest::qWaitFor(
      [this] {
        return data().estimatePanel().countsLabel()->text().startsWith(
            QStringLiteral("回数だけから: まだどの設定とも言えない"));
      },
      4 * DataWindow::kRedrawMs))
      << data().estimatePanel().countsLabel()->text().toStdString();
  for (int press = 0; press < 30; ++press) ASSERT_TRUE(pressLiveButton());
  const auto& counts = data().estimatePanel().countsPosterior();
  ASSERT_TRUE(QTest::qWaitFor([&counts] { return counts[0] > 0.0; }, 4 * DataWindow::kRedrawMs));
  EXPECT_NEAR(std::accumulate(counts.begin(), counts.end(), 0.0), 1.0, 1e-9);
  EXPECT_TRUE(data().estimatePanel().countsLabel()->text().contains(QStringLiteral("設定")))
      << data().estimatePanel().countsLabel()->text().toStdString();
}

TEST_F(DataWindowTest, ClosingTheDataWindowLeavesTheProgramRunning) {
  closeByUser(&data());
  EXPECT_TRUE(data().isMinimized());
  EXPECT_FALSE(boundary.ending());
  EXPECT_TRUE(window->isVisible());
  ASSERT_TRUE(pressLiveButton());
}

// ---- Where start-up puts the windows ------------------------------------------------------

// The windows' sizes as the program's windows have them: the main and record windows as
// designed, the data window's least sizes as it measures them.
WindowSizes sizesOf(const MainWindow& window) {
  return {window.size(), window.recordWindow()->size(), RecordWindow::kLeastSize,
          window.dataWindow()->wideLeast(), window.dataWindow()->minimumSize()};
}

// The three framed windows lie inside the screen and none covers another.
void expectApart(const QRect& screen, const WindowSizes& sizes, const WindowPlaces& places) {
  const QMargins frame = WindowPlacement::kFrame;
  auto framed = [&](QPoint at, QSize client) { return QRect(at, client.grownBy(frame)); };
  const QRect m = framed(places.main, sizes.main);
  const QRect r = framed(places.record, places.recordSize);
  const QRect d = framed(places.data, places.dataSize);
  for (const QRect& w : {m, r, d}) EXPECT_TRUE(screen.contains(w)) << w.x() << "," << w.y();
  EXPECT_FALSE(m.intersects(r));
  EXPECT_FALSE(m.intersects(d));
  EXPECT_FALSE(r.intersects(d));
  EXPECT_GE(places.recordSize.width(), sizes.recordLeast.width());
  EXPECT_GE(places.recordSize.height(), sizes.recordLeast.height());
  EXPECT_GE(places.dataSize.width(), sizes.dataLeast.width());
  EXPECT_GE(places.dataSize.height(), sizes.dataLeast.height());
}

using WindowPlacementTest = DataWindowTest;

TEST_F(WindowPlacementTest, EveryCommonScreenHoldsTheThreeWindowsApart) {
  struct Case {
    const char* what;
    QRect screen;
    bool under;  // the data window under the other two, with its panels side by side
  } cases[] = {
      {"1024 x 768", QRect(0, 0, 1024, 768), false},
      {"1024 x 768 with a panel at the bottom", QRect(0, 0, 1024, 740), false},
      {"1280 x 800", QRect(0, 0, 1280, 800), false},
      {"1280 x 1024", QRect(0, 0, 1280, 1024), true},
      {"1920 x 1080", QRect(0, 0, 1920, 1080), true},
      {"a panel on the left", QRect(60, 0, 1220, 1024), true},
  };
  const WindowSizes sizes = sizesOf(*window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto places = WindowPlacement::arrange(c.screen, sizes);
    ASSERT_TRUE(places.has_value());
    expectApart(c.screen, sizes, *places);
    EXPECT_EQ(places->main, c.screen.topLeft());
    EXPECT_EQ(places->data.x() == c.screen.x(), c.under);
    if (c.under) {
      EXPECT_EQ(places->recordSize, sizes.record);
      EXPECT_GE(places->dataSize.width(), sizes.dataWide.width());
      EXPECT_GE(places->dataSize.height(), sizes.dataWide.height());
    }
  }
}

// The record window gives up its third of the column, down to its least, where the data window
// would have less than its least.
TEST(WindowPlacementRoomTest, TheRecordWindowShrinksSoThatTheDataWindowHasItsLeast) {
  const WindowSizes sizes{QSize(461, 538), QSize(513, 515), QSize(320, 150), QSize(986, 424),
                          QSize(420, 457)};
  struct Case {
    const char* what;
    int height;        // of the screen, 1024 wide
    int recordHeight;  // the record window's client area
  } cases[] = {
      {"room for a third", 768, (768 - 64) / 3},
      {"less: the data window's least", 740, 740 - 64 - 457},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect screen(0, 0, 1024, c.height);
    const auto places = WindowPlacement::arrange(screen, sizes);
    ASSERT_TRUE(places.has_value());
    expectApart(screen, sizes, *places);
    EXPECT_EQ(places->recordSize.height(), c.recordHeight);
    EXPECT_EQ(places->dataSize.height(), c.height - 64 - c.recordHeight);
    EXPECT_EQ(places->recordSize.width(), places->dataSize.width());
  }
  // Not even the least of both: the system places them.
  EXPECT_FALSE(WindowPlacement::arrange(QRect(0, 0, 1024, 640), sizes).has_value());
}

TEST_F(WindowPlacementTest, AScreenTooSmallForTheWindowsLeavesThePlacesToTheSystem) {
  struct Case {
    const char* what;
    QRect screen;
  } cases[] = {
      {"800 x 600", QRect(0, 0, 800, 600)},
      {"too low for the main window", QRect(0, 0, 1920, 500)},
      {"1024 x 768 at twice the scale", QRect(0, 0, 512, 384)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WindowPlacement::arrange(c.screen, sizesOf(*window)).has_value()) << c.what;
  }
}

}  // namespace
}  // namespace pachislot::uitest
