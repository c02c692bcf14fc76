// The day's data on its own: the series one value per counted game and its thinning past the cap,
// the markers, the bonus list, the counts (the current run, the day's highest and lowest net, the
// hamari distribution) and the pace at which a display is given the day.
#include "record/DayData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/FakeDataDisplay.h"

namespace pachislot {
namespace {

using testing_support::FakeDataDisplay;

// Net medals after counted game g in these tests: bet 3 a game, paid a pattern that goes up and
// down, so that every game's value differs from its neighbours'.
std::int64_t betAfter(std::int64_t g) {
  return 3 * g;
}
// With the bet of 3 a game the net is 5 * (g % 7) - g. It climbs by 4 a game and drops by 31 at
// every multiple of 7: 24 after game 6, -7 after game 7.
std::int64_t paidAfter(std::int64_t g) {
  return 2 * g + (g % 7) * 5;
}
std::int32_t netAfter(std::int64_t g) {
  return static_cast<std::int32_t>(paidAfter(g) - betAfter(g));
}

// The medals are the day's totals after game g, not the amounts of that one game: game 2 carries a
// bet of 6 and a payout of 14, a net of 8.
SettledGame counted(std::int64_t g, bool autoPlay = false) {
  SettledGame game;
  game.counted = true;
  game.medalsBet = betAfter(g);
  game.medalsPaid = paidAfter(g);
  game.autoPlay = autoPlay;
  return game;
}

// Both ends are included, and a range with from above to plays nothing. Since the totals are
// worked out from g alone, a later call has to go on at the next number or the net would jump.
void playCounted(DayData& day, std::int64_t from, std::int64_t to, bool autoPlay = false) {
  for (std::int64_t g = from; g <= to; ++g) day.settledGame(counted(g, autoPlay));
}

TEST(DayDataTest, ANewDayIsEmpty) {
  DayData day;
  EXPECT_TRUE(day.series().empty());
  EXPECT_TRUE(day.markers().empty());
  EXPECT_EQ(day.stride(), 1);
  EXPECT_EQ(day.counts().games, 0);
  EXPECT_EQ(day.counts().netMedals(), 0);
  EXPECT_EQ(day.lastCountedNet(), 0);
}

// A new point that no longer fits makes the series drop every other value and double its stride.
// Game cap + 1 leaves cap / 2 points at stride 2 and adds none, being odd; game cap + 2 adds the
// next one. At twice the cap the series is full again, game 2 * cap + 1 falls between two points,
// and game 2 * cap + 2 forces stride 4.
TEST(DayDataTest, TheSeriesHoldsEveryCountedGameUpToTheCapThenHalvesItsResolution) {
  constexpr auto kCap = static_cast<std::int64_t>(DayData::kSeriesCap);
  struct Case {
    const char* what;
    std::int64_t games;
    std::int64_t stride;
    std::size_t points;
  } cases[] = {
      {"one game", 1, 1, 1},
      {"a 32767-game day", 32767, 1, 32767},
      {"exactly the cap", kCap, 1, DayData::kSeriesCap},
      {"one past the cap", kCap + 1, 2, DayData::kSeriesCap / 2},
      {"two past the cap", kCap + 2, 2, DayData::kSeriesCap / 2 + 1},
      {"twice the cap", 2 * kCap, 2, DayData::kSeriesCap},
      {"twice the cap and one", 2 * kCap + 1, 2, DayData::kSeriesCap},
      {"twice the cap and two", 2 * kCap + 2, 4, DayData::kSeriesCap / 2},
      {"five times the cap and three", 5 * kCap + 3, 8,
       static_cast<std::size_t>((5 * kCap + 3) / 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayData day;
    playCounted(day, 1, c.games);
    ASSERT_EQ(day.stride(), c.stride);
    ASSERT_EQ(day.series().size(), c.points);
    ASSERT_LE(day.series().size(), DayData::kSeriesCap);
    for (std::size_t i = 0; i < day.series().size(); ++i) {
      // Point i belongs to game (i + 1) * stride, so at stride 4 the first point is game 4. The
      // ASSERT ends the test at the first wrong point, which spares the output thousands of
      // failures.
      const auto game = static_cast<std::int64_t>(i + 1) * day.stride();
      ASSERT_EQ(day.series()[i], netAfter(game)) << "point " << i << ", game " << game;
    }
    EXPECT_EQ(day.counts().games, c.games);
    // The last counted net follows each counted game even when that game has no point of its own,
    // as with game cap + 1 at stride 2.
    EXPECT_EQ(day.lastCountedNet(), netAfter(c.games));
    EXPECT_EQ(day.counts().netMedals(), netAfter(c.games));
  }
}

TEST(DayDataTest, GamesOfABonusAddNoPointButTheirMedalsCountInTheNextOne) {
  DayData day;
  playCounted(day, 1, 2);
  SettledGame bonusGame;  // not counted: paid 15 over a bet of 3
  bonusGame.medalsBet = betAfter(2) + 3;
  bonusGame.medalsPaid = paidAfter(2) + 15;
  day.settledGame(bonusGame);
  EXPECT_EQ(day.series().size(), 2u);
  EXPECT_EQ(day.counts().games, 2);
  // The bonus game moves the totals to a bet of 9 and a payout of 29, a net of 20. The last
  // counted net stays at the 8 of game 2, because it changes only with a counted game.
  EXPECT_EQ(day.counts().netMedals(), netAfter(2) + 12);
  EXPECT_EQ(day.lastCountedNet(), netAfter(2));

  SettledGame next;
  next.counted = true;
  next.medalsBet = bonusGame.medalsBet + 3;
  next.medalsPaid = bonusGame.medalsPaid;
  day.settledGame(next);
  ASSERT_EQ(day.series().size(), 3u);
  // The third point takes in the bonus game's gain: 8 + 12 - 3 = 17. The totals carry it over, so
  // nothing has to be added up separately.
  EXPECT_EQ(day.series()[2], netAfter(2) + 12 - 3);
}

TEST(DayDataTest, AMarkerSitsAtTheGameWhereEachBonusBeganAndABonusInsideAnotherHasItsOwn) {
  DayData day;
  day.bonusStarted(false);  // a Reg before any counted game
  playCounted(day, 1, 10);
  day.bonusStarted(true);
  // The second start comes before the first bonus has ended, and a single bonusEnded follows the
  // two. Each start must still leave its own marker, at the same game and net because no counted
  // game lies between.
  day.bonusStarted(false);  // a Reg taken inside the Big
  day.bonusEnded();
  playCounted(day, 11, 25);
  day.bonusStarted(true);
  day.bonusEnded();

  // The marker's net is that of the last counted game: 0 before any game, 5 after game 10 and -5
  // after game 25.
  const std::vector<DayMarker> expected = {
      {0, 0, false}, {10, netAfter(10), true}, {10, netAfter(10), false}, {25, netAfter(25), true}};
  ASSERT_EQ(day.markers().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(day.markers()[i].game, expected[i].game);
    EXPECT_EQ(day.markers()[i].netMedals, expected[i].netMedals);
    EXPECT_EQ(day.markers()[i].isBig, expected[i].isBig);
  }
  EXPECT_EQ(day.counts().bigs, 2);
  EXPECT_EQ(day.counts().regs, 2);
}

TEST(DayDataTest, TheLongestRunIsTheMostCountedGamesBetweenTwoBonusStarts) {
  struct Case {
    const char* what;
    std::vector<int> runs;  // counted games before each bonus start, the last run left open
    std::int64_t longest;
  } cases[] = {
      {"no bonus at all", {500}, 500},
      {"the first run is the longest", {300, 120, 40}, 300},
      {"the open run is the longest", {120, 40, 700}, 700},
      {"a bonus right after another", {0, 0, 5}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayData day;
    std::int64_t g = 0;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      // A run of 0 gives a range that ends before it begins, so no game is played and two bonus
      // starts follow each other directly.
      playCounted(day, g + 1, g + c.runs[i]);
      g += c.runs[i];
      // No bonus follows the last run, so the longest run has to include the one still open: {120,
      // 40, 700} gives 700. Big and Reg alternate, since either kind ends a run.
      if (i + 1 < c.runs.size()) day.bonusStarted(i % 2 == 0);
    }
    EXPECT_EQ(day.counts().longestRun, c.longest);
  }
}

TEST(DayDataTest, BellsJacInsAndBonusInDrawsCountOnlyInBigSmallRoleGames) {
  struct Game {
    bool bigGame;
    bool bell;
    bool jacIn;
    bool bonusInDrawn;
  };
  // Four of the six are Big games. The fourth entry has a bell, a JAC-in and a bonus-in draw
  // outside a Big game, and none of them may count; that leaves 2 bells, 1 JAC-in and 2 bonus-in
  // draws.
  const Game games[] = {{true, true, false, false}, {true, false, true, true},
                        {true, false, false, true}, {false, true, true, true},
                        {true, true, false, false}, {false, false, false, false}};
  DayData day;
  for (const Game& g : games) {
    SettledGame game;
    game.bigGame = g.bigGame;
    game.bell = g.bell;
    game.jacIn = g.jacIn;
    game.bonusInDrawn = g.bonusInDrawn;
    day.settledGame(game);
  }
  EXPECT_EQ(day.counts().bigGames, 4);
  EXPECT_EQ(day.counts().bigBells, 2);
  EXPECT_EQ(day.counts().jacIns, 1);
  EXPECT_EQ(day.counts().bonusInDraws, 2);
  // Every settled game is a draw, whatever its kind, but none of these is marked as counted, so
  // the day's games stay at 0.
  EXPECT_EQ(day.counts().draws, 6);
  EXPECT_EQ(day.counts().games, 0);
}

TEST(DayDataTest, TheBonusListHasEachBonusWithItsGameHamariAndMedalsOnceItsRecordIsClosed) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  playCounted(day, 1, 130);
  day.bonusStarted(true);
  // The run starts again at the bonus start, not at its end. That is why the Reg inside the Big
  // gets a hamari of 0.
  EXPECT_EQ(day.counts().currentRun, 0);
  ASSERT_EQ(display.bonuses.size(), 1u);
  // The display already has the bonus when it starts, marked as not ended; its medals follow once
  // the record is closed.
  EXPECT_FALSE(display.bonuses[0].ended);
  day.bonusClosed(-20);  // a Reg taken inside the Big closes the Big's record first
  day.bonusStarted(false);
  day.bonusClosed(104);
  day.bonusEnded();
  playCounted(day, 131, 1350);
  // 1350 - 130 = 1220 games since the last bonus start, which becomes the next bonus's hamari.
  EXPECT_EQ(day.counts().currentRun, 1220);
  day.bonusStarted(true);
  day.bonusClosed(360);
  day.bonusEnded();
  playCounted(day, 1351, 1360);

  struct Expected {
    std::int64_t game, hamari;
    std::int32_t medals;
    bool isBig;
  } expected[] = {{130, 130, -20, true}, {130, 0, 104, false}, {1350, 1220, 360, true}};
  ASSERT_EQ(day.bonuses().size(), std::size(expected));
  ASSERT_EQ(display.bonuses.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    // The day's own list and the display's copy must agree entry by entry, so the later closing of
    // a bonus has to reach an entry the display was given earlier.
    for (const DayBonus& b : {day.bonuses()[i], display.bonuses[i]}) {
      EXPECT_EQ(b.game, expected[i].game);
      EXPECT_EQ(b.hamari, expected[i].hamari);
      EXPECT_EQ(b.medals, expected[i].medals);
      EXPECT_EQ(b.isBig, expected[i].isBig);
      EXPECT_TRUE(b.ended);
    }
  }
  EXPECT_EQ(day.counts().currentRun, 10);
  HamariBins bins{};
  bins[0] = 1;   // the Reg inside the Big
  bins[1] = 1;   // 130 games
  bins[10] = 1;  // 1220 games: 1000 and more
  EXPECT_EQ(day.counts().hamariBins, bins);
}

TEST(DayDataTest, TheHamariBinsAreHundredsOfGamesAndTheLastHoldsAThousandAndMore) {
  struct Case {
    std::int64_t hamari;
    std::size_t bin;
  } cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {999, 9}, {1000, 10}, {32767, 10}, {-1, 0}};
  // The bin is the number of whole hundreds, held between 0 and 10: 199 goes to bin 1, 32767 to
  // bin 10 instead of 327, and -1 to bin 0.
  for (const Case& c : cases) EXPECT_EQ(hamariBin(c.hamari), c.bin) << c.hamari;
}

TEST(DayDataTest, TheHighestAndLowestNetCountEverySettledGameAndStartAtZero) {
  DayData day;
  // Bet and paid are running totals, so each call states the whole day so far.
  auto settle = [&day](std::int64_t bet, std::int64_t paid, bool counted) {
    SettledGame game;
    game.counted = counted;
    game.medalsBet = bet;
    game.medalsPaid = paid;
    day.settledGame(game);
  };
  settle(3, 0, true);  // -3
  // The day's start at 0 counts as a value, so a day that has only lost has a highest net of 0.
  EXPECT_EQ(day.counts().highestNet, 0);
  EXPECT_EQ(day.counts().lowestNet, -3);
  settle(6, 0, true);     // -6
  settle(9, 400, false);  // +391 in a bonus game: higher than any counted game
  settle(12, 400, true);  // +388
  // 391 comes from the uncounted game (400 - 9) and stays when the next game brings the net down
  // to 388. The series alone could not give this value, as it has no point for that game.
  EXPECT_EQ(day.counts().highestNet, 391);
  EXPECT_EQ(day.counts().lowestNet, -6);
  EXPECT_EQ(day.counts().netMedals(), 388);
}

TEST(DayDataTest, JacInsCountOnlyInBigSmallRoleGames) {
  DayData day;
  // Only the first pair has both flags, so a Big game without a JAC-in and a JAC-in outside a Big
  // game each add nothing.
  for (const auto& [bigGame, jacIn] : {std::pair{true, true}, {true, false}, {false, true}}) {
    SettledGame game;
    game.bigGame = bigGame;
    game.jacIn = jacIn;
    day.settledGame(game);
  }
  EXPECT_EQ(day.counts().jacIns, 1);
}

TEST(DayDataTest, TheGameLogKeepsEveryDrawInOrderUpToItsCapAndTheDisplaySeesIt) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  const DrawRecord first{DrawKind::Ordinary, 3, 3, 8};
  const DrawRecord second{DrawKind::Big, 7, 3, 4};
  // A draw with no bet and no payout is logged like the others, so the log keeps one entry per
  // draw.
  const DrawRecord free{DrawKind::Ordinary, 0, 0, 0};
  for (const DrawRecord& draw : {first, second, free}) {
    SettledGame game;
    game.draw = draw;
    day.settledGame(game);
  }
  ASSERT_EQ(day.log().size(), 3u);
  EXPECT_EQ(day.log()[0], first);
  EXPECT_EQ(day.log()[1], second);
  EXPECT_EQ(day.log()[2], free);
  ASSERT_EQ(display.log.size(), 3u);
  EXPECT_EQ(display.log[2], free);
  // Detaching the display here keeps the long loop below from pushing the day after each of its
  // games, as these are played by hand.
  day.setDisplay(nullptr);
  // Past the cap the log stops; the draws are still counted.
  SettledGame game;
  game.draw = second;
  // Three draws are already logged, so the loop settles kLogCap + 2 more: kLogCap - 3 of them fill
  // the log and the last 5 are only counted. The entries kept are the earliest ones, as the third
  // draw still in place shows.
  for (std::size_t i = day.log().size(); i < DayData::kLogCap + 5; ++i) day.settledGame(game);
  EXPECT_EQ(day.log().size(), DayData::kLogCap);
  EXPECT_EQ(day.counts().draws, static_cast<std::int64_t>(DayData::kLogCap) + 5);
  EXPECT_EQ(day.log()[2], free);
  EXPECT_EQ(day.log().back(), second);
}

// Beside the log, a mark where the style of its stops changed, and none where it stayed; a day
// put back without its log marks afresh from its new log's first draw.
TEST(DayDataTest, TheStyleOfTheLogsStopsIsMarkedWhereItChanged) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  const DrawStyle concealed{40, 0, true};
  const DrawStyle hazushi{40, 20, true};
  const DrawStyle open{40, 20, false};
  for (const DrawStyle& style : {concealed, concealed, hazushi, hazushi, hazushi, open}) {
    SettledGame game;
    game.style = style;
    day.settledGame(game);
  }
  const std::vector<StyleMark> marks = {{0, concealed}, {2, hazushi}, {5, open}};
  EXPECT_EQ(std::vector<StyleMark>(day.styles().begin(), day.styles().end()), marks);
  ASSERT_EQ(display.styles, marks);
  DayData resumed;
  DayDataState withoutLog = day.state();
  withoutLog.log.reset();
  resumed.restore(withoutLog);
  EXPECT_TRUE(resumed.styles().empty());
  SettledGame game;
  game.style = open;
  resumed.settledGame(game);
  ASSERT_EQ(resumed.styles().size(), 1u);
  EXPECT_EQ(resumed.styles()[0], (StyleMark{0, open}));
}

// A state kept without its log (by an earlier version): the day put back keeps its log from the
// draw after the state, no longer from the machine's reset, and its counts as they were.
TEST(DayDataTest, ADayPutBackWithoutItsLogLogsFromTheDrawAfterItsState) {
  DayData played;
  SettledGame game;
  game.draw = {DrawKind::Ordinary, 4, 3, 8};
  game.counted = true;
  for (int i = 0; i < 5; ++i) played.settledGame(game);
  EXPECT_TRUE(played.logFromReset());
  EXPECT_EQ(played.logFirstDraw(), 1);
  DayData resumed;
  FakeDataDisplay display;
  resumed.setDisplay(&display);
  DayDataState kept = played.state();
  kept.log.reset();
  resumed.restore(kept);
  EXPECT_EQ(resumed.counts(), played.counts());
  EXPECT_TRUE(resumed.log().empty());
  EXPECT_FALSE(resumed.logFromReset());
  EXPECT_EQ(resumed.logFirstDraw(), 6);
  EXPECT_EQ(resumed.logFirstGame(), 5);
  resumed.settledGame(game);
  ASSERT_EQ(resumed.log().size(), 1u);
  EXPECT_EQ(resumed.counts().draws, 6);
  ASSERT_EQ(display.log.size(), 1u);
  EXPECT_EQ(display.logFirstDraw, 6);
  EXPECT_FALSE(display.logFromReset);
}

// The state holds the log: a day put back goes on with it as the day it was taken from, draw for
// draw and mark for mark. A log that does not hold every draw of the day up to the state (another
// length, a start that does not fit) is not put back: the day logs from the draw after its state.
TEST(DayDataTest, ADayPutBackWithItsLogGoesOnWithItAndALogThatDoesNotFitIsLeftOut) {
  DayData played;
  SettledGame game;
  game.counted = true;
  for (int i = 0; i < 6; ++i) {
    game.draw = {DrawKind::Ordinary, static_cast<std::uint8_t>(i % 3), 3,
                 static_cast<std::int16_t>(i % 3 == 1 ? 8 : 0)};
    game.style = DrawStyle{static_cast<std::int16_t>(i < 3 ? 100 : 70), 0, false};
    played.settledGame(game);
  }
  const DayDataState kept = played.state();
  ASSERT_TRUE(kept.log.has_value());
  {
    DayData resumed;
    FakeDataDisplay display;
    resumed.setDisplay(&display);
    resumed.restore(kept);
    EXPECT_EQ(resumed.state(), kept);
    EXPECT_TRUE(resumed.logFromReset());
    EXPECT_EQ(display.log.size(), 6u);
    resumed.settledGame(game);
    played.settledGame(game);
    EXPECT_EQ(resumed.state(), played.state());
  }
  struct Case {
    const char* what;
    void (*spoil)(KeptLog&);
  };
  const Case cases[] = {
      {"a draw short", [](KeptLog& log) { log.draws.pop_back(); }},
      {"a draw more", [](KeptLog& log) { log.draws.push_back({}); }},
      {"from the reset but not from the first draw",
       [](KeptLog& log) {
         log.firstDraw = 2;
         log.draws.erase(log.draws.begin());
       }},
      {"a first draw of 0", [](KeptLog& log) { log.firstDraw = 0; }},
      {"more games before it than the day counts",
       [](KeptLog& log) {
         log.fromReset = false;
         log.firstGame = 99;
       }},
      {"draws without their style", [](KeptLog& log) { log.styles.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DayDataState spoilt = played.state();
    c.spoil(*spoilt.log);
    DayData resumed;
    resumed.restore(spoilt);
    EXPECT_TRUE(resumed.log().empty());
    EXPECT_FALSE(resumed.logFromReset());
    EXPECT_EQ(resumed.logFirstDraw(), played.counts().draws + 1);
    EXPECT_EQ(resumed.counts(), played.counts());
  }
}

TEST(DayDataTest, MarkersPastTheCapKeepEveryOtherOneAndTheCountsStayExact) {
  DayData day;
  // One counted game before each bonus gives marker i the game i + 1, which makes it visible later
  // which markers were dropped.
  for (std::size_t i = 0; i < DayData::kMarkerCap; ++i) {
    playCounted(day, static_cast<std::int64_t>(i) + 1, static_cast<std::int64_t>(i) + 1);
    day.bonusStarted(i % 3 == 0);
  }
  ASSERT_EQ(day.markers().size(), DayData::kMarkerCap);
  // The list is full, so this start first thins it to half and then adds its own marker, hence
  // kMarkerCap / 2 + 1. No game was played in between, so the new marker sits at game kMarkerCap,
  // like the old last one that was dropped.
  day.bonusStarted(false);
  ASSERT_EQ(day.markers().size(), DayData::kMarkerCap / 2 + 1);
  EXPECT_EQ(day.markers()[1].game, 3);  // the markers of games 1, 3, 5, ... are kept
  EXPECT_EQ(day.markers().back().game, static_cast<std::int64_t>(DayData::kMarkerCap));
  EXPECT_EQ(day.counts().bigs + day.counts().regs,
            static_cast<std::int64_t>(DayData::kMarkerCap) + 1);
}

TEST(DayDataTest, ByHandTheDisplayIsGivenTheDayAfterEverySettledGame) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  EXPECT_EQ(display.pushes, 1);  // attaching shows the day as it stands
  playCounted(day, 1, 5);
  day.settledGame(SettledGame{});  // a bonus game by hand
  // One push on attaching, five for the counted games and one for the bonus game; by hand an
  // uncounted game is pushed as well.
  EXPECT_EQ(display.pushes, 7);
  EXPECT_EQ(display.series, std::vector<std::int32_t>(day.series().begin(), day.series().end()));
  EXPECT_EQ(display.counts.games, 5);
}

TEST(DayDataTest, InAutoPlayTheDisplayIsGivenTheDayEveryTenCountedGamesAndAtBonusesAndStop) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  playCounted(day, 1, 9, true);
  EXPECT_EQ(display.pushes, 1);
  // The nine games are in the day but not yet on the display, which goes on showing the empty day
  // it got on attaching.
  EXPECT_TRUE(display.series.empty());
  playCounted(day, 10, 10, true);
  EXPECT_EQ(display.pushes, 2);
  EXPECT_EQ(display.series.size(), 10u);
  playCounted(day, 11, 13, true);
  day.bonusStarted(true);
  // A bonus start does not wait for the tenth game. Its push also brings the three games held
  // back, so the marker at game 13 does not run ahead of the series.
  EXPECT_EQ(display.pushes, 3);
  ASSERT_EQ(display.markers.size(), 1u);
  EXPECT_EQ(display.markers[0].game, 13);
  SettledGame bonusGame;
  bonusGame.autoPlay = true;
  for (int i = 0; i < 30; ++i) day.settledGame(bonusGame);  // not counted: no push
  EXPECT_EQ(display.pushes, 3);
  day.bonusEnded();
  EXPECT_EQ(display.pushes, 4);
  EXPECT_EQ(display.counts.bigGames, 0);
  // Games 14 to 17 reach no push of their own. Without the one from autoStopped the display would
  // stay at 13 games after auto play has ended.
  playCounted(day, 14, 17, true);
  day.autoStopped();
  EXPECT_EQ(display.pushes, 5);
  EXPECT_EQ(display.series.size(), 17u);
  EXPECT_EQ(display.counts.games, 17);
}

TEST(DayDataTest, TheDisplayRebuildsTheWholeSeriesFromThePushesAcrossAHalving) {
  DayData day;
  FakeDataDisplay display;
  day.setDisplay(&display);
  // Twice the cap and 35 passes both cap + 1 and 2 * cap + 2, the games that force a halving, so
  // the stride ends at 4 after two full redraws.
  const auto games = static_cast<std::int64_t>(DayData::kSeriesCap) * 2 + 35;
  playCounted(day, 1, games, true);
  // The game count is no multiple of ten, so the stop is needed to hand over the last games before
  // the two series are compared.
  day.autoStopped();
  EXPECT_EQ(display.stride, 4);
  EXPECT_EQ(display.series, std::vector<std::int32_t>(day.series().begin(), day.series().end()));
  EXPECT_EQ(display.fullRedraws, 2);  // once per halving; every other push appends
  // A display attached late is given everything at once.
  FakeDataDisplay late;
  day.setDisplay(&late);
  EXPECT_EQ(late.series, display.series);
}

TEST(DayDataTest, ANetBeyondThirtyTwoBitsIsHeldAtTheBound) {
  DayData day;
  SettledGame game;
  game.counted = true;
  // 2^40 does not fit 32 bits, and a plain cast would keep its low bits, which are 0. The point
  // has to stop at the largest value instead, while the counts keep the exact 64-bit net.
  game.medalsPaid = std::int64_t{1} << 40;
  day.settledGame(game);
  EXPECT_EQ(day.series()[0], INT32_MAX);
  EXPECT_EQ(day.counts().netMedals(), std::int64_t{1} << 40);
}

}  // namespace
}  // namespace pachislot
