// The history window over a real database of days in a temporary folder, used with the mouse: the
// table of days newest first with their totals, a day's slump graph and records on a click, the
// day deleted only after its question is answered "消す", the day being played kept, and the
// table written out as CSV (a failed write said so).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QScatterSeries>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include "UiTestSupport.h"
#include "record/ScoreGrid.h"
#include "store/DayReader.h"
#include "store/DayStore.h"
#include "ui/data/SlumpPanel.h"
#include "ui/kept/HistoryWindow.h"

namespace pachislot::uitest {
namespace {

// Builds one kept record of either kind. A Reg gets 0 in its first and sixth fields, and the
// records table shows those zeros as empty cells. The fixed -512 is what the tests look for in the
// small-role counter column, so changing it here breaks their expected texts.
KeptBonus bonus(bool isBig, std::int16_t hamari, std::int16_t medals) {
  return {isBig ? 2000 : 0,
          45,
          hamari,
          -512,
          isBig,
          static_cast<std::int16_t>(isBig ? 14 : 0),
          static_cast<std::int16_t>(isBig ? 3 : 1),
          medals};
}

// The kept days as a damaged file would give them: the whole list fails, or one day's records.
class FailingReader final : public DayReader {
 public:
  // Holds the wrapped reader by reference and passes on what it does not fail itself, so the real
  // store has to outlive this object.
  explicit FailingReader(DayReader& kept) : m_kept(kept) {}
  bool isOpen() const noexcept override { return true; }
  StoreStatus listDays(std::vector<DaySummary>& days) const override {
    // Counted before the failure is considered, so a refused read of the list counts as well.
    ++lists;
    if (failsList) return {StoreFault::Corrupt, "the list is damaged"};
    return m_kept.listDays(days);
  }
  StoreStatus readBonuses(std::int64_t dayId, std::vector<KeptBonus>& bonuses) const override {
    // Only the records of this one day fail; its summary and its series still come through from
    // the wrapped reader.
    if (dayId == failingDay) return {StoreFault::Corrupt, "its records are damaged"};
    return m_kept.readBonuses(dayId, bonuses);
  }
  StoreStatus readSeries(std::int64_t dayId, KeptSeries& series) const override {
    return m_kept.readSeries(dayId, series);
  }
  StoreStatus deleteDay(std::int64_t dayId) override { return m_kept.deleteDay(dayId); }

  StoreStatus readDay(std::int64_t dayId, std::optional<DaySummary>& day) const override {
    ++dayReads;
    return m_kept.readDay(dayId, day);
  }

  bool failsList = false;
  std::int64_t failingDay = 0;
  // The counters are mutable because the reading methods that raise them are const in DayReader.
  mutable int dayReads = 0;
  mutable int lists = 0;

 private:
  DayReader& m_kept;
};

class HistoryWindowTest : public testing::Test {
 protected:
  // Commits three days from oldest to newest and opens the window on them. The figures are chosen
  // together: the rows, odds and totals the tests expect are worked out from them, so a number
  // changed here has to be followed through those texts.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_pStore = std::make_unique<DayStore>(m_dir.path());
    ASSERT_TRUE(m_pStore->open().ok());

    DaySummary first;
    first.startedAt = "2026-10-30T19:02:00+09:00";
    first.savedAt = "2026-10-30T21:40:00+09:00";
    first.style = {6, false, {100, std::nullopt}, 7.0};
    first.games = 3000;
    first.bigs = 12;
    first.regs = 7;
    first.netMedals = 850;
    first.moneySpent = 15000;
    first.balance = 12100;
    // estimateFrom is left unset on this day, which is why its estimate is expected with the mark
    // for an older day's counts.
    first.estimate = std::array<double, kKeptSettings>{0.01, 0.02, 0.03, 0.04, 0.3, 0.6};
    ASSERT_TRUE(m_pStore
                    ->commit(first, std::vector<KeptBonus>{bonus(true, 120, 402)},
                             KeptSeries{1, {-3, -6, 396}, {{2, -6, true}}}, "s")
                    .ok());
    // commit has filled in the id of the summary it was given; ending the day depends on that, as
    // does m_ids below.
    ASSERT_TRUE(m_pStore->endDay(first.id, "2026-10-30T21:40:00+09:00").ok());

    DaySummary second;
    second.startedAt = "2026-10-31T10:15:00+09:00";
    second.savedAt = "2026-10-31T12:00:00+09:00";
    second.style = {1, false, {80, 20}, 5.5};
    second.games = 2000;
    second.bigs = 4;
    second.regs = 3;
    second.netMedals = -1200;
    second.moneySpent = 25000;
    second.balance = -24000;
    const std::vector<KeptBonus> records = {bonus(true, 300, 380), bonus(false, 5, 104),
                                            bonus(true, 611, 399)};
    KeptSeries series;
    // One point a game, falling three medals every five games. The minus applies before the
    // integer division, which cuts toward zero: game 1 gives -3/5 = 0, game 5 gives -3, and game
    // 2000 gives -1200, the day's netMedals.
    for (int g = 1; g <= 2000; ++g) series.points.push_back(-(g * 3) / 5);
    // The games of the markers are the running sums of the third field of the records: 300, then
    // 300 + 5 = 305, then 305 + 611 = 916.
    series.markers = {{300, -180, true}, {305, 150, false}, {916, -100, true}};
    ASSERT_TRUE(m_pStore->commit(second, records, series, "s").ok());
    ASSERT_TRUE(m_pStore->endDay(second.id, "2026-10-31T12:00:00+09:00").ok());

    // This day is neither ended nor given a balance, so it stands for the unfinished day in the
    // table and for the one day without a balance in the totals.
    DaySummary today;
    today.startedAt = "2026-11-01T09:00:00+09:00";
    today.savedAt = "2026-11-01T09:30:00+09:00";
    today.style = {4, false, {100, std::nullopt}, 7.0};
    today.games = 100;
    today.netMedals = -300;
    today.moneySpent = 2000;
    ASSERT_TRUE(m_pStore->commit(today, {}, KeptSeries{}, "s").ok());
    // The same order as the table's rows before any sort, so m_ids[r] is the day in row r until a
    // test adds or removes one.
    m_ids = {today.id, second.id, first.id};

    window = std::make_unique<HistoryWindow>(m_pStore.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // The window goes first, while the store it was given is still there.
  void TearDown() override { window.reset(); }

  // Clicks the row of the table as the player does.
  void clickRow(int row) {
    QTableView* table = window->table();
    // visualRect answers in the viewport's coordinates, so the click has to be sent to the
    // viewport and not to the table itself.
    const QRect cell = table->visualRect(table->model()->index(row, HistoryWindow::kGames));
    // A row that does not exist gives an invalid rectangle. The assertion leaves only this helper:
    // the test is marked failed but runs on after the call.
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QString cell(int row, int column) const { return window->cellText(row, column); }

  RecordingBoundary boundary;
  // Members are destroyed in reverse order, so the folder, declared before the store and the
  // window, is removed after both are gone.
  QTemporaryDir m_dir;
  std::unique_ptr<DayStore> m_pStore;
  std::vector<std::int64_t> m_ids;  // newest first
  std::unique_ptr<HistoryWindow> window;
};

TEST_F(HistoryWindowTest, TheTableListsTheDaysNewestFirstWithTheirFiguresAndTotals) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("履歴"));
  ASSERT_EQ(window->rowCount(), 3);
  // The odds are games over bonuses to one decimal: 2000 / 3 gives 1/666.7 and 3000 / 7 gives
  // 1/428.6. With no bonus there is nothing to divide by and the cell shows dashes.
  const QStringList expected[] = {
      {"2026-11-01 09:00", "未終了", "4", "100%", "-", "7枚", "100", "0", "0", "---", "---", "-300",
       "2000", "---", ""},
      {"2026-10-31 10:15", "12:00", "1", "80%", "20", "5.5枚", "2000", "4", "3", "1/500.0",
       "1/666.7", "-1200", "25000", "-24000", ""},
      {"2026-10-30 19:02", "21:40", "6", "100%", "-", "7枚", "3000", "12", "7", "1/250.0",
       "1/428.6", "+850", "15000", "+12100", "設定6 60% (回数・旧)"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < HistoryWindow::kColumns; ++c) {
      EXPECT_EQ(cell(r, c), expected[r].at(c)) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(
      window->table()->model()->headerData(HistoryWindow::kBalance, Qt::Horizontal).toString(),
      QStringLiteral("収支"));
  // The balance adds only the days that have one, 12100 - 24000 = -11900, and counts the other
  // apart. The medals are 850 - 1200 - 300 = -650, and the odds come from the summed games, 5100 /
  // 16 = 318.75, not from an average of the days' odds.
  EXPECT_EQ(window->totals()->text(),
            QStringLiteral("通算 3日　通算収支 -11900円 (収支なしの日 1)　差枚 -650枚　ゲーム数 "
                           "5100　BIG 16 (1/318.8)　REG 10 (1/510.0)"));
  EXPECT_FALSE(window->problem()->isVisible());
  EXPECT_FALSE(window->deleteButton()->isEnabled()) << "no day picked yet";
}

// A day whose estimate leaves settings tied at the top names none of them.
TEST_F(HistoryWindowTest, AnEstimateTiedAtTheTopNamesNoSettingAndEachSaysWhichEstimateItIs) {
  using From = std::optional<DaySummary::EstimateFrom>;
  // The cases cover a tie of all six, a tie of two, and a near tie where 0.4 against 0.39 is still
  // enough to name setting 2. The last two share their numbers, so only the source of the estimate
  // can change the text.
  const struct {
    std::array<double, kKeptSettings> estimate;
    From from;
    const char* shown;
  } cases[] = {
      {{1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6},
       DaySummary::EstimateFrom::Sequence,
       "同率 17% (抽選)"},
      {{0.0, 0.4, 0.0, 0.4, 0.2, 0.0}, DaySummary::EstimateFrom::Counts, "同率 40% (回数)"},
      {{0.0, 0.4, 0.0, 0.39, 0.21, 0.0}, DaySummary::EstimateFrom::Sequence, "設定2 40% (抽選)"},
      // A day kept before the estimate said which it was: its counts', said so.
      {{0.0, 0.4, 0.0, 0.39, 0.21, 0.0}, std::nullopt, "設定2 40% (回数・旧)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    DaySummary day;
    // Later than every day of the fixture, so the new day is in row 0.
    day.startedAt = "2026-11-02T09:00:00+09:00";
    day.savedAt = "2026-11-02T09:30:00+09:00";
    day.estimate = c.estimate;
    day.estimateFrom = c.from;
    ASSERT_TRUE(m_pStore->commit(day, {}, KeptSeries{}, "s").ok());
    window->reload();
    EXPECT_EQ(cell(0, HistoryWindow::kEstimate), QString::fromUtf8(c.shown));
    // Each case starts at the same time as the one before, so its day is removed to leave row 0 to
    // the next. The window still shows it until the next reload.
    ASSERT_TRUE(m_pStore->deleteDay(day.id).ok());
  }
}

TEST_F(HistoryWindowTest, OnANarrowScreenTheButtonsStayInTheWindowAndTheTotalsWrap) {
  // The width a 1024 x 768 screen leaves the window, and less.
  for (const int width : {1016, 800, 640}) {
    window->resize(width, window->height());
    // Lets the event loop run, so that the layout has settled at the new width before it is
    // measured.
    QTest::qWait(20);
    SCOPED_TRACE(width);
    // A window cannot be made narrower than its minimum width, so a layout that needs more room
    // shows here as a width above the one asked for.
    ASSERT_LE(window->width(), width) << "the window asks for more than the screen has";
    for (const QWidget* button : {static_cast<QWidget*>(window->deleteButton()),
                                  static_cast<QWidget*>(window->exportButton())}) {
      const QRect inWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(window->rect().contains(inWindow)) << button->objectName().toStdString();
      // Being inside the window is not enough: a button squeezed below its size hint would cut its
      // text.
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    const QLabel* totals = window->totals();
    // At a narrow width the text needs more lines, and the label must have grown to the height
    // they take.
    EXPECT_GE(totals->height(), totals->heightForWidth(totals->width()));
  }
}

TEST_F(HistoryWindowTest, ClickingADayShowsItsSlumpGraphAndItsRecordsAsTheRecordWindowDoes) {
  clickRow(1);
  EXPECT_EQ(window->selectedDay(), m_ids[1]);
  QTableWidget* records = window->records();
  ASSERT_EQ(records->rowCount(), 3);
  EXPECT_EQ(records->horizontalHeaderItem(3)->text(), QStringLiteral("子役ｶｳﾝﾀ"));
  const QStringList firstRow = {"2000", "45", "300", "-512", "Big", "14", "3", "380"};
  const QStringList secondRow = {"", "45", "5", "-512", "Reg", "", "1", "104"};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(records->item(0, c)->text(), firstRow.at(c)) << "column " << c;
    EXPECT_EQ(records->item(1, c)->text(), secondRow.at(c)) << "column " << c;
  }
  // Game 0 and one point a game, each the day's net medals.
  const QList<QPointF> points = window->slumpPanel().slumpSeries()->points();
  // 2000 kept points and the origin, which puts the point of game g at index g.
  ASSERT_EQ(points.size(), 2001);
  EXPECT_EQ(points[0], QPointF(0, 0));
  EXPECT_EQ(points[5], QPointF(5, -3));
  EXPECT_EQ(points[2000], QPointF(2000, -1200));
  EXPECT_EQ(window->slumpPanel().currentLabel()->text(),
            QStringLiteral("総ゲーム数 2000　差枚 -1200 枚"));
  // The three markers are split by kind into two series, so index 1 here is the second Big, at
  // game 916, although it is the third bonus of the day.
  ASSERT_EQ(window->slumpPanel().bigMarkers()->count(), 2);
  EXPECT_EQ(window->slumpPanel().bigMarkers()->at(1), QPointF(916, -100));
  ASSERT_EQ(window->slumpPanel().regMarkers()->count(), 1);
  EXPECT_EQ(window->slumpPanel().regMarkers()->at(0), QPointF(305, 150));
  EXPECT_TRUE(window->deleteButton()->isEnabled());

  clickRow(2);
  // Picking another day replaces what was shown and adds nothing to it: one record, and the origin
  // with three points.
  EXPECT_EQ(window->records()->rowCount(), 1);
  EXPECT_EQ(window->slumpPanel().slumpSeries()->points().size(), 4);
  // The day keeps only three points but counts 3000 games, and the axis has to reach the games.
  EXPECT_GE(window->slumpPanel().gamesAxis()->max(), 3000.0);
  clickRow(0);  // a day of 100 games after one of 3000
  EXPECT_LE(window->slumpPanel().gamesAxis()->max(), 1000.0) << "the axes fit the day picked";
}

TEST_F(HistoryWindowTest, ADayGoesOnlyAfterItsQuestionIsAnsweredToDeleteIt) {
  clickRow(1);
  {
    // The answerer is in place before the click, because what it saw is read as soon as mouseClick
    // returns. The braces end it before the second one is made.
    BoxAnswerer keep(QStringLiteral("やめる"));
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(keep.shown, 1);
    EXPECT_TRUE(keep.text.contains(QStringLiteral("2026-10-31 10:15"))) << keep.text.toStdString();
    EXPECT_TRUE(keep.text.contains(QStringLiteral("消しますか"))) << keep.text.toStdString();
  }
  // The store is asked directly, so the check does not rest on what the window chooses to show.
  std::vector<DaySummary> days;
  ASSERT_TRUE(m_pStore->listDays(days).ok());
  EXPECT_EQ(days.size(), 3u);
  EXPECT_EQ(window->rowCount(), 3);

  {
    BoxAnswerer remove(QStringLiteral("消す"));
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(remove.shown, 1);
  }
  ASSERT_TRUE(m_pStore->listDays(days).ok());
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].id, m_ids[0]);
  EXPECT_EQ(days[1].id, m_ids[2]);
  std::vector<KeptBonus> records;
  // Reading the records of a deleted day succeeds and gives none, so the status alone would not
  // show that they are gone.
  ASSERT_TRUE(m_pStore->readBonuses(m_ids[1], records).ok());
  EXPECT_TRUE(records.empty());
  ASSERT_EQ(window->rowCount(), 2);
  EXPECT_EQ(cell(1, HistoryWindow::kStart), QStringLiteral("2026-10-30 19:02"));
  // Of the two days left only the oldest has a balance, so the sum is its 12100.
  EXPECT_TRUE(window->totals()->text().startsWith(QStringLiteral("通算 2日　通算収支 +12100円")))
      << window->totals()->text().toStdString();
  EXPECT_EQ(window->records()->rowCount(), 0) << "nothing picked after the delete";
}

TEST_F(HistoryWindowTest, TheDayBeingPlayedIsMarkedAndCannotBeDeleted) {
  window->setCurrentDay(m_ids[0]);
  EXPECT_EQ(cell(0, HistoryWindow::kEnd), QStringLiteral("打ち中"));
  clickRow(0);
  EXPECT_EQ(window->selectedDay(), m_ids[0]);
  EXPECT_FALSE(window->deleteButton()->isEnabled());
  EXPECT_FALSE(window->deleteButton()->toolTip().isEmpty());
  // Would answer with the delete if a question came up. Calling deleteSelected directly goes round
  // the disabled button, so the refusal has to be in the method too.
  BoxAnswerer any(QStringLiteral("消す"));
  window->deleteSelected();
  EXPECT_EQ(any.shown, 0);
  std::vector<DaySummary> days;
  ASSERT_TRUE(m_pStore->listDays(days).ok());
  EXPECT_EQ(days.size(), 3u);
}

TEST_F(HistoryWindowTest, TheTableIsWrittenOutAsCsvAndAFailedWriteIsSaid) {
  const QString path = QDir(m_dir.path()).filePath(QStringLiteral("history.csv"));
  // The chooser supplies the path the export writes to, so the test decides it without picking a
  // file by hand.
  window->setPathChooser([path] { return path; });
  QTest::mouseClick(window->exportButton(), Qt::LeftButton);
  QFile file(path);
  // Opened without text translation, so the comparison below is byte for byte, line ends included.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::vector<DaySummary> days;
  ASSERT_TRUE(m_pStore->listDays(days).ok());
  EXPECT_EQ(file.readAll().toStdString(), historyCsv(days));

  // The folders on this path do not exist, so the file cannot be created and the export has to
  // report it.
  const QString nowhere = QDir(m_dir.path()).filePath(QStringLiteral("no/such/folder/h.csv"));
  window->setPathChooser([nowhere] { return nowhere; });
  BoxAnswerer seen(QStringLiteral("OK"));
  QTest::mouseClick(window->exportButton(), Qt::LeftButton);
  EXPECT_EQ(seen.shown, 1);
  EXPECT_TRUE(seen.text.contains(nowhere)) << seen.text.toStdString();
  EXPECT_FALSE(QFile::exists(nowhere));
}

// The window reads the days only through its reader: what the reader cannot give is said where
// it would show, and the rest stays as it was.
TEST_F(HistoryWindowTest, ADayOrAListTheReaderCannotGiveIsSaidWhereItWouldShow) {
  FailingReader reader(*m_pStore);
  reader.failingDay = m_ids[1];
  // Giving the window another reader makes it read the list at once; no reload is needed before
  // the rows are checked.
  window->setStore(&reader);
  ASSERT_EQ(window->rowCount(), 3);
  clickRow(1);
  EXPECT_EQ(window->dayTitle()->text(),
            QStringLiteral("この日を読めません: its records are damaged"));
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 1)
      << "the origin alone, none of its games";
  clickRow(2);
  EXPECT_TRUE(window->dayTitle()->text().startsWith(QStringLiteral("2026-10-30 19:02 からの日")))
      << window->dayTitle()->text().toStdString();
  // A fault in one day is told in that day's title. The problem label is for the list as a whole
  // and stays hidden.
  EXPECT_FALSE(window->problem()->isVisible());

  reader.failsList = true;
  window->reload();
  // The rows read earlier are dropped when the list fails, so old days do not stand beside the
  // message.
  EXPECT_EQ(window->rowCount(), 0);
  EXPECT_TRUE(window->problem()->isVisible());
  EXPECT_EQ(window->problem()->text(), QStringLiteral("履歴を読めません: the list is damaged"));
  window->setStore(m_pStore.get());
  EXPECT_EQ(window->rowCount(), 3);
}

TEST(HistoryWindowNoStoreTest, WithoutADatabaseTheWindowSaysSoAndShowsNoDay) {
  RecordingBoundary boundary;
  HistoryWindow window(nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(window.problem()->isVisible());
  EXPECT_FALSE(window.problem()->text().isEmpty());
  EXPECT_EQ(window.rowCount(), 0);
  // With no store to read, a reload must leave a reason set from outside as it is and not put back
  // the window's own text.
  window.setProblem(QStringLiteral("別の pachislot がこのフォルダを使っています。"));
  window.reload();
  EXPECT_EQ(window.problem()->text(),
            QStringLiteral("別の pachislot がこのフォルダを使っています。"));
}

// A hidden day shows "?" for its setting, and no small-role counter in its records, while it can
// still be guessed; guessed or ended, its setting is shown marked as played hidden.
TEST_F(HistoryWindowTest, AHiddenDayKeepsItsSettingFromTheTableUntilItIsGuessedOrEnded) {
  DaySummary hidden;
  hidden.startedAt = "2026-11-02T09:00:00+09:00";
  hidden.savedAt = "2026-11-02T10:00:00+09:00";
  // The second value marks the day as played hidden; the setting 5 is kept in the database all the
  // while.
  hidden.style = {5, true, {100, std::nullopt}, 7.0};
  hidden.games = 900;
  hidden.drawnFrom = std::array<double, kKeptSettings>{1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(m_pStore
                  ->commit(hidden, std::vector<KeptBonus>{bonus(true, 120, 402)},
                           KeptSeries{1, {-3, -6, 396}, {{2, -6, true}}}, "s")
                  .ok());
  window->reload();
  ASSERT_EQ(window->rowCount(), 4);
  EXPECT_EQ(cell(0, HistoryWindow::kSetting), QStringLiteral("?"));
  clickRow(0);
  ASSERT_EQ(window->records()->rowCount(), 1);
  EXPECT_EQ(window->records()->item(0, ScoreGrid::kCounterCol)->text(), QString());
  // Only the counter's cell is blanked. The next column still names the bonus, so the columns have
  // not shifted.
  EXPECT_EQ(window->records()->item(0, ScoreGrid::kCounterCol + 1)->text(), QStringLiteral("Big"));
  // The hidden day has taken row 0, so the fixture's second day is now in row 2.
  clickRow(2);
  ASSERT_EQ(window->records()->rowCount(), 3);
  EXPECT_EQ(window->records()->item(0, ScoreGrid::kCounterCol)->text(), QStringLiteral("-512"))
      << "an open day's records show the counter";

  // The guess alone reveals the setting: this day is never ended, and its counter comes back as
  // well.
  PracticeDay guessed;
  guessed.dayId = hidden.id;
  guessed.setting = 5;
  guessed.guess = SettingGuess::high();
  ASSERT_TRUE(m_pStore->addPractice(guessed).ok());
  window->reload();
  EXPECT_EQ(cell(0, HistoryWindow::kSetting), QStringLiteral("5 (伏)"));
  clickRow(0);
  EXPECT_EQ(window->records()->item(0, ScoreGrid::kCounterCol)->text(), QStringLiteral("-512"));

  DaySummary ended = hidden;
  // Id 0 makes the commit add a new day; with the copied id it would write over the guessed one.
  // Both days start at the same time, and the checks of row 0 rely on the later commit being
  // listed first.
  ended.id = 0;
  ended.style.setting = 2;
  ASSERT_TRUE(m_pStore->commit(ended, {}, KeptSeries{}, "s").ok());
  window->reload();
  EXPECT_EQ(cell(0, HistoryWindow::kSetting), QStringLiteral("?"));
  ASSERT_TRUE(m_pStore->endDay(ended.id, "2026-11-02T11:00:00+09:00").ok());
  window->reload();
  EXPECT_EQ(cell(0, HistoryWindow::kSetting), QStringLiteral("2 (伏)"));
}

// A commit with the window open reads the one day committed: its row changes in place (a new day
// comes in at the top), the totals follow, the list is not read again and the day picked stays
// picked.
TEST_F(HistoryWindowTest, ACommitWithTheWindowOpenChangesOnlyItsOwnRowAndTheTotals) {
  FailingReader reader(*m_pStore);
  window->setStore(&reader);
  ASSERT_EQ(window->rowCount(), 3);
  clickRow(1);
  ASSERT_EQ(window->selectedDay(), m_ids[1]);
  // Taken after setStore has read the list, so any rise from here on would come from a commit.
  const int lists = reader.lists;

  std::optional<DaySummary> today;
  // Read through the store and not through the counting reader, so dayReads counts only what the
  // window asks for.
  ASSERT_TRUE(m_pStore->readDay(m_ids[0], today).ok());
  ASSERT_TRUE(today.has_value());
  today->games = 450;
  today->bigs = 2;
  today->netMedals = 120;
  // The summary still carries its id, so this rewrites the day in place.
  ASSERT_TRUE(m_pStore->commit(*today, {}, KeptSeries{}, "s").ok());
  window->dayCommitted(m_ids[0]);
  EXPECT_EQ(reader.lists, lists) << "the list is not read for a commit";
  EXPECT_EQ(reader.dayReads, 1);
  ASSERT_EQ(window->rowCount(), 3);
  EXPECT_EQ(cell(0, HistoryWindow::kGames), QStringLiteral("450"));
  EXPECT_EQ(cell(0, HistoryWindow::kBigOdds), QStringLiteral("1/225.0"));
  EXPECT_EQ(cell(1, HistoryWindow::kGames), QStringLiteral("2000"));
  EXPECT_EQ(window->selectedDay(), m_ids[1]);
  // Only this day's share has moved: games 5100 - 100 + 450 = 5450, medals -650 + 300 + 120 =
  // -230, and Bigs 16 + 2 = 18.
  EXPECT_EQ(window->totals()->text(),
            QStringLiteral("通算 3日　通算収支 -11900円 (収支なしの日 1)　差枚 -230枚　ゲーム数 "
                           "5450　BIG 18 (1/302.8)　REG 10 (1/545.0)"));

  DaySummary next;
  next.startedAt = "2026-11-02T09:00:00+09:00";
  next.savedAt = next.startedAt;
  next.games = 7;
  next.balance = 500;
  ASSERT_TRUE(m_pStore->commit(next, {}, KeptSeries{}, "s").ok());
  window->dayCommitted(next.id);
  EXPECT_EQ(reader.lists, lists);
  ASSERT_EQ(window->rowCount(), 4);
  EXPECT_EQ(cell(0, HistoryWindow::kStart), QStringLiteral("2026-11-02 09:00"));
  // The pick follows the day and not the row number: the new day on top has pushed it from row 1
  // to row 2.
  EXPECT_EQ(window->selectedDay(), m_ids[1]);
  EXPECT_TRUE(window->totals()->text().startsWith(QStringLiteral("通算 4日　通算収支 -11400円")))
      << window->totals()->text().toStdString();
  // As a reload reads them.
  const std::vector<DaySummary> followed = window->days();
  window->reload();
  EXPECT_EQ(window->days(), followed);

  ASSERT_TRUE(m_pStore->deleteDay(next.id).ok());
  // The same call for a day the store no longer has takes its row out.
  window->dayCommitted(next.id);
  EXPECT_EQ(window->rowCount(), 3);
}

// A click on a column's header sorts by it, a second click the other way; a commit puts its row
// where the sort wants it. The day picked stays picked.
TEST_F(HistoryWindowTest, ClickingAColumnsHeaderSortsByItAndAgainTheOtherWay) {
  QHeaderView* header = window->table()->horizontalHeader();
  auto clickHeader = [header](int column) {
    // Aims at the middle of the section, since a press near its edge would take hold of the resize
    // handle instead of sorting.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  };
  auto column = [this](int c) {
    QStringList texts;
    for (int r = 0; r < window->rowCount(); ++r) texts << cell(r, c);
    return texts;
  };
  clickRow(1);
  ASSERT_EQ(window->selectedDay(), m_ids[1]);
  clickHeader(HistoryWindow::kGames);
  EXPECT_EQ(column(HistoryWindow::kGames), (QStringList{"100", "2000", "3000"}));
  EXPECT_EQ(window->selectedDay(), m_ids[1]);
  clickHeader(HistoryWindow::kGames);
  EXPECT_EQ(column(HistoryWindow::kGames), (QStringList{"3000", "2000", "100"}));
  // A column newly clicked starts ascending whatever the last one's direction was. Ascending odds
  // go from the most frequent, 1/250.0, to the day with none.
  clickHeader(HistoryWindow::kBigOdds);
  EXPECT_EQ(column(HistoryWindow::kBigOdds), (QStringList{"1/250.0", "1/500.0", "---"}))
      << "a day without a Big has the longest odds";
  clickHeader(HistoryWindow::kBalance);
  // The day without a balance sorts below even the largest loss.
  EXPECT_EQ(column(HistoryWindow::kBalance), (QStringList{"---", "-24000", "+12100"}));
  // Two clicks, because the first returns to this column ascending and the second turns it to
  // descending for the commit below.
  clickHeader(HistoryWindow::kGames);
  clickHeader(HistoryWindow::kGames);
  std::optional<DaySummary> today;
  ASSERT_TRUE(m_pStore->readDay(m_ids[0], today).ok());
  today->games = 2500;
  ASSERT_TRUE(m_pStore->commit(*today, {}, KeptSeries{}, "s").ok());
  window->dayCommitted(m_ids[0]);
  // The day had 100 games and stood last; with 2500 it has to move between the other two without
  // another click.
  EXPECT_EQ(column(HistoryWindow::kGames), (QStringList{"3000", "2500", "2000"}));
  EXPECT_EQ(window->selectedDay(), m_ids[1]);
  clickHeader(HistoryWindow::kStart);
  EXPECT_EQ(column(HistoryWindow::kStart),
            (QStringList{"2026-10-30 19:02", "2026-10-31 10:15", "2026-11-01 09:00"}));
}

// One row holding a value out of its range: it is shown, marked damaged with the reason as its
// tip and over its graph; the other days read as they are.
TEST_F(HistoryWindowTest, ADamagedRowIsShownMarkedAndTheOtherDaysStillRead) {
  {
    // The table is altered over the store's own connection, past the checks of commit. The braces
    // end the query before the window reads again.
    QSqlQuery query(QSqlDatabase::database(m_pStore->connectionName()));
    ASSERT_TRUE(query.exec(
        QStringLiteral("UPDATE days SET drawn_from = '1,1' WHERE id = %1").arg(m_ids[1])));
  }
  window->reload();
  ASSERT_EQ(window->rowCount(), 3);
  EXPECT_FALSE(window->problem()->isVisible());
  EXPECT_EQ(cell(1, HistoryWindow::kEnd), QStringLiteral("12:00 (破損)"));
  EXPECT_EQ(cell(2, HistoryWindow::kEnd), QStringLiteral("21:40"));
  // The tip is read from the games column, not from the cell that carries the mark, so the reason
  // is to be found elsewhere on the row too.
  const QString tip =
      window->table()->model()->index(1, HistoryWindow::kGames).data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.contains(QStringLiteral("drawn_from"))) << tip.toStdString();
  clickRow(1);
  EXPECT_TRUE(window->dayTitle()->text().contains(QStringLiteral("一部を読めません")))
      << window->dayTitle()->text().toStdString();
  EXPECT_EQ(window->records()->rowCount(), 3) << "its records read";
}

}  // namespace
}  // namespace pachislot::uitest
