// The options of the batch simulator, one type per subcommand, and their parsing. Parsing never
// throws and never exits: a bad command line comes back as exit code 2 with a one-line message
// that names the option.
//
// Ownership: plain values. Threads: any; parsing keeps no state between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/SettingEstimate.h"
#include "hall/HallClock.h"
#include "hall/HallDate.h"
#include "machine/PlayStyle.h"

namespace pachislot::sim {

// Exit code for a bad command line.
inline constexpr int kExitUsage = 2;

// Upper bounds that keep a run within reason (and every count within 64 bits).
inline constexpr std::int64_t kMaxGames = 1'000'000'000'000;  // 10^12 counted games per setting
inline constexpr std::int64_t kMaxDays = 10'000'000;
inline constexpr int kMaxThreads = 4096;
inline constexpr std::int64_t kMaxHallDays = 100'000'000;
inline constexpr std::int64_t kMaxShards = 1'000'000;

// --shard K/N: the K-th (1..N) of N disjoint parts of the run, by its blocks.
struct Shard {
  std::int64_t part = 1;
  std::int64_t of = 1;
  bool operator==(const Shard&) const = default;
};

// No subcommand: play the machine and report what it paid.
struct SimulateOptions {
  std::vector<int> settings;        // 1..6, in the order given, each once
  std::int64_t games = 10'000'000;  // counted games per setting
  std::int64_t days = 0;            // days per setting, 0 for none
  int dayGames = 6000;              // auto-play limit of one day, 1..32767
  PlayStyle style;                  // skill-stop rate and hazushi, typed into the machine's panel
  double exchangeRate = 7;          // medals per 100 yen (rateBoxText: as typed into the box)
  std::uint64_t seed = 1;
  int threads = 1;  // worker threads, 1..kMaxThreads
  bool json = false;
  bool estimate = false;  // with days: estimate every day's setting and report the calibration
  // With days, at all six settings: the days are not played D at each setting but 6 x D in all,
  // each day's setting drawn from these weights, which every estimate of the calibration also
  // takes as its prior (a hall whose settings are hidden).
  std::optional<analysis::Prior> drawFrom;
  // With estimate: the days whose advice is calibrated (calibration.advice; 0 leaves it out, none:
  // as many as the run has days, at most kDefaultAdviceDays) and the continuations of each.
  std::optional<std::int64_t> adviceDays;
  int adviceContinuations = 100;
  // With days: the stopping policies measured on the same days instead (PolicyRun), D days in all,
  // their settings drawn from drawFrom (uniform when it is not given), a move costing moveGames.
  std::vector<std::string> policies;
  int moveGames = 100;
  std::optional<Shard> shard;  // play one part and print it for `merge`

  bool operator==(const SimulateOptions&) const = default;
};

// `hall`: D days of a hall of machines, played by its visitors and by the measured player under
// every pair of a seat and a stopping policy.
struct HallOptions {
  std::int64_t days = 0;                  // 1..kMaxHallDays
  std::optional<std::string> policyFile;  // read when the run starts
  std::optional<std::string> preset;      // a shipped policy by its name
  int machines = 20;                      // 1..1000
  std::uint64_t seed = 1;
  int threads = 1;
  bool json = false;
  PlayStyle style;                        // every player's, visitors and the measured player alike
  double exchangeRate = 7;                // medals per 100 yen
  std::vector<std::string> seats;         // seat policies, in the order given (default: all)
  std::vector<std::string> stops;         // stopping policies (default: all)
  hall::Tenths arrival = hall::kOpening;  // when the measured player comes
  hall::HallDate firstDate = *hall::parseHallDate("2025-01-01");
  std::optional<Shard> shard;

  bool operator==(const HallOptions&) const = default;
};

// `merge`: the parts of one run (--shard) put back together into its report.
struct MergeOptions {
  std::vector<std::string> files;
};

inline constexpr std::int64_t kDefaultAdviceDays = 1000;
inline constexpr std::int64_t kMaxAdviceDays = 1'000'000;

// `exact`: the machine's exact analysis, without playing a game.
struct ExactOptions {
  std::vector<int> settings{1, 2, 3, 4, 5, 6};  // in the order given, each once
  PlayStyle style;
  bool json = false;
};

// `estimate`: the setting of observed play, from one observation on the command line or the rows
// of a CSV file (read when the run starts).
struct EstimateOptions {
  std::optional<analysis::Observation> observation;
  std::optional<std::string> inputFile;
  std::optional<std::string> logFile;  // a day's game log, read draw by draw
  bool midDay = false;                 // the log does not start at the machine's reset
  PlayStyle style;                     // the style the observation was played with
  analysis::Prior prior = analysis::kUniformPrior;
  // Which of them the command line gave: a file's stop_rate, hazushi or prior column is read
  // where its option is not given, and must agree with it where it is.
  bool stopRateGiven = false;
  bool hazushiGiven = false;
  bool priorGiven = false;
  bool json = false;
};

// `advise`: the advice on a day seen so far, from its game log or its counts.
struct AdviseOptions {
  std::optional<std::string> logFile;  // the day's game log
  bool midDay = false;                 // the log does not start at the machine's reset
  std::optional<analysis::Observation> observation;  // or its counts
  std::optional<std::int64_t> held;  // medals held now, credit included (default: the log's)
  int gamesLeft = 3000;              // counted games left in the day
  PlayStyle style;
  analysis::Prior prior = analysis::kUniformPrior;
  double exchangeRate = 7;
  int moveGames = 100;
  int continuations = 2000;
  std::uint64_t seed = 1;
  int threads = 1;
  bool json = false;
};

inline constexpr int kDefaultGamesPerHour = 700;

using Command = std::variant<SimulateOptions, ExactOptions, EstimateOptions, AdviseOptions,
                             HallOptions, MergeOptions>;

// The option that names each field of an observation on the command line.
const char* optionOf(analysis::ObservationField field);

struct ParseOutcome {
  // Empty: run `command`. Otherwise exit at once with this code: 0 after help or the version was
  // asked for (`text` is the help, or the name and version on one line), kExitUsage for a bad
  // command line (`text` is the one-line error).
  std::optional<int> exitCode;
  std::string text;
  Command command;
};

// Parses the arguments that follow the program name. `advise` asks for the advice on a day from
// --log (with --mid-day and --held) or the counts --games, --big, --reg (--big-games and
// --big-bells, or neither; --held), for --games-left or --hours (times --games-per-hour), at
// --stop-rate and --hazushi, with --prior (weights or a preset's name), --exchange-rate,
// --move-games, --continuations, --seed, --threads and --json. `exact` as the first argument asks
// for the exact analysis, which takes --setting, --stop-rate, --hazushi and --json only; `estimate`
// for the setting estimate of --games, --big and --reg (with --big-games and --big-bells, or
// neither), of the rows of --input, or of the day's game log --log (with --mid-day when it does
// not start at the machine's reset), at --stop-rate and --hazushi, with --prior and --json. The
// counts and the prior are checked here.
ParseOutcome parseOptions(const std::vector<std::string>& args);

// The help text (also shown by --help).
std::string helpText();

}  // namespace pachislot::sim
