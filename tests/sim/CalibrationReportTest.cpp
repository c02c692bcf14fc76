// The calibration of a day run: the tally each day is estimated into, and its document and table,
// from hand-made settings' figures whose posteriors are worked out beside the test.
#include "sim/CalibrationReport.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A day at setting 1 and one at setting 4, the same two games each; their game logs made settings
// 1..3 four times as likely as 4..6 too.
CalibrationTally twoDays() {
  const std::array<double, kSettingCount> logs{std::log(4.0), std::log(4.0), std::log(4.0),
                                               0.0,           0.0,           0.0};
  CalibrationTally tally;
  tally.addDay(1, twoQuietGames(), twoGroups(), &logs);
  tally.addDay(4, twoQuietGames(), twoGroups(), &logs);
  return tally;
}

// Per pair of the two days, its bins with cases: (bin, cases, mean share, observed). Of the pairs
// with setting 1 on the first day, 1-2 and 1-3 split the two's posterior in halves (bin 5, one of
// the two sides true), 1-4, 1-5 and 1-6 give setting 1 four fifths (bin 8, true) and the other
// one fifth (bin 2); likewise for setting 4 on the second day, where 1-4, 2-4 and 3-4 give 4 one
// fifth (true), and 4-5 and 4-6 halves. Pair 1-4 gathers both days.
struct PairBin {
  int bin;
  int cases;
  double share;
  double observed;
};
std::vector<PairBin> pairBins(int a, int b) {
  const auto half = std::vector<PairBin>{{5, 2, 0.5, 0.5}};
  if (a == 1 && b == 4) return {{2, 2, 0.2, 0.5}, {8, 2, 0.8, 0.5}};
  if (a == 1 && (b == 2 || b == 3)) return half;
  if (a == 1) return {{2, 1, 0.2, 0.0}, {8, 1, 0.8, 1.0}};
  if (b == 4) return {{2, 1, 0.2, 1.0}, {8, 1, 0.8, 0.0}};
  if (a == 4) return half;
  return {};
}

TEST(CalibrationReportTest, ADayIsEstimatedIntoTheTallyWithNaturalLogsAndTheBinItLiesIn) {
  const CalibrationTally tally = twoDays();
  for (const CalibrationTally::Way* way : {&tally.counts, &tally.bells, &tally.sequence}) {
    SCOPED_TRACE(way == &tally.counts ? "counts" : way == &tally.bells ? "bells" : "sequence");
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
  for (const char* way : {"counts", "bells", "sequence"}) {
    const std::string at = std::string("/") + way;
    for (int p = 0; p < CalibrationTally::kPairs; ++p) {
      const auto [a, b] = CalibrationTally::settingsOf(p);
      const std::string pair = at + "/pairwise/" + std::to_string(p);
      known.push_back({pair + "/a", a});
      known.push_back({pair + "/b", b});
      const std::vector<PairBin> bins = pairBins(a, b);
      for (int bin = 0; bin < CalibrationTally::kBins; ++bin) {
        const std::string row = pair + "/reliability/" + std::to_string(bin);
        known.push_back({row + "/from", bin / 10.0, 1e-15});
        known.push_back({row + "/to", (bin + 1) / 10.0, 1e-15});
        const auto it = std::find_if(bins.begin(), bins.end(),
                                     [bin](const PairBin& held) { return held.bin == bin; });
        known.push_back({row + "/cases", it == bins.end() ? 0 : it->cases});
        known.push_back(
            {row + "/mean_share", it == bins.end() ? Json(nullptr) : Json(it->share), 1e-15});
        known.push_back(
            {row + "/observed", it == bins.end() ? Json(nullptr) : Json(it->observed), 1e-15});
      }
    }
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
      "      0.9-1.0         0        -        -\n"
      "    pairs, over the days of either setting: each one's share of the two's posterior in\n"
      "    the bin of 200 cases or more where the frequency it was the true one lies furthest\n"
      "    (pair, bin, cases, mean share, observed)\n";
  std::string pairs;
  for (int p = 0; p < CalibrationTally::kPairs; ++p) {
    const auto [a, b] = CalibrationTally::settingsOf(p);
    pairs += "      " + std::to_string(a) + "-" + std::to_string(b) + "   no bin of 200 cases\n";
  }
  // (ln(15/4) + ln 15) / 2 = (1.32176 + 2.70805) / 2 = 2.01490.
  EXPECT_EQ(formatCalibration(calibrationFigures(twoDays())),
            "\nSetting estimate, each day from its own counts (uniform prior):\n"
            "  games, Bigs and Regs" +
                way + pairs + "  with the bells of the Big small-role games" + way + pairs +
                "\nSetting estimate, each day from its own game log draw by draw (uniform "
                "prior):\n"
                "  the sequence" +
                way + pairs);
}

// A pair's line shows its bin of 200 cases or more whose frequency lies furthest from its share.
TEST(CalibrationReportTest, APairShowsItsWorstBinOfEnoughCases) {
  CalibrationTally tally;
  auto& way = tally.sequence;
  const int pair = CalibrationTally::pairOf(1, 6);
  EXPECT_EQ(pair, 4);
  EXPECT_EQ(CalibrationTally::settingsOf(pair), std::make_pair(1, 6));
  EXPECT_EQ(CalibrationTally::pairOf(5, 6), CalibrationTally::kPairs - 1);
  way.pairCases[4][5] = 300;  // 0.55 against 0.50
  way.pairShare[4][5] = 300 * 0.55;
  way.pairTrue[4][5] = 150;
  way.pairCases[4][6] = 250;  // 0.65 against 0.80: the worst
  way.pairShare[4][6] = 250 * 0.65;
  way.pairTrue[4][6] = 200;
  way.pairCases[4][9] = 199;  // too few to be shown, however far off
  way.pairShare[4][9] = 199 * 0.95;
  const std::string table = formatCalibration(calibrationFigures(tally));
  EXPECT_NE(table.find("      1-6  0.6-0.7       250   0.6500   0.8000\n"), std::string::npos)
      << table;
}

}  // namespace
}  // namespace pachislot::sim
