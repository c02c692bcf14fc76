#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ProgramVersion.h"

namespace pachislot::sim {
namespace {

struct BadInput {
  std::vector<std::string> args;
  std::string option;  // the option the message must name
};

class BadCommandLineTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadCommandLineTest, ExitsWithCodeTwoAndAOneLineMessageNamingTheOption) {
  const BadInput& input = GetParam();
  const ParseOutcome outcome = parseOptions(input.args);
  ASSERT_TRUE(outcome.exitCode.has_value());
  EXPECT_EQ(*outcome.exitCode, kExitUsage);
  EXPECT_NE(outcome.text.find(input.option), std::string::npos) << outcome.text;
  EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << outcome.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLineTest,
    ::testing::Values(
        BadInput{{"--bogus"}, "--bogus"}, BadInput{{"--setting", "7"}, "--setting"},
        BadInput{{"--setting", "0"}, "--setting"}, BadInput{{"--setting", "1,x"}, "--setting"},
        BadInput{{"--setting", "1.5"}, "--setting"}, BadInput{{"--games", "-5"}, "--games"},
        BadInput{{"--games", "abc"}, "--games"}, BadInput{{"--games", "0"}, "--games"},
        BadInput{{"--games", "1e30"}, "--games"}, BadInput{{"--games", "2.5"}, "--games"},
        BadInput{{"--games", "99999999999999999999"}, "--games"}, BadInput{{"--games"}, "--games"},
        BadInput{{"--days", "0"}, "--days"}, BadInput{{"--days", "-1"}, "--days"},
        BadInput{{"--day-games", "40000"}, "--day-games"},
        BadInput{{"--day-games", "0"}, "--day-games"},
        BadInput{{"--stop-rate", "101"}, "--stop-rate"},
        BadInput{{"--stop-rate", "0"}, "--stop-rate"}, BadInput{{"--hazushi", "-3"}, "--hazushi"},
        BadInput{{"--hazushi", "x"}, "--hazushi"},
        BadInput{{"--exchange-rate", "0"}, "--exchange-rate"},
        BadInput{{"--exchange-rate", "seven"}, "--exchange-rate"},
        BadInput{{"--exchange-rate", "nan"}, "--exchange-rate"},
        BadInput{{"--seed", "-1"}, "--seed"}, BadInput{{"--seed", "12x"}, "--seed"},
        BadInput{{"--threads", "0"}, "--threads"}, BadInput{{"--threads", "100000"}, "--threads"},
        BadInput{{"exact", "--stop-rate", "0"}, "--stop-rate"},
        BadInput{{"exact", "--stop-rate", "101"}, "--stop-rate"},
        BadInput{{"exact", "--setting", "7"}, "--setting"},
        BadInput{{"exact", "--hazushi", "x"}, "--hazushi"},
        BadInput{{"exact", "--games", "5"}, "--games"},
        BadInput{{"--days", "5", "--estimate", "--days", "x"}, "--days"},
        BadInput{{"--estimate"}, "--estimate"}, BadInput{{"estimate"}, "--games"},
        BadInput{{"estimate", "--games", "6000", "--reg", "3"}, "--big"},
        BadInput{{"estimate", "--games", "6000", "--big", "3"}, "--reg"},
        BadInput{{"estimate", "--games", "-1", "--big", "0", "--reg", "0"}, "--games"},
        BadInput{{"estimate", "--games", "10", "--big", "11", "--reg", "0"}, "--big"},
        BadInput{{"estimate", "--games", "10", "--big", "6", "--reg", "5"}, "--reg"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "9"},
                 "--big-bells"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-bells", "9"},
                 "--big-games"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--big-games", "9",
                  "--big-bells", "10"},
                 "--big-bells"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "1,1,1,1,1"},
                 "--prior"},
        BadInput{
            {"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "1,1,1,-1,1,1"},
            "--prior"},
        BadInput{
            {"estimate", "--games", "100", "--big", "1", "--reg", "1", "--prior", "0,0,0,0,0,0"},
            "--prior"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--input", "f.csv"},
                 "--input"},
        BadInput{{"estimate", "--games", "100", "--big", "1", "--reg", "1", "--stop-rate", "0"},
                 "--stop-rate"}));

TEST(SimOptionsTest, DefaultsPlayEverySettingAtTheDesignedValues) {
  const ParseOutcome outcome = parseOptions({});
  ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
  const auto& options = std::get<SimulateOptions>(outcome.command);
  EXPECT_EQ(options.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(options.games, 10'000'000);
  EXPECT_EQ(options.days, 0);
  EXPECT_EQ(options.dayGames, 6000);
  EXPECT_EQ(options.style.stopRate, 100);
  EXPECT_FALSE(options.style.hazushi.has_value());
  EXPECT_EQ(options.exchangeRate, "7");
  EXPECT_GE(options.threads, 1);
  EXPECT_FALSE(options.json);
}

TEST(SimOptionsTest, ReadsEveryOptionAndKeepsTheSettingsInTheOrderGivenEachOnce) {
  const ParseOutcome outcome = parseOptions(
      {"--setting", "6",  "--setting",       "1,6,3", "--games",     "1e9",
       "--days",    "20", "--day-games",     "32767", "--stop-rate", "85",
       "--hazushi", "21", "--exchange-rate", "5.5",   "--seed",      "18446744073709551615",
       "--threads", "3",  "--json"});
  ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
  const auto& options = std::get<SimulateOptions>(outcome.command);
  EXPECT_EQ(options.settings, (std::vector<int>{6, 1, 3}));
  EXPECT_EQ(options.games, 1'000'000'000);
  EXPECT_EQ(options.days, 20);
  EXPECT_EQ(options.dayGames, 32767);
  EXPECT_EQ(options.style.stopRate, 85);
  EXPECT_EQ(options.style.hazushi, 21);
  EXPECT_EQ(options.exchangeRate, "5.5");
  EXPECT_EQ(options.seed, 18446744073709551615u);
  EXPECT_EQ(options.threads, 3);
  EXPECT_TRUE(options.json);
}

TEST(SimOptionsTest, ExactTakesItsSettingsRateAndHazushiAndNothingToPlay) {
  const ParseOutcome plain = parseOptions({"exact"});
  ASSERT_FALSE(plain.exitCode.has_value()) << plain.text;
  ASSERT_TRUE(std::holds_alternative<ExactOptions>(plain.command));
  const auto& exact = std::get<ExactOptions>(plain.command);
  EXPECT_EQ(exact.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(exact.style.stopRate, 100);
  EXPECT_FALSE(exact.style.hazushi.has_value());

  const ParseOutcome chosen =
      parseOptions({"exact", "--setting", "6,2", "--stop-rate", "80", "--hazushi", "20", "--json"});
  ASSERT_FALSE(chosen.exitCode.has_value()) << chosen.text;
  const auto& picked = std::get<ExactOptions>(chosen.command);
  EXPECT_EQ(picked.settings, (std::vector<int>{6, 2}));
  EXPECT_EQ(picked.style.stopRate, 80);
  EXPECT_EQ(picked.style.hazushi, 20);
  EXPECT_TRUE(picked.json);

  EXPECT_TRUE(std::holds_alternative<SimulateOptions>(parseOptions({}).command));
  const ParseOutcome help = parseOptions({"exact", "--help"});
  ASSERT_EQ(help.exitCode, 0);
  EXPECT_NE(help.text.find("exact analysis"), std::string::npos) << help.text;
}

TEST(SimOptionsTest, EstimateTakesOneObservationOrAFileAndAPrior) {
  const ParseOutcome one =
      parseOptions({"estimate", "--games", "6000", "--big", "25", "--reg", "14", "--big-games",
                    "250", "--big-bells", "110", "--stop-rate", "90", "--hazushi", "21", "--prior",
                    "1,1,1,1,2,2", "--json"});
  ASSERT_FALSE(one.exitCode.has_value()) << one.text;
  ASSERT_TRUE(std::holds_alternative<EstimateOptions>(one.command));
  const auto& options = std::get<EstimateOptions>(one.command);
  ASSERT_TRUE(options.observation.has_value());
  EXPECT_EQ(options.observation->games, 6000);
  EXPECT_EQ(options.observation->bigs, 25);
  EXPECT_EQ(options.observation->regs, 14);
  EXPECT_EQ(options.observation->bigGames, 250);
  EXPECT_EQ(options.observation->bigBells, 110);
  EXPECT_EQ(options.style.stopRate, 90);
  EXPECT_EQ(options.style.hazushi, 21);
  EXPECT_EQ(options.prior, (analysis::Prior{1, 1, 1, 1, 2, 2}));
  EXPECT_TRUE(options.json);

  const ParseOutcome file = parseOptions({"estimate", "--input", "days.csv"});
  ASSERT_FALSE(file.exitCode.has_value()) << file.text;
  const auto& fromFile = std::get<EstimateOptions>(file.command);
  EXPECT_EQ(fromFile.inputFile, "days.csv");
  EXPECT_FALSE(fromFile.observation.has_value());
  EXPECT_EQ(fromFile.prior, analysis::kUniformPrior);

  const ParseOutcome days = parseOptions({"--days", "100", "--estimate"});
  ASSERT_FALSE(days.exitCode.has_value()) << days.text;
  ASSERT_TRUE(std::holds_alternative<SimulateOptions>(days.command));
  EXPECT_TRUE(std::get<SimulateOptions>(days.command).estimate);
}

TEST(SimOptionsTest, AllMeansTheSixSettingsAndDaysAloneLeaveNoOtherGames) {
  const ParseOutcome outcome = parseOptions({"--setting", "all", "--days", "5"});
  ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
  EXPECT_EQ(std::get<SimulateOptions>(outcome.command).settings,
            (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::get<SimulateOptions>(outcome.command).games, 0);
  const ParseOutcome both = parseOptions({"--days", "5", "--games", "0"});
  ASSERT_FALSE(both.exitCode.has_value()) << both.text;
  EXPECT_EQ(std::get<SimulateOptions>(both.command).games, 0);
}

TEST(SimOptionsTest, TheExchangeRateGoesIntoItsBoxInPlainDecimalForm) {
  for (const auto& [typed, boxed] : {std::pair{"0.0001", "0.0001"}, std::pair{" 07 ", "7"},
                                     std::pair{"1e1", "10"}, std::pair{"+6.25", "6.25"}}) {
    const ParseOutcome outcome = parseOptions({"--exchange-rate", typed});
    ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
    EXPECT_EQ(std::get<SimulateOptions>(outcome.command).exchangeRate, boxed) << typed;
  }
}

TEST(SimOptionsTest, HelpExitsWithZeroAndExplainsTheSessions) {
  const ParseOutcome outcome = parseOptions({"--help"});
  ASSERT_TRUE(outcome.exitCode.has_value());
  EXPECT_EQ(*outcome.exitCode, 0);
  EXPECT_NE(outcome.text.find("--games"), std::string::npos);
  EXPECT_NE(outcome.text.find("30000 counted games"), std::string::npos);
}

TEST(SimOptionsTest, VersionExitsWithZeroAndPrintsTheNameAndVersionOnOneLine) {
  const std::string expected = std::string("pachislot-sim ") + kProgramVersion + "\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"--setting", "3", "--json", "--version"}}) {
    const ParseOutcome outcome = parseOptions(args);
    ASSERT_TRUE(outcome.exitCode.has_value()) << args.front();
    EXPECT_EQ(*outcome.exitCode, 0);
    EXPECT_EQ(outcome.text, expected);
  }
  EXPECT_NE(helpText().find("--version"), std::string::npos);
}

#ifdef PACHISLOT_SIM_PROGRAM
// Runs the built program with its stderr captured; returns the exit code.
int runProgram(const std::string& arguments, std::string& errorText, std::string& outputText) {
  // One pair of files per test: CTest runs the tests side by side.
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string errPath = ::testing::TempDir() + "pachislot_sim_" + name + ".err";
  const std::string outPath = ::testing::TempDir() + "pachislot_sim_" + name + ".out";
  const std::string command = std::string("\"") + PACHISLOT_SIM_PROGRAM + "\" " + arguments +
                              " >\"" + outPath + "\" 2>\"" + errPath + "\"";
  const int status = std::system(command.c_str());
  std::ifstream err(errPath);
  std::ostringstream errText;
  errText << err.rdbuf();
  errorText = errText.str();
  std::ifstream out(outPath);
  std::ostringstream outText;
  outText << out.rdbuf();
  outputText = outText.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimProgramTest, RejectsABadSettingWithExitCodeTwoAndNamesTheOption) {
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runProgram("--setting 9", errorText, outputText), kExitUsage);
  EXPECT_NE(errorText.find("--setting"), std::string::npos) << errorText;
  EXPECT_EQ(std::count(errorText.begin(), errorText.end(), '\n'), 1) << errorText;
  EXPECT_EQ(runProgram("--games twelve", errorText, outputText), kExitUsage);
  EXPECT_NE(errorText.find("--games"), std::string::npos) << errorText;
}

TEST(SimProgramTest, VersionPrintsTheNameAndVersionAndExitsWithZero) {
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runProgram("--version", errorText, outputText), 0) << errorText;
  EXPECT_EQ(outputText, std::string("pachislot-sim ") + kProgramVersion + "\n");
  EXPECT_TRUE(errorText.empty()) << errorText;
}

TEST(SimProgramTest, ExactPrintsTheAnalysisOfTheSettingsAskedFor) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runProgram("exact --setting 6,1 --json", errorText, outputText), 0) << errorText;
  const auto report = nlohmann::json::parse(outputText);
  ASSERT_EQ(report["exact"].size(), 2u);
  EXPECT_EQ(report["exact"][0]["setting"], 6);
  EXPECT_EQ(report["exact"][1]["setting"], 1);
  for (const auto& row : report["exact"]) {
    for (const char* key : {"payout_rate", "big_rate", "reg_rate", "bonus_rate", "big_medals_avg",
                            "reg_medals_avg", "low_share", "medals_per_game"}) {
      EXPECT_TRUE(row.contains(key) && row[key].is_number()) << key;
    }
  }
  EXPECT_GT(report["exact"][0]["payout_rate"].get<double>(),
            report["exact"][1]["payout_rate"].get<double>());
  ASSERT_EQ(runProgram("exact --setting 3", errorText, outputText), 0) << errorText;
  EXPECT_NE(outputText.find("1/271.38"), std::string::npos) << outputText;  // setting 3's Big
}

TEST(SimProgramTest, EstimatePrintsOneEstimateForEachObservation) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runProgram("estimate --games 6000 --big 25 --reg 14 --json", errorText, outputText), 0)
      << errorText;
  const auto one = nlohmann::json::parse(outputText);
  ASSERT_EQ(one["estimates"].size(), 1u);
  const auto& estimate = one["estimates"][0];
  ASSERT_EQ(estimate["posterior"].size(), 6u);
  double sum = 0.0;
  for (const auto& p : estimate["posterior"]) sum += p.get<double>();
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_GE(estimate["most_likely"].get<int>(), 1);
  EXPECT_LE(estimate["most_likely"].get<int>(), 6);
  EXPECT_TRUE(estimate["expected_payout_rate"].is_number());

  const std::string path = ::testing::TempDir() + "pachislot_sim_estimate.csv";
  std::ofstream(path)
      << "games,big,reg,big_games,big_bells\n6000,20,15,200,80\n6000,30,18,300,140\n";
  ASSERT_EQ(runProgram("estimate --json --input \"" + path + "\"", errorText, outputText), 0)
      << errorText;
  const auto two = nlohmann::json::parse(outputText);
  ASSERT_EQ(two["estimates"].size(), 2u);
  EXPECT_EQ(two["estimates"][1]["big_bells"], 140);
  EXPECT_GT(two["estimates"][1]["posterior"][5].get<double>(),
            two["estimates"][0]["posterior"][5].get<double>());
}

TEST(SimProgramTest, ABadRowOfTheFileStopsTheEstimateBeforeAnythingIsPrinted) {
  const std::string path = ::testing::TempDir() + "pachislot_sim_bad.csv";
  std::ofstream(path) << "games,big,reg\n6000,20,15\n6000,20,1x\n";
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runProgram("estimate --input \"" + path + "\"", errorText, outputText), kExitUsage);
  EXPECT_TRUE(outputText.empty()) << outputText;
  EXPECT_NE(errorText.find(path + ":3: column 'reg'"), std::string::npos) << errorText;
  EXPECT_EQ(std::count(errorText.begin(), errorText.end(), '\n'), 1) << errorText;
  EXPECT_EQ(runProgram("estimate --input /nonexistent/days.csv", errorText, outputText),
            kExitUsage);
  EXPECT_NE(errorText.find("--input"), std::string::npos) << errorText;
}

TEST(SimProgramTest, AShortJsonRunPrintsOneDocumentAndNothingOnStderr) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runProgram("--setting 2 --games 200000 --threads 2 --json", errorText, outputText), 0)
      << errorText;
  EXPECT_TRUE(errorText.empty()) << errorText;
  EXPECT_NE(outputText.find("\"runs\""), std::string::npos);
  EXPECT_NE(outputText.find("\"payout_ci95\""), std::string::npos);
  const auto report = nlohmann::json::parse(outputText);
  const auto& run = report["runs"][0];
  ASSERT_TRUE(run["exact_payout_rate"].is_number());
  ASSERT_TRUE(run["payout_z"].is_number());
  const double rate = run["payout_rate"].get<double>();
  const double exact = run["exact_payout_rate"].get<double>();
  EXPECT_NEAR(exact, 0.99235, 1e-5);  // setting 2's exact rate at full skill stop
  // The distance is in the simulated rate's own standard errors, of which its 95 % interval
  // takes Student's t for the blocks (1.96 .. 12.7) on each side.
  const double half =
      (run["payout_ci95"][1].get<double>() - run["payout_ci95"][0].get<double>()) / 2.0;
  const double t = half * run["payout_z"].get<double>() / (rate - exact);
  EXPECT_GT(t, 1.95);
  EXPECT_LT(t, 12.8);
}
#endif

}  // namespace
}  // namespace pachislot::sim
