#include "sim/ObservationCsv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record/DayCsv.h"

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

// The data window's summary file, as CSV保存… writes it, byte-order mark and all: its counts are
// the observation and its play style and prior are the row's play.
TEST(ObservationCsvTest, TheDataWindowsSummaryIsReadWithThePlayItWasEstimatedAt) {
  SummaryRow summary;
  summary.counts.games = 6000;
  summary.counts.bigs = 25;
  summary.counts.regs = 14;
  summary.counts.bigGames = 250;
  summary.counts.bigBells = 110;
  summary.counts.jacIns = 75;
  summary.counts.bonusInDraws = 77;
  summary.style.stopRate = 80;
  summary.style.hazushi = 20;
  summary.setting = 6;
  summary.prior = "1,1,1,1,2,2";
  std::istringstream in(std::string(kUtf8Bom) + summaryCsv(summary));
  ObservationReader reader(in);
  const auto observation = reader.next();
  ASSERT_TRUE(observation.has_value()) << reader.fault()->reason;
  EXPECT_EQ(observation->games, 6000);
  EXPECT_EQ(observation->bigs, 25);
  EXPECT_EQ(observation->regs, 14);
  EXPECT_EQ(observation->bigGames, 250);
  EXPECT_EQ(observation->bigBells, 110);
  EXPECT_EQ(observation->jacIns, 75);
  EXPECT_EQ(observation->bonusInDraws, 77);
  EXPECT_EQ(reader.play().stopRate, 80);
  EXPECT_EQ(reader.play().hazushi, 20);
  EXPECT_EQ(reader.play().hallWeights, (analysis::Prior{1, 1, 1, 1, 2, 2}));

  // Nothing on the command line: the file's play. The options given and equal: the same.
  EstimateOptions options;
  const auto fromFile = playOf(reader, options);
  ASSERT_TRUE(std::holds_alternative<ObservedPlay>(fromFile));
  EXPECT_EQ(std::get<ObservedPlay>(fromFile).style.stopRate, 80);
  EXPECT_EQ(std::get<ObservedPlay>(fromFile).style.hazushi, 20);
  EXPECT_EQ(std::get<ObservedPlay>(fromFile).prior, (analysis::Prior{1, 1, 1, 1, 2, 2}));
  options.style.stopRate = 80;
  options.stopRateGiven = true;
  options.style.hazushi = 20;
  options.hazushiGiven = true;
  EXPECT_TRUE(std::holds_alternative<ObservedPlay>(playOf(reader, options)));
  options.style.stopRate = 100;  // given and different: refused, naming the column
  const auto refused = playOf(reader, options);
  ASSERT_TRUE(std::holds_alternative<CsvFault>(refused));
  EXPECT_EQ(std::get<CsvFault>(refused).column, "stop_rate");
  EXPECT_EQ(std::get<CsvFault>(refused).row, 2);

  // Empty fields: the box unticked, a uniform prior; and no setting is read.
  summary.style.hazushi.reset();
  summary.setting.reset();
  summary.prior.clear();
  std::istringstream plain(summaryCsv(summary));
  ObservationReader second(plain);
  ASSERT_TRUE(second.next().has_value());
  const auto play = playOf(second, EstimateOptions{});
  ASSERT_TRUE(std::holds_alternative<ObservedPlay>(play));
  EXPECT_FALSE(std::get<ObservedPlay>(play).style.hazushi.has_value());
  EXPECT_EQ(std::get<ObservedPlay>(play).prior, analysis::kUniformPrior);
}

// A file without the play's columns is estimated at the command line's play.
TEST(ObservationCsvTest, WithoutThePlaysColumnsARowIsPlayedAsTheOptionsSay) {
  std::istringstream in("games,big,reg\n6000,20,15\n");
  ObservationReader reader(in);
  ASSERT_TRUE(reader.next().has_value());
  EstimateOptions options;
  options.style.stopRate = 90;
  options.style.hazushi = 21;
  options.prior = {2, 1, 1, 1, 1, 1};
  const auto play = playOf(reader, options);
  ASSERT_TRUE(std::holds_alternative<ObservedPlay>(play));
  EXPECT_EQ(std::get<ObservedPlay>(play).style, options.style);
  EXPECT_EQ(std::get<ObservedPlay>(play).prior, options.prior);
}

// RFC 4180: a quoted field may hold line breaks, commas and doubled quotes; a record is named by
// the line it begins on.
TEST(ObservationCsvTest, AQuotedFieldMayHoldLineBreaksAndTheRowIsTheLineItBeginsOn) {
  const std::string text =
      "note,games,big,reg\r\n"
      "\"first\r\nday, hall \"\"A\"\"\",6000,20,15\r\n"
      "\"second\nday\n\",3000,9,12\n"
      "third,\"1000\",2,1";
  std::istringstream in(text);
  ObservationReader reader(in);
  std::vector<std::int64_t> rows;
  std::vector<std::int64_t> games;
  while (const auto observation = reader.next()) {
    rows.push_back(reader.row());
    games.push_back(observation->games);
  }
  ASSERT_FALSE(reader.fault()) << reader.fault()->reason;
  EXPECT_EQ(rows, (std::vector<std::int64_t>{2, 4, 7}));
  EXPECT_EQ(games, (std::vector<std::int64_t>{6000, 3000, 1000}));

  const CsvOutcome bad = read("note,games,big,reg\n\"a\nb\",6000,x,1\n");
  ASSERT_TRUE(bad.fault.has_value());
  EXPECT_EQ(bad.fault->row, 2);
  EXPECT_EQ(bad.fault->column, "big");
}

// The byte-order mark is three bytes, all of them taken off before the first column's name.
TEST(ObservationCsvTest, AByteOrderMarkBeforeTheFirstColumnIsPassedOver) {
  const CsvOutcome outcome = read("\xEF\xBB\xBFgames,big,reg\n6000,20,15\n");
  ASSERT_FALSE(outcome.fault) << outcome.fault->reason;
  ASSERT_EQ(outcome.observations.size(), 1u);
  EXPECT_EQ(outcome.observations[0].games, 6000);
  const CsvOutcome quoted = read("\xEF\xBB\xBF\"games\",big,reg\n6000,20,15\n");
  ASSERT_FALSE(quoted.fault) << quoted.fault->reason;
}

// Counts up to 2^53 are exact in the estimate's arithmetic; one more is refused.
TEST(ObservationCsvTest, CountsReachTwoToTheFiftyThird) {
  const CsvOutcome most = read("games,big,reg\n9007199254740992,0,0\n");
  ASSERT_FALSE(most.fault) << most.fault->reason;
  EXPECT_EQ(most.observations[0].games, std::int64_t{1} << 53);
  const CsvOutcome over = read("games,big,reg\n9007199254740993,0,0\n");
  ASSERT_TRUE(over.fault.has_value());
  EXPECT_EQ(over.fault->column, "games");
}

// The faults themselves are rows of the bad-input table (BadInputTest.cpp); this is their text.
// The Big games' JAC-ins and bonus-ins drawn: read where the file has them, none where a field is
// empty (a day that did not count them), and refused by their column when the Bigs cannot give
// them.
TEST(ObservationCsvTest, TheJacInsAndBonusInsDrawnAreReadWhereAFieldHoldsThem) {
  std::istringstream in(
      "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws\n"
      "6000,25,14,250,110,74,76\n"
      "6000,25,14,250,110,,\n"
      "6000,25,14,250,110,80,76\n");
  ObservationReader reader(in);
  const auto counted = reader.next();
  ASSERT_TRUE(counted.has_value()) << reader.fault()->reason;
  EXPECT_EQ(counted->jacIns, 74);
  EXPECT_EQ(counted->bonusInDraws, 76);
  const auto uncounted = reader.next();
  ASSERT_TRUE(uncounted.has_value()) << reader.fault()->reason;
  EXPECT_FALSE(uncounted->jacIns.has_value());
  EXPECT_FALSE(uncounted->bonusInDraws.has_value());
  EXPECT_EQ(uncounted->bigBells, 110);
  EXPECT_FALSE(reader.next().has_value());  // more JAC-ins won than bonus-ins drawn
  ASSERT_TRUE(reader.fault().has_value());
  EXPECT_EQ(reader.fault()->row, 4);
  EXPECT_EQ(reader.fault()->column, "jac_ins");
}

TEST(ObservationCsvTest, AFaultIsDescribedByTheFileItsRowAndItsColumn) {
  EXPECT_EQ(describe("days.csv", {3, "big", "'x' is not a whole number of 0 or more"}),
            "days.csv:3: column 'big': 'x' is not a whole number of 0 or more");
  EXPECT_EQ(describe("days.csv", {0, "", "has no header row"}), "days.csv: has no header row");
}

}  // namespace
}  // namespace pachislot::sim
