// The run report, from hand-built results whose every figure is worked out beside the test: each
// key of its document and each line of its table; the daily balance's spread and the chi-square
// of the roles drawn in each machine state; and a small fixed-seed run whose document agrees with
// its own tallies by a second route. Only the report carries these, so the tests read its
// document.
#include "sim/Report.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/CalibrationReport.h"
#include "sim/GameTally.h"
#include "sim/ReportTestSupport.h"
#include "sim/RoleFit.h"

namespace pachislot::sim {
namespace {

SettingResult daysWithBalances(const std::vector<double>& balances) {
  SettingResult result;
  result.setting = 1;
  result.daysAsked = static_cast<std::int64_t>(balances.size());
  result.dayGames = 6000;
  result.dayPlan = BlockPlan::forSessions(result.daysAsked);
  for (const double balance : balances) result.dayBalances.add(balance);
  return result;
}

TEST(ReportTest, TheDailyBalanceSpreadIsTheSampleStandardDeviation) {
  struct Case {
    const char* name;
    std::vector<double> balances;
    double mean;
    std::optional<double> sd;
  };
  const Case cases[] = {
      // Squares about the mean 2 000 000 on one degree of freedom: sqrt(2) * 1000, where
      // dividing by the two days would give 1000.
      {"two days", {-1000.0, 1000.0}, 0.0, 1414.2135623730951},
      // 90 000 + 0 + 90 000 on two degrees of freedom.
      {"three days", {-100.0, 200.0, 500.0}, 200.0, 300.0},
      {"three days in another order", {500.0, -100.0, 200.0}, 200.0, 300.0},
      {"four equal days", {700.0, 700.0, 700.0, 700.0}, 700.0, 0.0},
      {"one day has no spread", {-3000.0}, -3000.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json report =
        buildReport(standardMachine(), SimulateOptions{}, {daysWithBalances(c.balances)});
    const Json& days = report["runs"][0]["days"];
    EXPECT_DOUBLE_EQ(days["balance_mean"].get<double>(), c.mean);
    if (c.sd) {
      ASSERT_TRUE(days["balance_sd"].is_number());
      EXPECT_NEAR(days["balance_sd"].get<double>(), *c.sd, 1e-9);
    } else {
      EXPECT_TRUE(days["balance_sd"].is_null());
    }
  }
}

// Draws on no role, then per role in chain order: the machine's counts out of 16384 at setting
// 1, so each state's chi-square is 0 but for the JAC game's, which is 100 draws off each way.
constexpr std::array<std::array<std::int64_t, kDrawKinds>, kStateCount> kDrawsAtSetting1{{
    {12069, 55, 33, 68, 1778, 136, 2245, 0, 0},
    {10925, 55, 33, 69, 1926, 1131, 2245, 0, 0},
    {3652, 0, 0, 1600, 6100, 32, 0, 5000, 0},
    {1637 - 100, 0, 0, 0, 0, 0, 0, 0, 14747 + 100},
}};

TEST(ReportTest, EachStateIsTestedOnOneDegreeOfFreedomFewerThanTheRolesItCanDraw) {
  SettingResult result;
  result.setting = 1;
  result.games.draws = kDrawsAtSetting1;
  const Json report = buildReport(standardMachine(), SimulateOptions{}, {result});
  const Json& roles = report["runs"][0]["roles"];
  const double jacChi = 100.0 * 100.0 / 14747.0 + 100.0 * 100.0 / 1637.0;  // 6.7868

  struct Case {
    const char* name;
    int df;
    double critical99;  // textbook chi-square quantiles
    double chi;
  };
  // Low and high: seven outcomes (７７７, ＢＡＲ, プラム, ベル, チェリー, replay, none); the Big
  // small-role game five (プラム, ベル, チェリー, bonus-in, none); the JAC game two.
  const Case cases[] = {
      {"low", 6, 16.811894, 0.0},
      {"high", 6, 16.811894, 0.0},
      {"big_game", 4, 13.276704, 0.0},
      {"jac_game", 1, 6.634897, jacChi},
  };
  ASSERT_EQ(roles["states"].size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Json& state = roles["states"][i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(state["name"], c.name);
    EXPECT_EQ(state["df"].get<int>(), c.df);
    EXPECT_NEAR(state["critical_99"].get<double>(), c.critical99, 1e-4);
    EXPECT_NEAR(state["chi_square"].get<double>(), c.chi, 1e-9);
  }
  // On one degree of freedom the tail is erfc(sqrt(x / 2)). The JAC game's draws fail at 99 %;
  // on two degrees of freedom (critical value 9.210) they would pass.
  const Json& jac = roles["states"][3];
  EXPECT_NEAR(jac["p_value"].get<double>(), std::erfc(std::sqrt(jacChi / 2.0)), 1e-7);
  EXPECT_GT(jac["chi_square"].get<double>(), jac["critical_99"].get<double>());

  EXPECT_EQ(roles["df"].get<int>(), 17);
  EXPECT_NEAR(roles["critical_99"].get<double>(), 33.408664, 1e-4);
  EXPECT_NEAR(roles["chi_square"].get<double>(), jacChi, 1e-9);
}

// A run of setting 1 in two blocks and six days, at a stop rate of 80 with hazushi 21 and
// 5.5 medals per 100 yen, seed 99 on 3 threads. Every role is drawn twice its count out of 16384
// in every state, so the observed rates are the table's and each chi-square is 0.
SettingResult handBuiltRun() {
  SettingResult r;
  r.setting = 1;
  r.gamesAsked = 60000;
  r.gamePlan = BlockPlan::forSessions(2);
  r.games.sessions = 2;
  r.games.games = 60000;
  r.games.medalsIn = 180000;
  r.games.medalsOut = 180000;
  r.games.bigCount = 200;
  r.games.regCount = 150;
  r.games.bigRecords = 199;  // the last Big still open when its session ended
  r.games.bigMedals = 199 * 400;
  r.games.regRecords = 150;
  r.games.regMedals = 150 * 120;
  r.games.lots = 37;
  r.games.recordBreaks = 1;
  for (std::size_t state = 0; state < kDrawsAtSetting1.size(); ++state) {
    for (std::size_t kind = 0; kind < kDrawsAtSetting1[state].size(); ++kind) {
      r.games.draws[state][kind] = 2 * kDrawsAtSetting1[state][kind];
    }
  }
  r.games.draws[3][8] = 2 * 14747;  // the JAC game at its own count, 100 draws off no more
  r.games.draws[3][kDrawNone] = 2 * 1637;
  r.blockMedalsIn = {90000, 90000};
  r.blockMedalsOut = {81000, 99000};

  r.daysAsked = 6;
  r.dayGames = 6000;
  r.dayPlan = BlockPlan::forSessions(6);
  r.days.sessions = 6;
  r.days.games = 30000;
  r.days.medalsIn = 54000;
  r.days.medalsOut = 48600;
  r.days.bigCount = 100;
  r.days.regCount = 80;
  r.days.bigRecords = 100;
  r.days.bigMedals = 36000;
  r.days.regRecords = 80;
  r.days.regMedals = 9600;
  r.days.lots = 50;
  r.days.ledgerBreaks = 2;
  r.dayBlockMedalsIn = {54000};
  r.dayBlockMedalsOut = {48600};
  for (const double balance : {2500.0, -1000.0, 0.0, 4000.0, 0.0}) r.dayBalances.add(balance);
  r.daysWithoutBalance = 1;
  r.calibration.counts.days[0] = 6;
  r.calibration.counts.hits[0] = 2;
  r.calibration.bells.days[0] = 6;
  return r;
}

SimulateOptions handBuiltOptions() {
  SimulateOptions options;
  options.settings = {1};
  options.seed = 99;
  options.threads = 3;
  options.style.stopRate = 80;
  options.style.hazushi = 21;
  options.exchangeRate = 5.5;
  options.estimate = true;
  return options;
}

analysis::AnalysisOutcome exactAt95() {
  analysis::AnalysisOutcome exact;
  exact.figures[0].setting = 1;
  exact.figures[0].payoutRate = 0.95;
  return exact;
}

TEST(ReportTest, EveryKeyOfTheRunDocumentHasItsKnownAnswer) {
  const SettingResult result = handBuiltRun();
  const analysis::AnalysisOutcome exact = exactAt95();
  const Json report = buildReport(standardMachine(), handBuiltOptions(), {result}, &exact);
  // Blocks 90000 -> 81000 and 90000 -> 99000: a rate of 1, residuals -9000 and +9000, so the
  // standard error is sqrt(2 / 1 * 2 * 9000^2) / 180000 = 0.1 and the interval 1 -+ 12.706 * 0.1
  // (Student's t on one degree of freedom). The exact rate 0.95 lies 0.5 standard errors below.
  const double t1 = 12.706;
  // The days' balances -1000 0 0 2500 4000: mean 1100, squares about it 17.2e6 on 4 degrees of
  // freedom; the 5th percentile at place 0.2 (-1000 + 0.2 * 1000), the 95th at place 3.8
  // (2500 + 0.8 * 1500); two winning days of five, the days that break even not among them.
  const std::vector<testing::Known> known = {
      {"/program", "pachislot-sim"},
      {"/seed", 99},
      {"/threads", 3},
      {"/stop_rate", 80},
      {"/hazushi", 21},
      {"/exchange_rate", 5.5},
      {"/session_games", 30000},
      {"/runs/0/setting", 1},
      {"/runs/0/games", 60000},
      {"/runs/0/sessions", 2},
      {"/runs/0/blocks", 2},
      {"/runs/0/medals_in", 180000},
      {"/runs/0/medals_out", 180000},
      {"/runs/0/payout_rate", 1.0},
      {"/runs/0/payout_ci95/0", 1.0 - t1 * 0.1, 1e-12},
      {"/runs/0/payout_ci95/1", 1.0 + t1 * 0.1, 1e-12},
      {"/runs/0/exact_payout_rate", 0.95},
      {"/runs/0/payout_z", 0.5, 1e-12},
      {"/runs/0/big_count", 200},
      {"/runs/0/reg_count", 150},
      {"/runs/0/big_rate", 300.0},
      {"/runs/0/reg_rate", 400.0},
      {"/runs/0/bonus_rate", 60000.0 / 350.0},
      {"/runs/0/big_records", 199},
      {"/runs/0/reg_records", 150},
      {"/runs/0/big_medals_avg", 400.0},
      {"/runs/0/reg_medals_avg", 120.0},
      {"/runs/0/lots_bought", 37},
      {"/runs/0/ledger_breaks", 0},
      {"/runs/0/record_breaks", 1},
      {"/runs/0/roles/chi_square", 0.0},
      {"/runs/0/roles/df", 17},
      {"/runs/0/roles/p_value", 1.0},
      {"/runs/0/roles/critical_99", 33.408664, 1e-4},
      {"/runs/0/roles/impossible_draws", 0},
      {"/runs/0/days/days", 6},
      {"/runs/0/days/day_games", 6000},
      {"/runs/0/days/games", 30000},
      {"/runs/0/days/balance_mean", 1100.0},
      {"/runs/0/days/balance_sd", std::sqrt(17.2e6 / 4.0), 1e-9},
      {"/runs/0/days/balance_min", -1000.0},
      {"/runs/0/days/balance_p5", -800.0, 1e-9},
      {"/runs/0/days/balance_p25", 0.0},
      {"/runs/0/days/balance_p50", 0.0},
      {"/runs/0/days/balance_p75", 2500.0},
      {"/runs/0/days/balance_p95", 3700.0, 1e-9},
      {"/runs/0/days/balance_max", 4000.0},
      {"/runs/0/days/winning_share", 0.4},
      {"/runs/0/days/days_without_balance", 1},
      {"/runs/0/days/medals_in", 54000},
      {"/runs/0/days/medals_out", 48600},
      {"/runs/0/days/payout_rate", 0.9},
      {"/runs/0/days/payout_ci95", nullptr},  // one block: no spread between blocks
      {"/runs/0/days/exact_payout_rate", 0.95},
      {"/runs/0/days/payout_z", nullptr},
      {"/runs/0/days/big_count", 100},
      {"/runs/0/days/reg_count", 80},
      {"/runs/0/days/big_rate", 300.0},
      {"/runs/0/days/reg_rate", 375.0},
      {"/runs/0/days/bonus_rate", 30000.0 / 180.0},
      {"/runs/0/days/big_records", 100},
      {"/runs/0/days/reg_records", 80},
      {"/runs/0/days/big_medals_avg", 360.0},
      {"/runs/0/days/reg_medals_avg", 120.0},
      {"/runs/0/days/lots_bought", 50},
      {"/runs/0/days/ledger_breaks", 2},
      {"/runs/0/days/record_breaks", 0},
  };
  // The states: their names, draws and fit; each role's count, rate and draws. Every role was
  // drawn twice its count, so its count is half its draws and its observed rate the table's.
  const char* names[] = {"low", "high", "big_game", "jac_game"};
  const int dfs[] = {6, 6, 4, 1};
  const double critical[] = {16.811894, 16.811894, 13.276704, 6.634897};
  const RoleTable roles = machineRoles(standardMachine());
  const Json& states = report["runs"][0]["roles"]["states"];
  ASSERT_EQ(states.size(), 4u);
  for (std::size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE(names[s]);
    const Json& state = states[s];
    EXPECT_EQ(state["state"], static_cast<int>(s));
    EXPECT_EQ(state["name"], names[s]);
    EXPECT_EQ(state["draws"], 2 * 16384);
    EXPECT_EQ(state["chi_square"], 0.0);
    EXPECT_EQ(state["df"], dfs[s]);
    EXPECT_EQ(state["p_value"], 1.0);
    EXPECT_NEAR(state["critical_99"].get<double>(), critical[s], 1e-4);
    EXPECT_EQ(state["impossible_draws"], 0);
    // The eight roles in chain order (the tally's columns 1..8), then no role (column 0).
    ASSERT_EQ(state["roles"].size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
      const Json& role = state["roles"][k];
      const std::size_t column = k == 8 ? static_cast<std::size_t>(kDrawNone) : k + 1;
      const std::int64_t count = kDrawsAtSetting1[s][column] + (s == 3 && k == 7 ? -100 : 0) +
                                 (s == 3 && k == 8 ? 100 : 0);
      EXPECT_EQ(role["role"], k == 8 ? "none" : roles.names[k]);
      EXPECT_EQ(role["count"], count) << k;
      EXPECT_EQ(role["expected_rate"], static_cast<double>(count) / 16384.0) << k;
      EXPECT_EQ(role["draws"], 2 * count) << k;
      EXPECT_EQ(role["observed_rate"], static_cast<double>(2 * count) / 32768.0) << k;
    }
  }
  EXPECT_EQ(roles.names.front(), "BIG：７７７(15)");
  EXPECT_EQ(roles.names.back(), "Jac：リプレイ(15)");
  // The calibration is the calibration report's (CalibrationReportTest pins it).
  EXPECT_EQ(report["calibration"], calibrationFigures(result.calibration));

  testing::expectKnownAnswers(report, known, [](const std::string& pointer) {
    return pointer.rfind("/runs/0/roles/states/", 0) == 0 || pointer.rfind("/calibration/", 0) == 0;
  });
}

TEST(ReportTest, TheRunTableShowsEveryFigureInItsUnit) {
  const analysis::AnalysisOutcome exact = exactAt95();
  SimulateOptions options = handBuiltOptions();
  options.estimate = false;
  const std::string table =
      formatTable(buildReport(standardMachine(), options, {handBuiltRun()}, &exact));
  // Rates as percentages of the medals bet, odds as counted games per bonus, medals as counts,
  // balances in yen; 1/x of a role is 16384 / its count (297.89 = 16384 / 55).
  const std::string expected =
      "pachislot-sim: seed 99, skill-stop rate 80 %, hazushi 21 games, 5.5 medals per 100 yen\n"
      "Each session is a fresh main window auto-played to at most 30000 counted games; figures "
      "are summed over sessions.\n"
      "\n"
      "Setting 1: 60000 counted games in 2 sessions, 2 blocks\n"
      "  payout rate     100.000 %   95 % CI -27.060 .. 227.060 %\n"
      "  exact rate      95.000 %   simulated - exact: 0.50 standard errors\n"
      "  medals bet      180000   paid 180000   lots bought 37\n"
      "  Big             200 (1/300.0)   Reg 150 (1/400.0)   bonus 1/171.4\n"
      "  medals per bonus  Big 400.00   Reg 120.00\n"
      "  WARNING: 0 sessions whose medals do not balance, 1 whose records disagree with the "
      "totals\n"
      "  role frequencies per state, observed 1/x (table 1/x):\n"
      "    role                                   low                high            big_game"
      "            jac_game\n"
      "    BIG：７７７(15)            297.89 (297.89)     297.89 (297.89)                   -"
      "                   -\n"
      "    REG：ＢＡＲ(10)            496.48 (496.48)     496.48 (496.48)                   -"
      "                   -\n"
      "    子役：プラム(10)           240.94 (240.94)     237.45 (237.45)       10.24 (10.24)"
      "                   -\n"
      "    子役：ベル(8)                  9.21 (9.21)         8.51 (8.51)         2.69 (2.69)"
      "                   -\n"
      "    子役：チェリー(2)          120.47 (120.47)       14.49 (14.49)     512.00 (512.00)"
      "                   -\n"
      "    リプレイ：リプレイ(0)          7.30 (7.30)         7.30 (7.30)                   -"
      "                   -\n"
      "    ボーナスイン：リプレイ(4)                   -                   -         3.28 (3.28)"
      "                   -\n"
      "    Jac：リプレイ(15)                        -                   -                   -"
      "         1.11 (1.11)\n"
      "    none                           1.36 (1.36)         1.50 (1.50)         4.49 (4.49)"
      "       10.01 (10.01)\n"
      "    draws                                32768               32768               32768"
      "               32768\n"
      "    chi-square / df                   0.00 / 6            0.00 / 6            0.00 / 4"
      "            0.00 / 1\n"
      "    p-value                             1.0000              1.0000              1.0000"
      "              1.0000\n"
      "    99 % critical value                  16.81               16.81               13.28"
      "                6.63\n"
      "  all states: chi-square 0.00 on 17 df, p = 1.0000 (99 % critical value 33.41)\n"
      "  days: 6 of 6000 counted games\n"
      "  balance in yen  mean 1100   sd 2074   winning days 40.00 %\n"
      "  percentiles     5 %: -800   25 %: 0   50 %: 0   75 %: 2500   95 %: 3700\n"
      "  payout rate     90.000 %   95 % CI -\n"
      "  exact rate      95.000 %   simulated - exact: - standard errors\n"
      "  medals bet      54000   paid 48600   lots bought 50\n"
      "  Big             100 (1/300.0)   Reg 80 (1/375.0)   bonus 1/166.7\n"
      "  medals per bonus  Big 360.00   Reg 120.00\n"
      "  WARNING: 2 sessions whose medals do not balance, 0 whose records disagree with the "
      "totals\n";
  EXPECT_EQ(table, expected);
}

// A small run's document against its own tallies: the rates from the counts, the payout from the
// medals, the winning share from the balances, the days' games from their number and length.
TEST(ReportTest, AFixedSeedRunAgreesWithItsOwnTalliesByASecondRoute) {
  SimulateOptions options;
  options.settings = {2, 5};
  options.games = 65'000;
  options.days = 40;
  options.dayGames = 1500;
  options.seed = 31;
  options.threads = 2;
  const std::vector<SettingResult> results = BatchRun(standardMachine(), options).run();
  const Json report = buildReport(standardMachine(), options, results);
  ASSERT_EQ(report["runs"].size(), results.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    const SettingResult& r = results[i];
    const Json& run = report["runs"][i];
    SCOPED_TRACE(r.setting);
    EXPECT_EQ(run["setting"], r.setting);
    EXPECT_EQ(run["games"], 65'000);
    EXPECT_EQ(run["sessions"], 3);  // 30000, 30000 and 5000 counted games
    EXPECT_EQ(run["medals_in"], r.games.medalsIn);
    EXPECT_EQ(run["medals_out"], r.games.medalsOut);
    EXPECT_DOUBLE_EQ(run["payout_rate"].get<double>(), static_cast<double>(r.games.medalsOut) /
                                                           static_cast<double>(r.games.medalsIn));
    EXPECT_DOUBLE_EQ(run["big_rate"].get<double>(),
                     65'000.0 / static_cast<double>(r.games.bigCount));
    EXPECT_DOUBLE_EQ(run["reg_rate"].get<double>(),
                     65'000.0 / static_cast<double>(r.games.regCount));
    EXPECT_DOUBLE_EQ(run["bonus_rate"].get<double>(),
                     65'000.0 / static_cast<double>(r.games.bigCount + r.games.regCount));
    EXPECT_DOUBLE_EQ(
        run["big_medals_avg"].get<double>(),
        static_cast<double>(r.games.bigMedals) / static_cast<double>(r.games.bigRecords));
    EXPECT_DOUBLE_EQ(
        run["reg_medals_avg"].get<double>(),
        static_cast<double>(r.games.regMedals) / static_cast<double>(r.games.regRecords));
    std::int64_t drawn = 0;
    for (const Json& state : run["roles"]["states"]) drawn += state["draws"].get<std::int64_t>();
    // One draw a game: the counted games, and the bonus games that are not counted.
    EXPECT_GT(drawn, 65'000);
    EXPECT_LT(drawn, 2 * 65'000);
    const Json& days = run["days"];
    EXPECT_EQ(days["games"], 40 * 1500);
    EXPECT_EQ(days["days"], 40);
    EXPECT_EQ(days["days_without_balance"], 0);
    EXPECT_DOUBLE_EQ(days["winning_share"].get<double>(),
                     static_cast<double>(r.dayBalances.winningDays()) / 40.0);
    EXPECT_LE(days["balance_min"].get<double>(), days["balance_p5"].get<double>());
    EXPECT_LE(days["balance_p95"].get<double>(), days["balance_max"].get<double>());
  }
}

}  // namespace
}  // namespace pachislot::sim
