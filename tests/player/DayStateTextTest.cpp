// The day's state as text: every value comes back as it was, whatever its value, and a text that
// is not one whole state of this version is refused with the reason and changes nothing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>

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
  d.counts.games = 32767;
  d.counts.bigs = 40;
  d.counts.regs = 25;
  d.counts.bigGames = 900;
  d.counts.bigBells = 330;
  d.counts.jacIns = 17;
  d.counts.longestRun = 1500;
  d.counts.medalsBet = 98304;
  d.counts.medalsPaid = 97000;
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
  EXPECT_EQ(text.rfind("pachislot day state 3\n", 0), 0u) << text;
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

// Every line that starts with one of the names taken out of a text.
std::string withoutLines(std::string text, std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    for (std::size_t at; (at = text.find("\n" + name)) != std::string::npos;) {
      text.erase(at + 1, text.find('\n', at + 1) - at);
    }
  }
  return text;
}

// A first version's text: the same but for the shown values of the machine's boxes and the data
// window's further counts.
std::string firstVersionText(const DayState& state) {
  std::string text =
      withoutLines(dayStateText(state), {"slot.shownNumbers ", "slot.shownSymbol ",
                                         "slot.shownRole ", "slot.shownPayout ", "data.jacIns ",
                                         "data.highestNet ", "data.lowestNet ", "data.hamari."});
  text.replace(0, std::string("pachislot day state 3").size(), "pachislot day state 1");
  return text;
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
  // The further counts as the records, the open record and the net give them.
  expected.data.counts.jacIns = 0;
  expected.data.counts.hamariBins = {0, 0, 0, 1};  // the open record's hamari, 333
  expected.data.counts.highestNet = 0;
  expected.data.counts.lowestNet = -1304;
  EXPECT_EQ(read.slot, expected.slot);
  EXPECT_EQ(read.accounts, expected.accounts);
  EXPECT_EQ(read.data.counts.jacIns, expected.data.counts.jacIns);
  EXPECT_EQ(read.data.counts.hamariBins, expected.data.counts.hamariBins);
  EXPECT_EQ(read.data.counts.highestNet, expected.data.counts.highestNet);
  EXPECT_EQ(read.data.counts.lowestNet, expected.data.counts.lowestNet);
  EXPECT_EQ(read, expected);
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
      {"a later version", replaced(good, "pachislot day state 3", "pachislot day state 4"),
       "another version"},
      {"version none", replaced(good, "pachislot day state 3", "pachislot day state 0"),
       "another version"},
      {"a first version's text with the second's values",
       replaced(withoutLines(
                    good, {"data.jacIns ", "data.highestNet ", "data.lowestNet ", "data.hamari."}),
                "pachislot day state 3", "pachislot day state 1"),
       "slot.shown"},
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

TEST(DayStateTextTest, AStateOutsideWhatTheGameMakesIsNamed) {
  EXPECT_FALSE(checkDayState(everyValueSet()).has_value()) << *checkDayState(everyValueSet());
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
  };
  for (const auto& c : cases) {
    DayState state = everyValueSet();
    c.spoil(state);
    const auto error = checkDayState(state);
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_NE(error->find(c.named), std::string::npos) << c.what << ": " << *error;
  }
}

}  // namespace
}  // namespace pachislot
