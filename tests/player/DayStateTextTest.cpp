// The day's state as text: every value comes back as it was, whatever its value, and a text that
// is not one whole state of this version is refused with the reason and changes nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "player/DayState.h"

namespace pachislot {
namespace {

// A state with no value at its default, so that a value left out of the text shows.
DayState everyValueSet() {
  DayState s;
  SlotState& m = s.slot;
  m.isBonus = true;
  m.isBonusGame = true;
  m.nowMode = 3;
  m.s_CounterBk = -123456;
  m.credits = 47;
  m.daiMode = 2;
  m.bigFlg = true;
  m.regFlg = true;
  m.counter = std::numeric_limits<std::int32_t>::min();
  m.bonusOut = -7;
  m.retBonusCount = 17;
  m.retJacGameCount = 2;
  m.level = 5;
  m.nowGain = 8;
  m.lastCount = 16383;
  m.lastPercent = 99;
  m.bet = 1;
  m.replay = true;
  m.jacIn = 2;
  m.jacGames = 11;
  m.jacHits = 4;
  m.stopRate = 85;
  m.hazushiGames = 21;
  m.rateText = "85";
  m.hazushiText = "";
  m.check1 = {true, false};
  m.check3 = {true, true, false, true, false, false, false, false, false, false, false, true};
  m.check2 = true;
  m.option1 = 4;
  m.option2 = -1;
  m.combo1 = 5;
  m.shownNumbers = 0x1D;
  m.shownSymbol = 3;
  m.shownRole = 4;
  m.shownPayout = 8;
  TarnisState& a = s.accounts;
  a.startMoney = 100000;
  a.money = -2000;
  a.pals = 41;
  a.gold = 3000;
  a.coinIn = 99;
  a.coinOut = 15;
  a.games = 32767;
  a.hamari = 512;
  a.autoGames = 6000;
  a.bigCount = 40;
  a.regCount = 25;
  a.coinInTotal = std::int64_t{1} << 40;
  a.coinOutTotal = (std::int64_t{1} << 40) - 77;
  a.drawBet = 3;
  a.drawPaid = 15;
  a.openScore = KeptBonus{2000, -15, 333, 0, true, 0, 0, 0};
  a.blink = true;
  a.lampLit = true;
  a.lamps = {0x0000FFFFu, 0x00008080u, 0x000000FFu};
  a.balance = 0.1 + 0.2;  // a real that only 17 digits keep
  a.limitText = "6000";
  a.rateText = "7.125 \\ odd\n\ttext=";
  for (int i = 0; i < kMainBoxes; ++i)
    a.shown[static_cast<std::size_t>(i)] = "box " + std::to_string(i);
  a.shown[5] = "333.333333333333";
  a.shown[10] = "---";
  DayDataState& d = s.data;
  d.counts = {32767, 40, 25, 900, 330, 1500, 98304, 97000, 120, 131, 41000, false};
  d.counts.highestNet = 250;
  d.counts.lowestNet = -1400;
  d.counts.hamariBins = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 4};
  d.run = 77;
  d.lastCountedNet = -1304;
  return s;
}

TEST(DayStateTextTest, EveryValueComesBackAsItWas) {
  const DayState state = everyValueSet();
  const std::string text = dayStateText(state);
  EXPECT_EQ(text.rfind("pachislot day state 5\n", 0), 0u) << text;
  DayState read;
  const auto error = readDayStateText(text, read);
  ASSERT_FALSE(error.has_value()) << *error;
  EXPECT_EQ(read, state);
  // A state at its defaults too, with no open record and no balance.
  DayState plain;
  DayState back = everyValueSet();
  back.records.clear();
  ASSERT_FALSE(readDayStateText(dayStateText(plain), back).has_value());
  EXPECT_EQ(back, plain);
}

// The text of an earlier version: the same but for the values it did not know (every line whose
// name begins with one of `names`).
std::string withoutValues(std::string text, int version, std::initializer_list<const char*> names) {
  text.replace(0, std::string("pachislot day state 5").size(),
               "pachislot day state " + std::to_string(version));
  for (const char* name : names) {
    for (std::size_t at; (at = text.find(std::string("\n") + name)) != std::string::npos;) {
      text.erase(at + 1, text.find('\n', at + 1) - at);
    }
  }
  return text;
}

constexpr std::initializer_list<const char*> kThirdVersionValues = {
    "data.draws ", "data.jacIns ", "data.bonusInDraws ", "data.bonusInsCounted "};
constexpr std::initializer_list<const char*> kFourthVersionValues = {
    "data.highestNet ", "data.lowestNet ", "data.hamari."};
constexpr std::initializer_list<const char*> kFifthVersionValues = {"accounts.drawBet ",
                                                                    "accounts.drawPaid "};

// A first version's text: the same but for the shown values of the machine's boxes, and the
// third and fourth versions' values.
std::string firstVersionText(const DayState& state) {
  return withoutValues(
      withoutValues(withoutValues(withoutValues(dayStateText(state), 1, kFifthVersionValues), 1,
                                  kFourthVersionValues),
                    1, kThirdVersionValues),
      1, {"slot.shownNumbers ", "slot.shownSymbol ", "slot.shownRole ", "slot.shownPayout "});
}

// The day's extremes and hamari bins as a text before the fourth version gives them for
// everyValueSet(): its open record's hamari (333) and its last net and net now (-1304, no points).
void withDerivedExtremesAndBins(DayState& expected) {
  expected.data.counts.highestNet = 0;
  expected.data.counts.lowestNet = -1304;
  expected.data.counts.hamariBins = {0, 0, 0, 1};
}

// A fourth version's text knew no bet and payout of the game under way: they read as 0, the rest
// as it was.
TEST(DayStateTextTest, AFourthVersionsTextReadsWithNoBetOrPayoutOfTheGameUnderWay) {
  const DayState state = everyValueSet();
  const std::string text = withoutValues(dayStateText(state), 4, kFifthVersionValues);
  ASSERT_EQ(text.find("accounts.draw"), std::string::npos) << text;
  DayState read;
  const auto error = readDayStateText(text, read);
  ASSERT_FALSE(error.has_value()) << *error;
  DayState expected = state;
  expected.accounts.drawBet = 0;
  expected.accounts.drawPaid = 0;
  EXPECT_EQ(read, expected);
}

// A text from before the third version knew no draws and no bonus-ins of the Big games, nor the
// day's extremes and hamari bins: what the day reads in their place.
void asReadBeforeTheThirdVersion(DayState& expected) {
  expected.accounts.drawBet = 0;
  expected.accounts.drawPaid = 0;
  expected.data.counts.draws = 0;
  expected.data.counts.jacIns = 0;
  expected.data.counts.bonusInDraws = 0;
  expected.data.counts.bonusInsCounted = false;
  withDerivedExtremesAndBins(expected);
}

TEST(DayStateTextTest, AFirstVersionsTextReadsWithItsNumberBoxesSetAndTheStopsBoxesEmpty) {
  DayState state = everyValueSet();
  state.slot.shownNumbers = 3;
  state.slot.shownSymbol = 2;
  state.slot.shownRole = 5;
  state.slot.shownPayout = 15;
  const std::string text = firstVersionText(state);
  ASSERT_EQ(text.find("slot.shown"), std::string::npos) << text;
  DayState read;
  const auto error = readDayStateText(text, read);
  ASSERT_FALSE(error.has_value()) << *error;
  DayState expected = state;
  expected.slot.shownNumbers = 0xFF;
  expected.slot.shownSymbol = 0;
  expected.slot.shownRole = 0;
  expected.slot.shownPayout = -1;
  asReadBeforeTheThirdVersion(expected);
  EXPECT_EQ(read, expected);
}

// A second version's text knew no draws and no bonus-ins of the Big games: they read as not
// counted, so that the estimate reads the day without them.
TEST(DayStateTextTest, ASecondVersionsTextReadsWithTheBonusInsOfTheBigGamesNotCounted) {
  DayState state = everyValueSet();
  state.data.counts.bonusInsCounted = true;
  const std::string text =
      withoutValues(withoutValues(withoutValues(dayStateText(state), 2, kFifthVersionValues), 2,
                                  kFourthVersionValues),
                    2, kThirdVersionValues);
  ASSERT_EQ(text.find("data.jacIns"), std::string::npos) << text;
  DayState read;
  const auto error = readDayStateText(text, read);
  ASSERT_FALSE(error.has_value()) << *error;
  DayState expected = state;
  asReadBeforeTheThirdVersion(expected);
  EXPECT_EQ(read, expected);
}

// A third version's text knew no extremes and no hamari bins of the day: they read as the records,
// the open record, the series' points, the last counted net and the net now give them; its draws
// and bonus-ins read as they were.
TEST(DayStateTextTest, AThirdVersionsTextReadsItsExtremesAndHamariBinsFromTheRecordsAndTheSeries) {
  DayState state = everyValueSet();
  // Their hamari: 9, 150 and 1500 games.
  state.records = {KeptBonus{1000, 40, 9, 2032, true, 12, 3, 402},
                   KeptBonus{1200, 300, 150, 2100, false, 0, 0, 102},
                   KeptBonus{3000, 1800, 1500, 1800, true, 30, 3, 380}};
  state.data.series = {4, {-3, 420, -1750, -9}, {}};
  const std::string text = withoutValues(withoutValues(dayStateText(state), 3, kFifthVersionValues),
                                         3, kFourthVersionValues);
  ASSERT_EQ(text.find("data.hamari"), std::string::npos) << text;
  DayState read;
  read.records = state.records;
  read.data.series = state.data.series;
  const auto error = readDayStateText(text, read);
  ASSERT_FALSE(error.has_value()) << *error;
  DayState expected = state;
  expected.data.counts.highestNet = 420;                                // a point of the series
  expected.data.counts.lowestNet = -1750;                               // likewise
  expected.data.counts.hamariBins = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};  // 9, 150, 333, 1500
  expected.accounts.drawBet = 0;
  expected.accounts.drawPaid = 0;
  EXPECT_EQ(read, expected);
  // With no points the last counted net and the net now bound them, and 0 at start-up.
  state.records.clear();
  state.data.series = {};
  state.data.lastCountedNet = 37;
  state.data.counts.medalsBet = 1000;
  state.data.counts.medalsPaid = 1050;
  DayState plain;
  ASSERT_FALSE(
      readDayStateText(withoutValues(withoutValues(dayStateText(state), 3, kFifthVersionValues), 3,
                                     kFourthVersionValues),
                       plain)
          .has_value());
  EXPECT_EQ(plain.data.counts.highestNet, 50);
  EXPECT_EQ(plain.data.counts.lowestNet, 0);
  EXPECT_EQ(plain.data.counts.hamariBins, (HamariBins{0, 0, 0, 1}));
  EXPECT_EQ(plain.data.counts.draws, state.data.counts.draws);
  EXPECT_TRUE(plain.data.counts.bonusInsCounted == state.data.counts.bonusInsCounted);
}

TEST(DayStateTextTest, TheRecordsAndTheSeriesAreNotInTheTextAndAreLeftAlone) {
  DayState state = everyValueSet();
  state.records = {KeptBonus{1000, 9, 3, -2032, true, 12, 3, 402}};
  state.data.series = {2, {-3, -6}, {{1, -3, true}}};
  const std::string text = dayStateText(state);
  EXPECT_NE(text.find("\nrecords 1\n"), std::string::npos) << text;
  DayState read;
  read.records = {KeptBonus{0, 1, 2, 3, false, 0, 1, 5}};
  read.data.series.stride = 4;
  ASSERT_FALSE(readDayStateText(text, read).has_value());
  EXPECT_EQ(read.records, (std::vector<KeptBonus>{{0, 1, 2, 3, false, 0, 1, 5}}));
  EXPECT_EQ(read.data.series.stride, 4);
  EXPECT_EQ(read.slot, state.slot);
  EXPECT_EQ(read.accounts, state.accounts);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(DayStateTextTest, ATextThatIsNotOneWholeStateIsRefusedAndChangesNothing) {
  const std::string good = dayStateText(everyValueSet());
  const struct {
    const char* what;
    std::string text;
    const char* named;  // in the reason
  } cases[] = {
      {"empty", "", "not a day's state"},
      {"another title", replaced(good, "pachislot day state", "a shopping list"),
       "not a day's state"},
      {"a later version", replaced(good, "pachislot day state 5", "pachislot day state 6"),
       "another version"},
      {"version none", replaced(good, "pachislot day state 5", "pachislot day state 0"),
       "another version"},
      {"a first version's text with the later ones' values",
       replaced(good, "pachislot day state 5", "pachislot day state 1"), "unknown value"},
      {"a second version's text with the later ones' values",
       replaced(good, "pachislot day state 5", "pachislot day state 2"),
       "unknown value accounts.draw"},
      {"a third version's text with the later ones' values",
       replaced(good, "pachislot day state 5", "pachislot day state 3"),
       "unknown value accounts.draw"},
      {"a fourth version's text with the fifth's values",
       replaced(good, "pachislot day state 5", "pachislot day state 4"),
       "unknown value accounts.draw"},
      {"a value missing", replaced(good, "slot.credits 47\n", ""), "slot.credits"},
      {"a name unknown", good + "slot.reels 3\n", "slot.reels"},
      {"a value twice", good + "slot.credits 47\n", "twice"},
      {"a line without a value", good + "slot.jacIn\n", "line"},
      {"a number beyond its field", replaced(good, "slot.credits 47", "slot.credits 40000"),
       "slot.credits"},
      {"no number", replaced(good, "accounts.money -2000", "accounts.money lots"),
       "accounts.money"},
      {"a flag that is no flag", replaced(good, "slot.replay 1", "slot.replay yes"), "slot.replay"},
      {"a broken escape", replaced(good, "accounts.limitText 6000", "accounts.limitText 60\\q"),
       "accounts.limitText"},
      {"a balance that is no number",
       replaced(good, "accounts.balance 0.3", "accounts.balance nan"), "accounts.balance"},
      {"no count of records", replaced(good, "records 0\n", ""), "no value records"},
      {"another count of records", replaced(good, "records 0\n", "records 2\n"),
       "taken with 2 records, 0 are kept"},
      {"an open record cut short",
       replaced(good, "accounts.openScore 2000 -15 333 1", "accounts.openScore 2000 -15"),
       "accounts.openScore"},
  };
  for (const auto& c : cases) {
    DayState read;
    read.accounts.money = 4242;
    const auto error = readDayStateText(c.text, read);
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find(c.named), std::string::npos) << c.what << ": " << *error;
    EXPECT_EQ(read.accounts.money, 4242) << c.what;
    EXPECT_EQ(read.slot, SlotState{}) << c.what;
  }
}

// everyValueSet() made one day: the main window's counts those of the day's data, a record for
// each bonus but the one under way, a point of the series at every stride-th game.
DayState aPlayableState() {
  DayState s = everyValueSet();
  TarnisState& a = s.accounts;
  s.data.counts.games = a.games;
  s.data.counts.bigs = a.bigCount;
  s.data.counts.regs = a.regCount;
  s.records.assign(static_cast<std::size_t>(a.bigCount + a.regCount - (a.openScore ? 1 : 0)),
                   KeptBonus{1000, 40, 9, 2032, true, 12, 3, 402});
  s.data.series.points.assign(static_cast<std::size_t>(s.data.counts.games / s.data.series.stride),
                              -5);
  return s;
}

TEST(DayStateTextTest, AStateOutsideWhatTheGameMakesIsNamed) {
  EXPECT_FALSE(checkDayState(aPlayableState()).has_value()) << *checkDayState(aPlayableState());
  const struct {
    const char* what;
    void (*spoil)(DayState&);
    const char* named;
  } cases[] = {
      {"a fifth state", [](DayState& s) { s.slot.nowMode = 4; }, "slot.nowMode"},
      {"a fourth button", [](DayState& s) { s.slot.daiMode = 3; }, "slot.daiMode"},
      {"a credit over its cap", [](DayState& s) { s.slot.credits = 51; }, "slot.credits"},
      {"a seventh setting", [](DayState& s) { s.slot.level = 6; }, "slot.level"},
      {"a count out of the lottery", [](DayState& s) { s.slot.lastCount = 16384; },
       "slot.lastCount"},
      {"a percent of a hundred", [](DayState& s) { s.slot.lastPercent = 100; }, "slot.lastPercent"},
      {"fewer than no Bigs", [](DayState& s) { s.accounts.bigCount = -1; }, "accounts.bigCount"},
      {"a stride of none", [](DayState& s) { s.data.series.stride = 0; }, "data.stride"},
      {"a stride of three", [](DayState& s) { s.data.series.stride = 3; }, "power of two"},
      {"more points than kept",
       [](DayState& s) { s.data.series.points.resize(DayData::kSeriesCap + 1); }, "data.points"},
      {"a bet of four for the log", [](DayState& s) { s.accounts.drawBet = 4; },
       "accounts.drawBet"},
      // A state of two days, or written by hand.
      {"2147483647 games with 32767 Bigs",
       [](DayState& s) {
         s.accounts.games = 2147483647;
         s.accounts.bigCount = 32767;
       },
       "accounts.games 2147483647 is not data.games"},
      {"Bigs the day's data did not see", [](DayState& s) { s.accounts.bigCount += 1; },
       "accounts.bigCount"},
      {"Regs the day's data did not see", [](DayState& s) { --s.data.counts.regs; },
       "accounts.regCount"},
      {"a record too many", [](DayState& s) { s.records.push_back({}); },
       "accounts.bigCount + accounts.regCount"},
      {"a bonus without its record", [](DayState& s) { s.records.pop_back(); },
       "accounts.bigCount + accounts.regCount"},
      {"a point of the series missing", [](DayState& s) { s.data.series.points.pop_back(); },
       "data.points"},
      {"nan in a box", [](DayState& s) { s.accounts.shown[3] = "nan"; }, "accounts.shown.3"},
      {"1e999 in a box", [](DayState& s) { s.accounts.shown[0] = "1e999"; }, "accounts.shown.0"},
      {"-inf in a box", [](DayState& s) { s.accounts.shown[10] = "-inf"; }, "accounts.shown.10"},
      {"infinity as the rate", [](DayState& s) { s.accounts.rateText = "Infinity"; },
       "accounts.rateText"},
      {"1e400 as the stop rate", [](DayState& s) { s.slot.rateText = "1e400"; }, "slot.rateText"},
      {"a 1 MB limit", [](DayState& s) { s.accounts.limitText = std::string(1 << 20, '9'); },
       "accounts.limitText is 1048576 bytes long"},
      {"a hazushi text past a box", [](DayState& s) { s.slot.hazushiText = std::string(65, '2'); },
       "slot.hazushiText"},
      {"a balance of nan",
       [](DayState& s) { s.accounts.balance = std::numeric_limits<double>::quiet_NaN(); },
       "accounts.balance"},
  };
  for (const auto& c : cases) {
    DayState state = aPlayableState();
    c.spoil(state);
    const auto error = checkDayState(state);
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find(c.named), std::string::npos) << c.what << ": " << *error;
  }
  // The edges themselves hold.
  DayState edges = aPlayableState();
  edges.accounts.limitText = std::string(kBoxTextMax, '9');
  edges.accounts.shown[2] = "1/40518.5";
  edges.accounts.shown[4] = "-1e300";
  edges.accounts.shown[5] = "ナン";
  EXPECT_FALSE(checkDayState(edges).has_value()) << *checkDayState(edges);
}

}  // namespace
}  // namespace pachislot
