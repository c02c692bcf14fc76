// The built program, run as a user runs it: its exit code, its messages and its output, and what
// it does when its output cannot be written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramVersion.h"
#include "sim/SimOptions.h"
#include "support/TempFolder.h"

#ifdef PACHISLOT_SIM_PROGRAM
namespace pachislot::sim {
namespace {

// Where the program's stdout goes.
enum class Stdout {
  File,             // a file, read back afterwards
  DevFull,          // /dev/full: every write fails with "no space left"
  Closed,           // no stdout at all
  BrokenPipe,       // a pipe whose reader has gone, SIGPIPE at its default
  BrokenPipeQuiet,  // the same with SIGPIPE ignored, as a shell's trap '' PIPE leaves it
  SmallFileLimit,   // a file under a 256-byte size limit, SIGXFSZ ignored
};

struct Ended {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;     // the signal that ended it
  std::string out;
  std::string err;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the built program with `args`, its output and messages caught in a folder of their own.
Ended runBuilt(const std::vector<std::string>& args, Stdout mode = Stdout::File) {
  const testing_support::TempFolder folder;
  const std::string outPath = folder.file("out");
  const std::string errPath = folder.file("err");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(PACHISLOT_SIM_PROGRAM));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::remove(outPath.c_str());
  const pid_t child = fork();
  if (child == 0) {
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    int fds[2];
    switch (mode) {
      case Stdout::File:
      case Stdout::SmallFileLimit:
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        if (mode == Stdout::SmallFileLimit) {
          const rlimit limit{256, 256};
          setrlimit(RLIMIT_FSIZE, &limit);
          std::signal(SIGXFSZ, SIG_IGN);
        }
        break;
      case Stdout::DevFull:
        dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        break;
      case Stdout::Closed:
        close(STDOUT_FILENO);
        break;
      case Stdout::BrokenPipe:
      case Stdout::BrokenPipeQuiet:
        if (pipe(fds) != 0) _exit(99);
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        std::signal(SIGPIPE, mode == Stdout::BrokenPipe ? SIG_DFL : SIG_IGN);
        break;
    }
    execv(argv[0], argv.data());
    _exit(98);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Ended run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

// Runs the program from the text of a command line split at blanks (no quoting); returns the
// exit code and leaves the messages and the output in `errorText` and `outputText`.
int runBuilt(const std::string& arguments, std::string& errorText, std::string& outputText) {
  std::vector<std::string> args;
  std::istringstream words(arguments);
  for (std::string word; words >> word;) args.push_back(word);
  const Ended run = runBuilt(args);
  errorText = run.err;
  outputText = run.out;
  return run.exitCode;
}

TEST(SimProgramTest, RejectsABadSettingWithExitCodeTwoAndNamesTheOption) {
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runBuilt("--setting 9", errorText, outputText), kExitUsage);
  EXPECT_NE(errorText.find("--setting"), std::string::npos) << errorText;
  EXPECT_EQ(std::count(errorText.begin(), errorText.end(), '\n'), 1) << errorText;
  EXPECT_EQ(runBuilt("--games twelve", errorText, outputText), kExitUsage);
  EXPECT_NE(errorText.find("--games"), std::string::npos) << errorText;
}

TEST(SimProgramTest, VersionPrintsTheNameAndVersionAndExitsWithZero) {
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runBuilt("--version", errorText, outputText), 0) << errorText;
  EXPECT_EQ(outputText, std::string("pachislot-sim ") + kProgramVersion + "\n");
  EXPECT_TRUE(errorText.empty()) << errorText;
}

TEST(SimProgramTest, ExactPrintsTheAnalysisOfTheSettingsAskedFor) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runBuilt("exact --setting 6,1 --json", errorText, outputText), 0) << errorText;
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
  ASSERT_EQ(runBuilt("exact --setting 3", errorText, outputText), 0) << errorText;
  EXPECT_NE(outputText.find("1/271.38"), std::string::npos) << outputText;  // setting 3's Big
}

TEST(SimProgramTest, EstimatePrintsOneEstimateForEachObservation) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runBuilt("estimate --games 6000 --big 25 --reg 14 --json", errorText, outputText), 0)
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

  const testing_support::TempFolder folder;
  const std::string path = folder.file("estimate.csv");
  std::ofstream(path)
      << "games,big,reg,big_games,big_bells\n6000,20,15,200,80\n6000,30,18,300,140\n";
  ASSERT_EQ(runBuilt("estimate --json --input " + path, errorText, outputText), 0) << errorText;
  const auto two = nlohmann::json::parse(outputText);
  ASSERT_EQ(two["estimates"].size(), 2u);
  EXPECT_EQ(two["estimates"][1]["big_bells"], 140);
  EXPECT_GT(two["estimates"][1]["posterior"][5].get<double>(),
            two["estimates"][0]["posterior"][5].get<double>());
}

// A file's rows estimated each at the play its columns give, the command line's where it has
// none: the same posterior as the estimate given that play on the command line.
TEST(SimProgramTest, EachRowIsEstimatedAtThePlayItsColumnsGive) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("played.csv");
  std::ofstream(path) << "\xEF\xBB\xBFgames,big,reg,big_games,big_bells,stop_rate,hazushi,prior\n"
                         "6000,20,15,200,80,80,20,\"1,1,1,1,2,2\"\n"
                         "6000,20,15,200,80,100,,\n";
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runBuilt("estimate --json --input " + path, errorText, outputText), 0) << errorText;
  const auto rows = nlohmann::json::parse(outputText)["estimates"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["stop_rate"], 80);
  EXPECT_EQ(rows[0]["hazushi"], 20);
  EXPECT_EQ(rows[0]["prior"][5], 2.0);
  EXPECT_EQ(rows[1]["stop_rate"], 100);
  EXPECT_TRUE(rows[1]["hazushi"].is_null());
  const char* const given[] = {
      "estimate --json --games 6000 --big 20 --reg 15 --big-games 200 --big-bells 80 "
      "--stop-rate 80 --hazushi 20 --prior 1,1,1,1,2,2",
      "estimate --json --games 6000 --big 20 --reg 15 --big-games 200 --big-bells 80"};
  for (std::size_t r = 0; r < 2; ++r) {
    ASSERT_EQ(runBuilt(given[r], errorText, outputText), 0) << errorText;
    EXPECT_EQ(nlohmann::json::parse(outputText)["estimates"][0]["posterior"], rows[r]["posterior"])
        << "row " << r + 1;
  }
  EXPECT_NE(rows[0]["posterior"], rows[1]["posterior"]);
}

TEST(SimProgramTest, ABadRowOfTheFileStopsTheEstimateBeforeAnythingIsPrinted) {
  const testing_support::TempFolder folder;
  const std::string path = folder.file("bad.csv");
  std::ofstream(path) << "games,big,reg\n6000,20,15\n6000,20,1x\n";
  std::string errorText;
  std::string outputText;
  EXPECT_EQ(runBuilt("estimate --input " + path, errorText, outputText), kExitUsage);
  EXPECT_TRUE(outputText.empty()) << outputText;
  EXPECT_NE(errorText.find(path + ":3: column 'reg'"), std::string::npos) << errorText;
  EXPECT_EQ(std::count(errorText.begin(), errorText.end(), '\n'), 1) << errorText;
  EXPECT_EQ(runBuilt("estimate --input /nonexistent/days.csv", errorText, outputText), kExitUsage);
  EXPECT_NE(errorText.find("--input"), std::string::npos) << errorText;
}

TEST(SimProgramTest, AShortJsonRunPrintsOneDocumentAndNothingOnStderr) {
  std::string errorText;
  std::string outputText;
  ASSERT_EQ(runBuilt("--setting 2 --games 200000 --threads 2 --json", errorText, outputText), 0)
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

// A file that cannot be read twice (a pipe) gives the same report as the file itself: it is kept
// aside while it is checked, then estimated from the copy.
TEST(SimProgramTest, AnInputPipeIsEstimatedAsTheFileItCarries) {
  const std::string rows =
      "games,big,reg,big_games,big_bells\n6000,20,15,200,80\n\"6000\",30,18,300,140\n";
  const testing_support::TempFolder folder;
  const std::string file = folder.file("rows.csv");
  std::ofstream(file) << rows;
  const std::string fifo = folder.file("rows.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo, &rows] { std::ofstream(fifo) << rows; });
  std::string errorText;
  std::string fromPipe;
  const int pipeCode = runBuilt("estimate --json --input " + fifo, errorText, fromPipe);
  writer.join();
  ASSERT_EQ(pipeCode, 0) << errorText;
  std::string fromFile;
  ASSERT_EQ(runBuilt("estimate --json --input " + file, errorText, fromFile), 0) << errorText;
  EXPECT_EQ(fromPipe, fromFile);
  EXPECT_EQ(nlohmann::json::parse(fromPipe)["estimates"].size(), 2u);
}

// A rate as small as a double holds goes into the box in full and the run ends normally; where it
// values the day's medals beyond any number the day has no balance.
TEST(SimProgramTest, ATinyExchangeRateIsPlayedAndReportedAsTyped) {
  for (const char* rate : {"1e-300", "4.9e-324"}) {
    SCOPED_TRACE(rate);
    const Ended run = runBuilt({"--setting", "1", "--games", "0", "--days", "2", "--day-games",
                                "200", "--exchange-rate", rate, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["exchange_rate"].get<double>(), std::strtod(rate, nullptr));
    const auto& days = report["runs"][0]["days"];
    EXPECT_EQ(days["days_without_balance"].get<int>() + (days.contains("balance_mean") ? 2 : 0), 2);
  }
}

// Outputs longer than the small file limit: the help, a day run's document, and (on a full disk)
// every subcommand's table and document.
const std::vector<std::string> kHelp{"--help"};
const std::vector<std::string> kDays{"--setting", "2",           "--games", "0",     "--days",
                                     "2",         "--day-games", "300",     "--json"};
const std::vector<std::vector<std::string>> kEveryOutput = {
    kHelp,
    kDays,
    {"exact", "--setting", "1"},
    {"exact", "--setting", "1", "--json"},
    {"estimate", "--games", "6000", "--big", "25", "--reg", "14", "--json"},
    {"--setting", "2", "--games", "3000", "--threads", "1"},
};

TEST(SimProgramTest, AnOutputThatCannotBeWrittenEndsTheRunWithExitOneAndAMessage) {
  const struct {
    const char* what;
    Stdout mode;
    const char* reason;  // strerror's words
  } cases[] = {
      {"a full disk", Stdout::DevFull, "No space left on device"},
      {"no stdout", Stdout::Closed, "Bad file descriptor"},
      {"a closed pipe with SIGPIPE ignored", Stdout::BrokenPipeQuiet, "Broken pipe"},
      {"past the file-size limit", Stdout::SmallFileLimit, "File too large"},
  };
  for (const auto& c : cases) {
    if (c.mode == Stdout::DevFull && access("/dev/full", W_OK) != 0) continue;
    const std::vector<std::vector<std::string>> outputs =
        c.mode == Stdout::DevFull ? kEveryOutput : std::vector{kHelp, kDays};
    for (const std::vector<std::string>& args : outputs) {
      SCOPED_TRACE(std::string(c.what) + ": " + args.front() + " " + args.back());
      const Ended run = runBuilt(args, c.mode);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, std::string("pachislot-sim: cannot write the output: ") + c.reason + "\n");
    }
  }
}

TEST(SimProgramTest, AClosedPipeAtSigpipesDefaultEndsTheProgramByThatSignal) {
  for (const std::vector<std::string>& args : {kHelp, kDays}) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const Ended run = runBuilt(args, Stdout::BrokenPipe);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(run.signal, SIGPIPE);
  }
}

}  // namespace
}  // namespace pachislot::sim
#endif
