// The record grid: headers, one row per appended record with its empty cells, and the average
// medals per Big and per Reg.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/GridDisplay.h"
#include "record/ScoreGrid.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot {
namespace {

// Records what the grid sends to its display, keeping the last row count, the last column count
// and the last text sent for each cell, so a test can compare them after the calls.
class FakeGridDisplay final : public GridDisplay {
 public:
  void setRows(int r) override { rows = r; }
  void setCols(int c) override { cols = c; }
  void setCell(int row, int col, std::string_view text) override {
    cells[{row, col}] = std::string(text);
  }
  // Both counts start at -1, which no grid reports, so a count that was never sent cannot pass for
  // a real one.
  int rows = -1;
  int cols = -1;
  std::map<std::pair<int, int>, std::string> cells;
};

// The arguments do not follow the column order: medals come second here but are shown in the last
// column, and the word for isBig stands in column 4. The record is returned as a unique_ptr
// because append takes it over.
std::unique_ptr<Score> record(bool isBig, std::int16_t medals, std::int32_t gold = 0,
                              std::int32_t tounyu = 0, std::int16_t hamari = 0,
                              std::int32_t counter = 0, std::int16_t games = 0,
                              std::int16_t jacs = 0) {
  auto s = std::make_unique<Score>();
  s->isBig = isBig;
  s->Medals = medals;
  s->Gold = gold;
  s->Tounyu = tounyu;
  s->Hamari = hamari;
  s->sCounter = counter;
  s->setInGames(games);
  s->inJacs = jacs;
  return s;
}

using Row = std::array<std::string, ScoreGrid::kCols>;

// Reads the row back through TextMatrix, so a whole row is compared at once and a wrong text in
// any column fails the check.
Row rowOf(const ScoreGrid& g, int r) {
  Row row;
  for (int c = 0; c < ScoreGrid::kCols; ++c) row[static_cast<std::size_t>(c)] = g.TextMatrix(r, c);
  return row;
}

TEST(ScoreGridTest, ANewGridShowsTheHeadersAndOneEmptyRowAndAveragesZero) {
  ScoreGrid g;
  EXPECT_EQ(g.Cols(), 8);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 0);
  // The grid never shows fewer than two rows: the header and an empty row, which the first record
  // fills instead of adding one.
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(rowOf(g, 0), (Row{"投資", "投入", "ゲーム数", "子役ｶｳﾝﾀ", "絵柄", "Big内ｹﾞｰﾑ数",
                              "JACｹﾞｰﾑ数", "獲得枚数"}));
  EXPECT_EQ(rowOf(g, 1), Row{});
  EXPECT_EQ(g.getBigMedalAverage(), 0.0f);
  EXPECT_EQ(g.getRegMedalAverage(), 0.0f);
  EXPECT_EQ(g.first(), nullptr);
  EXPECT_EQ(g.recordCount(), 0);
}

TEST(ScoreGridTest, EachRecordFillsItsRowWithEmptyCellsWhereNothingIsToShow) {
  struct Case {
    const char* what;
    bool isBig;
    std::int16_t medals;
    std::int32_t gold, tounyu;
    std::int16_t hamari;
    std::int32_t counter;
    std::int16_t games, jacs;
    Row shown;
  };
  // A gold of 0 or below and a games figure of 0 leave their cells empty, while a 0 in Tounyu,
  // Hamari or the counter is shown as "0". The Reg case stores 25 games but shows none, since a
  // Reg record reports 0 games.
  const Case cases[] = {
      {"a Big",
       true,
       402,
       3000,
       151,
       147,
       -2891,
       28,
       3,
       {"3000", "151", "147", "-2891", "Big", "28", "3", "402"}},
      {"a Reg with games stored",
       false,
       122,
       1000,
       60,
       25,
       0,
       25,
       1,
       {"1000", "60", "25", "0", "Reg", "", "1", "122"}},
      {"no money spent and more paid than bet",
       true,
       330,
       0,
       -12,
       9,
       480,
       30,
       2,
       {"", "-12", "9", "480", "Big", "30", "2", "330"}},
      {"a Big with no small-role games and a loss",
       true,
       -4,
       -1000,
       0,
       0,
       0,
       0,
       3,
       {"", "0", "0", "0", "Big", "", "3", "-4"}},
  };
  // One grid takes all the cases, so each record must land in the row below the one before.
  ScoreGrid g;
  int row = 0;
  for (const Case& c : cases) {
    g.append(record(c.isBig, c.medals, c.gold, c.tounyu, c.hamari, c.counter, c.games, c.jacs));
    ++row;
    EXPECT_EQ(rowOf(g, row), c.shown) << c.what;
    // The row count is 2 after the first record, because it took the empty row, then 3, 4 and 5.
    EXPECT_EQ(g.Rows(), std::max(2, row + 1)) << c.what;
  }
  EXPECT_EQ(g.recordCount(), 4);
}

TEST(ScoreGridTest, RecordsAreLinkedInTheOrderTheyWereAppended) {
  ScoreGrid g;
  auto a = record(true, 1);
  auto b = record(false, 2);
  auto c = record(true, 3);
  // The addresses are taken before the moves, which leave a, b and c null. They stay valid because
  // the grid keeps the very same objects.
  const Score* pa = a.get();
  const Score* pb = b.get();
  const Score* pc = c.get();
  g.append(std::move(a));
  EXPECT_EQ(g.first(), pa);
  EXPECT_EQ(g.Rows(), 2);
  g.append(std::move(b));
  EXPECT_EQ(g.Rows(), 3);
  g.append(std::move(c));
  EXPECT_EQ(g.first(), pa);
  EXPECT_EQ(pa->getNext(), pb);
  EXPECT_EQ(pb->getNext(), pc);
  EXPECT_EQ(pc->getNext(), nullptr);
  // Appending null is ignored: the count stays at 3 and the rows at 4, the header and three
  // records.
  g.append(nullptr);
  EXPECT_EQ(g.recordCount(), 3);
  EXPECT_EQ(g.Rows(), 4);
}

TEST(ScoreGridTest, AveragesAreTheMeanMedalsOfEachKindInSinglePrecision) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, std::int16_t>> records;  // isBig, Medals
    float big;
    const char* bigShown;
    float reg;
    const char* regShown;
  };
  // Worked values: 350 + 360 + 401 = 1111, and 1111 / 3 is 370.33334 as a single. In the extremes
  // the first two medals already sum to 65534, past 16 bits, so the sum must be kept wider; the
  // total 32766 / 3 is 10922. A kind without records averages 0 rather than dividing by zero.
  const Case cases[] = {
      {"three Bigs", {{true, 350}, {true, 360}, {true, 401}}, 370.33334f, "370.3333", 0.0f, "0"},
      {"mixed",
       {{true, 400}, {false, 100}, {true, 300}, {false, 111}},
       350.0f,
       "350",
       105.5f,
       "105.5"},
      {"losses", {{false, -5}, {false, 2}}, 0.0f, "0", -1.5f, "-1.5"},
      {"extremes", {{true, 32767}, {true, 32767}, {true, -32768}}, 10922.0f, "10922", 0.0f, "0"},
  };
  for (const Case& c : cases) {
    ScoreGrid g;
    for (const auto& [isBig, medals] : c.records) g.append(record(isBig, medals));
    EXPECT_EQ(g.getBigMedalAverage(), c.big) << c.what;
    EXPECT_EQ(singleText(g.getBigMedalAverage()), c.bigShown) << c.what;
    EXPECT_EQ(g.getRegMedalAverage(), c.reg) << c.what;
    EXPECT_EQ(singleText(g.getRegMedalAverage()), c.regShown) << c.what;
  }
}

TEST(ScoreGridTest, ADisplayAttachedLateIsShownTheWholeGridAndThenEachNewCell) {
  ScoreGrid g;
  // This record is appended before there is a display, so its cells can reach the display only
  // when setDisplay sends the whole grid.
  g.append(record(false, 122, 0, 60, 25, 7, 0, 1));
  FakeGridDisplay d;
  g.setDisplay(&d);
  EXPECT_EQ(d.rows, 2);
  EXPECT_EQ(d.cols, 8);
  EXPECT_EQ((d.cells[{0, 3}]), "子役ｶｳﾝﾀ");
  EXPECT_EQ((d.cells[{1, 4}]), "Reg");
  // Reading an absent key from the map also gives an empty text, so this shows only that no other
  // text was sent for the cell.
  EXPECT_EQ((d.cells[{1, 0}]), "");
  g.append(record(true, 400, 2000, 100, 3, 0, 30, 3));
  EXPECT_EQ(d.rows, 3);
  EXPECT_EQ((d.cells[{2, 0}]), "2000");
  EXPECT_EQ((d.cells[{2, 5}]), "30");
  EXPECT_EQ((d.cells[{2, 7}]), "400");
}

TEST(ScoreGridTest, ACellOutsideTheGridIsASubscriptError) {
  ScoreGrid g;
  // An empty grid has rows 0 to 1 and columns 0 to 7; each pair is one step outside on one side.
  for (const auto& [r, c] :
       {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 8}, std::pair{1, -1}}) {
    try {
      (void)g.TextMatrix(r, c);
      ADD_FAILURE() << "no error for " << r << "," << c;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
}

}  // namespace
}  // namespace pachislot
