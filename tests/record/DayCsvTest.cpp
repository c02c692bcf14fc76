// The day as CSV text: the record grid's rows under its header row, the series as
// game,net_medals, and the game log draw by draw.
#include "record/DayCsv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pachislot {
namespace {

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
  EXPECT_EQ(recordsCsv(grid), "投資,投入,ゲーム数,子役ｶｳﾝﾀ,絵柄,Big内ｹﾞｰﾑ数,JACｹﾞｰﾑ数,獲得枚数\n");
  grid.append(record(true, 3000, 456, 28, 360));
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
  for (std::size_t g = 1; g <= DayData::kSeriesCap + 1; ++g) {
    game.medalsBet = static_cast<std::int64_t>(g);
    day.settledGame(game);
  }
  const std::string csv = seriesCsv(day);
  EXPECT_EQ(csv.substr(0, 30), "game,net_medals\n2,-2\n4,-4\n6,-6");
  EXPECT_NE(csv.find("\n65536,-65536\n"), std::string::npos);
}

TEST(DayCsvTest, TheGameLogHasOneLinePerDrawWithItsKindRoleBetAndPayout) {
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
  EXPECT_EQ(gameLogCsv({}, names), "draw,kind,role,bet,paid\n");
  // A log kept from the middle of a day numbers its draws from there.
  EXPECT_EQ(gameLogCsv(std::span(log).first(2), names, 5001),
            "draw,kind,role,bet,paid\n"
            "5001,ordinary,big,3,15\n"
            "5002,big,none,3,0\n");
}

}  // namespace
}  // namespace pachislot
