// The day as CSV text: the record grid's rows under its header row, the series as
// game,net_medals, the summary row the setting estimate reads, and the game log draw by draw.
#include "record/DayCsv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pachislot {
namespace {

// Builds one closed bonus record for the grid. The hamari of 123 and the counter of -450 are the
// same in every record, so expected rows differ just in the arguments and in what follows from
// isBig: "Big" or "Reg", and 3 or 1 JAC games.
std::unique_ptr<Score> record(bool isBig, std::int32_t gold, std::int32_t tounyu,
                              std::int16_t games, std::int16_t medals) {
  auto score = std::make_unique<Score>();
  score->isBig = isBig;
  score->Gold = gold;
  score->Tounyu = tounyu;
  score->Hamari = 123;
  score->sCounter = -450;
  score->setInGames(games);
  score->inJacs = isBig ? 3 : 1;
  score->Medals = medals;
  return score;
}

TEST(DayCsvTest, TheRecordsFollowTheGridsHeaderRowColumnForColumn) {
  ScoreGrid grid;
  // An empty grid still gives the header row.
  EXPECT_EQ(recordsCsv(grid), "投資,投入,ゲーム数,子役ｶｳﾝﾀ,絵柄,Big内ｹﾞｰﾑ数,JACｹﾞｰﾑ数,獲得枚数\n");
  grid.append(record(true, 3000, 456, 28, 360));
  // The Reg passes 0 for both gold and games, and both come out as empty fields, whereas the
  // negative -12 is written as it is.
  grid.append(record(false, 0, -12, 0, 98));
  EXPECT_EQ(recordsCsv(grid),
            "投資,投入,ゲーム数,子役ｶｳﾝﾀ,絵柄,Big内ｹﾞｰﾑ数,JACｹﾞｰﾑ数,獲得枚数\n"
            "3000,456,123,-450,Big,28,3,360\n"
            ",-12,123,-450,Reg,,1,98\n");
}

TEST(DayCsvTest, TheSeriesHasOneLinePerPointAtItsGame) {
  DayData day;
  EXPECT_EQ(seriesCsv(day), "game,net_medals\n");
  SettledGame game;
  game.counted = true;
  // Bets and payouts are running totals of the day, not amounts per game, so the nets are 0 - 3 =
  // -3, 15 - 6 = 9 and 15 - 9 = 6.
  const std::int64_t paid[] = {0, 15, 15};
  for (int g = 1; g <= 3; ++g) {
    game.medalsBet = 3 * g;
    game.medalsPaid = paid[g - 1];
    day.settledGame(game);
  }
  EXPECT_EQ(seriesCsv(day), "game,net_medals\n1,-3\n2,9\n3,6\n");
}

TEST(DayCsvTest, APointPastTheCapIsWrittenAtItsStride) {
  DayData day;
  SettledGame game;
  game.counted = true;
  // One game more than the cap makes the series halve itself to a stride of 2, which leaves the
  // even games. Nothing is paid and the bet total equals the game number, so the net after game g
  // is -g.
  for (std::size_t g = 1; g <= DayData::kSeriesCap + 1; ++g) {
    game.medalsBet = static_cast<std::int64_t>(g);
    day.settledGame(game);
  }
  const std::string csv = seriesCsv(day);
  // The header with its newline takes 16 characters and the first three points take 14 more, so
  // the 30 characters end just before the newline after "6,-6".
  EXPECT_EQ(csv.substr(0, 30), "game,net_medals\n2,-2\n4,-4\n6,-6");
  EXPECT_NE(csv.find("\n65536,-65536\n"), std::string::npos);
}

TEST(DayCsvTest, TheSummaryRowHoldsTheCountsThePlayStyleTheSettingAndThePrior) {
  SummaryRow summary;
  summary.counts.games = 6000;
  summary.counts.bigs = 25;
  summary.counts.regs = 14;
  summary.counts.bigGames = 250;
  summary.counts.bigBells = 110;
  summary.counts.jacIns = 74;
  summary.counts.bonusInDraws = 76;
  summary.counts.longestRun = 900;  // not part of the summary
  const char* const header =
      "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,hazushi,setting,prior\n";
  // With the style untouched, the stop rate is written as 100, while hazushi, setting and prior
  // stay empty.
  EXPECT_EQ(summaryCsv(summary), std::string(header) + "6000,25,14,250,110,74,76,100,,,\n");
  summary.style.stopRate = 80;
  summary.style.hazushi = 20;
  summary.setting = 6;
  // The prior holds commas itself, so its field has to be quoted to remain one column.
  summary.prior = "1,1,1,1,2,2";
  EXPECT_EQ(summaryCsv(summary),
            std::string(header) + "6000,25,14,250,110,74,76,80,20,6,\"1,1,1,1,2,2\"\n");
  // A day kept before the bonus-ins were counted: they are not there.
  summary.counts.bonusInsCounted = false;
  // The one flag empties both jac_ins and bonus_in_draws, although the counts still hold 74 and
  // 76.
  EXPECT_EQ(summaryCsv(summary),
            std::string(header) + "6000,25,14,250,110,,,80,20,6,\"1,1,1,1,2,2\"\n");
}

TEST(DayCsvTest, TheGameLogHasOneLinePerDrawWithItsKindRoleBetAndPayout) {
  // A draw's role is an index into these names. The comma in the third one forces quoting, and
  // role 7 in the last draw has no name, so its number is written instead.
  const std::vector<std::string> names = {"none", "big", "ba,r"};
  const std::vector<DrawRecord> log = {{DrawKind::Ordinary, 1, 3, 15},
                                       {DrawKind::Big, 0, 3, 0},
                                       {DrawKind::Jac, 2, 1, 15},
                                       {DrawKind::Ordinary, 0, 0, 0},
                                       {DrawKind::Ordinary, 7, 3, 0}};
  EXPECT_EQ(gameLogCsv(log, names),
            "draw,kind,role,bet,paid\n"
            "1,ordinary,big,3,15\n"
            "2,big,none,3,0\n"
            "3,jac,\"ba,r\",1,15\n"
            "4,ordinary,none,0,0\n"
            "5,ordinary,7,3,0\n");
  // An empty log gives the header alone.
  EXPECT_EQ(gameLogCsv({}, names), "draw,kind,role,bet,paid\n");
  // A log kept from the middle of a day numbers its draws from there.
  EXPECT_EQ(gameLogCsv(std::span(log).first(2), names, 5001),
            "draw,kind,role,bet,paid\n"
            "5001,ordinary,big,3,15\n"
            "5002,big,none,3,0\n");
}

// A log whose bonus draws were kept back writes the style of every stop beside it; the marks of
// a log shown in the open change nothing of it.
TEST(DayCsvTest, AConcealedLogWritesTheStyleOfEveryStop) {
  const std::vector<std::string> names = {"none", "big"};
  const std::vector<DrawRecord> log = {{DrawKind::Ordinary, 0, 3, 0},
                                       {DrawKind::Ordinary, 0, 3, 15},
                                       {DrawKind::Big, 0, 3, 0},
                                       {DrawKind::Big, 0, 3, 0}};
  // Each mark starts with the zero-based index of the first draw it applies to and holds until the
  // next mark: draw 2, at index 1, still takes 40,0,1 from the mark at 0.
  const std::vector<StyleMark> marks = {
      {0, {40, 0, true}}, {2, {40, 20, true}}, {3, {80, 20, false}}};
  // A single concealed mark is enough to add the three columns to every row, including draw 4,
  // whose own mark is not concealed.
  EXPECT_EQ(gameLogCsv(log, names, 1, marks),
            "draw,kind,role,bet,paid,stop_rate,hazushi,concealed\n"
            "1,ordinary,none,3,0,40,0,1\n"
            "2,ordinary,none,3,15,40,0,1\n"
            "3,big,none,3,0,40,20,1\n"
            "4,big,none,3,0,80,20,0\n");
  // The second mark's index, 2, lies beyond the single draw passed in.
  const std::vector<StyleMark> open = {{0, {40, 0, false}}, {2, {80, 20, false}}};
  EXPECT_EQ(gameLogCsv(std::span(log).first(1), names, 1, open),
            "draw,kind,role,bet,paid\n"
            "1,ordinary,none,3,0\n");
}

}  // namespace
}  // namespace pachislot
