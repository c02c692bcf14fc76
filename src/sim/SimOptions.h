// The options of the batch simulator and their parsing. Parsing never throws and never exits: a
// bad command line comes back as exit code 2 with a one-line message that names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pachislot::sim {

// Exit code for a bad command line.
inline constexpr int kExitUsage = 2;

// Upper bounds that keep a run within reason (and every count within 64 bits).
inline constexpr std::int64_t kMaxGames = 1'000'000'000'000;  // 10^12 counted games per setting
inline constexpr std::int64_t kMaxDays = 10'000'000;
inline constexpr int kMaxThreads = 4096;

// What the program is asked to do: simulate (no subcommand) or print the exact analysis.
enum class Command { Simulate, Exact };

struct SimOptions {
  Command command = Command::Simulate;
  std::vector<int> settings;        // 1..6, in the order given, each once
  std::int64_t games = 10'000'000;  // counted games per setting
  std::int64_t days = 0;            // days per setting, 0 for none
  int dayGames = 6000;              // auto-play limit of one day, 1..32767
  int stopRate = 100;               // skill-stop rate, 1..100
  std::optional<int> hazushi;       // hazushi games with the box ticked; none: unticked
  std::string exchangeRate = "7";   // medals per 100 yen, as typed into the rate box
  std::uint64_t seed = 1;
  int threads = 1;  // worker threads, 1..kMaxThreads
  bool json = false;
};

struct ParseOutcome {
  // Empty: run with `options`. Otherwise exit at once with this code: 0 after help or the
  // version was asked for (`text` is the help, or the name and version on one line),
  // kExitUsage for a bad command line (`text` is the one-line error).
  std::optional<int> exitCode;
  std::string text;
  SimOptions options;
};

// Parses the arguments that follow the program name. `exact` as the first argument asks for the
// exact analysis, which takes --setting, --stop-rate, --hazushi and --json only.
ParseOutcome parseOptions(const std::vector<std::string>& args);

// The help text (also shown by --help).
std::string helpText();

}  // namespace pachislot::sim
