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

// The faults themselves are rows of the bad-input table (BadInputTest.cpp); this is their text.
TEST(ObservationCsvTest, AFaultIsDescribedByTheFileItsRowAndItsColumn) {
  EXPECT_EQ(describe("days.csv", {3, "big", "'x' is not a whole number of 0 or more"}),
            "days.csv:3: column 'big': 'x' is not a whole number of 0 or more");
  EXPECT_EQ(describe("days.csv", {0, "", "has no header row"}), "days.csv: has no header row");
}

}  // namespace
}  // namespace pachislot::sim
