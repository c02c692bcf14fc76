// The options of the batch simulator and their parsing. Parsing never throws and never exits: a
// bad command line comes back as exit code 2 with a one-line message that names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"

namespace pachislot::sim {

// Exit code for a bad command line.
inline constexpr int kExitUsage = 2;

// Upper bounds that keep a run within reason (and every count within 64 bits).
inline constexpr std::int64_t kMaxGames = 1'000'000'000'000;  // 10^12 counted games per setting
inline constexpr std::int64_t kMaxDays = 10'000'000;
inline constexpr int kMaxThreads = 4096;

// What the program is asked to do: simulate (no subcommand), print the exact analysis, or
// estimate the setting of observed play.
enum class Command { Simulate, Exact, Estimate };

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
  bool estimate = false;  // with --days: estimate every day's setting and report the calibration

  // estimate: one observation from the command line, or the rows of a CSV file.
  std::optional<analysis::Observation> observation;
  std::optional<std::string> inputFile;
  analysis::Prior prior = analysis::kUniformPrior;
};

// The option that names each field of an observation on the command line.
const char* optionOf(analysis::ObservationField field);

struct ParseOutcome {
  // Empty: run with `options`. Otherwise exit at once with this code: 0 after help or the
  // version was asked for (`text` is the help, or the name and version on one line),
  // kExitUsage for a bad command line (`text` is the one-line error).
  std::optional<int> exitCode;
  std::string text;
  SimOptions options;
};

// Parses the arguments that follow the program name. `exact` as the first argument asks for the
// exact analysis, which takes --setting, --stop-rate, --hazushi and --json only; `estimate` for
// the setting estimate of --games, --big and --reg (with --big-games and --big-bells, or
// neither) or of the rows of --input, at --stop-rate and --hazushi, with --prior and --json. The
// counts and the prior are checked here; a CSV file is read when the run starts.
ParseOutcome parseOptions(const std::vector<std::string>& args);

// The help text (also shown by --help).
std::string helpText();

}  // namespace pachislot::sim
