// The documents of the advice, the policy runs and the advice's calibration: every leaf a known
// answer (the intervals worked by hand with Student's t), a setting named only where the reading
// names it, and the program's runs: a day's log advised on, the same policy run at any number of
// threads, the calibration carried by an estimating run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "machine/StandardMachine.h"
#include "record/DayCsv.h"
#include "sim/AdviseReport.h"
#include "sim/CalibrationReport.h"
#include "sim/PolicyReport.h"
#include "sim/Program.h"
#include "sim/ReportTestSupport.h"
#include "support/PlayedDay.h"
#include "support/TempFolder.h"

namespace pachislot::sim {
namespace {

using testing::contents;
using testing::expectKnownAnswers;
using testing::Known;

// The tests work from two ends. Some fill the result structs by hand with round numbers, pass them
// to a report builder and compare the JSON, path by path, with figures worked out beside them; the
// text tables are then formatted from that same JSON. The others go through runJson, which runs
// the whole program inside the test process and parses what it wrote to stdout. A run on a log
// first has savedLog write one into a TempFolder, and the test replays the same day to know the
// purse to expect.
constexpr double kT3 = 3.182;  // Student's t, 97.5 %, 3 degrees of freedom, as the tables give it

// The sums fed in are totals over four days, so each expected leaf is a division by 4: 10000 yen
// gives 2500 a day, 1800 games give 450, one quit gives 0.25 and 6 moves give 1.5. Leaves this
// test sets no option for, such as the stop rate of 100 and the exchange rate of 7.0, pin the
// defaults.
TEST(AdviceReportsTest, ThePolicyDocumentHoldsEachPolicysFiguresAndPairedIntervals) {
  SimulateOptions options;
  options.days = 4;
  options.dayGames = 500;
  options.drawFrom = analysis::Prior{30, 20, 15, 15, 10, 10};
  options.moveGames = 50;
  options.seed = 3;
  options.threads = 2;
  advice::PolicyRunResult result;
  result.advisorRun = true;
  result.advisorFreshValue = 123.5;
  result.firstSettings = {1, 0, 1, 0, 0, 2};
  // The advisor made 1000, 2000, 3000, 4000 yen; play-on 2000 and 1000 less on two days each.
  advice::PolicyTally advisor{"advisor", 4, 10000, 30'000'000, 1800, 1, 6, 0, 0};
  // The last two numbers are the sum and the sum of squares of the daily differences from the
  // advisor: -2000 twice and -1000 twice give -6000 and 10'000'000. The play-on days themselves
  // could be -1000, 1000, 2000 and 2000, which gives the 4000 and the other 10'000'000.
  advice::PolicyTally playOn{"play-on", 4, 4000, 10'000'000, 2000, 0, 0, -6000, 10'000'000};
  // Play-on goes in first although the other is the one compared against: the document keeps the
  // order given, so /policies/0 is play-on and /policies/1 the advisor.
  result.policies = {playOn, advisor};
  const Json report = buildPolicyReport(options, result);
  // The sample variance from running sums: squares less total times mean, over n - 1. Here (30e6 -
  // 25e6) / 3 gives a deviation of about 1291 yen.
  const double sdA = std::sqrt((30e6 - 10000.0 * 2500.0) / 3.0);
  // The half width is t times the deviation over the root of the days; the 2.0 is the root of 4.
  // About 3.182 * 1291 / 2 = 2054 yen.
  const double halfA = kT3 * sdA / 2.0;
  const double sdP = std::sqrt((10e6 - 4000.0 * 1000.0) / 3.0);
  const double halfP = kT3 * sdP / 2.0;
  // The paired interval comes from the spread of the differences, not from the two policies' own
  // spreads: (10e6 - 9e6) / 3 gives about 577 yen, so the half width is near 919 where play-on's
  // own is near 2250.
  const double sdD = std::sqrt((10e6 - 6000.0 * 1500.0) / 3.0);
  const double halfD = kT3 * sdD / 2.0;
  const std::vector<Known> known = {
      {"/program", "pachislot-sim"},
      {"/seed", 3},
      {"/threads", 2},
      {"/stop_rate", 100},
      {"/hazushi", nullptr},
      {"/days", 4},
      {"/day_games", 500},
      {"/prior/0", 30.0},
      {"/prior/1", 20.0},
      {"/prior/2", 15.0},
      {"/prior/3", 15.0},
      {"/prior/4", 10.0},
      {"/prior/5", 10.0},
      {"/exchange_rate", 7.0},
      {"/move_games", 50},
      {"/look_games", 100},
      {"/fresh_value", 123.5},
      {"/first_settings/0", 1},
      {"/first_settings/1", 0},
      {"/first_settings/2", 1},
      {"/first_settings/3", 0},
      {"/first_settings/4", 0},
      {"/first_settings/5", 2},
      {"/policies/0/name", "play-on"},
      {"/policies/0/yen_per_day", 1000.0},
      {"/policies/0/yen_per_day_ci95/0", 1000.0 - halfP, 1e-9},
      {"/policies/0/yen_per_day_ci95/1", 1000.0 + halfP, 1e-9},
      {"/policies/0/games_per_day", 500.0},
      {"/policies/0/quit_share", 0.0},
      {"/policies/0/vs_advisor_ci95/0", -1500.0 - halfD, 1e-9},
      {"/policies/0/vs_advisor_ci95/1", -1500.0 + halfD, 1e-9},
      {"/policies/0/moves_per_day", 0.0},
      {"/policies/1/name", "advisor"},
      {"/policies/1/yen_per_day", 2500.0},
      {"/policies/1/yen_per_day_ci95/0", 2500.0 - halfA, 1e-9},
      {"/policies/1/yen_per_day_ci95/1", 2500.0 + halfA, 1e-9},
      {"/policies/1/games_per_day", 450.0},
      {"/policies/1/quit_share", 0.25},
      {"/policies/1/vs_advisor_ci95/0", 0.0},
      {"/policies/1/vs_advisor_ci95/1", 0.0},
      {"/policies/1/moves_per_day", 1.5},
  };
  expectKnownAnswers(report, known);
  const std::string table = formatPolicyTable(report);
  EXPECT_NE(table.find("advisor"), std::string::npos);
  // The sentence must be missing here and present in the second document below, so a table that
  // printed it regardless would fail one of the two.
  EXPECT_EQ(table.find("not to play at all"), std::string::npos);
  // Without the advisor there is nothing to pair with; with a day alone no interval.
  result.advisorRun = false;
  options.days = 1;
  // One day, quit with no game played. With n = 1 the variance would divide by n - 1 = 0, which is
  // why the interval has to be null and not a number.
  result.policies = {{"ev", 1, 0, 0, 0, 1, 0, 0, 0}};
  result.advisorFreshValue = 0.0;
  const Json alone = buildPolicyReport(options, result);
  EXPECT_TRUE(alone["policies"][0]["vs_advisor_ci95"].is_null());
  EXPECT_TRUE(alone["policies"][0]["yen_per_day_ci95"].is_null());
  EXPECT_NE(formatPolicyTable(alone).find("the best choice is not to play at all"),
            std::string::npos);
}

// Only the posterior varies between calls, so two documents built from this differ in nothing but
// the reading. The third medal and yen numbers fit the 300 continuations: 3.5 * sqrt(300) is about
// 60.6 and 90 * sqrt(300) about 1558.8.
advice::AdviceFigures madeUpFigures(const std::array<double, kSettingCount>& posterior) {
  advice::AdviceFigures f;
  f.posterior = posterior;
  f.now = {1.0123, 0.5, 0.6, 0.4};
  f.gamesLeft = 2100;
  f.continuations = 300;
  f.gamesSeen = 900;
  f.netMedals = {40.5, 3.5, 60.6, -50.0, 30.0, 200.0};
  f.yen = {-800.0, 90.0, 1558.8, -9000.0, -1000.0, 8000.0};
  // Only 0.4 of the continuations get there, which is enough for a tenth percentile but not for a
  // median or a ninetieth: those two are empty and must come out as null. The 0.95 of the next
  // line covers all three.
  f.toName = {0.4, 120, std::nullopt, std::nullopt};
  f.toHalf = {0.95, 0, 300, 1500};
  // Move is the choice because its 300 yen beats -1200 for continuing and 0 for quitting; the 200
  // is the plan's games.
  f.choice = {analysis::Choice::Move, -1200.0, 300.0, 0.0, 200};
  f.words = "移動: …";
  return f;
}

// The leaves both readings would share. The caller adds the named setting and the reading, the two
// that depend on the posterior's shape.
std::vector<Known> adviseKnown(const std::array<double, kSettingCount>& posterior) {
  std::vector<Known> known = {
      {"/program", "pachislot-sim"},
      {"/stop_rate", 80},
      {"/hazushi", 20},
      {"/exchange_rate", 5.5},
      {"/games_left", 2100},
      {"/move_games", 150},
      {"/continuations", 300},
      {"/seed", 9},
      {"/day/source", "log"},
      {"/day/file", "day.csv"},
      {"/day/draws", 1100},
      {"/day/games", 900},
      {"/day/from_game", 1},
      {"/day/money", 97000},
      {"/day/held", 120},
      {"/day/credit", 7},
      {"/expected_payout_rate", 1.0123},
      {"/high_payout_chance", 0.5},
      {"/high_half_chance", 0.4},
      {"/net_medals/mean", 40.5},
      {"/net_medals/standard_error", 3.5},
      {"/net_medals/p10", -50.0},
      {"/net_medals/p50", 30.0},
      {"/net_medals/p90", 200.0},
      {"/yen/mean", -800.0},
      {"/yen/standard_error", 90.0},
      {"/yen/p10", -9000.0},
      {"/yen/p50", -1000.0},
      {"/yen/p90", 8000.0},
      {"/games_to_name/reached_share", 0.4},
      {"/games_to_name/p10", 120},
      {"/games_to_name/median", nullptr},
      {"/games_to_name/p90", nullptr},
      {"/games_to_half/reached_share", 0.95},
      {"/games_to_half/p10", 0},
      {"/games_to_half/median", 300},
      {"/games_to_half/p90", 1500},
      {"/choice", "移動"},
      {"/choice_key", "move"},
      {"/values/continue", -1200.0},
      {"/values/move", 300.0},
      {"/values/quit", 0.0},
      {"/plan_games", 200},
      {"/advice", "移動: …"},
  };
  // The prior leaves repeat the weights 1, 1, 1, 1, 2, 2 that the test puts in its options: the
  // document gives them as entered, not scaled to add up to 1.
  for (int i = 0; i < 6; ++i) {
    known.push_back({"/prior/" + std::to_string(i), i < 4 ? 1.0 : 2.0});
    known.push_back({"/posterior/" + std::to_string(i), posterior[static_cast<std::size_t>(i)]});
  }
  return known;
}

TEST(AdviceReportsTest, TheAdviceDocumentNamesASettingOnlyWhereTheReadingNamesIt) {
  AdviseOptions options;
  options.style = {80, 20};
  options.prior = {1, 1, 1, 1, 2, 2};
  options.exchangeRate = 5.5;
  options.moveGames = 150;
  options.seed = 9;
  AdviseDay day{"log", "day.csv", 1100, 900, 1, {97000, 120, 7}};
  // Index 0 is setting 1, so its 0.3 is the 30.0 % the expected reading quotes. In the second
  // posterior the 0.8 stands at index 5, hence setting 6.
  const std::array<double, kSettingCount> unnamed{0.3, 0.2, 0.2, 0.1, 0.1, 0.1};
  const Json report = buildAdviseReport(options, day, madeUpFigures(unnamed));
  std::vector<Known> known = adviseKnown(unnamed);
  known.push_back({"/named_setting", nullptr});
  known.push_back({"/reading", "まだどの設定とも言えない (最も高い設定1で30.0 %)"});
  expectKnownAnswers(report, known);
  const std::array<double, kSettingCount> named{0.0, 0.0, 0.0, 0.0, 0.2, 0.8};
  const Json sure = buildAdviseReport(options, day, madeUpFigures(named));
  EXPECT_EQ(sure["named_setting"], 6);
  // rfind from position 0 can match only at the very start, so this checks a prefix and leaves the
  // rest of the sentence free.
  EXPECT_EQ(sure["reading"].get<std::string>().rfind("設定6が有力", 0), 0u);
  const std::string table = formatAdviseTable(report);
  // A null median is shown in words, with the 2100 games left as the bound it lies beyond.
  EXPECT_NE(table.find("median beyond 2100"), std::string::npos) << table;
  EXPECT_NE(table.find("移動"), std::string::npos);
}

// Mean z is 300 / sqrt(10000) = 3.0, and the coverage is 3.2 / 4 = 0.8.
TEST(AdviceReportsTest, TheAdvicesCalibrationHoldsItsFourFiguresAndTheirErrors) {
  advice::AdviceCalibrationTally tally;
  tally.days = 4;
  tally.madeLessForetold = 300.0;
  tally.variance = 10000.0;
  tally.inside80 = 3.2;
  // Games needed mapped to how often; -1 counts those that never named a setting. The 8 entries
  // are 4 days of 2 continuations: 5 of them got there, and the median of 0, 50, 50, 50, 50 is 50.
  tally.foretoldGames = {{-1, 3}, {0, 1}, {50, 4}};
  tally.madeGames = {{-1, 1}, {20, 1}, {60, 2}};  // the days that named one: 20 60 60
  const Json figures = adviceCalibrationFigures(tally, 2);
  const std::vector<Known> known = {
      {"/days", 4},
      {"/continuations", 2},
      {"/mean_z", 3.0},
      {"/interval80_coverage", 0.8, 1e-12},
      {"/games_needed_median_predicted", 50},
      {"/games_needed_median_observed", 60},
      {"/games_needed_median_observed_ci95/0", 20},
      {"/games_needed_median_observed_ci95/1", 60},
      {"/games_needed_days", 4},
      {"/games_needed_reached_predicted", 5.0 / 8.0},
      {"/games_needed_reached_observed", 0.75},
  };
  expectKnownAnswers(figures, known);
}

// A played day's log written into `folder` as CSV保存… writes it.
std::string savedLog(const testing_support::TempFolder& folder, int setting, int games) {
  // The setting, style, games and seed 2026 fix the log. The purse check below plays it again with
  // the same values, so a change here must be made there too.
  const std::vector<DrawRecord> log =
      testing_support::autoPlayedLog({setting, "100", false}, games, 2026);
  const std::string path = folder.file("advise-log.csv");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is handed back. Binary mode keeps the line ends as gameLogCsv made them.
  std::ofstream(path, std::ios::binary) << gameLogCsv(log, standardMachine().logNames());
  return path;
}

// A run that ends with a code other than 0 yields a null Json, so callers assert is_object()
// before they index into it.
Json runJson(const std::vector<std::string>& args, int expected = 0) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = runProgram(standardMachine(), args, out, err);
  EXPECT_EQ(code, expected) << contents(err);
  // Read before the fclose below: a tmpfile is deleted once closed.
  const std::string text = contents(out);
  std::fclose(out);
  std::fclose(err);
  return code == 0 ? Json::parse(text) : Json();
}

TEST(AdviceReportsTest, TheProgramAdvisesOnADaysLogWithThePurseTheLogLeaves) {
  const testing_support::TempFolder folder;
  const std::string path = savedLog(folder, 6, 1500);
  const Json report = runJson({"advise", "--log", path, "--games-left", "500", "--continuations",
                               "40", "--threads", "2", "--json"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["day"]["source"], "log");
  EXPECT_EQ(report["day"]["games"], 1500);
  EXPECT_EQ(report["games_left"], 500);
  EXPECT_EQ(report["continuations"], 40);
  // The purse is the one the day's own main window had.
  const std::vector<DrawRecord> log = testing_support::autoPlayedLog({6, "100", false}, 1500, 2026);
  const advice::Purse purse = advice::replayPurse(log);
  EXPECT_EQ(report["day"]["money"], purse.money);
  EXPECT_EQ(report["day"]["held"], purse.held);
  for (const char* key : {"posterior", "expected_payout_rate", "high_payout_chance", "net_medals",
                          "yen", "games_to_name", "games_to_half", "choice", "values", "advice"}) {
    EXPECT_TRUE(report.contains(key)) << key;
  }
  // Held medals given on the command line stand in for the log's.
  const Json held = runJson({"advise", "--log", path, "--held", "3000", "--games-left", "200",
                             "--continuations", "10", "--json"});
  EXPECT_EQ(held["day"]["held"], 3000);
  EXPECT_EQ(held["day"]["credit"], 0);
  // Hours at the games an hour given, or at 700.
  const Json hours = runJson({"advise", "--games", "2000", "--big", "8", "--reg", "5", "--hours",
                              "1.5", "--games-per-hour", "800", "--continuations", "10", "--json"});
  // 1.5 hours at 800 games an hour make 1200; the run after it leaves the rate out and gets 2 *
  // 700 = 1400.
  EXPECT_EQ(hours["games_left"], 1200);
  EXPECT_EQ(hours["day"]["source"], "counts");
  const Json perHour = runJson({"advise", "--games", "2000", "--big", "8", "--reg", "5", "--hours",
                                "2", "--continuations", "10", "--json"});
  EXPECT_EQ(perHour["games_left"], 1400);
}

TEST(AdviceReportsTest, APolicyRunGivesTheSameDocumentAtAnyNumberOfThreads) {
  const std::vector<std::string> args{"--days",  "18",    "--day-games", "400",
                                      "--prior", "event", "--policy",    "play-on,ev,advisor",
                                      "--seed",  "5",     "--json"};
  std::vector<std::string> one = args;
  one.insert(one.end(), {"--threads", "1"});
  std::vector<std::string> three = args;
  three.insert(three.end(), {"--threads", "3"});
  Json a = runJson(one);
  Json b = runJson(three);
  ASSERT_TRUE(a.is_object());
  EXPECT_EQ(a["threads"], 1);
  // The thread count is the one leaf meant to differ, so it is taken out of both before they are
  // compared whole.
  a.erase("threads");
  b.erase("threads");
  EXPECT_EQ(a, b);
  ASSERT_EQ(a["policies"].size(), 3u);
  EXPECT_EQ(a["policies"][0]["name"], "play-on");
  EXPECT_EQ(a["policies"][0]["games_per_day"], 400.0);
  EXPECT_EQ(a["prior"], Json::array({30.0, 20.0, 15.0, 15.0, 10.0, 10.0}));
  for (const auto& policy : a["policies"]) {
    for (const char* key : {"name", "yen_per_day", "yen_per_day_ci95", "games_per_day",
                            "quit_share", "vs_advisor_ci95"}) {
      EXPECT_TRUE(policy.contains(key)) << key;
    }
  }
}

TEST(AdviceReportsTest, AnEstimatingRunCarriesTheAdvicesCalibration) {
  // Here --games 0 is accepted because --days gives the run something to play; by itself it is
  // refused.
  const Json report = runJson({"--days", "3", "--day-games", "300", "--games", "0", "--prior",
                               "normal", "--estimate", "--advice-days", "12",
                               "--advice-continuations", "5", "--threads", "2", "--json"});
  ASSERT_TRUE(report.is_object());
  const Json& advice = report["calibration"]["advice"];
  EXPECT_EQ(advice["days"], 12);
  EXPECT_EQ(advice["continuations"], 5);
  for (const char* key : {"mean_z", "interval80_coverage", "games_needed_median_predicted",
                          "games_needed_median_observed"}) {
    EXPECT_TRUE(advice.contains(key)) << key;
  }
  const Json none = runJson({"--days", "2", "--day-games", "100", "--games", "0", "--estimate",
                             "--advice-days", "0", "--json"});
  // With no advice days the key is left out altogether, not written as null.
  EXPECT_FALSE(none["calibration"].contains("advice"));
}

}  // namespace
}  // namespace pachislot::sim
