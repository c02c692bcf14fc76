// The desktop program's command line: --help and --version answer at once, Qt's own options are
// let through for the toolkit with their values, and anything else is a bad command line.
#include "ui/app/StartupOptions.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ProgramVersion.h"

namespace pachislot {
namespace {

// One row of the table of command lines that must let the program start. The arguments come
// without the program's own name, so an empty list stands for a start with nothing typed. The
// label goes into the failure messages, as a row may hold several options at once.
struct Case {
  const char* what;
  std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct it prints. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class QtOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(QtOptionsTest, StartsTheProgramAndLeavesTheOptionsToQt) {
  const Case& c = GetParam();
  const StartupOutcome outcome = readStartupOptions(c.args);
  // An empty exit code is the sign to go on and start; the text is printed on failure because it
  // holds the message of a refusal.
  EXPECT_FALSE(outcome.exitCode.has_value()) << c.what << ": " << outcome.text;
}

// The row with -qwindowtitle proves that a value is consumed with its option: were --version read
// on its own there, the exit code would be 0 instead of empty. Rows with several options also fail
// when just one of them is refused, so the message's text tells which.
INSTANTIATE_TEST_SUITE_P(
    Table, QtOptionsTest,
    ::testing::Values(Case{"nothing", {}}, Case{"a platform", {"-platform", "offscreen"}},
                      Case{"two dashes", {"--platform", "xcb"}},
                      Case{"a style in either form",
                           {"-style", "Fusion", "-style=Windows", "--style=Fusion"}},
                      Case{"a style sheet", {"-stylesheet=app.qss", "-stylesheet", "app.qss"}},
                      Case{"an X display", {"-display", ":1"}},
                      Case{"a value that looks like an option", {"-qwindowtitle", "--version"}},
                      Case{"flags", {"-reverse", "-widgetcount", "--nograb"}},
                      Case{"window options",
                           {"-qwindowgeometry", "640x480+0+0", "-qwindowicon", "x.png", "-geometry",
                            "1x1", "-title", "t", "-icon", "i", "-name", "n"}},
                      Case{"plugins and themes",
                           {"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin",
                            "evdevmouse", "-session", "s", "-visual", "v", "-qmljsdebugger=port:1",
                            "-dograb", "-testability"}}));

// One row of the table of refused command lines. The text looked for need not be the whole
// argument: "--data-dir=" is reported as --data-dir and "--speed=Fast" as Fast, but "--help=all"
// in full.
struct BadCase {
  const char* what;
  std::vector<std::string> args;
  std::string named;  // what the message must name
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.what;
}

class BadStartupTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStartupTest, ExitsWithCodeTwoAndAOneLineMessageNamingTheArgument) {
  const BadCase& c = GetParam();
  const StartupOutcome outcome = readStartupOptions(c.args);
  // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(outcome.exitCode.has_value()) << c.what;
  EXPECT_EQ(*outcome.exitCode, StartupOutcome::kExitBadCommandLine) << c.what;
  // The quotes are part of the search. They keep '-plat' from being found inside '-platform', and
  // they give the rows that name an empty string something to find, since a bare empty string is
  // found in any text.
  EXPECT_NE(outcome.text.find("'" + c.named + "'"), std::string::npos)
      << c.what << ": " << outcome.text;
  // Not even a closing newline is allowed here, whereas the text for --version ends in one.
  EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << c.what << ": " << outcome.text;
}

// Read these beside the accepted rows: "-style=Windows" passes there, "-platform=xcb" is refused
// here, so the joined form belongs to particular options. In {"--speed", "--help"} the second
// argument is taken as the pace and refused as one, so the message names --help and no usage is
// printed.
INSTANTIATE_TEST_SUITE_P(
    Table, BadStartupTest,
    ::testing::Values(
        BadCase{"an unknown long option", {"--bogus"}, "--bogus"},
        BadCase{"an unknown short option", {"-x"}, "-x"},
        BadCase{"after Qt's options", {"-style", "Fusion", "--games", "5"}, "--games"},
        BadCase{"a Qt option without its value", {"-platform"}, "-platform"},
        BadCase{"a style without its value", {"-reverse", "--style"}, "--style"},
        BadCase{"a joined value Qt does not read", {"-platform=xcb"}, "-platform=xcb"},
        BadCase{"a value on a flag", {"-reverse=1"}, "-reverse=1"},
        BadCase{"a value on help", {"--help=all"}, "--help=all"},
        BadCase{"three dashes", {"---style", "Fusion"}, "---style"},
        BadCase{"a lone double dash", {"--"}, "--"},
        BadCase{"a file", {"record.txt"}, "record.txt"}, BadCase{"a lone dash", {"-"}, "-"},
        BadCase{"an empty argument", {""}, ""},
        BadCase{"a prefix of a Qt option", {"-plat", "xcb"}, "-plat"},
        BadCase{"a data folder without its folder", {"-reverse", "--data-dir"}, "--data-dir"},
        BadCase{"an empty data folder", {"--data-dir="}, "--data-dir"},
        BadCase{"an empty data folder apart", {"--data-dir", ""}, "--data-dir"},
        BadCase{"the data folder with one dash", {"-data-dir", "/tmp/d"}, "-data-dir"},
        BadCase{"a speed without its value", {"--speed"}, "--speed"},
        BadCase{"a speed that is no pace", {"--speed", "slow"}, "slow"},
        BadCase{"a joined speed that is no pace", {"--speed=Fast"}, "Fast"},
        BadCase{"an empty speed", {"--speed="}, ""},
        BadCase{"the speed's value is never an option", {"--speed", "--help"}, "--help"},
        BadCase{"a speed with one dash", {"-speed", "fast"}, "-speed"}));

// The folder is taken as it stands, spaces included, and a later one replaces an earlier: "a"
// followed by "--data-dir=b" leaves "b". The value --help becomes the folder's name, so the exit
// code stays empty.
TEST(StartupOptionsTest, TheDataFolderIsTheLastOneNamedInEitherForm) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::optional<std::string> folder;
  } cases[] = {
      {"none", {"-style", "Fusion"}, std::nullopt},
      {"apart", {"--data-dir", "/tmp/days"}, "/tmp/days"},
      {"joined", {"--data-dir=/tmp/my days"}, "/tmp/my days"},
      {"among Qt's options", {"-platform", "xcb", "--data-dir", "d", "-reverse"}, "d"},
      {"the last of two", {"--data-dir", "a", "--data-dir=b"}, "b"},
      {"a folder that looks like an option", {"--data-dir", "--help"}, "--help"},
  };
  for (const auto& c : cases) {
    const StartupOutcome outcome = readStartupOptions(c.args);
    EXPECT_FALSE(outcome.exitCode.has_value()) << c.what << ": " << outcome.text;
    // Compares two optionals, so a row without a folder passes only when none was set, not when an
    // empty one was.
    EXPECT_EQ(outcome.dataDir, c.folder) << c.what;
  }
}

// Without --speed the pace stays unset instead of falling back to Designed, so the caller can tell
// a chosen pace from none.
TEST(StartupOptionsTest, SpeedSetsThePaceTheWindowsStartWith) {
  struct Pace {
    std::vector<std::string> args;
    std::optional<AutoSpeed> speed;
  } paces[] = {
      {{}, std::nullopt},
      {{"--speed", "designed"}, AutoSpeed::Designed},
      {{"--speed", "fast"}, AutoSpeed::Fast},
      {{"--speed=fastest"}, AutoSpeed::Fastest},
      {{"-style", "Fusion", "--speed", "fast", "-reverse"}, AutoSpeed::Fast},
      {{"--speed", "fastest", "--speed=designed"}, AutoSpeed::Designed},  // the last one counts
  };
  for (const Pace& pace : paces) {
    const StartupOutcome outcome = readStartupOptions(pace.args);
    EXPECT_FALSE(outcome.exitCode.has_value()) << outcome.text;
    EXPECT_EQ(outcome.speed, pace.speed) << pace.args.size();
  }
}

TEST(StartupOptionsTest, EachPaceHasANameThatGivesItBackAndACaption) {
  const std::pair<const char*, const char*> expected[] = {
      {"designed", "標準"}, {"fast", "高速"}, {"fastest", "最速"}};
  // Stops the test on a mismatch, because the loop indexes the expected pairs by the size of
  // kAutoSpeeds and would read past their end if a pace were added there alone.
  ASSERT_EQ(kAutoSpeeds.size(), std::size(expected));
  for (std::size_t i = 0; i < kAutoSpeeds.size(); ++i) {
    EXPECT_EQ(autoSpeedName(kAutoSpeeds[i]), expected[i].first);
    EXPECT_EQ(autoSpeedCaption(kAutoSpeeds[i]), expected[i].second);
    EXPECT_EQ(autoSpeedNamed(expected[i].first), kAutoSpeeds[i]);
  }
  // Names match exactly: a capital, a trailing space or the caption in place of the name gives no
  // pace.
  for (const char* other : {"", "Fast", "fast ", "normal", "高速"}) {
    EXPECT_FALSE(autoSpeedNamed(other).has_value()) << other;
  }
}

TEST(StartupOptionsTest, VersionPrintsTheProgramsNameAndVersionOnOneLine) {
  // The comparison below is of the whole text, so the closing newline counts.
  const std::string expected = std::string("pachislot ") + kProgramVersion + "\n";
  for (const char* flag : {"--version", "-v"}) {
    const StartupOutcome outcome = readStartupOptions({flag});
    ASSERT_TRUE(outcome.exitCode.has_value()) << flag;
    EXPECT_EQ(*outcome.exitCode, 0) << flag;
    EXPECT_EQ(outcome.text, expected) << flag;
  }
}

TEST(StartupOptionsTest, HelpPrintsTheUsageAndNamesTheProgramsOwnOptions) {
  for (const char* flag : {"--help", "-h"}) {
    const StartupOutcome outcome = readStartupOptions({flag});
    ASSERT_TRUE(outcome.exitCode.has_value()) << flag;
    EXPECT_EQ(*outcome.exitCode, 0) << flag;
    EXPECT_EQ(outcome.text, startupUsage()) << flag;
  }
  const std::string usage = startupUsage();
  // rfind with position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(usage.rfind("Usage: pachislot", 0), 0u) << usage;
  for (const char* named : {"--help", "--version", "--data-dir", "--speed", "designed", "fastest",
                            "-platform", "-style", "-display"}) {
    EXPECT_NE(usage.find(named), std::string::npos) << named;
  }
}

// Arguments are judged from left to right and the first deciding one ends it: "--version --bogus"
// exits with 0, while "--bogus --version" is a bad command line.
TEST(StartupOptionsTest, TheFirstOfHelpVersionOrABadArgumentDecides) {
  struct Order {
    std::vector<std::string> args;
    int exitCode;
    std::string begins;
  } orders[] = {
      {{"--version", "--help"}, 0, "pachislot "},
      {{"--help", "--version"}, 0, "Usage: "},
      {{"--version", "--bogus"}, 0, "pachislot "},
      {{"--bogus", "--version"}, StartupOutcome::kExitBadCommandLine, "unknown option"},
      {{"-style", "Fusion", "-v"}, 0, "pachislot "},
      // A Qt option's value is never read as an option of the program.
      {{"-qwindowtitle", "--help", "--bogus"},
       StartupOutcome::kExitBadCommandLine,
       "unknown option"},
  };
  for (const Order& order : orders) {
    const StartupOutcome outcome = readStartupOptions(order.args);
    // The label takes the first argument, so a row added here must not be empty.
    ASSERT_TRUE(outcome.exitCode.has_value()) << order.args.front();
    EXPECT_EQ(*outcome.exitCode, order.exitCode) << order.args.front();
    EXPECT_EQ(outcome.text.rfind(order.begins, 0), 0u) << outcome.text;
  }
}

// The file after --hall is optional, so the next argument counts as one only when it does not look
// like an option. This differs from --data-dir and --speed, which take whatever follows.
TEST(StartupOptionsTest, HallStartsInTheHallWithThePolicyFileThatFollowsIt) {
  struct HallCase {
    std::vector<std::string> args;
    bool hall;
    std::optional<std::string> file;
    std::optional<AutoSpeed> speed;
  } cases[] = {
      {{}, false, std::nullopt, std::nullopt},
      {{"--hall"}, true, std::nullopt, std::nullopt},
      {{"--hall", "my-hall.json"}, true, "my-hall.json", std::nullopt},
      {{"--hall=my-hall.json"}, true, "my-hall.json", std::nullopt},
      // An option after it is no file.
      {{"--hall", "--speed", "fast"}, true, std::nullopt, AutoSpeed::Fast},
      {{"--speed", "fastest", "--hall", "h.json"}, true, "h.json", AutoSpeed::Fastest},
  };
  for (const HallCase& c : cases) {
    const StartupOutcome outcome = readStartupOptions(c.args);
    // The check for an empty list is needed because back() on an empty vector is undefined. The
    // trace labels the failures of this round, so the checks below need no label of their own.
    SCOPED_TRACE(c.args.empty() ? std::string("nothing") : c.args.back());
    ASSERT_FALSE(outcome.exitCode.has_value()) << outcome.text;
    EXPECT_EQ(outcome.hall, c.hall);
    EXPECT_EQ(outcome.hallPolicyFile, c.file);
    EXPECT_EQ(outcome.speed, c.speed);
  }
  // Leaving the file out is allowed only without the equals sign: a bare --hall starts in the
  // hall, but "--hall=" is refused.
  const StartupOutcome empty = readStartupOptions({"--hall="});
  ASSERT_TRUE(empty.exitCode.has_value());
  EXPECT_EQ(*empty.exitCode, StartupOutcome::kExitBadCommandLine);
  EXPECT_NE(empty.text.find("--hall"), std::string::npos) << empty.text;
  EXPECT_NE(startupUsage().find("--hall [FILE]"), std::string::npos);
}

}  // namespace
}  // namespace pachislot
