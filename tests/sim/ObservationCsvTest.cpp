#include "sim/ObservationCsv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pachislot::sim {
namespace {

CsvOutcome read(const std::string& text) {
  std::istringstream in(text);
  return readObservations(in);
}

TEST(ObservationCsvTest, ReadsTheNamedColumnsOfEveryRowInAnyOrder) {
  const CsvOutcome outcome = read(
      "\xEF\xBB\xBF"
      "note,reg, big ,games,big_bells,big_games\r\n"
      "a day,14,25,6000,110,250\r\n"
      "\n"
      "\"second\", 9 ,\"12\",3000,40,120\n");
  ASSERT_FALSE(outcome.fault) << outcome.fault->reason;
  ASSERT_EQ(outcome.observations.size(), 2u);
  const analysis::Observation& first = outcome.observations[0];
  EXPECT_EQ(first.games, 6000);
  EXPECT_EQ(first.bigs, 25);
  EXPECT_EQ(first.regs, 14);
  EXPECT_EQ(first.bigGames, 250);
  EXPECT_EQ(first.bigBells, 110);
  EXPECT_EQ(outcome.observations[1].bigs, 12);
  EXPECT_EQ(outcome.observations[1].regs, 9);

  const CsvOutcome plain = read("games,big,reg\n6000,20,15\n");
  ASSERT_FALSE(plain.fault);
  ASSERT_EQ(plain.observations.size(), 1u);
  EXPECT_FALSE(plain.observations[0].bigGames.has_value());
  EXPECT_FALSE(plain.observations[0].bigBells.has_value());
  EXPECT_TRUE(read("games,big,reg\n").observations.empty());
}

TEST(ObservationCsvTest, AFaultNamesItsRowAndColumnAndGivesNoObservation) {
  struct Case {
    const char* what;
    std::string text;
    std::int64_t row;
    std::string column;
  } cases[] = {
      {"an empty file", "", 0, ""},
      {"no games column", "big,reg\n1,2\n", 1, "games"},
      {"a column named twice", "games,big,reg,big\n", 1, "big"},
      {"Big games without bells", "games,big,reg,big_games\n", 1, "big_bells"},
      {"bells without Big games", "games,big,reg,big_bells\n", 1, "big_games"},
      {"a word for a number", "games,big,reg\n6000,20,15\n6000,x,15\n", 3, "big"},
      {"a negative count", "games,big,reg\n6000,-1,15\n", 2, "big"},
      {"a decimal count", "games,big,reg\n6000,1.5,15\n", 2, "big"},
      {"an empty field", "games,big,reg\n6000,,15\n", 2, "big"},
      {"a short row", "games,big,reg\n6000,20\n", 2, "reg"},
      {"more bonuses than games", "games,big,reg\n\n10,6,5\n", 3, "reg"},
      {"more bells than Big games", "games,big,reg,big_games,big_bells\n100,1,1,5,6\n", 2,
       "big_bells"},
      {"an unclosed quote", "games,big,reg\n\"6000,1,1\n", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvOutcome outcome = read(c.text);
    ASSERT_TRUE(outcome.fault.has_value());
    EXPECT_EQ(outcome.fault->row, c.row);
    EXPECT_EQ(outcome.fault->column, c.column);
    EXPECT_TRUE(outcome.observations.empty());
  }
  EXPECT_EQ(describe("days.csv", {3, "big", "'x' is not a whole number of 0 or more"}),
            "days.csv:3: column 'big': 'x' is not a whole number of 0 or more");
  EXPECT_EQ(describe("days.csv", {0, "", "has no header row"}), "days.csv: has no header row");
}

}  // namespace
}  // namespace pachislot::sim
