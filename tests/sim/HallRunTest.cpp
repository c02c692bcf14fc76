/*
 * Plays small simulated halls and checks that their figures are reproducible and add up, then
 * drives the command-line program in process over the same ground. The first tests build a HallRun
 * from options, play its blocks of days into a HallBlockTally and turn that into a JSON report.
 * Equality is checked on dumped text, so a difference in the last digit of a sum counts. The later
 * tests pass arguments to the program, keep its two output streams, and store shard output in a
 * temporary folder for merge to read back.
 */
#include "sim/HallRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "analysis/Analysis.h"
#include "hall/PolicyFile.h"
#include "machine/StandardMachine.h"
#include "sim/HallReport.h"
#include "sim/PartFile.h"
#include "sim/Program.h"
#include "support/TempFolder.h"

namespace pachislot::sim {
namespace {

// The sanitizer builds play smaller halls and fewer days.
#ifdef PACHISLOT_SIM_SHORT_TESTS
constexpr bool kShort = true;
#else
// A constant and not a macro test in the bodies, so the short and the full arguments both stay
// compiled in either build.
constexpr bool kShort = false;
#endif

// The analysis is made on the first call and kept in a static, so the tests share one result and
// the returned reference stays valid until the process ends.
const std::array<analysis::SettingFigures, 6>& figures() {
  static const analysis::AnalysisOutcome outcome =
      analysis::analyse(standardMachine(), PlayStyle{});
  return outcome.figures;
}

// The seed is fixed, so two calls with the same days describe the same halls and differ in threads
// alone. Tests that index the report's policies rely on the order of seats and stops set here:
// random with play-on comes first.
HallOptions smallRun(std::int64_t days, int threads) {
  HallOptions options;
  options.days = days;
  options.machines = kShort ? 3 : 6;
  options.seed = 11;
  options.threads = threads;
  options.seats = {"random", "best-counts", "oracle"};
  // The advice's rules take long to make under the sanitizers: there, play-on alone.
  options.stops =
      kShort ? std::vector<std::string>{"play-on"} : std::vector<std::string>{"play-on", "oracle"};
  return options;
}

// Gives the report as text for comparing runs. The HallRun made here plays nothing; it describes
// the options to the report, so the tally must come from a run with the same seats and stops. The
// threads entry is taken out because it differs between runs whose figures must be equal.
std::string reportOf(const HallOptions& options, const HallBlockTally& tally) {
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  Json report = buildHallReport(options, hall::defaultPolicy(), run, tally);
  report.erase("threads");
  return report.dump();
}

TEST(HallRunTest, ASeedGivesTheSameReportWithAnyNumberOfThreadsAndInAnySplitOfParts) {
  const HallOptions one = smallRun(130, 1);  // two blocks, the last one of 30 days
  const HallRun run(standardMachine(), one, hall::defaultPolicy(), figures());
  // The split below leans on this count: with two blocks, a division into three parts must leave
  // one of them empty.
  ASSERT_EQ(run.blocks(), 2);
  const std::string whole = reportOf(one, run.playAll());
  const HallOptions three = smallRun(130, 3);
  EXPECT_EQ(
      whole,
      reportOf(three,
               HallRun(standardMachine(), three, hall::defaultPolicy(), figures()).playAll()));
  for (int parts : {2, 3}) {  // three parts of two blocks: one part is empty
    SCOPED_TRACE(parts);
    HallBlockTally folded;
    // An empty tally needs its entry for each seat and stop pair before blocks are folded into it,
    // six in the full build (three seats by two stops).
    folded.pairs.resize(run.pairs().size());
    std::int64_t blocks = 0;
    for (int k = 1; k <= parts; ++k) {
      // Parts count from 1 and blocks from 0, with last one past the end. Each part has to begin
      // where the one before it ended, and the check after the loop has the final part end at the
      // last block, so together no block is left out or played twice. An empty part has first
      // equal to last and adds nothing.
      const auto [first, last] = run.blocksOfPart(k, parts);
      EXPECT_EQ(first, blocks);
      blocks = last;
      // Blocks are added singly and in order, not as a subtotal for each part: floating-point sums
      // depend on their grouping, and the text comparison would show it.
      for (const HallBlockTally& t : run.play(first, last)) folded.add(t);
    }
    EXPECT_EQ(blocks, run.blocks());
    EXPECT_EQ(whole, reportOf(one, folded));
  }
}

TEST(HallRunTest, TheBlocksAreFoldedInTheirOrderWhateverOrderTheyEndIn) {
  // Many small blocks on more threads than needed: they end out of order, and the folded
  // figures (the calibration's sums are not whole numbers, so their order shows) are those of
  // the blocks folded one after the other.
  HallOptions options = smallRun(kShort ? 500 : 900, 5);
  options.machines = 2;
  options.seats = {"random"};
  options.stops = {"play-on"};
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  // The reference is folded on this thread from the tallies play returns, so it does not depend on
  // which block finished first.
  HallBlockTally inOrder;
  inOrder.pairs.resize(1);
  for (const HallBlockTally& t : run.play(0, run.blocks())) inOrder.add(t);
  const std::string expected = reportOf(options, inOrder);
  // Thread timing changes from one round to the next, and a single round could happen to end in
  // order; three give a wrong folding order more chances to show.
  for (int round = 0; round < 3; ++round) EXPECT_EQ(reportOf(options, run.playAll()), expected);
}

TEST(HallRunTest, TheReportCountsEveryMachineDayAndEveryPairOfPolicies) {
  const HallOptions options = smallRun(60, 2);
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  const HallBlockTally tally = run.playAll();
  const Json report = buildHallReport(options, hall::defaultPolicy(), run, tally);
  EXPECT_EQ(report["hall_days"], 60);
  EXPECT_EQ(report["machines"], options.machines);
  std::int64_t drawn = 0;
  for (const char* kind : {"normal", "event"}) {
    ASSERT_EQ(report["settings_drawn"][kind].size(), 6u);
    for (const Json& n : report["settings_drawn"][kind]) drawn += n.get<std::int64_t>();
  }
  // A machine has one setting a day, so the counts over both kinds of day and the six settings sum
  // to days times machines: 60 * 6 = 360 in the full build, 180 in the short one.
  EXPECT_EQ(drawn, 60 * options.machines);
  // January and February 2025 have six days of 7.
  EXPECT_EQ(report["event_days"], 6);
  ASSERT_EQ(report["policies"].size(), 3 * options.stops.size());
  for (const Json& row : report["policies"]) {
    EXPECT_EQ(row["days"], 60);
    for (const char* key :
         {"seat", "stop", "yen_per_day", "yen_per_day_ci95", "high_share", "games_per_day"}) {
      EXPECT_TRUE(row.contains(key)) << key;
    }
    EXPECT_LE(row["yen_per_day_ci95"][0].get<double>(), row["yen_per_day"].get<double>());
    EXPECT_GE(row["yen_per_day_ci95"][1].get<double>(), row["yen_per_day"].get<double>());
  }
  EXPECT_EQ(report["policies"][0]["seat"], "random");
  EXPECT_EQ(report["policies"][0]["stop"], "play-on");
  // This row is the baseline itself, so its difference is exactly 0, with no rounding to allow
  // for.
  EXPECT_EQ(report["policies"][0]["vs_random_play_on"], 0.0);
  const Json& calibration = report["calibration"]["hall"];
  // The calibration takes one case for each machine and day, whichever seat was chosen, so the
  // count does not grow with the number of policies.
  EXPECT_EQ(calibration["cases"], 60 * options.machines);
  for (const char* key : {"log_loss", "prior_log_loss", "today_log_loss"}) {
    EXPECT_TRUE(calibration[key].is_number()) << key;
  }
  EXPECT_EQ(calibration["reliability"].size(), 10u);
}

// No hall is played here: the tally is filled by hand with sums whose interval can be worked out
// on paper, and the run serves to name the one pair of policies.
TEST(HallRunTest, TheIntervalOfTheYenIsStudentsWidenedByAPositiveLagCorrelation) {
  // Four days of 1000, 3000, -2000 and 6000 yen: mean 2000, sample sd 3366.5.
  HallOptions options = smallRun(4, 1);
  options.seats = {"random"};
  options.stops = {"play-on"};
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  HallBlockTally tally;
  tally.days = 4;
  tally.pairs.resize(1);
  HallPairTally& t = tally.pairs[0];
  t.days = 4;
  const double yen[4] = {1000, 3000, -2000, 6000};
  for (int d = 0; d < 4; ++d) {
    t.yen += yen[d];
    t.yenSquares += yen[d] * yen[d];
  }
  // The sample variance from the two running sums: squares of 50,000,000 less 4 * 2000 * 2000
  // leave 34,000,000, over 3 degrees of freedom.
  const double sd = std::sqrt((t.yenSquares - 4 * 2000.0 * 2000.0) / 3);
  // The divisor 2 is the root of the four days, so half is about 5356 yen and the interval runs
  // from about -3356 to 7356.
  const double half = 3.182 * sd / 2;  // Student's t, 3 df, to the table's three places
  Json row = buildHallReport(options, hall::defaultPolicy(), run, tally)["policies"][0];
  EXPECT_DOUBLE_EQ(row["yen_per_day"].get<double>(), 2000);
  EXPECT_NEAR(row["yen_per_day_ci95"][0].get<double>(), 2000 - half, 0.5);
  EXPECT_NEAR(row["yen_per_day_ci95"][1].get<double>(), 2000 + half, 0.5);
  // No neighbouring days have been tallied yet, so there is no correlation to give: the entry is
  // null, not 0, and the interval above is the plain one.
  EXPECT_TRUE(row["lag1_correlation"].is_null());
  // The three pairs of neighbours (1000, 3000), (3000, -2000), (-2000, 6000).
  t.lagPairs = 3;
  t.lagFirst = 1000 + 3000 - 2000;
  t.lagSecond = 3000 - 2000 + 6000;
  t.lagProducts = 1000.0 * 3000 + 3000.0 * -2000 + -2000.0 * 6000;
  // The sums are 2000 for the first days, 7000 for the second and -15,000,000 for the products, so
  // the covariance is (-15,000,000 - 14,000,000 / 3) / 2, about -9,833,000. The divisor is one
  // less than the three pairs.
  const double covariance = (t.lagProducts - t.lagFirst * t.lagSecond / 3) / 2;
  const double r = covariance / (sd * sd);
  row = buildHallReport(options, hall::defaultPolicy(), run, tally)["policies"][0];
  EXPECT_NEAR(row["lag1_correlation"].get<double>(), r, 1e-12);
  // With r about -0.87 the plain half-width is kept: a negative correlation must not narrow the
  // interval.
  const double widened = r > 0 ? half * std::sqrt((1 + r) / (1 - r)) : half;
  EXPECT_NEAR(row["yen_per_day_ci95"][1].get<double>(), 2000 + widened, 0.5);
  // Only the sum of products is replaced, by 21,000,000; the other sums stand. The report works
  // from the sums alone, so they need not belong to four real days. The correlation becomes about
  // 0.72 and the interval about 2.48 times as wide.
  t.lagProducts = 1000.0 * 3000 + 3000.0 * 2000 + 2000.0 * 6000;  // a positive correlation
  const double rPlus = (t.lagProducts - t.lagFirst * t.lagSecond / 3) / 2 / (sd * sd);
  ASSERT_GT(rPlus, 0.0);
  // At 1 the widening factor below would divide by zero, and above 1 it would take the root of a
  // negative number.
  ASSERT_LT(rPlus, 1.0);
  row = buildHallReport(options, hall::defaultPolicy(), run, tally)["policies"][0];
  EXPECT_NEAR(row["yen_per_day_ci95"][1].get<double>(),
              2000 + half * std::sqrt((1 + rPlus) / (1 - rPlus)), 0.5);
}

TEST(HallRunTest, TheOracleKnowingEverySettingMakesMoreThanARandomSeatPlayedOn) {
  // The paired difference over 100 days lies some ten of its standard errors above 0.
  HallOptions options = smallRun(kShort ? 40 : 100, 2);
  options.machines = 20;
  // With a single stop the report has one row a seat in this order, which puts the oracle at index
  // 1.
  options.seats = {"random", "oracle"};
  options.stops = {"play-on"};
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  const Json report = buildHallReport(options, hall::defaultPolicy(), run, run.playAll());
  const Json& oracle = report["policies"][1];
  ASSERT_EQ(oracle["seat"], "oracle");
  // The lower end of the interval has to clear 0, a stricter demand than a larger mean, which
  // chance could give.
  EXPECT_GT(oracle["vs_random_play_on_ci95"][0].get<double>(), 0.0);
  EXPECT_GT(oracle["high_share"].get<double>(), report["policies"][0]["high_share"].get<double>());
}

TEST(HallRunTest, APartReadsBackAsItWasWritten) {
  const HallOptions options = smallRun(120, 2);
  const HallRun run(standardMachine(), options, hall::defaultPolicy(), figures());
  RunPart part;
  part.args = {"hall", "--days", "120", "--shard", "2/2"};
  part.part = 2;
  part.of = 2;
  // The part number counts from 1 but this is a block index from 0: 120 days make two blocks, and
  // part 2 of 2 begins at block 1, the one played below.
  part.first = 1;
  part.policy = hall::policyText(hall::defaultPolicy());
  part.hall = run.play(1, 2);
  const Outcome<RunPart> read = readPart(partDocument(part).dump());
  ASSERT_TRUE(read.ok()) << read.fault().text();
  // Writing the read part out again compares its whole content at once, without naming the fields.
  EXPECT_EQ(partDocument(read.value()).dump(), partDocument(part).dump());
  EXPECT_FALSE(readPart("{\"kind\": \"something else\"}").ok());
  EXPECT_FALSE(readPart("not json").ok());
  Json broken = partDocument(part);
  // Still valid JSON of the right kind, but with text where a block's figure belongs, so the
  // refusal has to come from checking the values inside.
  broken["hall_blocks"][0][2] = "many";
  EXPECT_FALSE(readPart(broken.dump()).ok());
}

// The program run in process, its stdout and stderr kept.
struct Ran {
  int code = 0;
  std::string out;
  std::string err;
};

// The program leaves the stream at its end, so it is rewound before being read, in pieces, until a
// read returns nothing.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

// Runs the program on two temporary streams, kept apart so that a test can require one to be empty
// while it searches the other. Such files vanish when closed, so their text is copied out first.
Ran run(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Ran ran;
  ran.code = runProgram(standardMachine(), args, out, err);
  ran.out = contents(out);
  ran.err = contents(err);
  std::fclose(out);
  std::fclose(err);
  return ran;
}

// Files of the test, in a folder of its own that is gone when the test ends, failed or not.
class Files {
 public:
  // Names a file without creating it, which lets the tests ask for one that is absent.
  std::string path(const std::string& name) const { return m_folder.file(name); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a later run opens the file. Binary mode keeps the bytes as the program printed them.
  void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  testing_support::TempFolder m_folder;
};

TEST(HallRunTest, MergeGivesTheReportOfOneRunByteForByteForHallRunsDayRunsAndPolicyRuns) {
  Files files;
  const std::vector<std::vector<std::string>> runs = {
      {"hall", "--days", "210", "--machines", kShort ? "2" : "4", "--seat", "random,sueoki",
       "--stop", "play-on", "--threads", "2", "--json"},
      {"hall", "--days", "110", "--machines", kShort ? "2" : "4", "--preset", "イベント重視",
       "--seat", kShort ? "oracle" : "random,advisor,oracle", "--stop", "play-on,advisor,oracle",
       "--threads", "2"},
      {"--days", kShort ? "60" : "300", "--day-games", "300", "--games", "0", "--prior",
       "35,25,20,10,6,4", "--estimate", "--advice-days", "12", "--advice-continuations", "10",
       "--threads", "2", "--json"},
      {"--days", "14", "--day-games", "400", "--policy", "play-on,hamari-800,advisor", "--threads",
       "2", "--json"},
      {"--setting", "1,6", "--games", kShort ? "40000" : "70000", "--days", "20", "--day-games",
       "500", "--threads", "2", "--json"},
  };
  for (std::size_t r = 0; r < runs.size(); ++r) {
    // The indices kept are 0, 2 and 4, so a run added to the list or moved in it changes what the
    // short build covers.
    if (kShort && r % 2 == 1) continue;  // a hall run and runs of days are enough there
    const std::vector<std::string>& args = runs[r];
    SCOPED_TRACE(args[1]);
    const Ran whole = run(args);
    ASSERT_EQ(whole.code, 0) << whole.err;
    std::vector<std::string> merged{"merge"};
    // The parts are made and listed from the third to the first, so merge has to order them by
    // their own numbers and not by their place on the command line. The run of 110 days has two
    // blocks, so one of its three parts is empty.
    for (int k = 3; k >= 1; --k) {
      std::vector<std::string> part = args;
      part.push_back("--shard");
      part.push_back(std::to_string(k) + "/3");
      const Ran ran = run(part);
      ASSERT_EQ(ran.code, 0) << ran.err;
      const std::string path = files.path(std::to_string(k) + ".json");
      files.write(path, ran.out);
      merged.push_back(path);
    }
    const Ran together = run(merged);
    ASSERT_EQ(together.code, 0) << together.err;
    if (args.back() == "--json") {
      EXPECT_EQ(together.out, whole.out);
    } else {
      // The table of one run ends with its time; the rest is the merged table to the byte.
      ASSERT_GT(whole.out.size(), together.out.size());
      EXPECT_EQ(whole.out.substr(0, together.out.size()), together.out);
      // The search begins where the merged table ends, so the closing line with the time must lie
      // in the surplus and not in the part compared.
      EXPECT_NE(whole.out.find(" hall days in ", together.out.size()), std::string::npos);
    }
  }
}

TEST(HallRunTest, MergeRefusesPartsThatDoNotMakeOneRun) {
  Files files;
  // Plays one shard, stores what it printed and returns the path. It checks with EXPECT because
  // ASSERT returns without a value, which a lambda that returns a path does not allow.
  const auto part = [&](const std::string& name, std::vector<std::string> args) {
    const Ran ran = run(args);
    EXPECT_EQ(ran.code, 0) << ran.err;
    const std::string path = files.path(name);
    files.write(path, ran.out);
    return path;
  };
  const auto hall = [](const char* machines, const char* shard) {
    return std::vector<std::string>{"hall",   "--days", "120",     "--machines", machines, "--seat",
                                    "random", "--stop", "play-on", "--shard",    shard};
  };
  const std::string a1 = part("a1", hall("3", "1/2"));
  const std::string a2 = part("a2", hall("3", "2/2"));
  // The same shard as a2 but from a hall of four machines, so its part number fits a1 while its
  // run does not.
  const std::string b2 = part("b2", hall("4", "2/2"));
  const std::string junk = files.path("junk");
  files.write(junk, "{\"kind\": 1}");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"merge", a1}, "part 2 of 2 is missing"},
      {{"merge", a1, a2, a2}, "given twice"},
      {{"merge", a1, b2}, "another run"},
      {{"merge", a1, junk}, "no part of a pachislot-sim run"},
      {{"merge", a1, files.path("absent")}, "No such file"},
      {{"merge"}, "FILE is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Ran ran = run(c.args);
    // A refusal must leave stdout empty as well as fail, so that a redirected report is not left
    // half written.
    EXPECT_EQ(ran.code, 2);
    EXPECT_TRUE(ran.out.empty());
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
  }
  // The same two parts do merge, in reverse order too, which shows that the refusals above come
  // from the combinations and not from the part files.
  EXPECT_EQ(run({"merge", a2, a1}).code, 0);
}

TEST(HallRunTest, TheHallsCommandLineIsCheckedAndABadPolicyFileIsNamedWithItsLine) {
  Files files;
  const std::string bad = files.path("bad.json");
  std::string text = hall::policyText(hall::defaultPolicy());
  // The 13 characters replaced are the quoted name, the colon, the space and 0.3. The text stays
  // valid JSON and keeps its line breaks, so the fault is one of range and its line number holds.
  // A change to the default policy's value or layout breaks this search and the line expected
  // below.
  text.replace(text.find("\"sueoki\": 0.3"), 13, "\"sueoki\": 3");
  files.write(bad, text);
  const std::string good = files.path("good.json");
  files.write(good, hall::policyText(*hall::hallPreset("一様")));
  hall::HallPolicy rowOfThree = *hall::hallPreset("イベント重視");
  // A row of three machines is sound in the file itself; it fails below because that hall is given
  // two, a check that needs both the policy and the options.
  rowOfThree.row = hall::RowRule{3, 6};
  const std::string row = files.path("row.json");
  files.write(row, hall::policyText(rowOfThree));
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {{"hall"}, 2, "--days: the hall days are needed"},
      {{"hall", "--days", "0"}, 2, "--days"},
      {{"hall", "--days", "5", "--machines", "1001"}, 2, "--machines"},
      {{"hall", "--days", "5", "--seat", "lucky"}, 2, "--seat: 'lucky'"},
      {{"hall", "--days", "5", "--stop", "play-on,play-on"}, 2, "given twice"},
      {{"hall", "--days", "5", "--arrive", "22:45"}, 2, "--arrive"},
      {{"hall", "--days", "5", "--arrive", "9:30"}, 2, "--arrive"},
      {{"hall", "--days", "5", "--first-date", "2025-13-01"}, 2, "--first-date"},
      {{"hall", "--days", "5", "--preset", "毎日"}, 2, "--preset"},
      {{"hall", "--days", "5", "--preset", "一様", "--policy-file", good}, 2, "not both"},
      {{"hall", "--days", "5", "--policy-file", bad}, 2, "line 15: sueoki: must be 0 to 1"},
      {{"hall", "--days", "5", "--policy-file", files.path("none.json")}, 2, "--policy-file"},
      {{"hall", "--days", "5", "--shard", "3/2"}, 2, "--shard"},
      {{"hall", "--days", "5", "--shard", "1"}, 2, "--shard"},
      {{"--days", "5", "hall"}, 2, "--days"},
      {{"hall", "--days", "5", "--machines", "2", "--policy-file", row}, 2, "row.machines"},
      {{"hall", "--days", "3", "--machines", "3", "--policy-file", good, "--stop", "play-on",
        "--json"},
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Ran ran = run(c.args);
    EXPECT_EQ(ran.code, c.code) << ran.err;
    // The accepted case has an empty text to look for, which is found in whatever stderr holds, so
    // there the exit code alone decides.
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    if (c.code != 0) {
      EXPECT_TRUE(ran.out.empty());
    }
  }
}

}  // namespace
}  // namespace pachislot::sim
