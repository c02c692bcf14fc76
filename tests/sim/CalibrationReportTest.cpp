// The calibration of a day run: the tally each day is estimated into, and its document and table,
// from hand-made settings' figures whose posteriors are worked out beside the test.
#include "sim/CalibrationReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/Calibration.h"
#include "sim/ReportTestSupport.h"

namespace pachislot::sim {
namespace {

using Figures = std::array<analysis::SettingFigures, kSettingCount>;

// Settings 1..3 begin no bonus; settings 4..6 begin a Big and a Reg each per counted game, so a
// counted game is half as likely there. A day of 2 counted games and no bonus is then 4 times
// as likely at 1..3: each gets 1 / (3 + 3 / 4) = 4/15 of the belief, each of 4..6 1/15.
Figures twoGroups() {
  Figures figures{};
  for (int s = 0; s < kSettingCount; ++s) {
    figures[static_cast<std::size_t>(s)].setting = s + 1;
    const double rate = s < 3 ? 0.0 : 1.0;
    figures[static_cast<std::size_t>(s)].bigsPerGame = rate / 2.0;
    figures[static_cast<std::size_t>(s)].regsPerGame = rate / 2.0;
    figures[static_cast<std::size_t>(s)].bigGameBellRate = 0.5;
  }
  return figures;
}

DayCounts twoQuietGames() {
  DayCounts day;
  day.games = 2;
  return day;
}

// A day at setting 1 and one at setting 4, the same two games each.
CalibrationTally twoDays() {
  CalibrationTally tally;
  tally.addDay(1, twoQuietGames(), twoGroups());
  tally.addDay(4, twoQuietGames(), twoGroups());
  return tally;
}

TEST(CalibrationReportTest, ADayIsEstimatedIntoTheTallyWithNaturalLogsAndTheBinItLiesIn) {
  const CalibrationTally tally = twoDays();
  for (const CalibrationTally::Way* way : {&tally.counts, &tally.bells}) {
    SCOPED_TRACE(way == &tally.counts ? "counts" : "bells");
    EXPECT_EQ(way->days[0], 1);
    EXPECT_EQ(way->days[3], 1);
    EXPECT_NEAR(way->truePosterior[0], 4.0 / 15.0, 1e-15);
    EXPECT_NEAR(way->truePosterior[3], 1.0 / 15.0, 1e-15);
    EXPECT_EQ(way->hits[0], 1);  // 1 is the lowest of the three likeliest
    EXPECT_EQ(way->hits[3], 0);
    // -ln(4/15) - ln(1/15), in natural logarithms: a blind guess scores ln 6 a day.
    EXPECT_NEAR(way->logLoss, std::log(15.0 / 4.0) + std::log(15.0), 1e-12);
    // 4/15 = 0.267 lies in the bin from 0.2 to 0.3 (not the nearest, 0.3), 1/15 in the first.
    for (int b = 0; b < CalibrationTally::kBins; ++b) {
      const auto i = static_cast<std::size_t>(b);
      EXPECT_EQ(way->binCases[i], b == 0 || b == 2 ? 6 : 0) << "bin " << b;
    }
    EXPECT_NEAR(way->binPosterior[2], 6 * 4.0 / 15.0, 1e-12);
    EXPECT_NEAR(way->binPosterior[0], 6 * 1.0 / 15.0, 1e-12);
    EXPECT_EQ(way->binTrue[2], 1);  // setting 1 on the first day
    EXPECT_EQ(way->binTrue[0], 1);  // setting 4 on the second
  }
}

TEST(CalibrationReportTest, AUniformEstimateScoresTheLogarithmOfSix) {
  Figures same{};
  for (int s = 0; s < kSettingCount; ++s) {
    same[static_cast<std::size_t>(s)] = twoGroups()[0];
    same[static_cast<std::size_t>(s)].setting = s + 1;
  }
  CalibrationTally tally;
  tally.addDay(5, twoQuietGames(), same);
  EXPECT_NEAR(tally.counts.logLoss, std::log(6.0), 1e-12);
  EXPECT_EQ(tally.counts.binCases[1], 6);  // 1/6 = 0.167: the bin from 0.1 to 0.2
  EXPECT_EQ(tally.counts.hits[4], 0);      // setting 1 is named among equals
  const Json figures = calibrationFigures(tally);
  EXPECT_NE(formatCalibration(figures).find("log-loss 1.7918 (a uniform guess scores 1.7918)"),
            std::string::npos);
}

TEST(CalibrationReportTest, EveryKeyOfTheCalibrationHasItsKnownAnswer) {
  const Json figures = calibrationFigures(twoDays());
  std::vector<testing::Known> known;
  for (const char* way : {"counts", "bells"}) {
    const std::string at = std::string("/") + way;
    known.push_back({at + "/days", 2});
    known.push_back({at + "/log_loss", (std::log(15.0 / 4.0) + std::log(15.0)) / 2.0, 1e-12});
    for (int s = 1; s <= kSettingCount; ++s) {
      const std::string row = at + "/per_setting/" + std::to_string(s - 1);
      known.push_back({row + "/setting", s});
      known.push_back({row + "/days", s == 1 || s == 4 ? 1 : 0});
      known.push_back({row + "/mean_true_posterior",
                       s == 1   ? Json(4.0 / 15.0)
                       : s == 4 ? Json(1.0 / 15.0)
                                : Json(nullptr),
                       1e-15});
      known.push_back({row + "/hit_rate", s == 1 ? Json(1.0) : s == 4 ? Json(0.0) : Json(nullptr)});
    }
    for (int b = 0; b < CalibrationTally::kBins; ++b) {
      const std::string bin = at + "/reliability/" + std::to_string(b);
      known.push_back({bin + "/from", b / 10.0, 1e-15});
      known.push_back({bin + "/to", (b + 1) / 10.0, 1e-15});
      known.push_back({bin + "/cases", b == 0 || b == 2 ? 6 : 0});
      // Bin 2: the six posteriors of 4/15 with one true; bin 0: six of 1/15 with one true.
      known.push_back({bin + "/mean_posterior",
                       b == 2   ? Json(4.0 / 15.0)
                       : b == 0 ? Json(1.0 / 15.0)
                                : Json(nullptr),
                       1e-15});
      known.push_back(
          {bin + "/observed", b == 0 || b == 2 ? Json(1.0 / 6.0) : Json(nullptr), 1e-15});
    }
  }
  testing::expectKnownAnswers(figures, known);
}

TEST(CalibrationReportTest, TheCalibrationTableShowsEveryFigure) {
  const std::string way =
      ": log-loss 2.0149 (a uniform guess scores 1.7918)\n"
      "    true setting              1     2     3     4     5     6\n"
      "    mean P(true setting)  0.267     -     - 0.067     -     -\n"
      "    most likely = true    1.000     -     - 0.000     -     -\n"
      "    reliability: posterior bin, cases, mean posterior, observed frequency\n"
      "      0.0-0.1         6   0.0667   0.1667\n"
      "      0.1-0.2         0        -        -\n"
      "      0.2-0.3         6   0.2667   0.1667\n"
      "      0.3-0.4         0        -        -\n"
      "      0.4-0.5         0        -        -\n"
      "      0.5-0.6         0        -        -\n"
      "      0.6-0.7         0        -        -\n"
      "      0.7-0.8         0        -        -\n"
      "      0.8-0.9         0        -        -\n"
      "      0.9-1.0         0        -        -\n";
  // (ln(15/4) + ln 15) / 2 = (1.32176 + 2.70805) / 2 = 2.01490.
  EXPECT_EQ(formatCalibration(calibrationFigures(twoDays())),
            "\nSetting estimate, each day from its own counts (uniform prior):\n"
            "  games, Bigs and Regs" +
                way + "  with the bells of the Big small-role games" + way);
}

}  // namespace
}  // namespace pachislot::sim
