// The report of `pachislot-sim estimate`, from hand-made estimates: every key of its document and
// every column of its table, and the document as written row by row against the whole document
// nlohmann writes.
#include "sim/EstimateReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/ReportTestSupport.h"

namespace pachislot::sim {
namespace {

struct Row {
  analysis::Observation observation;
  analysis::SettingEstimate estimate;
  ObservedPlay play;
};

// A day with its bells (most likely setting 3) at the command line's play, and one without
// (setting 6) at a play its file gave: a skill-stop rate of 80, hazushi at 20 games, uniform.
const std::vector<Row> kRows = {
    {{6000, 25, 14, 250, 110, {}, {}},
     {{0.1, 0.2, 0.3, 0.15, 0.15, 0.1}, 3, 1.0123},
     {{90, std::nullopt}, {1, 1, 1, 1, 2, 2}}},
    {{3000, 9, 12, std::nullopt, std::nullopt, {}, {}},
     {{0.0, 0.05, 0.05, 0.1, 0.2, 0.6}, 6, 0.985},
     {{80, 20}, analysis::kUniformPrior}},
};

EstimateOptions options(bool json) {
  EstimateOptions o;
  o.style.stopRate = 90;
  o.prior = {1, 1, 1, 1, 2, 2};
  o.json = json;
  return o;
}

std::string written(bool json, std::size_t rows) {
  EstimateReport report(options(json));
  std::string text = report.head();
  for (std::size_t i = 0; i < rows; ++i)
    text += report.row(kRows[i].observation, kRows[i].estimate, kRows[i].play);
  return text + report.tail();
}

TEST(EstimateReportTest, EveryKeyOfTheEstimateDocumentHasItsKnownAnswer) {
  const Json report = Json::parse(written(true, 2));
  std::vector<testing::Known> known = {
      {"/program", "pachislot-sim"},
      {"/stop_rate", 90},
      {"/hazushi", nullptr},
      {"/estimates/0/most_likely", 3},
      {"/estimates/0/expected_payout_rate", 1.0123},
      {"/estimates/0/games", 6000},
      {"/estimates/0/big", 25},
      {"/estimates/0/reg", 14},
      {"/estimates/0/big_games", 250},
      {"/estimates/0/big_bells", 110},
      {"/estimates/1/most_likely", 6},
      {"/estimates/1/expected_payout_rate", 0.985},
      {"/estimates/1/games", 3000},
      {"/estimates/1/big", 9},
      {"/estimates/1/reg", 12},
      {"/estimates/1/big_games", nullptr},
      {"/estimates/1/big_bells", nullptr},
      {"/estimates/0/stop_rate", 90},
      {"/estimates/0/hazushi", nullptr},
      {"/estimates/1/stop_rate", 80},
      {"/estimates/1/hazushi", 20},
  };
  const double prior[] = {1, 1, 1, 1, 2, 2};
  for (std::size_t s = 0; s < 6; ++s) {
    known.push_back({"/prior/" + std::to_string(s), prior[s]});
    known.push_back({"/estimates/0/prior/" + std::to_string(s), prior[s]});
    known.push_back({"/estimates/1/prior/" + std::to_string(s), 1.0});
    for (std::size_t r = 0; r < 2; ++r) {
      known.push_back({"/estimates/" + std::to_string(r) + "/posterior/" + std::to_string(s),
                       kRows[r].estimate.posterior[s]});
    }
  }
  testing::expectKnownAnswers(report, known);
}

// Written row by row, the document is the one nlohmann writes of the whole, with no row, one
// or two.
TEST(EstimateReportTest, TheDocumentWrittenRowByRowIsTheWholeDocument) {
  for (std::size_t rows = 0; rows <= 2; ++rows) {
    SCOPED_TRACE(rows);
    Json whole = reportHeader(options(true).style);
    whole["prior"] = options(true).prior;
    whole["estimates"] = Json::array();
    for (std::size_t i = 0; i < rows; ++i) {
      whole["estimates"].push_back(
          EstimateReport::rowOf(kRows[i].observation, kRows[i].estimate, kRows[i].play));
    }
    EXPECT_EQ(written(true, rows), whole.dump(2) + "\n");
  }
}

TEST(EstimateReportTest, TheEstimateTableShowsEveryColumnInItsUnit) {
  // Counts as typed, "-" for bells not counted; each setting's posterior and the payout rate
  // expected under it as percentages.
  EXPECT_EQ(
      written(false, 2),
      "pachislot-sim estimate: skill-stop rate 90 %, hazushi off\n"
      "\n"
      "     games    big    reg  big games  bells |  set 1  set 2  set 3  set 4  set 5  set 6 "
      "| likeliest  payout | rate hazushi\n"
      "      6000     25     14        250    110 |  10.0%  20.0%  30.0%  15.0%  15.0%  10.0% "
      "|         3 101.23 % |   90       -\n"
      "      3000      9     12          -      - |   0.0%   5.0%   5.0%  10.0%  20.0%  60.0% "
      "|         6  98.50 % |   80      20\n");
}

}  // namespace
}  // namespace pachislot::sim
