#include "sim/SimOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "ProgramVersion.h"

namespace pachislot::sim {
namespace {

// A bad value of one option; its text names the option.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

[[noreturn]] void badValue(const std::string& option, const std::string& text,
                           const std::string& expected) {
  throw UsageError(option + ": '" + text + "' is not " + expected);
}

// A whole number from `min` to `max`. Plain digits, or a decimal or exponent form that is exactly
// a whole number ("1e9", "2.5e6"), so large counts can be written short.
std::int64_t parseCount(const std::string& option, const std::string& raw, std::int64_t min,
                        std::int64_t max) {
  const std::string text = trimmed(raw);
  const std::string expected =
      "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (text.empty()) {
    badValue(option, raw, expected);
  }
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (*begin == '+') {
    ++begin;
  }
  std::int64_t whole = 0;
  auto [ptr, ec] = std::from_chars(begin, end, whole);
  if (ec == std::errc() && ptr == end) {
    if (whole < min || whole > max) {
      badValue(option, raw, expected);
    }
    return whole;
  }
  double real = 0.0;
  auto [rptr, rec] = std::from_chars(begin, end, real);
  if (rec != std::errc() || rptr != end || !std::isfinite(real) || real != std::floor(real) ||
      real < static_cast<double>(min) || real > static_cast<double>(max)) {
    badValue(option, raw, expected);
  }
  return static_cast<std::int64_t>(real);
}

std::uint64_t parseSeed(const std::string& raw) {
  const std::string text = trimmed(raw);
  std::uint64_t seed = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ec != std::errc() || ptr != end) {
    badValue("--seed", raw, "a whole number from 0 to 18446744073709551615");
  }
  return seed;
}

// Medals per 100 yen: a positive number, written back in its shortest form for the rate box.
std::string parseExchangeRate(const std::string& raw) {
  const std::string text = trimmed(raw);
  const std::string expected = "a number of medals per 100 yen above 0 and at most 10000";
  double rate = 0.0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (!text.empty() && *begin == '+') {
    ++begin;
  }
  auto [ptr, ec] = std::from_chars(begin, end, rate);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(rate) || rate <= 0.0 ||
      rate > 10000.0) {
    badValue("--exchange-rate", raw, expected);
  }
  char buffer[64];
  auto [out, oec] = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed);
  return std::string(buffer, out);
}

std::vector<int> parseSettings(const std::vector<std::string>& raws) {
  std::vector<int> settings;
  auto addOnce = [&settings](int setting) {
    if (std::find(settings.begin(), settings.end(), setting) == settings.end()) {
      settings.push_back(setting);
    }
  };
  for (const std::string& raw : raws) {
    const std::string text = trimmed(raw);
    if (text == "all") {
      for (int setting = 1; setting <= 6; ++setting) {
        addOnce(setting);
      }
      continue;
    }
    if (text.size() != 1 || text[0] < '1' || text[0] > '6') {
      badValue("--setting", raw, "a setting from 1 to 6 or all");
    }
    addOnce(text[0] - '0');
  }
  return settings;
}

int defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

// The option texts as typed; converted and checked after CLI11 has split the command line.
struct RawOptions {
  std::vector<std::string> settings;
  std::string games, days, dayGames, stopRate, hazushi, exchangeRate, seed, threads;
  bool json = false;
  bool estimate = false;
};

// The texts typed after `exact`.
struct RawExact {
  std::vector<std::string> settings;
  std::string stopRate, hazushi;
  bool json = false;
};

// The texts typed after `estimate`.
struct RawEstimate {
  std::string games, big, reg, bigGames, bigBells, stopRate, hazushi, input;
  std::vector<std::string> prior;
  bool json = false;
};

void describeExact(CLI::App& exact, RawExact& raw) {
  exact.description(
      "Prints the machine's exact analysis: per setting the long-run payout rate, the Big,\n"
      "Reg and combined odds per counted game, the average medals per Big and per Reg, the\n"
      "share of ordinary games in the low state and the net medals per counted game, solved\n"
      "from the machine's role table and rules without playing a game.");
  exact
      .add_option("--setting", raw.settings,
                  "Setting 1..6, or all; repeat it or give a comma list (default: all)")
      ->delimiter(',')
      ->type_name("S");
  exact.add_option("--stop-rate", raw.stopRate, "Skill-stop rate in percent, 1..100 (default 100)")
      ->type_name("R");
  exact
      .add_option("--hazushi", raw.hazushi,
                  "Tick the hazushi box with N games, 1..32767 (default: unticked)")
      ->type_name("N");
  exact.add_flag("--json", raw.json, "Print one JSON document instead of the table");
}

void describeEstimate(CLI::App& estimate, RawEstimate& raw) {
  estimate.description(
      "Estimates the chance of each setting from what a player saw: counted games, Big and Reg\n"
      "counts and, optionally, the Big small-role games played with the bells won in them, at\n"
      "the skill-stop rate and hazushi played with. One observation from the options, or one\n"
      "per row of a CSV file whose header names the columns games, big, reg (required) and\n"
      "big_games, big_bells (both or neither).");
  estimate.add_option("--games", raw.games, "Counted games")->type_name("G");
  estimate.add_option("--big", raw.big, "Bigs begun")->type_name("B");
  estimate.add_option("--reg", raw.reg, "Regs begun")->type_name("R");
  estimate.add_option("--big-games", raw.bigGames, "Big small-role games played")->type_name("N");
  estimate.add_option("--big-bells", raw.bigBells, "Bells won in them")->type_name("K");
  estimate.add_option("--input", raw.input, "A CSV file of observations, one a row")
      ->type_name("FILE");
  estimate
      .add_option("--stop-rate", raw.stopRate, "Skill-stop rate in percent, 1..100 (default 100)")
      ->type_name("R");
  estimate
      .add_option("--hazushi", raw.hazushi,
                  "Tick the hazushi box with N games, 1..32767 (default: unticked)")
      ->type_name("N");
  estimate
      .add_option("--prior", raw.prior,
                  "Prior weights of settings 1..6, six non-negative numbers (default: equal)")
      ->delimiter(',')
      ->type_name("P1,...,P6");
  estimate.add_flag("--json", raw.json, "Print one JSON document instead of the table");
}

void describe(CLI::App& app, RawOptions& raw) {
  app.description(
      "Plays the pachislot machine headless, auto play as in the main window, and reports the\n"
      "payout rate with its 95 % confidence interval, the bonus counts and rates, the average\n"
      "medals per bonus, the role frequencies against the machine's table and, with --days,\n"
      "the daily balance in yen.");
  app.add_option("--setting", raw.settings,
                 "Setting 1..6, or all; repeat it or give a comma list (default: all)")
      ->delimiter(',')
      ->type_name("S");
  app.add_option("--games", raw.games,
                 "Counted games per setting (default 10000000; 0 when only --days is given). "
                 "Accepts 1e9.")
      ->type_name("N");
  app.add_option("--days", raw.days, "Days per setting: each day a fresh main window")
      ->type_name("D");
  app.add_option("--day-games", raw.dayGames, "Auto-play limit of one day, 1..32767 (default 6000)")
      ->type_name("N");
  app.add_option("--stop-rate", raw.stopRate, "Skill-stop rate in percent, 1..100 (default 100)")
      ->type_name("R");
  app.add_option("--hazushi", raw.hazushi,
                 "Tick the hazushi box with N games, 1..32767 (default: unticked)")
      ->type_name("N");
  app.add_option("--exchange-rate", raw.exchangeRate, "Medals per 100 yen (default 7)")
      ->type_name("R");
  app.add_option("--seed", raw.seed, "Seed of the random streams (default 1)")->type_name("S");
  app.add_option("--threads", raw.threads, "Worker threads (default: all cores)")->type_name("T");
  app.add_flag("--json", raw.json, "Print one JSON document instead of the table");
  app.add_flag("--estimate", raw.estimate,
               "With --days: estimate each day's setting from its own counts and report how well "
               "the estimate is calibrated");
  app.set_version_flag("--version", std::string("pachislot-sim ") + kProgramVersion,
                       "Print the program's name and version and exit");
  app.footer(
      "How a run is played: every game is played by the main window's own logic with its\n"
      "machine, started up and auto-played exactly as a player would. A main window cannot\n"
      "play 10^9 games in one sitting (its Big/Reg counts are 16-bit, its record list grows\n"
      "with every bonus, its auto-play limit box takes at most 32767), so --games N is played\n"
      "as consecutive sessions, each a fresh main window auto-played to a limit of at most\n"
      "30000 counted games (the last one shorter); the figures are summed over the sessions.\n"
      "The sessions are split into fixed blocks, block b drawing from random stream b of the\n"
      "seed, so a seed gives the same figures with any number of threads; the confidence\n"
      "interval comes from the spread between the blocks. A day with --days is one fresh main\n"
      "window auto-played to --day-games counted games; its balance is the main window's.\n"
      "Counted games are the games the main window counts (bonus games are not counted).\n"
      "Exit codes: 0 done, 2 bad command line, 1 run-time failure.");
}

// A non-negative real of a list option.
double parseWeight(const std::string& option, const std::string& raw) {
  const std::string text = trimmed(raw);
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0) {
    badValue(option, raw, "a non-negative number");
  }
  return value;
}

SimOptions convertEstimate(const RawEstimate& raw) {
  SimOptions options;
  options.command = Command::Estimate;
  if (!raw.stopRate.empty()) {
    options.stopRate = static_cast<int>(parseCount("--stop-rate", raw.stopRate, 1, 100));
  }
  if (!raw.hazushi.empty()) {
    options.hazushi = static_cast<int>(parseCount("--hazushi", raw.hazushi, 1, 32767));
  }
  if (!raw.prior.empty()) {
    if (raw.prior.size() != options.prior.size()) {
      throw UsageError("--prior: must be six numbers, one per setting");
    }
    for (std::size_t s = 0; s < options.prior.size(); ++s) {
      options.prior[s] = parseWeight("--prior", raw.prior[s]);
    }
    if (const auto fault = analysis::checkPrior(options.prior)) {
      throw UsageError("--prior: " + *fault);
    }
  }
  options.json = raw.json;

  const bool counts = !raw.games.empty() || !raw.big.empty() || !raw.reg.empty() ||
                      !raw.bigGames.empty() || !raw.bigBells.empty();
  if (!raw.input.empty()) {
    if (counts) throw UsageError("--input: give either a file or the counts, not both");
    options.inputFile = raw.input;
    return options;
  }
  if (raw.games.empty()) throw UsageError("--games: the counted games are needed (or --input)");
  if (raw.big.empty()) throw UsageError("--big: the Bigs are needed with --games");
  if (raw.reg.empty()) throw UsageError("--reg: the Regs are needed with --games");
  constexpr std::int64_t kMost = std::int64_t{1} << 53;  // counts a double holds exactly
  analysis::Observation observation;
  observation.games = parseCount("--games", raw.games, 0, kMost);
  observation.bigs = parseCount("--big", raw.big, 0, kMost);
  observation.regs = parseCount("--reg", raw.reg, 0, kMost);
  if (!raw.bigGames.empty()) {
    observation.bigGames = parseCount("--big-games", raw.bigGames, 0, kMost);
  }
  if (!raw.bigBells.empty()) {
    observation.bigBells = parseCount("--big-bells", raw.bigBells, 0, kMost);
  }
  if (const auto fault = analysis::checkObservation(observation)) {
    throw UsageError(std::string(optionOf(fault->field)) + ": " + fault->reason);
  }
  options.observation = observation;
  return options;
}

SimOptions convertExact(const RawExact& raw) {
  SimOptions options;
  options.command = Command::Exact;
  options.settings =
      raw.settings.empty() ? std::vector<int>{1, 2, 3, 4, 5, 6} : parseSettings(raw.settings);
  if (!raw.stopRate.empty()) {
    options.stopRate = static_cast<int>(parseCount("--stop-rate", raw.stopRate, 1, 100));
  }
  if (!raw.hazushi.empty()) {
    options.hazushi = static_cast<int>(parseCount("--hazushi", raw.hazushi, 1, 32767));
  }
  options.json = raw.json;
  return options;
}

SimOptions convert(const RawOptions& raw) {
  SimOptions options;
  options.settings =
      raw.settings.empty() ? std::vector<int>{1, 2, 3, 4, 5, 6} : parseSettings(raw.settings);
  if (!raw.days.empty()) {
    options.days = parseCount("--days", raw.days, 1, kMaxDays);
  }
  if (!raw.games.empty()) {
    options.games = parseCount("--games", raw.games, options.days > 0 ? 0 : 1, kMaxGames);
  } else if (options.days > 0) {
    options.games = 0;
  }
  if (!raw.dayGames.empty()) {
    options.dayGames = static_cast<int>(parseCount("--day-games", raw.dayGames, 1, 32767));
  }
  if (!raw.stopRate.empty()) {
    options.stopRate = static_cast<int>(parseCount("--stop-rate", raw.stopRate, 1, 100));
  }
  if (!raw.hazushi.empty()) {
    options.hazushi = static_cast<int>(parseCount("--hazushi", raw.hazushi, 1, 32767));
  }
  if (!raw.exchangeRate.empty()) {
    options.exchangeRate = parseExchangeRate(raw.exchangeRate);
  }
  if (!raw.seed.empty()) {
    options.seed = parseSeed(raw.seed);
  }
  options.threads = raw.threads.empty()
                        ? defaultThreads()
                        : static_cast<int>(parseCount("--threads", raw.threads, 1, kMaxThreads));
  options.json = raw.json;
  options.estimate = raw.estimate;
  if (options.estimate && options.days == 0) {
    throw UsageError("--estimate: needs --days, the days whose settings are estimated");
  }
  return options;
}

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

}  // namespace

const char* optionOf(analysis::ObservationField field) {
  switch (field) {
    case analysis::ObservationField::Games:
      return "--games";
    case analysis::ObservationField::Bigs:
      return "--big";
    case analysis::ObservationField::Regs:
      return "--reg";
    case analysis::ObservationField::BigGames:
      return "--big-games";
    case analysis::ObservationField::BigBells:
      return "--big-bells";
    case analysis::ObservationField::JacIns:
      return "--jac-ins";
    case analysis::ObservationField::BonusInDraws:
      return "--bonus-in-draws";
  }
  return "--games";
}

ParseOutcome parseOptions(const std::vector<std::string>& args) {
  ParseOutcome outcome;
  RawOptions raw;
  RawExact rawExact;
  RawEstimate rawEstimate;
  CLI::App app{"", "pachislot-sim"};
  describe(app, raw);
  CLI::App* exact = app.add_subcommand("exact", "Print the machine's exact analysis");
  describeExact(*exact, rawExact);
  CLI::App* estimate =
      app.add_subcommand("estimate", "Estimate the setting from games, Bigs, Regs and bells");
  describeEstimate(*estimate, rawEstimate);
  std::vector<const char*> argv;
  argv.push_back("pachislot-sim");
  for (const std::string& arg : args) {
    argv.push_back(arg.c_str());
  }
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
    outcome.options = exact->parsed()      ? convertExact(rawExact)
                      : estimate->parsed() ? convertEstimate(rawEstimate)
                                           : convert(raw);
  } catch (const CLI::CallForHelp&) {
    outcome.exitCode = 0;
    outcome.text = exact->parsed()      ? exact->help()
                   : estimate->parsed() ? estimate->help()
                                        : app.help();
  } catch (const CLI::CallForVersion& version) {
    outcome.exitCode = 0;
    outcome.text = std::string(version.what()) + "\n";
  } catch (const CLI::ParseError& error) {
    outcome.exitCode = kExitUsage;
    outcome.text = oneLine(error.what());
  } catch (const std::exception& error) {
    outcome.exitCode = kExitUsage;
    outcome.text = oneLine(error.what());
  }
  return outcome;
}

std::string helpText() {
  RawOptions raw;
  RawExact rawExact;
  CLI::App app{"", "pachislot-sim"};
  describe(app, raw);
  describeExact(*app.add_subcommand("exact", "Print the machine's exact analysis"), rawExact);
  RawEstimate rawEstimate;
  describeEstimate(
      *app.add_subcommand("estimate", "Estimate the setting from games, Bigs, Regs and bells"),
      rawEstimate);
  return app.help();
}

}  // namespace pachislot::sim
