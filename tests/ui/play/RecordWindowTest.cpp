// The record window: its grid under the fixed header row, rows as bonuses end, filling the window
// on every resize, and a close by the user that only minimises it.
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include "UiTestSupport.h"
#include "record/Score.h"
#include "ui/widgets/Twips.h"

namespace pachislot::uitest {
namespace {

// Makes the record of one bonus for the grid. The kind, money, Big games and medals vary from test
// to test; the other figures are fixed, so a row can be checked against the literals "-12", "345",
// "6789" and "3". The caller owns the record until it hands it to the grid's append().
std::unique_ptr<Score> record(bool isBig, std::int32_t gold, std::int16_t games,
                              std::int16_t medals) {
  auto score = std::make_unique<Score>();
  score->isBig = isBig;
  score->Gold = gold;
  score->Tounyu = -12;
  score->Hamari = 345;
  score->sCounter = 6789;
  score->setInGames(games);
  score->inJacs = 3;
  score->Medals = medals;
  return score;
}

// Rows go in through the score graph's ScoreGrid1 and are read back from the window, so each test
// that appends covers the way from the grid's data to the cells on screen.
class RecordWindowTest : public MainWindowTest {
 protected:
  RecordWindow& records() { return *window->recordWindow(); }
  ScoreGrid& grid() { return tarnis().scoreGraph().ScoreGrid1; }
};

TEST_F(RecordWindowTest, TheHeaderRowAndOneEmptyRowBeforeTheFirstBonus) {
  EXPECT_EQ(records().windowTitle(), QStringLiteral("記録"));
  // At 96 dpi a pixel is 15 twips, which makes this 513 by 515 pixels.
  EXPECT_EQ(records().size(), Twips::size(7695, 7725));
  QTableWidget* table = records().grid();
  ASSERT_EQ(table->columnCount(), 8);
  const char* const headers[] = {"投資", "投入",        "ゲーム数",  "子役ｶｳﾝﾀ",
                                 "絵柄", "Big内ｹﾞｰﾑ数", "JACｹﾞｰﾑ数", "獲得枚数"};
  for (int c = 0; c < 8; ++c) {
    // cellText() counts the header as row 0, so records start at row 1, while the table's
    // rowCount() leaves the header out.
    EXPECT_EQ(records().cellText(0, c), QString::fromUtf8(headers[c])) << "column " << c;
  }
  EXPECT_TRUE(table->horizontalHeader()->isVisible());
  EXPECT_FALSE(table->verticalHeader()->isVisible());
  EXPECT_EQ(table->rowCount(), 1);  // grid row 1, still empty
  EXPECT_TRUE(records().cellText(1, 0).isEmpty());
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(RecordWindowTest, RecordsAppearRowByRow) {
  grid().append(record(true, 3000, 28, 360));
  // The first record takes the empty row that was already there, so the count stays at 1; only the
  // second record adds a row.
  EXPECT_EQ(records().grid()->rowCount(), 1);
  const char* const firstRow[] = {"3000", "-12", "345", "6789", "Big", "28", "3", "360"};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(records().cellText(1, c), QString::fromUtf8(firstRow[c])) << "column " << c;
  }
  grid().append(record(false, 0, 0, 100));
  EXPECT_EQ(records().grid()->rowCount(), 2);
  EXPECT_TRUE(records().cellText(2, 0).isEmpty());  // no money spent
  EXPECT_EQ(records().cellText(2, 4), QStringLiteral("Reg"));
  EXPECT_TRUE(records().cellText(2, 5).isEmpty());  // a Reg has no Big games
}

TEST_F(RecordWindowTest, AFigureWiderThanItsColumnWidensIt) {
  grid().append(record(true, 1234567890, 30, 350));
  const QString shown = records().cellText(1, 0);
  ASSERT_EQ(shown, QStringLiteral("1234567890"));
  // Measured in the table's own font, so the check holds whatever font the platform gives.
  EXPECT_GE(records().grid()->columnWidth(0),
            records().grid()->fontMetrics().horizontalAdvance(shown));
}

TEST_F(RecordWindowTest, AUserCloseMinimisesTheWindowWithAllRowsKept) {
  grid().append(record(true, 1000, 30, 350));
  grid().append(record(true, 0, 29, 401));
  ASSERT_NE(records().windowHandle(), nullptr);
  closeByUser(&records());
  // Qt counts a minimised window as still visible, so both checks hold together.
  EXPECT_TRUE(records().isMinimized());
  EXPECT_TRUE(records().isVisible());
  EXPECT_EQ(tarnis().scoreGraph().WindowState(), 1);
  EXPECT_EQ(records().grid()->rowCount(), 2);
  EXPECT_EQ(records().cellText(2, 7), QStringLiteral("401"));
  EXPECT_FALSE(boundary.ending());

  // Bonuses keep going into the minimised window.
  grid().append(record(false, 0, 0, 99));
  EXPECT_EQ(records().grid()->rowCount(), 3);
}

TEST_F(RecordWindowTest, AProgramCloseIsLetThrough) {
  // close() returns true only if the window accepts the close, so the window must tell this call
  // from a close by the user.
  EXPECT_TRUE(records().close());
  EXPECT_FALSE(records().isVisible());
  EXPECT_FALSE(tarnis().scoreGraph().isShown());
}

TEST_F(RecordWindowTest, TheGridFillsTheClientAreaAfterEveryResize) {
  // geometry() is in the parent's coordinates and rect() starts at 0,0, so they are equal only if
  // the grid covers the whole window.
  EXPECT_EQ(records().grid()->geometry(), records().rect());
  for (const QSize size : {QSize(300, 200), QSize(900, 700), Twips::size(7695, 7725)}) {
    records().resize(size);
    // Lets pending resize events be handled before the sizes are read.
    QTest::qWait(1);
    EXPECT_EQ(records().size(), size);
    EXPECT_EQ(records().grid()->geometry(), QRect(QPoint(0, 0), size));
  }
}

// While the day's setting is hidden the counter column stays empty, for the records there and
// those to come; shown again, it holds every record's counter.
TEST_F(RecordWindowTest, TheCounterColumnStaysEmptyWhileTheSettingIsHidden) {
  // One record goes in before the hiding and one during it, since the two reach the empty cell by
  // different ways.
  grid().append(record(true, 3000, 28, 360));
  records().setCounterConcealed(true);
  EXPECT_EQ(records().cellText(1, ScoreGrid::kCounterCol), QString());
  EXPECT_EQ(records().cellText(0, ScoreGrid::kCounterCol), QStringLiteral("子役ｶｳﾝﾀ"));
  grid().append(record(false, 0, 0, 100));
  EXPECT_EQ(records().cellText(2, ScoreGrid::kCounterCol), QString());
  // The next column still shows its text: only the counter is held back.
  EXPECT_EQ(records().cellText(2, ScoreGrid::kCounterCol + 1), QStringLiteral("Reg"));
  records().setCounterConcealed(false);
  EXPECT_EQ(records().cellText(1, ScoreGrid::kCounterCol), QStringLiteral("6789"));
  // This row was added while the column was hidden, so its counter must have been kept although it
  // was not shown.
  EXPECT_EQ(records().cellText(2, ScoreGrid::kCounterCol), QStringLiteral("6789"));
}

}  // namespace
}  // namespace pachislot::uitest
