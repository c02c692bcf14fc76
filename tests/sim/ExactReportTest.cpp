// The report of `pachislot-sim exact`, from hand-made figures: every key of its document and every
// column of its table, in the order the settings were asked for.
#include "sim/ExactReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sim/ReportTestSupport.h"

namespace pachislot::sim {
namespace {

// Setting 6 at 1 Big in 240 counted games and 1 Reg in 320; setting 2 with no Reg at all, whose
// states draw alike (no low-state share).
analysis::AnalysisOutcome handMade() {
  analysis::AnalysisOutcome outcome;
  analysis::SettingFigures& six = outcome.figures[5];
  six.setting = 6;
  six.payoutRate = 1.125;
  six.bigsPerGame = 1.0 / 240.0;
  six.regsPerGame = 1.0 / 320.0;
  six.bigMedalsAvg = 375.5;
  six.regMedalsAvg = 121.25;
  six.lowShare = 0.5;
  six.medalsPerGame = 0.359;
  six.bigGamesPerBig = 9.8;
  six.jacInsPerBig = 2.99;
  six.bigGameBellRate = 0.45;
  six.payoutErrorBound = 1e-11;
  six.percentDependence = 4.8e-8;
  analysis::SettingFigures& two = outcome.figures[1];
  two.setting = 2;
  two.payoutRate = 0.99235;
  two.bigsPerGame = 1.0 / 285.77;
  two.regsPerGame = 0.0;
  two.bigMedalsAvg = 369.32;
  two.regMedalsAvg = 0.0;
  two.lowShare = std::numeric_limits<double>::quiet_NaN();
  two.medalsPerGame = -0.0216;
  two.bigGamesPerBig = 9.824;
  two.jacInsPerBig = 2.998;
  two.bigGameBellRate = 0.4;
  two.payoutErrorBound = 3e-12;
  two.percentDependence = 0.0;
  return outcome;
}

ExactOptions sixThenTwo() {
  ExactOptions options;
  options.settings = {6, 2};
  options.style.stopRate = 80;
  options.style.hazushi = 20;
  return options;
}

TEST(ExactReportTest, EveryKeyOfTheExactDocumentHasItsKnownAnswer) {
  const Json report = buildExactReport(sixThenTwo(), handMade());
  // Odds are counted games per bonus: the 1/x of the chance per counted game.
  const std::vector<testing::Known> known = {
      {"/program", "pachislot-sim"},
      {"/stop_rate", 80},
      {"/hazushi", 20},
      {"/exact/0/setting", 6},
      {"/exact/0/payout_rate", 1.125},
      {"/exact/0/big_rate", 240.0, 1e-9},
      {"/exact/0/reg_rate", 320.0, 1e-9},
      {"/exact/0/bonus_rate", 1.0 / (1.0 / 240.0 + 1.0 / 320.0), 1e-9},  // 137.142857
      {"/exact/0/big_medals_avg", 375.5},
      {"/exact/0/reg_medals_avg", 121.25},
      {"/exact/0/low_share", 0.5},
      {"/exact/0/medals_per_game", 0.359},
      {"/exact/0/big_games_per_big", 9.8},
      {"/exact/0/jac_ins_per_big", 2.99},
      {"/exact/0/big_game_bell_rate", 0.45},
      {"/exact/0/payout_error_bound", 1e-11},
      {"/exact/0/percent_dependence", 4.8e-8},
      {"/exact/1/setting", 2},
      {"/exact/1/payout_rate", 0.99235},
      {"/exact/1/big_rate", 285.77, 1e-9},
      {"/exact/1/reg_rate", nullptr},  // no Reg ever begins
      {"/exact/1/bonus_rate", 285.77, 1e-9},
      {"/exact/1/big_medals_avg", 369.32},
      {"/exact/1/reg_medals_avg", 0.0},
      {"/exact/1/low_share", nullptr},  // the states draw alike
      {"/exact/1/medals_per_game", -0.0216},
      {"/exact/1/big_games_per_big", 9.824},
      {"/exact/1/jac_ins_per_big", 2.998},
      {"/exact/1/big_game_bell_rate", 0.4},
      {"/exact/1/payout_error_bound", 3e-12},
      {"/exact/1/percent_dependence", 0.0},
  };
  testing::expectKnownAnswers(report, known);
}

TEST(ExactReportTest, TheExactTableShowsEveryColumnInItsUnit) {
  const std::string table = formatExactTable(buildExactReport(sixThenTwo(), handMade()));
  // The payout as a percentage, odds as 1/games, medals per bonus, the low state's share, the net
  // medals per counted game with its sign, Big games and JAC-ins per Big; the largest error bound
  // and percent dependence of the rows below.
  EXPECT_EQ(table,
            "pachislot-sim exact: skill-stop rate 80 %, hazushi 20 games\n"
            "Long-run figures solved from the machine's table and rules; odds are counted games "
            "per bonus.\n"
            "\n"
            "setting   payout      Big       Reg       bonus     medals/Big  medals/Reg  low      "
            "net/game  Big games  JAC-ins\n"
            "6         112.500 %   1/240.00  1/320.00  1/137.14  375.50      121.25      0.5000   "
            "+0.3590   9.800      2.9900\n"
            "2         99.235 %    1/285.77  -         1/285.77  369.32      0.00        -        "
            "-0.0216   9.824      2.9980\n"
            "\n"
            "Numerical error of the payout rate below 1.0e-11; a hit's chance depends on the "
            "carried stop percent by at most 4.8e-08.\n");
}

}  // namespace
}  // namespace pachislot::sim
