/*
 * Turns the words of a command line into one checked options value, or into a text and an exit
 * code when there is nothing to run. Each option is a constant declaration; the struct of a
 * command registers those it takes in describe() and converts the typed texts in read(). CLI11
 * stores the values as plain strings, so number ranges, defaults that depend on other options and
 * conflicts between options are settled in read(), which throws UsageError. CommandLine ties the
 * structs together: describe() runs for all of them on construction, then parse() lets CLI11 fill
 * the texts and calls read() on the one command that was chosen. Exceptions end there and become
 * the text and exit code of a ParseOutcome.
 */
#include "sim/SimOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <thread>

#include "ProgramVersion.h"
#include "advice/Advice.h"
#include "advice/StoppingPolicy.h"
#include "analysis/PriorPresets.h"
#include "hall/HallPolicy.h"
#include "hall/HallStreams.h"
#include "hall/SeatPolicy.h"
#include "hall/StopPolicy.h"
#include "machine/PlayStyle.h"
#include "sim/OptionText.h"

namespace pachislot::sim {
namespace {

// Every option, declared once: its name, the name of its value in the help (none for a flag) and
// its help. A subcommand that takes an option adds this declaration of it.
struct OptionDeclaration {
  // Used for the registration and again in the messages of read(), so the help and the errors show
  // the same spelling.
  const char* name;
  // Null is for flags alone: the flag overload of add() does not read it, while the two value
  // overloads hand it to type_name() as a string, which must not be built from a null pointer.
  const char* value;
  const char* help;
};

constexpr OptionDeclaration kSetting{
    "--setting", "S", "Setting 1..6, or all; repeat it or give a comma list (default: all)"};
constexpr OptionDeclaration kStopRate{"--stop-rate", "R",
                                      "Skill-stop rate in percent, 1..100 (default 100)"};
constexpr OptionDeclaration kHazushi{
    "--hazushi", "N", "Tick the hazushi box with N games, 1..32767 (default: unticked)"};
constexpr OptionDeclaration kJson{"--json", nullptr,
                                  "Print one JSON document instead of the table"};

constexpr OptionDeclaration kGames{
    "--games", "N",
    "Counted games per setting (default 10000000; 0 when only --days is given). Accepts 1e9."};
// The simulation's --days. The hall subcommand declares its own option of the same name; the two
// are registered on different apps, so they do not collide.
constexpr OptionDeclaration kDays{"--days", "D", "Days per setting: each day a fresh main window"};
constexpr OptionDeclaration kDayGames{
    "--day-games", "N", "With --days: the auto-play limit of one day, 1..32767 (default 6000)"};
constexpr OptionDeclaration kExchangeRate{
    "--exchange-rate", "R", "With --days: medals per 100 yen in the daily balance (default 7)"};
constexpr OptionDeclaration kSeed{"--seed", "S", "Seed of the random streams (default 1)"};
constexpr OptionDeclaration kThreads{"--threads", "T", "Worker threads (default: all cores)"};
constexpr OptionDeclaration kEstimateDays{
    "--estimate", nullptr,
    "With --days: estimate each day's setting from its own counts and from its game log draw by "
    "draw, and report how well each estimate is calibrated"};

// The simulation's --prior, which sets what the days' settings are drawn from and so needs --days.
// The estimate and advise subcommands take kPrior instead, which has the same name and the same
// form of value.
constexpr OptionDeclaration kDrawFrom{
    "--prior", "P1,...,P6",
    "With --days: draw each day's setting from these weights of settings 1..6, six non-negative "
    "numbers or a preset (uniform, normal, event; 6 x D days in all); the estimates take them as "
    "their prior"};
constexpr OptionDeclaration kPolicy{
    "--policy", "NAME,...",
    "With --days: play each of the D days under each stopping policy on the same random streams "
    "(play-on, ev, behind-1000, hamari-800, advisor, oracle; repeat it or give a comma list)"};
// Taken by the simulation, where it is refused without --policy, and by advise, where it stands
// alone.
constexpr OptionDeclaration kMoveGames{
    "--move-games", "N", "What a move to a fresh machine costs, in counted games (default 100)"};
constexpr OptionDeclaration kAdviceDays{
    "--advice-days", "N",
    "With --estimate: days whose advice is calibrated, each cut at a random game (default: the "
    "run's days, at most 1000; 0 leaves the advice out)"};
constexpr OptionDeclaration kAdviceContinuations{
    "--advice-continuations", "K",
    "With --estimate: continuations foretelling each calibrated day's rest (default 100)"};

constexpr OptionDeclaration kHeld{
    "--held", "N", "Medals held now, the credit included (default: the log's purse, or 0)"};
constexpr OptionDeclaration kGamesLeft{"--games-left", "N",
                                       "Counted games left in the day, 1..32767 (default 3000)"};
constexpr OptionDeclaration kHours{"--hours", "H",
                                   "Hours left in the day, instead of --games-left"};
constexpr OptionDeclaration kGamesPerHour{
    "--games-per-hour", "N", "Counted games played an hour, with --hours (default 700)"};
constexpr OptionDeclaration kContinuations{
    "--continuations", "K", "Continuations of the rest of the day played (default 2000)"};
constexpr OptionDeclaration kAdviseSeed{"--seed", "S",
                                        "Seed of the continuations' streams (default 1)"};
constexpr OptionDeclaration kAdviseThreads{
    "--threads", "T", "Threads that play the stopping rule's kept days (default: all cores)"};

// The five count options are shared by estimate and advise. optionOf() maps the fields of an
// observation back to these names, so a fault found in the checked observation is reported under
// the option that was typed.
constexpr OptionDeclaration kObservedGames{"--games", "G", "Counted games"};
constexpr OptionDeclaration kBig{"--big", "B", "Bigs begun"};
constexpr OptionDeclaration kReg{"--reg", "R", "Regs begun"};
constexpr OptionDeclaration kBigGames{"--big-games", "N", "Big small-role games played"};
constexpr OptionDeclaration kBigBells{"--big-bells", "K", "Bells won in them"};
constexpr OptionDeclaration kInput{"--input", "FILE", "A CSV file of observations, one a row"};
constexpr OptionDeclaration kLog{
    "--log", "FILE", "A day's game log (CSV): the setting read from every draw of the day"};
constexpr OptionDeclaration kMidDay{
    "--mid-day", nullptr,
    "With --log: the log does not start at the machine's reset; it is read from the draw after "
    "its first clearing of the small-role counter"};
constexpr OptionDeclaration kPrior{
    "--prior", "P1,...,P6",
    "Prior weights of settings 1..6, six non-negative numbers or a preset: uniform (一様), normal "
    "(通常営業), event (イベント日) (default: equal)"};

// Taken by the simulation and by hall; readShard() reads it for both.
constexpr OptionDeclaration kShard{
    "--shard", "K/N",
    "Play only the K-th of N disjoint parts of the run (by its blocks) and print it as a part for "
    "merge, which puts the N parts back together into the run's report"};

constexpr OptionDeclaration kHallDays{"--days", "D", "Hall days to play, 1..10^8"};
constexpr OptionDeclaration kPolicyFile{
    "--policy-file", "FILE",
    "The hall's policy as a JSON file (default: the 通常営業 preset with its event days)"};
constexpr OptionDeclaration kPreset{"--preset", "NAME",
                                    "A shipped policy by its name: 通常営業, イベント重視 or 一様"};
constexpr OptionDeclaration kMachines{"--machines", "N",
                                      "Machines of the island, 1..1000 (default 20)"};
constexpr OptionDeclaration kSeats{
    "--seat", "P",
    "Seat policies of the measured player: random, most-games, best-counts, sueoki, advisor, "
    "oracle; "
    "repeat it or give a comma list (default: all)"};
constexpr OptionDeclaration kStops{
    "--stop", "P",
    "Stopping policies: play-on, ev, behind-1000, hamari-800, advisor, oracle; repeat it or give "
    "a comma list (default: all)"};
constexpr OptionDeclaration kArrive{"--arrive", "HH:MM",
                                    "When the measured player comes, 10:00..22:44 (default 10:00)"};
constexpr OptionDeclaration kFirstDate{"--first-date", "YYYY-MM-DD",
                                       "The date of the first hall day (default 2025-01-01)"};

// The text typed for one option, and whether the option was given at all. A given option's text
// is read even when it is empty: an empty value is a bad one, never a value left out.
struct Typed {
  // CLI11 writes into this string during the parse, so the struct must stay in place from add()
  // until read() is done.
  std::string text;
  CLI::Option* option = nullptr;
  // False before add() has run, since the pointer is still null. With `--seed ""` the count is 1,
  // so the empty text goes to the parser and is refused there instead of giving way to the
  // default.
  bool given() const { return option != nullptr && option->count() > 0; }
};

// The texts of a list option as typed (it may be repeated, or take several values at once); the
// items are split at commas when read.
struct TypedList {
  std::vector<std::string> texts;
  CLI::Option* option = nullptr;
  bool given() const { return option != nullptr && option->count() > 0; }
  // Both ways of typing a list come out alike: `--setting 1,2 --setting 3` leaves the texts "1,2"
  // and "3", and the items are 1, 2 and 3.
  std::vector<std::string> items() const { return splitItems(texts); }
};

// Registers an option with one value. The target is a string, so CLI11 converts nothing: a form
// like 1e9 reaches the number parser as typed, and a bad number is refused in this program's own
// words.
void add(CLI::App& app, const OptionDeclaration& declared, Typed& typed) {
  typed.option =
      app.add_option(declared.name, typed.text, declared.help)->type_name(declared.value);
}

// Registers an option that collects values over all its occurrences, because its target is a
// vector.
void add(CLI::App& app, const OptionDeclaration& declared, TypedList& typed) {
  typed.option =
      app.add_option(declared.name, typed.texts, declared.help)->type_name(declared.value);
}

// Registers a flag. No option pointer is kept, so read() sees the value but not whether the flag
// was typed; that is enough while false means the same as not given.
void add(CLI::App& app, const OptionDeclaration& declared, bool& flag) {
  app.add_flag(declared.name, flag, declared.help);
}

// The play style every subcommand takes.
struct TypedStyle {
  Typed stopRate, hazushi;
};

void addStyle(CLI::App& app, TypedStyle& typed) {
  add(app, kStopRate, typed.stopRate);
  add(app, kHazushi, typed.hazushi);
}

// Builds the play style from the typed texts, leaving the default of PlayStyle in a field whose
// option was not given. The check runs on the finished style, so defaults and typed values pass
// the same test.
PlayStyle readStyle(const TypedStyle& typed) {
  // A value that is no whole number, or none an int holds, is out of range: the style's check
  // says what it must be.
  const auto whole = [](const Typed& given) {
    // The limits are compared in 64 bits before the cast, since narrowing first could turn a huge
    // number into one that looks valid. Both "abc" and 3000000000 become 0 here, which lies
    // outside the 1..100 and 1..32767 the options allow.
    const std::optional<std::int64_t> value = wholeText(given.text);
    return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : 0;
  };
  PlayStyle style;
  if (typed.stopRate.given()) style.stopRate = whole(typed.stopRate);
  if (typed.hazushi.given()) style.hazushi = whole(typed.hazushi);
  if (const std::optional<StyleFault> fault = checkPlayStyle(style)) {
    // The fault names a field, not an option. Anything other than the stop rate is reported as
    // hazushi, so a third field in the style would need a branch of its own here. The message
    // quotes the text as typed, not the 0 that replaced it.
    const bool rate = fault->field == StyleField::StopRate;
    badValue(rate ? kStopRate.name : kHazushi.name, rate ? typed.stopRate.text : typed.hazushi.text,
             fault->expected);
  }
  return style;
}

// Gives the settings to work on, all six when the option was left out. An option given with an
// empty value still goes to parseSettings().
std::vector<int> readSettings(const TypedList& typed) {
  return typed.given() ? parseSettings(kSetting.name, typed.items())
                       : std::vector<int>{1, 2, 3, 4, 5, 6};
}

// The six weights of a --prior, or a preset's by its name, checked as a prior.
analysis::Prior readPrior(const char* name, const TypedList& typed) {
  const std::vector<std::string> weights = typed.items();
  analysis::Prior prior{};
  // Only a lone item can be a preset's name. A lone number such as "3" matches no preset, falls
  // through to the length check and is refused there with the text that names both forms.
  if (weights.size() == 1) {
    if (const analysis::PriorPreset* preset = analysis::findPriorPreset(weights[0])) {
      return preset->weights;
    }
  }
  // Must come before the loop, which reads weights[s] for every setting and would run past the end
  // of a shorter list.
  if (weights.size() != prior.size()) {
    throw UsageError(std::string(name) +
                     ": must be six numbers, one per setting, or a preset: uniform (一様), normal "
                     "(通常営業), event (イベント日)");
  }
  // Position s holds the weight of setting s + 1, in the order typed.
  for (std::size_t s = 0; s < prior.size(); ++s) {
    prior[s] = parseWeight(name, weights[s]);
  }
  // Checks the weights as a set, after each has been read alone. The preset returned above does
  // not come through here.
  if (const auto fault = analysis::checkPrior(prior)) {
    throw UsageError(std::string(name) + ": " + *fault);
  }
  return prior;
}

// Reads K/N. For "2/8" the slash is at index 1, the text after it gives N = 8, the text before it
// gives K = 2, and the result is {2, 8}. K stays counted from 1.
Shard readShard(const Typed& typed) {
  const std::string& text = typed.text;
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) badValue(kShard.name, text, "a part K/N, such as 2/8");
  // N is read first because it is the upper limit for K: with "9/8" the 9 is checked against 1..8
  // and refused.
  const std::int64_t of = parseWhole(kShard.name, text.substr(slash + 1), 1, kMaxShards);
  const std::int64_t part = parseWhole(kShard.name, text.substr(0, slash), 1, of);
  return {part, of};
}

// Names of a list option, each one of `known` and given once, in the order typed; all of
// `known` when the option is not given.
std::vector<std::string> readNames(const char* option, const TypedList& typed,
                                   const std::vector<std::string>& known) {
  // Leaving the option out gives the complete list, so the caller receives explicit names in both
  // cases and needs no separate meaning for an empty list.
  if (!typed.given()) return known;
  std::vector<std::string> names;
  for (const std::string& item : typed.items()) {
    if (std::find(known.begin(), known.end(), item) == known.end()) {
      // The list of valid names is put together only for the message, from the same `known` the
      // item was checked against, so the two cannot drift apart.
      std::string list;
      for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
      badValue(option, item, "one of " + list);
    }
    // Looks among the names accepted so far, so in "ev,oracle,ev" the third item is the one
    // refused.
    if (std::find(names.begin(), names.end(), item) != names.end()) {
      throw UsageError(std::string(option) + ": '" + item + "' is given twice");
    }
    names.push_back(item);
  }
  return names;
}

// The thread count when none is typed. The standard lets hardware_concurrency() return 0 when the
// number is not known, which becomes one thread; a large machine is capped at kMaxThreads, the
// same limit a typed value has.
int defaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

// The simulation's options. They belong to the main app itself and not to a subcommand, so they
// are the ones that can be typed before a subcommand's name, which refuseOptionsBefore() has to
// deal with.
struct TypedSimulate {
  TypedList settings;
  Typed games, days, dayGames, exchangeRate, seed, threads, moveGames, adviceDays,
      adviceContinuations, shard;
  TypedStyle style;
  TypedList drawFrom, policies;
  bool json = false;
  bool estimate = false;

  // Registers the options; the order of the add() calls is the order in which the help lists them.
  void describe(CLI::App& app) {
    app.description(
        "Plays the pachislot machine headless, auto play as in the main window, and reports the\n"
        "payout rate with its 95 % confidence interval, the bonus counts and rates, the average\n"
        "medals per bonus, the role frequencies against the machine's table and, with --days,\n"
        "the daily balance in yen.");
    add(app, kSetting, settings);
    add(app, kGames, games);
    add(app, kDays, days);
    add(app, kDayGames, dayGames);
    addStyle(app, style);
    add(app, kExchangeRate, exchangeRate);
    add(app, kSeed, seed);
    add(app, kThreads, threads);
    add(app, kJson, json);
    add(app, kEstimateDays, estimate);
    add(app, kDrawFrom, drawFrom);
    add(app, kPolicy, policies);
    add(app, kMoveGames, moveGames);
    add(app, kAdviceDays, adviceDays);
    add(app, kAdviceContinuations, adviceContinuations);
    add(app, kShard, shard);
    // When the flag is typed, CLI11 throws CallForVersion out of the parse, so read() is not
    // reached; parse() below catches it and prints the text given here.
    app.set_version_flag("--version", std::string("pachislot-sim ") + kProgramVersion,
                         "Print the program's name and version and exit");
    app.footer(
        "How a run is played: every game is played by the main window's own logic with its\n"
        "machine, started up and auto-played exactly as a player would. A main window cannot\n"
        "play 10^9 games in one sitting (its Big/Reg counts are 16-bit, its record list grows\n"
        "with every bonus, its auto-play limit box takes at most 32767), so --games N is played\n"
        "as consecutive sessions, each a fresh main window auto-played to a limit of at most\n"
        "30000 counted games (the last one shorter); the figures are summed over the sessions.\n"
        "The sessions are split into fixed blocks, each drawing from a random stream of the seed\n"
        "of its own (no two blocks of any setting or kind share one), so a seed gives the same\n"
        "figures with any number of threads and a setting the same alone as beside others; the\n"
        "confidence interval comes from the spread between the blocks. A day with --days is one\n"
        "fresh main window auto-played to --day-games counted games; its balance is the main\n"
        "window's. Counted games are the games the main window counts (bonus games are not\n"
        "counted). With --prior the 6 x D days are split into blocks of their own, each day's\n"
        "setting drawn from its block's stream just before the day is played. With --policy the\n"
        "D days are played once under each stopping policy instead, on the same streams.\n"
        "With --shard K/N only the K-th of N parts of the run is played and printed as a part;\n"
        "merge puts the parts back together into the report.\n"
        "The options of exact, estimate, advise, hall and merge go after them.\n"
        "Exit codes: 0 done, 2 bad command line or input file, 1 a run that could not finish\n"
        "(a report that could not be written included).");
  }

  // Converts the typed texts. The days are read first, because the lower limit and the default of
  // the games depend on them and so do many of the checks that follow.
  SimulateOptions read() const {
    SimulateOptions options;
    options.settings = readSettings(settings);
    if (days.given()) {
      options.days = parseWhole(kDays.name, days.text, 1, kMaxDays);
    }
    if (games.given()) {
      // Zero games are accepted only beside days: `--days 5 --games 0` plays the days alone, while
      // `--games 0` by itself would leave nothing to play and is refused.
      options.games = parseWhole(kGames.name, games.text, options.days > 0 ? 0 : 1, kMaxGames);
    } else if (options.days > 0) {
      // Days without --games mean days only, so the large default number of games must be cleared
      // here. With neither option given, the default in SimulateOptions stands.
      options.games = 0;
    }
    if (dayGames.given()) {
      options.dayGames = static_cast<int>(parseWhole(kDayGames.name, dayGames.text, 1, 32767));
    }
    options.style = readStyle(style);
    if (exchangeRate.given()) {
      options.exchangeRate = parseExchangeRate(kExchangeRate.name, exchangeRate.text);
    }
    if (seed.given()) {
      options.seed = parseSeed(kSeed.name, seed.text);
    }
    options.threads =
        threads.given() ? static_cast<int>(parseWhole(kThreads.name, threads.text, 1, kMaxThreads))
                        : defaultThreads();
    options.json = json;
    options.estimate = estimate;
    // What only a day is played with is refused without days, never dropped.
    if (dayGames.given() && options.days == 0) {
      throw UsageError(std::string(kDayGames.name) +
                       ": needs --days, the days it is the auto-play limit of");
    }
    if (exchangeRate.given() && options.days == 0) {
      throw UsageError(std::string(kExchangeRate.name) +
                       ": needs --days, whose daily balance in yen it values");
    }
    if (options.estimate && options.days == 0) {
      throw UsageError(std::string(kEstimateDays.name) +
                       ": needs --days, the days whose settings are estimated");
    }
    // The weights are parsed before the two checks on --days and --setting, so a malformed list is
    // the first thing reported.
    if (drawFrom.given()) {
      options.drawFrom = readPrior(kDrawFrom.name, drawFrom);
      if (options.days == 0) {
        throw UsageError(std::string(kDrawFrom.name) +
                         ": needs --days, the days whose settings are drawn");
      }
      // Asks whether --setting was typed and not what it holds, because options.settings has
      // already been filled with all six when it was left out.
      if (settings.given()) {
        throw UsageError(std::string(kDrawFrom.name) +
                         ": draws every day's setting from the six weights; give no --setting");
      }
    }
    // Zero is a valid number here and means no advice. The value in SimulateOptions is replaced
    // only when the option is given, which keeps "not typed" distinct from a typed 0.
    if (adviceDays.given()) {
      if (!options.estimate) {
        throw UsageError(std::string(kAdviceDays.name) + ": goes with --estimate");
      }
      options.adviceDays = parseWhole(kAdviceDays.name, adviceDays.text, 0, kMaxAdviceDays);
    }
    if (adviceContinuations.given()) {
      if (!options.estimate) {
        throw UsageError(std::string(kAdviceContinuations.name) + ": goes with --estimate");
      }
      options.adviceContinuations = static_cast<int>(
          parseWhole(kAdviceContinuations.name, adviceContinuations.text, 2, 100000));
    }
    // Refused without --policy although that option is read further down: given() depends only on
    // the parse, so the order of these blocks does not matter for it.
    if (moveGames.given()) {
      if (!policies.given()) {
        throw UsageError(std::string(kMoveGames.name) + ": goes with --policy");
      }
      options.moveGames = static_cast<int>(parseWhole(kMoveGames.name, moveGames.text, 0, 32767));
    }
    if (policies.given()) {
      const char* name = kPolicy.name;
      if (options.days == 0) {
        throw UsageError(std::string(name) + ": needs --days, the days the policies play");
      }
      if (settings.given()) {
        throw UsageError(std::string(name) +
                         ": draws every day's machines from --prior; give no --setting");
      }
      // A typed `--games 0` is let through, since it asks for days only, which is what --policy
      // plays. The days were checked just above, so the 0 has already passed the range test of
      // --games.
      if (games.given() && options.games != 0) {
        throw UsageError(std::string(name) + ": plays days only; give no --games");
      }
      if (options.estimate) {
        throw UsageError(std::string(name) + ": measures policies; give no --estimate");
      }
      // Keeps the policies in the order typed. Without --policy this block is skipped and the list
      // stays as SimulateOptions starts it, unlike the name lists of the hall, which default to
      // every name.
      for (const std::string& item : policies.items()) {
        const bool known = std::find(advice::kPolicyNames.begin(), advice::kPolicyNames.end(),
                                     item) != advice::kPolicyNames.end();
        if (!known) {
          badValue(name, item, "a policy: play-on, ev, behind-1000, hamari-800, advisor or oracle");
        }
        // options.policies holds the items accepted so far, so it serves as the record of what was
        // already named.
        if (std::find(options.policies.begin(), options.policies.end(), item) !=
            options.policies.end()) {
          throw UsageError(std::string(name) + ": '" + item + "' is given twice");
        }
        options.policies.push_back(item);
      }
    }
    if (shard.given()) options.shard = readShard(shard);
    return options;
  }
};

// The options of the hall subcommand. The style, exchange rate, seed, threads, shard and JSON
// declarations are the same constants the simulation registers, each bound to texts of this
// struct.
struct TypedHall {
  Typed days, policyFile, preset, machines, seed, threads, exchangeRate, arrive, firstDate, shard;
  TypedStyle style;
  TypedList seats, stops;
  bool json = false;

  void describe(CLI::App& app) {
    app.description(
        "Plays D days of a hall of machines headless: every machine's setting drawn each day by\n"
        "the hall's policy, its day played by visitors who come and go by documented rules, and\n"
        "the same day played again by a measured player under every pair of a seat and a\n"
        "stopping policy. Reports per pair the mean yen a day with its 95 % interval, the share\n"
        "of days on a high setting and the games played, the settings drawn per day kind, and\n"
        "how well the hall estimate of today's setting is calibrated.");
    add(app, kHallDays, days);
    add(app, kPolicyFile, policyFile);
    add(app, kPreset, preset);
    add(app, kMachines, machines);
    add(app, kSeats, seats);
    add(app, kStops, stops);
    add(app, kArrive, arrive);
    add(app, kFirstDate, firstDate);
    addStyle(app, style);
    add(app, kExchangeRate, exchangeRate);
    add(app, kSeed, seed);
    add(app, kThreads, threads);
    add(app, kShard, shard);
    add(app, kJson, json);
  }

  HallOptions read() const {
    HallOptions options;
    // The one option this subcommand cannot do without. It is tested here and not marked required
    // for CLI11, so the message is worded here like the others.
    if (!days.given()) throw UsageError(std::string(kHallDays.name) + ": the hall days are needed");
    options.days = parseWhole(kHallDays.name, days.text, 1, kMaxHallDays);
    // Both options choose the hall's policy, so only one may be typed. With neither, the two
    // fields keep their initial state.
    if (policyFile.given() && preset.given()) {
      throw UsageError(std::string(kPreset.name) + ": give a policy file or a preset, not both");
    }
    if (policyFile.given()) {
      // Only the name is checked; the file is not opened while the command line is read. An empty
      // name is refused because it was typed, and must not pass for an option left out.
      if (policyFile.text.empty())
        badValue(kPolicyFile.name, policyFile.text, "the name of a file");
      options.policyFile = policyFile.text;
    }
    if (preset.given()) {
      // The preset is looked up to prove the name, but the name itself is what the options carry.
      if (!hall::hallPreset(preset.text)) {
        badValue(kPreset.name, preset.text, "one of 通常営業, イベント重視, 一様");
      }
      options.preset = preset.text;
    }
    if (machines.given()) {
      options.machines =
          static_cast<int>(parseWhole(kMachines.name, machines.text, 1, hall::kMaxMachines));
    }
    options.seats = readNames(kSeats.name, seats, hall::seatPolicyNames());
    options.stops = readNames(kStops.name, stops, hall::stopPolicyNames());
    if (arrive.given()) {
      options.arrival = hall::clockOf(arrive.text);
      // The lower test refuses negative results and the upper one refuses closing time itself,
      // hence >= and a last accepted arrival of 22:44.
      if (options.arrival < 0 || options.arrival >= hall::kClosing) {
        badValue(kArrive.name, arrive.text, "a time HH:MM from 10:00 to 22:44");
      }
    }
    if (firstDate.given()) {
      const auto date = hall::parseHallDate(firstDate.text);
      // The dereference on the next line relies on badValue() leaving by an exception when there
      // is no date.
      if (!date) badValue(kFirstDate.name, firstDate.text, "a date YYYY-MM-DD from 1900 on");
      options.firstDate = *date;
    }
    options.style = readStyle(style);
    if (exchangeRate.given()) {
      options.exchangeRate = parseExchangeRate(kExchangeRate.name, exchangeRate.text);
    }
    if (seed.given()) options.seed = parseSeed(kSeed.name, seed.text);
    options.threads =
        threads.given() ? static_cast<int>(parseWhole(kThreads.name, threads.text, 1, kMaxThreads))
                        : defaultThreads();
    if (shard.given()) options.shard = readShard(shard);
    options.json = json;
    return options;
  }
};

// The merge subcommand takes file names as plain words and no options of its own.
struct TypedMerge {
  std::vector<std::string> files;

  void describe(CLI::App& app) {
    app.description(
        "Puts the parts of one run played with --shard K/N (each part's output, a file per part)\n"
        "back together and prints the report the run gives when played whole, byte for byte as\n"
        "its --json document.");
    // A name without dashes makes this a positional argument, and the vector lets it take several
    // words. required() has CLI11 refuse an empty list during the parse, before read() is reached.
    app.add_option("FILE", files, "The parts, every one of them once, in any order")
        ->required()
        ->type_name("FILE");
  }

  MergeOptions read() const {
    MergeOptions options;
    options.files = files;
    // Only empty names are caught here; the files are not opened at this point.
    for (const std::string& file : files) {
      if (file.empty()) badValue("FILE", file, "the name of a file");
    }
    return options;
  }
};

// The exact subcommand needs no games, seed or threads, since it computes its figures instead of
// playing. Settings and style go through the same readers as the simulation's.
struct TypedExact {
  TypedList settings;
  TypedStyle style;
  bool json = false;

  void describe(CLI::App& app) {
    app.description(
        "Prints the machine's exact analysis: per setting the long-run payout rate, the Big,\n"
        "Reg and combined odds per counted game, the average medals per Big and per Reg, the\n"
        "share of ordinary games in the low state and the net medals per counted game, solved\n"
        "from the machine's role table and rules without playing a game.");
    add(app, kSetting, settings);
    addStyle(app, style);
    add(app, kJson, json);
  }

  ExactOptions read() const {
    ExactOptions options;
    options.settings = readSettings(settings);
    options.style = readStyle(style);
    options.json = json;
    return options;
  }
};

struct TypedEstimate {
  Typed games, big, reg, bigGames, bigBells, input, log;
  TypedStyle style;
  TypedList prior;
  bool json = false;
  bool midDay = false;

  void describe(CLI::App& app) {
    app.description(
        "Estimates the chance of each setting from what a player saw: counted games, Big and Reg\n"
        "counts and, optionally, the Big small-role games played with the bells won in them, at\n"
        "the skill-stop rate and hazushi played with. One observation from the options, or one\n"
        "per row of a CSV file whose header names the columns games, big, reg (required) and\n"
        "big_games, big_bells (both or neither); its columns stop_rate, hazushi (empty: off) and\n"
        "prior (six weights), where it has them, give each row's play unless the option is given,\n"
        "and a row that differs from an option given is refused. The data window's summary file\n"
        "(CSV保存…) is such a file. Or from a day's game log (--log), as the data window's\n"
        "CSV保存… writes it too: every draw with its kind (ordinary, big, jac), role (as the role\n"
        "list showed it: none, big, reg, plum, bell, cherry, replay, bonus_in, jac), bet and "
        "paid;\n"
        "the small-role counter is replayed under each setting and every draw weighed with its\n"
        "exact chance in the state that gives.");
    add(app, kObservedGames, games);
    add(app, kBig, big);
    add(app, kReg, reg);
    add(app, kBigGames, bigGames);
    add(app, kBigBells, bigBells);
    add(app, kInput, input);
    add(app, kLog, log);
    add(app, kMidDay, midDay);
    addStyle(app, style);
    add(app, kPrior, prior);
    add(app, kJson, json);
  }

  // Picks one of three sources for the observation: a game log, a CSV file or the counts on the
  // command line. A file source returns early, so the code at the end runs only for counts.
  EstimateOptions read() const {
    EstimateOptions options;
    options.style = readStyle(style);
    // options.style holds defaults where nothing was typed, so these flags are what tells a typed
    // 100 % from a default one. A file may carry its own style and prior per row, and a row is
    // refused only against values really given.
    options.stopRateGiven = style.stopRate.given();
    options.hazushiGiven = style.hazushi.given();
    options.priorGiven = prior.given();
    if (prior.given()) options.prior = readPrior(kPrior.name, prior);
    options.json = json;

    // One count option is enough to choose the counts: `--big-bells 5 --input day.csv` is refused
    // as a mix of two sources.
    const bool counts =
        games.given() || big.given() || reg.given() || bigGames.given() || bigBells.given();
    if (midDay && !log.given()) {
      throw UsageError(std::string(kMidDay.name) + ": goes with --log, the log read mid-day");
    }
    // The log is tested against both other sources here, so the --input branch below has only the
    // counts left to exclude.
    if (log.given()) {
      if (counts || input.given()) {
        throw UsageError(std::string(kLog.name) +
                         ": give a game log, a file of observations or the counts, one of them");
      }
      if (log.text.empty()) badValue(kLog.name, log.text, "the name of a file");
      options.logFile = log.text;
      options.midDay = midDay;
      return options;
    }
    if (input.given()) {
      if (counts) {
        throw UsageError(std::string(kInput.name) + ": give either a file or the counts, not both");
      }
      if (input.text.empty()) badValue(kInput.name, input.text, "the name of a file");
      options.inputFile = input.text;
      return options;
    }
    // Reached when neither a log nor a file was given, so a bare `estimate` ends here with the
    // --games message, which also points to --input.
    if (!games.given()) throw UsageError("--games: the counted games are needed (or --input)");
    if (!big.given()) throw UsageError("--big: the Bigs are needed with --games");
    if (!reg.given()) throw UsageError("--reg: the Regs are needed with --games");
    // 2^53 is 9007199254740992; the next whole number up has no double of its own, so a larger
    // count could change silently once it is used in floating-point arithmetic.
    constexpr std::int64_t kMost = std::int64_t{1} << 53;  // counts a double holds exactly
    analysis::Observation observation;
    observation.games = parseWhole(kObservedGames.name, games.text, 0, kMost);
    observation.bigs = parseWhole(kBig.name, big.text, 0, kMost);
    observation.regs = parseWhole(kReg.name, reg.text, 0, kMost);
    // The Big small-role figures are optional. They are assigned only when typed, because a typed
    // 0 is an observation and a missing option is not.
    if (bigGames.given()) {
      observation.bigGames = parseWhole(kBigGames.name, bigGames.text, 0, kMost);
    }
    if (bigBells.given()) {
      observation.bigBells = parseWhole(kBigBells.name, bigBells.text, 0, kMost);
    }
    // Checks the counts against each other, which the single range tests above cannot do. The
    // fault names a field of the observation, and optionOf() turns it into the option the user
    // typed.
    if (const auto fault = analysis::checkObservation(observation)) {
      throw UsageError(std::string(optionOf(fault->field)) + ": " + fault->reason);
    }
    options.observation = observation;
    return options;
  }
};

// The advise subcommand: the day so far as a log or as counts, plus what is left of the day and
// how much work to spend on the forecast.
struct TypedAdvise {
  Typed games, big, reg, bigGames, bigBells, log, held, gamesLeft, hours, gamesPerHour,
      exchangeRate, moveGames, continuations, seed, threads;
  TypedStyle style;
  TypedList prior;
  bool json = false;
  bool midDay = false;

  void describe(CLI::App& app) {
    app.description(
        "Advises on a day seen so far: go on (続行), move to a fresh machine (移動) or stop\n"
        "(ヤメ), with the expected payout rate, the chance of a setting that pays over 100 %,\n"
        "the net medals and yen of playing the games left (mean and 80 % range, from\n"
        "continuations played by the machine itself from the day's state under settings drawn\n"
        "from the posterior) and the further games until the reading names a setting and tells\n"
        "high from low. The day is its game log (--log, as estimate --log reads it; the purse is\n"
        "replayed from its bets and payouts) or its counts (--games, --big, --reg), at the\n"
        "style it was played with and the prior of the hall.");
    add(app, kLog, log);
    add(app, kMidDay, midDay);
    add(app, kObservedGames, games);
    add(app, kBig, big);
    add(app, kReg, reg);
    add(app, kBigGames, bigGames);
    add(app, kBigBells, bigBells);
    add(app, kHeld, held);
    add(app, kGamesLeft, gamesLeft);
    add(app, kHours, hours);
    add(app, kGamesPerHour, gamesPerHour);
    addStyle(app, style);
    add(app, kPrior, prior);
    add(app, kExchangeRate, exchangeRate);
    add(app, kMoveGames, moveGames);
    add(app, kContinuations, continuations);
    add(app, kAdviseSeed, seed);
    add(app, kAdviseThreads, threads);
    add(app, kJson, json);
  }

  AdviseOptions read() const {
    AdviseOptions options;
    options.style = readStyle(style);
    if (prior.given()) options.prior = readPrior(kPrior.name, prior);
    options.json = json;
    // The same five options as in estimate choose the counts; here they exclude only the log,
    // since there is no file of observations.
    const bool counts =
        games.given() || big.given() || reg.given() || bigGames.given() || bigBells.given();
    if (midDay && !log.given()) {
      throw UsageError(std::string(kMidDay.name) + ": goes with --log, the log read mid-day");
    }
    // A branch and not an early return as in estimate, because the options after it (purse, games
    // left, rate, seed, threads) apply to both sources.
    if (log.given()) {
      if (counts) {
        throw UsageError(std::string(kLog.name) + ": give a game log or the counts, not both");
      }
      if (log.text.empty()) badValue(kLog.name, log.text, "the name of a file");
      options.logFile = log.text;
      options.midDay = midDay;
    } else {
      if (!games.given()) throw UsageError("--games: the counted games are needed (or --log)");
      if (!big.given()) throw UsageError("--big: the Bigs are needed with --games");
      if (!reg.given()) throw UsageError("--reg: the Regs are needed with --games");
      // The same limit as in estimate: whole numbers up to 2^53 are exact in a double.
      constexpr std::int64_t kMost = std::int64_t{1} << 53;
      analysis::Observation observation;
      observation.games = parseWhole(kObservedGames.name, games.text, 0, kMost);
      observation.bigs = parseWhole(kBig.name, big.text, 0, kMost);
      observation.regs = parseWhole(kReg.name, reg.text, 0, kMost);
      if (bigGames.given()) {
        observation.bigGames = parseWhole(kBigGames.name, bigGames.text, 0, kMost);
      }
      if (bigBells.given()) {
        observation.bigBells = parseWhole(kBigBells.name, bigBells.text, 0, kMost);
      }
      if (const auto fault = analysis::checkObservation(observation)) {
        throw UsageError(std::string(optionOf(fault->field)) + ": " + fault->reason);
      }
      options.observation = observation;
    }
    // Left untouched when not typed, so that the default the help promises, the log's purse or
    // else 0, can be told from a typed 0.
    if (held.given()) options.held = parseWhole(kHeld.name, held.text, 0, 1'000'000'000);
    // Hours and games left are two ways to set the same field, options.gamesLeft. Refusing both
    // together means neither block below can overwrite the other's value.
    if (gamesLeft.given() && hours.given()) {
      throw UsageError(std::string(kHours.name) + ": give the hours or the games left, not both");
    }
    if (gamesPerHour.given() && !hours.given()) {
      throw UsageError(std::string(kGamesPerHour.name) + ": goes with --hours");
    }
    if (gamesLeft.given()) {
      options.gamesLeft = static_cast<int>(parseWhole(kGamesLeft.name, gamesLeft.text, 1, 32767));
    }
    if (hours.given()) {
      // Fractions of an hour are allowed. The pace comes from --games-per-hour or, without it,
      // from kDefaultGamesPerHour.
      const double h = parsePositive(kHours.name, hours.text, 24.0);
      const std::int64_t perHour = gamesPerHour.given()
                                       ? parseWhole(kGamesPerHour.name, gamesPerHour.text, 1, 32767)
                                       : kDefaultGamesPerHour;
      // Rounds to the nearest whole game: 2.5 hours at 700 games are 1750, and 0.0005 hours are
      // 0.35 games, which round to 0 and are refused below.
      const auto left = static_cast<std::int64_t>(std::llround(h * static_cast<double>(perHour)));
      // The product can leave the range although both factors are valid: 24 hours at 2000 games
      // are 48000. The test comes before the cast to int, and the message shows the product so the
      // user sees which numbers led to it.
      if (left < 1 || left > 32767) {
        throw UsageError(std::string(kHours.name) + ": " + hours.text + " hours of " +
                         std::to_string(perHour) + " games are " + std::to_string(left) +
                         " games, outside 1..32767");
      }
      options.gamesLeft = static_cast<int>(left);
    }
    if (exchangeRate.given()) {
      options.exchangeRate = parseExchangeRate(kExchangeRate.name, exchangeRate.text);
    }
    if (moveGames.given()) {
      options.moveGames = static_cast<int>(parseWhole(kMoveGames.name, moveGames.text, 0, 32767));
    }
    if (continuations.given()) {
      options.continuations = static_cast<int>(
          parseWhole(kContinuations.name, continuations.text, 1, advice::kMaxContinuations));
    }
    if (seed.given()) options.seed = parseSeed(kAdviseSeed.name, seed.text);
    options.threads =
        threads.given()
            ? static_cast<int>(parseWhole(kAdviseThreads.name, threads.text, 1, kMaxThreads))
            : defaultThreads();
    return options;
  }
};

// Flattens a message for the usage error text, which should stay on one line: "a\nb\n" becomes "a
// b". Line breaks turn into spaces first, so the loop also removes one that stood at the end.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// The command line, built once: the app with its three subcommands and the texts their options
// receive. CLI11 keeps pointers into the texts, so a CommandLine stays where it was made.
class CommandLine {
 public:
  CommandLine() {
    // None or one subcommand: with none, the words are read as the simulation's. The limit also
    // makes the order of the parsed() tests in parse() irrelevant, as two of them cannot hold at
    // once.
    m_app.require_subcommand(0, 1);
    m_simulate.describe(m_app);
    // The app owns its subcommands, and the pointers kept here do not. A new subcommand needs a
    // place here, in subcommands() and in the chain of parse().
    m_pExact = m_app.add_subcommand("exact", "Print the machine's exact analysis");
    m_exact.describe(*m_pExact);
    m_pEstimate =
        m_app.add_subcommand("estimate", "Estimate the setting from games, Bigs, Regs and bells");
    m_estimate.describe(*m_pEstimate);
    m_pAdvise = m_app.add_subcommand("advise", "Advise on a day: go on, move or stop");
    m_advise.describe(*m_pAdvise);
    m_pHall = m_app.add_subcommand("hall", "Play a hall of machines over many days");
    m_hall.describe(*m_pHall);
    m_pMerge = m_app.add_subcommand("merge", "Put the parts of a run back together");
    m_merge.describe(*m_pMerge);
  }
  // Declaring these deleted also keeps the compiler from supplying move operations, so the texts
  // CLI11 points to cannot change their address.
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Runs the whole reading and reports failures in the outcome instead of throwing. On an error
  // the command is not assigned, and exitCode and text say what to do.
  ParseOutcome parse(const std::vector<std::string>& args) {
    ParseOutcome outcome;
    std::vector<const char*> argv;
    // CLI11 takes the first entry for the program's own name and does not parse it, so it must be
    // put in before the real arguments. The other entries point into `args`, which outlives the
    // parse.
    argv.push_back("pachislot-sim");
    for (const std::string& arg : args) {
      argv.push_back(arg.c_str());
    }
    try {
      m_app.parse(static_cast<int>(argv.size()), argv.data());
      // Stands inside the try so that its UsageError becomes a usage exit, and before any read(),
      // so a misplaced option is reported ahead of a bad value in the subcommand.
      for (const CLI::App* sub : subcommands()) refuseOptionsBefore(sub);
      if (m_pExact->parsed()) {
        outcome.command = m_exact.read();
      } else if (m_pEstimate->parsed()) {
        outcome.command = m_estimate.read();
      } else if (m_pAdvise->parsed()) {
        outcome.command = m_advise.read();
      } else if (m_pHall->parsed()) {
        outcome.command = m_hall.read();
      } else if (m_pMerge->parsed()) {
        outcome.command = m_merge.read();
      } else {
        outcome.command = m_simulate.read();
      }
    } catch (const CLI::CallForHelp&) {
      // The handlers go from the special to the general: help, version and unexpected words are
      // all CLI::ParseError types, so a ParseError handler placed above them would report a
      // request for help as a usage error.
      outcome.exitCode = 0;
      outcome.text = m_app.help();
      for (const CLI::App* sub : subcommands()) {
        // A subcommand that was reached replaces the main help, so `exact --help` prints the text
        // of exact.
        if (sub->parsed()) outcome.text = sub->help();
      }
    } catch (const CLI::CallForVersion& version) {
      outcome.exitCode = 0;
      // CLI11 carries the string given to set_version_flag() as the exception's message.
      outcome.text = std::string(version.what()) + "\n";
    } catch (const CLI::ExtrasError& error) {
      outcome.exitCode = kExitUsage;
      // Two subcommands in a row surface as unexpected words, for which there is a clearer
      // message; when that is not the cause, CLI11's own text is used.
      outcome.text = secondSubcommand().value_or(oneLine(error.what()));
    } catch (const CLI::ParseError& error) {
      outcome.exitCode = kExitUsage;
      outcome.text = oneLine(error.what());
    } catch (const std::exception& error) {
      // Takes the errors thrown by refuseOptionsBefore() and by the read() functions, together
      // with anything else the standard library throws on the way.
      outcome.exitCode = kExitUsage;
      outcome.text = oneLine(error.what());
    }
    return outcome;
  }

  std::string help() const { return m_app.help(); }

 private:
  // The one list the loops over subcommands use. A subcommand missing here would get no help text
  // of its own and no check for options typed before it.
  std::vector<const CLI::App*> subcommands() const {
    return {m_pExact, m_pEstimate, m_pAdvise, m_pHall, m_pMerge};
  }

  // After a failed parse: a second subcommand among the words the first one did not expect.
  std::optional<std::string> secondSubcommand() const {
    // With `exact hall`, exact was parsed and "hall" is among the words it left over, so the text
    // reads "hall: one subcommand at a time, and exact is given already".
    for (const CLI::App* first : subcommands()) {
      if (!first->parsed()) continue;
      for (const std::string& word : first->remaining()) {
        const auto all = subcommands();
        if (std::any_of(all.begin(), all.end(),
                        [&word](const CLI::App* sub) { return word == sub->get_name(); })) {
          return word + ": one subcommand at a time, and " + first->get_name() +
                 " is given already";
        }
      }
    }
    return std::nullopt;
  }

  // The options before a subcommand are the simulation's: one of them given before `exact` or
  // `estimate` would be read by neither, so it is refused rather than dropped.
  void refuseOptionsBefore(const CLI::App* subcommand) const {
    // Called for every subcommand, so those not typed must pass without a word: options of the
    // main app are in order when the simulation itself runs.
    if (!subcommand->parsed()) return;
    for (const CLI::Option* option : m_app.get_options()) {
      if (option->count() == 0) continue;
      const std::string name = option->get_name();
      // Chooses the advice by whether the subcommand has an option of the same name. `--json
      // exact` gets "--json: goes after exact, not before it"; `--days 5 exact` is told that
      // --days is not an option of exact. The first option found ends the check.
      const bool own = subcommand->get_option_no_throw(name) != nullptr;
      throw UsageError(name + (own ? ": goes after " : ": is not an option of ") +
                       subcommand->get_name() +
                       (own ? ", not before it" : ", and before it is not read"));
    }
  }

  // The description is empty here because the simulation's describe() sets it.
  CLI::App m_app{"", "pachislot-sim"};
  CLI::App* m_pExact = nullptr;
  CLI::App* m_pEstimate = nullptr;
  CLI::App* m_pAdvise = nullptr;
  CLI::App* m_pHall = nullptr;
  CLI::App* m_pMerge = nullptr;
  TypedSimulate m_simulate;
  TypedExact m_exact;
  TypedEstimate m_estimate;
  TypedAdvise m_advise;
  TypedHall m_hall;
  TypedMerge m_merge;
};

}  // namespace

// Names the option behind a field of an observation. estimate and advise use it to put a fault
// found by checkObservation() under the name the user typed.
const char* optionOf(analysis::ObservationField field) {
  switch (field) {
    case analysis::ObservationField::Games:
      return kObservedGames.name;
    case analysis::ObservationField::Bigs:
      return kBig.name;
    case analysis::ObservationField::Regs:
      return kReg.name;
    case analysis::ObservationField::BigGames:
      return kBigGames.name;
    case analysis::ObservationField::BigBells:
      return kBigBells.name;
    case analysis::ObservationField::JacIns:
      // This field and the next have no declaration in the table above, so their names are written
      // out in place.
      return "--jac-ins";
    case analysis::ObservationField::BonusInDraws:
      return "--bonus-in-draws";
  }
  // Reached only with a value that is none of the enumerators. The switch has no default, so
  // compilers that check enum switches can point out a field added later.
  return kObservedGames.name;
}

// Each call builds its own CommandLine, so no text or count from an earlier parse can leak into
// the next one. The outcome is returned by value and does not depend on the object that goes away.
ParseOutcome parseOptions(const std::vector<std::string>& args) {
  CommandLine commandLine;
  return commandLine.parse(args);
}

// Gives the main help, the simulation's, without parsing anything: construction alone registers
// all that the text is made from.
std::string helpText() {
  const CommandLine commandLine;
  return commandLine.help();
}

}  // namespace pachislot::sim
