// A day's game log as CSV保存… writes it, read back by `pachislot-sim estimate --log`: the same
// draws as the day's data, the same posterior as the data window shows, a log from mid-day read
// from its first clearing.
#include "sim/GameLogCsv.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/DaySequence.h"
#include "machine/StandardMachine.h"
#include "record/DayCsv.h"
#include "sim/Program.h"
#include "sim/ReportTestSupport.h"
#include "support/PlayedDay.h"
#include "support/TempFolder.h"

namespace pachislot::sim {
namespace {

// A day of auto play on the standard machine, as the desktop plays it.
std::vector<DrawRecord> playedLog(int setting, const char* stopRate, bool hazushi, int games) {
  return testing_support::autoPlayedLog({setting, stopRate, hazushi}, games, 2024);
}

std::string savedText(const std::vector<DrawRecord>& log) {
  return std::string(kUtf8Bom) + gameLogCsv(log, standardMachine().logNames());
}

analysis::SequenceEstimator fresh(analysis::DayStart start = analysis::DayStart::Reset) {
  return *analysis::SequenceEstimator::create(standardMachine(), start).estimator;
}

using testing::contents;

TEST(GameLogCsvTest, ASavedDayReadsBackAsTheDaysOwnDraws) {
  const std::vector<DrawRecord> log = playedLog(5, "80", true, 2000);
  std::istringstream in(savedText(log));
  const LogReading reading = readGameLog(in, standardMachine(), analysis::DayStart::Reset);
  ASSERT_FALSE(reading.fault) << reading.fault->reason;
  analysis::SequenceEstimator direct = fresh();
  for (const DrawRecord& draw : log) ASSERT_FALSE(direct.add(draw));
  EXPECT_EQ(reading.draws, static_cast<std::int64_t>(log.size()));
  EXPECT_EQ(reading.countedGames, 2000);
  EXPECT_EQ(reading.fromDraw, 1);
  EXPECT_EQ(reading.logLikelihood, direct.logLikelihood());
}

TEST(GameLogCsvTest, TheProgramPrintsThePosteriorTheDataWindowShows) {
  const std::vector<DrawRecord> log = playedLog(6, "100", false, 3000);
  const testing_support::TempFolder folder;
  const std::string path = folder.file("day-log.csv");
  std::ofstream(path, std::ios::binary) << savedText(log);
  analysis::DaySequence window(fresh());
  window.follow(log);
  const std::array<double, kSettingCount> shown = window.posterior();

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(runProgram(standardMachine(), {"estimate", "--log", path, "--json"}, out, err), 0)
      << contents(err);
  const nlohmann::json report = nlohmann::json::parse(contents(out));
  ASSERT_EQ(report["estimates"].size(), 1u);
  const nlohmann::json& estimate = report["estimates"][0];
  EXPECT_EQ(estimate["method"], "sequence");
  EXPECT_EQ(estimate["from_game"], 1);
  EXPECT_EQ(estimate["draws"], log.size());
  EXPECT_EQ(estimate["games"], 3000);
  for (std::size_t s = 0; s < shown.size(); ++s) {
    EXPECT_NEAR(estimate["posterior"][s].get<double>(), shown[s], 5e-5) << s + 1;
  }
  EXPECT_EQ(estimate["most_likely"], 6);
  EXPECT_GT(estimate["expected_payout_rate"].get<double>(), 1.0);
  EXPECT_EQ(contents(err), "");

  std::FILE* table = std::tmpfile();
  ASSERT_EQ(runProgram(standardMachine(), {"estimate", "--log", path}, table, err), 0);
  const std::string text = contents(table);
  EXPECT_NE(text.find("3000 counted games, read from draw 1 (from the machine's reset)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" sequence          1 |"), std::string::npos) << text;
  for (std::FILE* file : {out, err, table}) std::fclose(file);
}

// Cut from the middle of a day, a log is read from the draw after its first clearing, with the
// sums an estimator from that draw on gives; before it, nothing is weighed.
TEST(GameLogCsvTest, AMidDayLogIsReadFromItsFirstClearing) {
  const std::vector<DrawRecord> day = playedLog(3, "100", false, 3000);
  const std::size_t cut = 1234;
  const std::vector<DrawRecord> tail(day.begin() + static_cast<std::ptrdiff_t>(cut), day.end());
  std::istringstream in(savedText(tail));
  const LogReading reading = readGameLog(in, standardMachine(), analysis::DayStart::MidDay);
  ASSERT_FALSE(reading.fault) << reading.fault->reason;
  ASSERT_TRUE(reading.fromDraw);
  EXPECT_GT(*reading.fromDraw, 1);
  // The first clearing: the end of the first Big with two JAC-ins seen from its start.
  analysis::SequenceEstimator midDay = fresh(analysis::DayStart::MidDay);
  std::size_t from = 0;
  for (std::size_t i = 0; i < tail.size() && from == 0; ++i) {
    ASSERT_FALSE(midDay.add(tail[i]));
    if (midDay.fromDraw()) from = static_cast<std::size_t>(*midDay.fromDraw()) - 1;
  }
  EXPECT_EQ(*reading.fromDraw, static_cast<std::int64_t>(from) + 1);
  analysis::SequenceEstimator rest = fresh();
  for (std::size_t i = from; i < tail.size(); ++i) ASSERT_FALSE(rest.add(tail[i]));
  EXPECT_EQ(reading.logLikelihood, rest.logLikelihood());

  // A mid-day log with no clearing in it reads, and leaves the prior.
  const std::vector<DrawRecord> shortTail(tail.begin(), tail.begin() + 20);
  std::istringstream shortIn(savedText(shortTail));
  const LogReading none = readGameLog(shortIn, standardMachine(), analysis::DayStart::MidDay);
  ASSERT_FALSE(none.fault);
  EXPECT_FALSE(none.fromDraw);
  EXPECT_EQ(none.logLikelihood, (std::array<double, kSettingCount>{}));
}

// The program told --mid-day reads a log cut from a day from its first clearing, as the data
// window reads a resumed day, and prints where it began; without the option it refuses the log.
TEST(GameLogCsvTest, TheProgramReadsAMidDayLogFromItsFirstClearingWhenToldSo) {
  const std::vector<DrawRecord> day = playedLog(3, "100", false, 3000);
  const std::size_t cut = 1234;
  const std::vector<DrawRecord> tail(day.begin() + static_cast<std::ptrdiff_t>(cut), day.end());
  const testing_support::TempFolder folder;
  const std::string path = folder.file("mid-day-log.csv");
  std::ofstream(path, std::ios::binary)
      << kUtf8Bom
      << gameLogCsv(tail, standardMachine().logNames(), static_cast<std::int64_t>(cut) + 1);
  analysis::DaySequence window(fresh(analysis::DayStart::MidDay));
  window.follow(tail);
  analysis::SequenceEstimator midDay = fresh(analysis::DayStart::MidDay);
  for (const DrawRecord& draw : tail) ASSERT_FALSE(midDay.add(draw));
  ASSERT_TRUE(midDay.fromDraw());
  ASSERT_GT(*midDay.fromDraw(), 1);

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(
      runProgram(standardMachine(), {"estimate", "--log", path, "--mid-day", "--json"}, out, err),
      0)
      << contents(err);
  const nlohmann::json estimate = nlohmann::json::parse(contents(out))["estimates"][0];
  EXPECT_EQ(estimate["from_game"], *midDay.fromDraw());
  EXPECT_EQ(estimate["draws"], tail.size());
  const std::array<double, kSettingCount> shown = window.posterior();
  for (std::size_t s = 0; s < shown.size(); ++s) {
    EXPECT_NEAR(estimate["posterior"][s].get<double>(), shown[s], 5e-5) << s + 1;
  }

  std::FILE* refusedOut = std::tmpfile();
  std::FILE* refusedErr = std::tmpfile();
  EXPECT_EQ(runProgram(standardMachine(), {"estimate", "--log", path}, refusedOut, refusedErr),
            kExitUsage);
  EXPECT_EQ(contents(refusedOut), "");
  EXPECT_NE(contents(refusedErr).find("read it with --mid-day"), std::string::npos)
      << contents(refusedErr);
  for (std::FILE* file : {out, err, refusedOut, refusedErr}) std::fclose(file);
}

// The program weighs the log's draws with the prior given, the one its document names, as the
// data window does with that hall's weights.
TEST(GameLogCsvTest, TheProgramWeighsTheLogWithThePriorGivenAndNamesIt) {
  const std::vector<DrawRecord> log = playedLog(5, "100", false, 800);
  const testing_support::TempFolder folder;
  const std::string path = folder.file("day-log.csv");
  std::ofstream(path, std::ios::binary) << savedText(log);
  const analysis::Prior hall{35, 25, 20, 10, 6, 4};
  analysis::DaySequence window(fresh());
  window.follow(log);
  const std::array<double, kSettingCount> uniform = window.posterior();
  const std::array<double, kSettingCount> weighed = window.posterior(hall);
  double moved = 0.0;
  for (std::size_t s = 0; s < uniform.size(); ++s) {
    moved = std::max(moved, std::abs(weighed[s] - uniform[s]));
  }
  ASSERT_GT(moved, 0.05) << "a day the hall's weights hardly move tells nothing here";

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(
      runProgram(standardMachine(),
                 {"estimate", "--log", path, "--prior", "35,25,20,10,6,4", "--json"}, out, err),
      0)
      << contents(err);
  const nlohmann::json report = nlohmann::json::parse(contents(out));
  EXPECT_EQ(report["prior"], nlohmann::json(hall));
  const nlohmann::json& estimate = report["estimates"][0];
  for (std::size_t s = 0; s < weighed.size(); ++s) {
    EXPECT_NEAR(estimate["posterior"][s].get<double>(), weighed[s], 5e-5) << s + 1;
  }
  for (std::FILE* file : {out, err}) std::fclose(file);
}

// A hidden day's saved log, whose bonus draws the role list kept back, reads back over the flags
// held unseen with each stop's style, as the data window read it; one with a style column
// missing or a value out of its range is refused at that column.
TEST(GameLogCsvTest, AConcealedDaysLogReadsBackWithTheStyleOfEveryStop) {
  const testing_support::PlayedLog day =
      testing_support::autoPlayedDay({4, "30", true}, 1500, 99, true);
  const std::string text =
      std::string(kUtf8Bom) + gameLogCsv(day.log, standardMachine().logNames(), 1, day.styles);
  std::istringstream in(text);
  const LogReading reading = readGameLog(in, standardMachine(), analysis::DayStart::Reset);
  ASSERT_FALSE(reading.fault) << reading.fault->row << " " << reading.fault->reason;
  analysis::DaySequence window(*analysis::SequenceEstimator::create(standardMachine(),
                                                                    analysis::DayStart::Reset,
                                                                    analysis::BonusDraws::Concealed)
                                    .estimator);
  window.follow(day.log, day.styles);
  ASSERT_FALSE(window.stopped());
  EXPECT_EQ(reading.draws, static_cast<std::int64_t>(day.log.size()));
  EXPECT_EQ(reading.logLikelihood, window.estimator().logLikelihood());
  // Read as a log of draws shown, it fails where a bonus drawn unseen was lined up.
  std::istringstream shown(std::string(kUtf8Bom) +
                           gameLogCsv(day.log, standardMachine().logNames()));
  EXPECT_TRUE(readGameLog(shown, standardMachine(), analysis::DayStart::Reset).fault);

  struct Case {
    const char* what;
    std::string text;
    const char* column;
  } cases[] = {
      {"no hazushi column",
       "draw,kind,role,bet,paid,stop_rate,concealed\n1,ordinary,none,3,0,40,1\n", "hazushi"},
      {"a rate of 0",
       "draw,kind,role,bet,paid,stop_rate,hazushi,concealed\n1,ordinary,none,3,0,0,0,1\n",
       "stop_rate"},
      {"concealed 2",
       "draw,kind,role,bet,paid,stop_rate,hazushi,concealed\n1,ordinary,none,3,0,40,0,2\n",
       "concealed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream bad(c.text);
    const LogReading refused = readGameLog(bad, standardMachine(), analysis::DayStart::Reset);
    ASSERT_TRUE(refused.fault);
    EXPECT_EQ(refused.fault->column, c.column);
  }
}

// Columns the window adds, in any order, are ignored; the draw column, when given, starts at any
// number in a mid-day log but must count on by one.
TEST(GameLogCsvTest, OtherColumnsAreIgnoredAndTheDrawColumnCountsOnByOne) {
  const std::string text =
      "note,paid,role,kind,bet,draw\n"
      "a,8,bell,ordinary,3,41\n"
      "\"b, c\",0,none,ordinary,3,42\n";
  std::istringstream midDay(text);
  const LogReading read = readGameLog(midDay, standardMachine(), analysis::DayStart::MidDay);
  ASSERT_FALSE(read.fault) << read.fault->reason;
  EXPECT_EQ(read.draws, 2);
  std::istringstream fromReset(text);
  const LogReading refused = readGameLog(fromReset, standardMachine(), analysis::DayStart::Reset);
  ASSERT_TRUE(refused.fault);
  EXPECT_EQ(refused.fault->row, 2);
  EXPECT_EQ(refused.fault->column, "draw");
}

}  // namespace
}  // namespace pachislot::sim
