// The real program's command line with no display at all: --version and --help answer and a bad
// command line is refused before any window or display is opened.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramVersion.h"
#include "support/TempFolder.h"

namespace {

// What one finished run leaves behind: its exit code and the whole of both output streams, read
// back from files once the shell has returned.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with every display variable removed from its environment.
ProgramRun runWithoutDisplay(const std::string& arguments) {
  const pachislot::testing_support::TempFolder folder;
  const std::string outPath = folder.file("out");
  const std::string errPath = folder.file("err");
  const std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \"") + PACHISLOT_PROGRAM +
      "\" " + arguments + " >\"" + outPath + "\" 2>\"" + errPath + "\"";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

TEST(ProgramCommandLineTest, VersionPrintsTheNameAndVersionWithoutADisplay) {
  for (const char* flag : {"--version", "-v"}) {
    const ProgramRun run = runWithoutDisplay(flag);
    EXPECT_EQ(run.exitCode, 0) << flag << ": " << run.err;
    EXPECT_EQ(run.out, std::string("pachislot ") + pachislot::kProgramVersion + "\n") << flag;
    EXPECT_EQ(run.err, "") << flag;
  }
}

TEST(ProgramCommandLineTest, HelpPrintsTheUsageWithoutADisplay) {
  const ProgramRun run = runWithoutDisplay("--help");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(run.out.rfind("Usage: pachislot", 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(ProgramCommandLineTest, AnUnknownOptionExitsWithCodeTwoAndOneLineOnStderr) {
  for (const char* arguments :
       {"--bogus", "-style Fusion --games 5", "record.txt", "--speed slow", "--speed"}) {
    const ProgramRun run = runWithoutDisplay(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_EQ(run.err.rfind("pachislot: ", 0), 0u) << arguments << ": " << run.err;
    // One newline in all: a usage text after the message would fail here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
  }
}

// A hall's policy file that cannot be read, or is refused, is said in one line naming the file,
// the line and the field, before any display is opened.
TEST(ProgramCommandLineTest, ABadHallPolicyFileExitsWithCodeTwoNamingTheFileLineAndField) {
  const pachislot::testing_support::TempFolder folder;
  const std::string bad = folder.file("bad-hall.json");
  {
    std::ofstream out(bad);
    out << "{\n  \"schema\": \"pachislot-hall-policy\",\n  \"version\": 1,\n"
           "  \"name\": \"x\",\n  \"sueoki\": 2\n}\n";
  }
  const struct {
    std::string arguments;
    std::string names;
  } cases[] = {
      {"--hall \"" + bad + "\"", "'" + bad + "' line "},
      {"--hall \"" + folder.file("missing.json") + "\"", "missing.json' cannot be read"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runWithoutDisplay(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_EQ(run.err.rfind("pachislot: --hall: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
