/*
 * Checks how parseOptions turns a command line into either a command to run or an exit code with
 * text to print. A ParseOutcome with no exitCode holds its command in a variant: SimulateOptions
 * when no subcommand leads the line, otherwise ExactOptions, EstimateOptions or AdviseOptions.
 * Help and version end with exit code 0, and a refused value with kExitUsage. The tests pin the
 * defaults, the ends of the ranges, the ways numbers, priors and lists may be written, and the
 * wording of the help. parseWhole and rateBoxText are also called directly, for the number forms
 * and for the text of the exchange rate.
 */
#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ProgramVersion.h"
#include "machine/PlayStyle.h"
#include "sim/OptionText.h"

namespace pachislot::sim {
namespace {

// An empty command line is a valid one and plays the simulation. The values here are the ones a
// user gets without typing anything, so changing a default has to change this test too.
TEST(SimOptionsTest, DefaultsPlayEverySettingAtTheDesignedValues) {
  const ParseOutcome outcome = parseOptions({});
  // A set exitCode means there is no command to read, so this assertion comes before std::get,
  // which throws when the variant holds another alternative. The parser's own message is shown on
  // failure.
  ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
  const auto& options = std::get<SimulateOptions>(outcome.command);
  EXPECT_EQ(options.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(options.games, 10'000'000);
  // Zero days stands for no day sessions asked for. It exists only as the default: typing --days 0
  // is refused, as the table of range ends below shows.
  EXPECT_EQ(options.days, 0);
  EXPECT_EQ(options.dayGames, 6000);
  EXPECT_EQ(options.style.stopRate, 100);
  EXPECT_FALSE(options.style.hazushi.has_value());
  EXPECT_EQ(options.exchangeRate, 7.0);
  // Only a lower bound is pinned, so the default thread count may differ from one machine to
  // another without failing here.
  EXPECT_GE(options.threads, 1);
  EXPECT_FALSE(options.json);
}

// Covers a full simulation command line, with --setting given twice to show that repeated options
// add to one list.
TEST(SimOptionsTest, ReadsEveryOptionAndKeepsTheSettingsInTheOrderGivenEachOnce) {
  const ParseOutcome outcome = parseOptions(
      {"--setting", "6",  "--setting",       "1,6,3", "--games",     "1e9",
       "--days",    "20", "--day-games",     "32767", "--stop-rate", "85",
       "--hazushi", "21", "--exchange-rate", "5.5",   "--seed",      "18446744073709551615",
       "--threads", "3",  "--json"});
  ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
  const auto& options = std::get<SimulateOptions>(outcome.command);
  // The first --setting gives 6 and the second adds 1, 6 and 3. The second 6 is dropped where it
  // stands, so the list is 6, 1, 3, neither sorted nor holding 6 twice.
  EXPECT_EQ(options.settings, (std::vector<int>{6, 1, 3}));
  EXPECT_EQ(options.games, 1'000'000'000);
  EXPECT_EQ(options.days, 20);
  EXPECT_EQ(options.dayGames, 32767);
  EXPECT_EQ(options.style.stopRate, 85);
  EXPECT_EQ(options.style.hazushi, 21);
  EXPECT_EQ(options.exchangeRate, 5.5);
  // 2^64 - 1, the greatest unsigned 64-bit value. A seed read through a signed 64-bit integer or a
  // double would not come back as this number.
  EXPECT_EQ(options.seed, 18446744073709551615u);
  EXPECT_EQ(options.threads, 3);
  EXPECT_TRUE(options.json);
}

// The leading word exact selects ExactOptions. Without further options it takes all six settings
// at a stop rate of 100 with no hazushi, the same defaults as the simulation.
TEST(SimOptionsTest, ExactTakesItsSettingsRateAndHazushiAndNothingToPlay) {
  const ParseOutcome plain = parseOptions({"exact"});
  ASSERT_FALSE(plain.exitCode.has_value()) << plain.text;
  ASSERT_TRUE(std::holds_alternative<ExactOptions>(plain.command));
  const auto& exact = std::get<ExactOptions>(plain.command);
  EXPECT_EQ(exact.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(exact.style.stopRate, 100);
  EXPECT_FALSE(exact.style.hazushi.has_value());

  // The list 6,2 must stay in that order, since the settings are kept as given and not sorted.
  const ParseOutcome chosen =
      parseOptions({"exact", "--setting", "6,2", "--stop-rate", "80", "--hazushi", "20", "--json"});
  ASSERT_FALSE(chosen.exitCode.has_value()) << chosen.text;
  const auto& picked = std::get<ExactOptions>(chosen.command);
  EXPECT_EQ(picked.settings, (std::vector<int>{6, 2}));
  EXPECT_EQ(picked.style.stopRate, 80);
  EXPECT_EQ(picked.style.hazushi, 20);
  EXPECT_TRUE(picked.json);

  // The counterpart to the checks above: with no subcommand the same parser yields the simulation,
  // so ExactOptions is not simply what the variant holds by default.
  EXPECT_TRUE(std::holds_alternative<SimulateOptions>(parseOptions({}).command));
  // Help asked for after a subcommand also ends with exit code 0, and its text has to speak of
  // that subcommand's analysis.
  const ParseOutcome help = parseOptions({"exact", "--help"});
  ASSERT_EQ(help.exitCode, 0);
  EXPECT_NE(help.text.find("exact analysis"), std::string::npos) << help.text;
}

// An estimate gets its data from counts on the command line or from a file named by --input. The
// observation is optional so that the two can be told apart afterwards.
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

  // With a file the observation stays empty, and the prior falls back to the uniform one because
  // no --prior was given.
  const ParseOutcome file = parseOptions({"estimate", "--input", "days.csv"});
  ASSERT_FALSE(file.exitCode.has_value()) << file.text;
  const auto& fromFile = std::get<EstimateOptions>(file.command);
  EXPECT_EQ(fromFile.inputFile, "days.csv");
  EXPECT_FALSE(fromFile.observation.has_value());
  EXPECT_EQ(fromFile.prior, analysis::kUniformPrior);

  // Here --estimate is an option and not the leading word estimate, so the command stays a
  // simulation with its estimate flag set.
  const ParseOutcome days = parseOptions({"--days", "100", "--estimate"});
  ASSERT_FALSE(days.exitCode.has_value()) << days.text;
  ASSERT_TRUE(std::holds_alternative<SimulateOptions>(days.command));
  EXPECT_TRUE(std::get<SimulateOptions>(days.command).estimate);
}

// With --days, --prior gives the weights the days' settings are drawn from; without it the days
// are played at each setting.
TEST(SimOptionsTest, PriorWithDaysGivesTheWeightsTheDaysAreDrawnFrom) {
  // Two --prior options are joined in order: 35,25,20 and 10,6,4.5 make the six weights. They add
  // up to 100.5 and are kept as typed, so weights need not sum to 100 or to 1, and parsing does
  // not normalise them.
  const ParseOutcome drawn =
      parseOptions({"--days", "50", "--prior", "35,25,20", "--prior", "10,6,4.5", "--estimate"});
  ASSERT_FALSE(drawn.exitCode.has_value()) << drawn.text;
  const auto& options = std::get<SimulateOptions>(drawn.command);
  EXPECT_EQ(options.drawFrom, (analysis::Prior{35, 25, 20, 10, 6, 4.5}));
  EXPECT_EQ(options.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(options.days, 50);
  EXPECT_TRUE(options.estimate);
  // An empty drawFrom is what tells days played at each setting from days whose settings are
  // drawn, so it must not be filled with a uniform prior by default.
  const ParseOutcome plain = parseOptions({"--days", "50"});
  ASSERT_FALSE(plain.exitCode.has_value()) << plain.text;
  EXPECT_FALSE(std::get<SimulateOptions>(plain.command).drawFrom.has_value());
}

// Once --days is given, the count of other games drops from its default of 10,000,000 to 0. An
// explicit --games 0 is then accepted as well, though it is refused when there are no days to
// play.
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

// Each option's least and greatest value, as the help and README give them, is taken; one step
// past either end is refused.
TEST(SimOptionsTest, EveryOptionTakesTheEndsOfItsRangeAndRefusesOnePast) {
  const std::string most = "9007199254740992";      // 2^53, the counts a double holds exactly
  // As a double this would round to 2^53 and pass the limit. Its refusal therefore also shows that
  // counts are compared as exact integers.
  const std::string pastMost = "9007199254740993";  // 2^53 + 1
  // The least an estimate needs, used as a base for the rows that test one further option. The row
  // must be valid by itself, or a refusal would not be due to the option added.
  const std::vector<std::string> est{"estimate", "--games", "100", "--big", "1", "--reg", "1"};
  // Takes the arguments by value, so each row extends its own copy and est stays as it is for the
  // next.
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  // Each row is a whole command line and whether it is accepted. Some limits depend on other
  // options: --games 0 is refused alone but taken with --days 1. The figure 300239975158034 is
  // 2^53 / 30 rounded up: times 30 it gives 9007199254741020, just over 2^53, while one Big fewer
  // gives 9007199254740990, two short. A row for a limit on one option must keep the others within
  // theirs.
  const struct {
    std::vector<std::string> args;
    bool taken;
  } cases[] = {
      {{"--setting", "1"}, true},
      {{"--setting", "6"}, true},
      {{"--setting", "0"}, false},
      {{"--setting", "7"}, false},
      {{"--games", "1"}, true},
      {{"--games", "1000000000000"}, true},
      {{"--games", "0"}, false},
      {{"--games", "1000000000001"}, false},
      {{"--games", "0", "--days", "1"}, true},
      {{"--days", "1"}, true},
      {{"--days", "10000000"}, true},
      {{"--days", "0"}, false},
      {{"--days", "10000001"}, false},
      {{"--days", "1", "--day-games", "1"}, true},
      {{"--days", "1", "--day-games", "32767"}, true},
      {{"--days", "1", "--day-games", "0"}, false},
      {{"--days", "1", "--day-games", "32768"}, false},
      {{"--stop-rate", "1"}, true},
      {{"--stop-rate", "100"}, true},
      {{"--stop-rate", "0"}, false},
      {{"--stop-rate", "101"}, false},
      {{"--hazushi", "1"}, true},
      {{"--hazushi", "32767"}, true},
      {{"--hazushi", "0"}, false},
      {{"--hazushi", "32768"}, false},
      // The least number above 0, and the next double above 10000.
      {{"--days", "1", "--exchange-rate", "4.9406564584124654e-324"}, true},
      {{"--days", "1", "--exchange-rate", "10000"}, true},
      {{"--days", "1", "--exchange-rate", "0"}, false},
      {{"--days", "1", "--exchange-rate", "10000.000000000002"}, false},
      {{"--seed", "0"}, true},
      {{"--seed", "18446744073709551615"}, true},
      {{"--seed", "-1"}, false},
      {{"--seed", "18446744073709551616"}, false},
      {{"--threads", "1"}, true},
      {{"--threads", "4096"}, true},
      {{"--threads", "0"}, false},
      {{"--threads", "4097"}, false},
      {{"exact", "--setting", "1"}, true},
      {{"exact", "--setting", "6"}, true},
      {{"exact", "--setting", "0"}, false},
      {{"exact", "--setting", "7"}, false},
      {{"exact", "--stop-rate", "1"}, true},
      {{"exact", "--stop-rate", "100"}, true},
      {{"exact", "--stop-rate", "0"}, false},
      {{"exact", "--stop-rate", "101"}, false},
      {{"exact", "--hazushi", "1"}, true},
      {{"exact", "--hazushi", "32767"}, true},
      {{"exact", "--hazushi", "0"}, false},
      {{"exact", "--hazushi", "32768"}, false},
      {{"estimate", "--games", "0", "--big", "0", "--reg", "0"}, true},
      {{"estimate", "--games", most, "--big", most, "--reg", "0"}, true},
      {{"estimate", "--games", pastMost, "--big", "0", "--reg", "0"}, false},
      {{"estimate", "--games", most, "--big", pastMost, "--reg", "0"}, false},
      {{"estimate", "--games", most, "--big", "0", "--reg", most}, true},
      {{"estimate", "--games", most, "--big", "0", "--reg", pastMost}, false},
      {{"estimate", "--games", most, "--big", "0", "--reg", "-1"}, false},
      // 300239975158034 Bigs can play 2^53 small-role games with no Big cut short, so every one
      // of those games may have won a bell.
      {{"estimate", "--games", most, "--big", "300239975158034", "--reg", "0", "--big-games", most,
        "--big-bells", most},
       true},
      {{"estimate", "--games", most, "--big", "300239975158034", "--reg", "0", "--big-games",
        pastMost, "--big-bells", "0"},
       false},
      {{"estimate", "--games", most, "--big", "300239975158034", "--reg", "0", "--big-games", most,
        "--big-bells", pastMost},
       false},
      {with(est, {"--big-games", "0", "--big-bells", "0"}), true},
      {with(est, {"--big-games", "-1", "--big-bells", "0"}), false},
      {with(est, {"--big-games", "0", "--big-bells", "-1"}), false},
      {with(est, {"--prior", "0,0,0,0,0,1"}), true},
      {with(est, {"--prior", "1.7976931348623157e308,1,1,1,1,1"}), true},  // the greatest double
      {with(est, {"--prior", "-4.9e-324,1,1,1,1,1"}), false},
      {with(est, {"--prior", "1e309,1,1,1,1,1"}), false},
      {with(est, {"--stop-rate", "1"}), true},
      {with(est, {"--stop-rate", "100"}), true},
      {with(est, {"--stop-rate", "0"}), false},
      {with(est, {"--stop-rate", "101"}), false},
      {with(est, {"--hazushi", "1"}), true},
      {with(est, {"--hazushi", "32767"}), true},
      {with(est, {"--hazushi", "0"}), false},
      {with(est, {"--hazushi", "32768"}), false},
  };
  // Joins the arguments into the trace, so that a failure names the command line it came from.
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const ParseOutcome outcome = parseOptions(c.args);
    EXPECT_EQ(!outcome.exitCode.has_value(), c.taken) << outcome.text;
    // A refusal must carry the usage code itself. Checking only that some exit code is set would
    // also let a row pass that ended with 0, as help does.
    if (!c.taken) {
      EXPECT_EQ(outcome.exitCode, kExitUsage);
    }
  }
}

// Calls parseWhole directly with the whole int64 range, so that the way a number is written is
// tested apart from the limits of an option. Fractions and exponents are fine when the value comes
// out whole: 2.5e6 is 2500000 and 1000e-3 is 1. Zero stays 0 whatever its exponent, and
// 9223372036854775807 must be exact although a double cannot hold it.
TEST(SimOptionsTest, AWholeNumberMayBeWrittenInAnyFormThatIsExactlyIt) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"1e9", 1'000'000'000},
      {"2.5e6", 2'500'000},
      {"100.000", 100},
      {"1000e-3", 1},
      {" +7 ", 7},
      {"0.5e1", 5},
      {"1E+3", 1000},
      {"9.007199254740992e15", std::int64_t{1} << 53},
      {"0e999999999999", 0},
      {"9223372036854775807", 9'223'372'036'854'775'807},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(parseWhole("--games", text, 0, std::numeric_limits<std::int64_t>::max()), value)
        << text;
  }
  // Both numbers, 2^63 and 10^19, are beyond int64. They have to end in UsageError, as an
  // exception of another type would fail the test.
  EXPECT_THROW(parseWhole("--games", "9223372036854775808", 0, 1), UsageError);
  EXPECT_THROW(parseWhole("--games", "1e19", 0, 1), UsageError);
}

// Follows a rate from its typed form through the parsed double to the box text. The typed spelling
// is lost on the way: blanks, a plus sign, leading zeros and exponents disappear, so 1e1 comes out
// as 10.
TEST(SimOptionsTest, TheExchangeRateGoesIntoItsBoxInPlainDecimalForm) {
  for (const auto& [typed, boxed] : {std::pair{"0.0001", "0.0001"}, std::pair{" 07 ", "7"},
                                     std::pair{"1e1", "10"}, std::pair{"+6.25", "6.25"}}) {
    const ParseOutcome outcome = parseOptions({"--days", "1", "--exchange-rate", typed});
    ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
    EXPECT_EQ(rateBoxText(std::get<SimulateOptions>(outcome.command).exchangeRate), boxed) << typed;
  }
}

// The box takes the rate's plain decimal form whatever its size: the smallest rates have over 300
// digits, where a short buffer once left the box a text that was no number.
TEST(SimOptionsTest, EveryPositiveRateHasABoxTextThatReadsBackAsItself) {
  // The rates sit where printing is hardest: the least positive double, the least normal one, and
  // the direct neighbours of 1 (above) and 10000 (below), which a text with too few digits would
  // turn into 1 and 10000.
  for (const double rate : {7.0, 10000.0, 1e-300, 4.9406564584124654e-324, 2.2250738585072014e-308,
                            1.0000000000000002, 9999.999999999998}) {
    const std::string text = rateBoxText(rate);
    // Digits and a point only, which rules out an exponent, a sign and blanks.
    EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
    double back = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    // from_chars stops at the first character it cannot use, so reaching the end proves that the
    // whole text is the number. The value is then compared exactly, since a near match would hide
    // lost digits.
    EXPECT_EQ(end, text.data() + text.size());
    EXPECT_EQ(back, rate) << text;
  }
}

// A preset can be named in English or in Japanese: normal and 通常営業 give the same six weights. The
// names work both for the prior that days are drawn from and for the prior of an estimate.
TEST(SimOptionsTest, APriorIsReadByAPresetsNameAsWellAsByItsWeights) {
  struct PriorCase {
    std::vector<std::string> args;
    analysis::Prior prior;
  };
  const PriorCase cases[] = {
      {{"--days", "5", "--prior", "normal"}, {55, 25, 12, 5.5, 1.5, 1}},
      {{"--days", "5", "--prior", "イベント日"}, {30, 20, 15, 15, 10, 10}},
      {{"--days", "5", "--prior", "1,2,3,4,5,6"}, {1, 2, 3, 4, 5, 6}},
  };
  for (const PriorCase& c : cases) {
    const ParseOutcome outcome = parseOptions(c.args);
    ASSERT_FALSE(outcome.exitCode) << outcome.text;
    // The failure message shows args[3], the text of the prior, so a new case has to keep it in
    // fourth place.
    EXPECT_EQ(std::get<SimulateOptions>(outcome.command).drawFrom, c.prior) << c.args[3];
  }
  const ParseOutcome estimate = parseOptions(
      {"estimate", "--games", "100", "--big", "0", "--reg", "0", "--prior", "通常営業"});
  ASSERT_FALSE(estimate.exitCode) << estimate.text;
  EXPECT_EQ(std::get<EstimateOptions>(estimate.command).prior,
            (analysis::Prior{55, 25, 12, 5.5, 1.5, 1}));
}

// As with --setting, comma lists and repeated --policy options build one list: advisor,ev followed
// by oracle gives three policies in that order.
TEST(SimOptionsTest, APolicyRunReadsItsPoliciesInTheOrderGivenAndTheMovesCost) {
  const ParseOutcome outcome =
      parseOptions({"--days", "300", "--day-games", "4000", "--prior", "event", "--policy",
                    "advisor,ev", "--policy", "oracle", "--move-games", "0"});
  ASSERT_FALSE(outcome.exitCode) << outcome.text;
  const auto& options = std::get<SimulateOptions>(outcome.command);
  EXPECT_EQ(options.policies, (std::vector<std::string>{"advisor", "ev", "oracle"}));
  // Zero is a value of its own here and must not be mistaken for an option left out, which gives
  // 100.
  EXPECT_EQ(options.moveGames, 0);
  EXPECT_EQ(options.days, 300);
  EXPECT_EQ(options.games, 0);
  const ParseOutcome plain = parseOptions({"--days", "3"});
  EXPECT_TRUE(std::get<SimulateOptions>(plain.command).policies.empty());
  EXPECT_EQ(std::get<SimulateOptions>(plain.command).moveGames, 100);
  EXPECT_FALSE(std::get<SimulateOptions>(plain.command).adviceDays);
}

// Like an estimate, advice starts from a file or from counts on the command line. The first half
// sets each option to something other than its default, so that an ignored option shows up; the
// second half leaves most of them out to pin those defaults.
TEST(SimOptionsTest, AdviseReadsTheDayTheGamesLeftAndHowTheyArePlayed) {
  const ParseOutcome fromLog = parseOptions(
      {"advise",          "--log",  "day.csv",         "--mid-day", "--held",       "250",
       "--games-left",    "2500",   "--stop-rate",     "80",        "--hazushi",    "20",
       "--prior",         "normal", "--exchange-rate", "5",         "--move-games", "60",
       "--continuations", "500",    "--seed",          "12",        "--threads",    "2",
       "--json"});
  ASSERT_FALSE(fromLog.exitCode) << fromLog.text;
  const auto& a = std::get<AdviseOptions>(fromLog.command);
  EXPECT_EQ(a.logFile, "day.csv");
  EXPECT_TRUE(a.midDay);
  EXPECT_EQ(a.held, 250);
  EXPECT_EQ(a.gamesLeft, 2500);
  EXPECT_EQ(a.style, (PlayStyle{80, 20}));
  EXPECT_EQ(a.prior, (analysis::Prior{55, 25, 12, 5.5, 1.5, 1}));
  EXPECT_EQ(a.exchangeRate, 5.0);
  EXPECT_EQ(a.moveGames, 60);
  EXPECT_EQ(a.continuations, 500);
  EXPECT_EQ(a.seed, 12u);
  EXPECT_EQ(a.threads, 2);
  EXPECT_TRUE(a.json);
  const ParseOutcome fromCounts =
      parseOptions({"advise", "--games", "3000", "--big", "12", "--reg", "9", "--hours", "2.5"});
  ASSERT_FALSE(fromCounts.exitCode) << fromCounts.text;
  const auto& c = std::get<AdviseOptions>(fromCounts.command);
  EXPECT_EQ(c.observation->games, 3000);
  // The games left can be given directly with --games-left or as a time with --hours, and both end
  // up in gamesLeft.
  EXPECT_EQ(c.gamesLeft, 1750);  // 2.5 hours of 700 games
  EXPECT_EQ(c.continuations, 2000);
  EXPECT_EQ(c.moveGames, 100);
  EXPECT_EQ(c.prior, analysis::kUniformPrior);
  // Left out, held stays empty and does not become 0, so an unknown number can be told from none.
  EXPECT_FALSE(c.held);
}

// The help is pinned by phrases only, so it can be reworded freely around them, but the session
// length it states must still read as 30000 counted games.
TEST(SimOptionsTest, HelpExitsWithZeroAndExplainsTheSessions) {
  const ParseOutcome outcome = parseOptions({"--help"});
  ASSERT_TRUE(outcome.exitCode.has_value());
  EXPECT_EQ(*outcome.exitCode, 0);
  EXPECT_NE(outcome.text.find("--games"), std::string::npos);
  EXPECT_NE(outcome.text.find("30000 counted games"), std::string::npos);
}

// The help of the style's options gives the ranges its one check holds them to.
TEST(SimOptionsTest, TheHelpOfTheStyleGivesTheRangesOfTheStylesCheck) {
  // Builds the range as the help prints it: least 1 and most 100 give "1..100 (default". The text
  // after the upper end keeps 1..100 from also matching a longer number such as 1..1000.
  const auto range = [](const StyleRange& r) {
    return std::to_string(r.least) + ".." + std::to_string(r.most) + " (default";
  };
  // The simulation, exact and estimate each show the style's options in their help, so all three
  // are checked against the same two ranges.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"exact", "--help"}, {"estimate", "--help"}}) {
    SCOPED_TRACE(args.front());
    const ParseOutcome help = parseOptions(args);
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_NE(help.text.find("Skill-stop rate in percent, " + range(kStopRates)), std::string::npos)
        << help.text;
    EXPECT_NE(help.text.find("Tick the hazushi box with N games, " + range(kHazushiGames)),
              std::string::npos)
        << help.text;
  }
}

// The version is asked for alone and after other options, and must win over them instead of
// starting a run. The whole text is compared, so an extra line or a missing final newline fails.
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

}  // namespace
}  // namespace pachislot::sim
