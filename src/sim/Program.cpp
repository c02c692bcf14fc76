/*
 * Carries one command line from its parsing to the exit code: runProgram parses it, hands it to
 * the handler of its command type and turns an exception into a message and code 1. Handlers check
 * their input before they write a report, and send messages and progress to err, so out holds
 * results alone. A run with a shard writes a RunPart instead of a report. The merge reads such
 * parts, parses the command line they carry, lays out the same run without its shard and feeds the
 * joined tallies to the report builders a whole run uses.
 */
#include "sim/Program.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

#include "advice/Advice.h"
#include "advice/AdviceCalibration.h"
#include "advice/PolicyRun.h"
#include "advice/ReadingPaths.h"
#include "analysis/Analysis.h"
#include "analysis/PosteriorFigures.h"
#include "hall/PolicyFile.h"
#include "sim/AdviseReport.h"
#include "sim/BatchRun.h"
#include "sim/CheckedOutput.h"
#include "sim/EstimateReport.h"
#include "sim/ExactReport.h"
#include "sim/GameLogCsv.h"
#include "sim/HallReport.h"
#include "sim/HallRun.h"
#include "sim/InputFile.h"
#include "sim/MessageText.h"
#include "sim/ObservationCsv.h"
#include "sim/OptionText.h"
#include "sim/PartFile.h"
#include "sim/PolicyReport.h"
#include "sim/ProgressMeter.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {
namespace {

// One line on stderr, whatever the message quotes.
void tell(std::FILE* err, const std::string& message) {
  // Flushed at once, since err is whatever stream the caller passed and may be buffered.
  std::fputs(("pachislot-sim: " + safeLine(message) + "\n").c_str(), err);
  std::fflush(err);
}

// `pachislot-sim exact`.
int solveExact(const MachineDescription& machine, const ExactOptions& options, CheckedOutput& out,
               std::FILE* err) {
  const analysis::AnalysisOutcome exact =
      analysis::analyse(machine, options.style, {}, options.settings);
  if (exact.error) {
    tell(err, *exact.error);
    return 1;
  }
  const Json report = buildExactReport(options, exact);
  // The table is formatted from the very document that --json prints, so the two forms cannot
  // differ in their figures.
  out.write(options.json ? report.dump(2) + "\n" : formatExactTable(report));
  return 0;
}

// `pachislot-sim estimate`: every row of a file is read and checked before anything is printed,
// so a bad row leaves no output that looks like a finished run, and every play style the rows
// name is solved; then the rows are read again and estimated and printed one at a time, in flat
// memory however long the file.
int estimate(const MachineDescription& machine, const EstimateOptions& options, CheckedOutput& out,
             std::FILE* err) {
  std::unique_ptr<InputFile> input;
  std::int64_t rows = 0;
  // Starts with the command line's style, which serves the case without a file; with one, the list
  // is emptied below and the rows alone fill it.
  std::vector<PlayStyle> styles{options.style};
  if (options.inputFile) {
    const std::string& path = *options.inputFile;
    std::string error;
    input = InputFile::open(path, error);
    if (!input) {
      tell(err, "--input: cannot read " + quote(path) + ": " + error);
      return kExitUsage;
    }
    // A read that failed on the way is the verdict, not what the reader made of the bytes
    // before it.
    const auto unreadable = [&] {
      if (!input->fault()) return false;
      tell(err, "--input: cannot read " + quote(path) + ": " + *input->fault());
      return true;
    };
    // First pass: counts the rows, for comparison with the second pass, and gathers each distinct
    // style once, so that a long file in one style costs one solution.
    ObservationReader check(input->first());
    styles.clear();
    while (check.next()) {
      ++rows;
      const auto play = playOf(check, options);
      if (const auto* fault = std::get_if<CsvFault>(&play)) {
        // When the stream itself failed, unreadable has already told the user, and the row's fault
        // is left unsaid.
        if (!unreadable()) tell(err, describe(path, *fault));
        return kExitUsage;
      }
      const PlayStyle& style = std::get<ObservedPlay>(play).style;
      if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    }
    // The loop ends alike at the end of the file, at a broken row and at a failed read, so both
    // faults have to be asked for, the stream's first.
    if (unreadable()) return kExitUsage;
    if (check.fault()) {
      tell(err, describe(path, *check.fault()));
      return kExitUsage;
    }
  }
  // The figures of every style the rows were played at, solved once each.
  std::vector<std::pair<PlayStyle, analysis::AnalysisOutcome>> solved;
  for (const PlayStyle& style : styles) {
    solved.emplace_back(style, analysis::analyse(machine, style));
    if (solved.back().second.error) {
      tell(err, *solved.back().second.error);
      return 1;
    }
  }
  // Gives a pointer into solved, valid because nothing is added to that vector from here on; null
  // for a style that was not solved.
  const auto figuresOf =
      [&solved](
          const PlayStyle& style) -> const std::array<analysis::SettingFigures, kSettingCount>* {
    for (const auto& [s, outcome] : solved) {
      if (s == style) return &outcome.figures;
    }
    return nullptr;
  };
  EstimateReport report(options);
  // Without a file there is one observation, from the command line. Its style is the one styles
  // began with, so figuresOf cannot give null here.
  if (!input) {
    const ObservedPlay play{options.style, options.prior};
    const analysis::EstimateOutcome outcome =
        analysis::estimateSetting(*options.observation, *figuresOf(play.style), play.prior);
    if (outcome.error) {
      tell(err, *outcome.error);
      return kExitUsage;
    }
    out.write(report.head());
    out.write(report.row(*options.observation, outcome.estimate, play));
    out.write(report.tail());
    return 0;
  }
  const std::string& path = *options.inputFile;
  std::string error;
  // The second reading is opened before the head is written, so a failure to reopen leaves out
  // empty.
  std::istream* again = input->again(error);
  if (again == nullptr) {
    tell(err, "--input: cannot read " + quote(path) + " again: " + error);
    return 1;
  }
  out.write(report.head());
  ObservationReader reader(*again);
  std::int64_t seen = 0;
  bool changed = false;
  while (const auto observation = reader.next()) {
    ++seen;
    const auto resolved = playOf(reader, options);
    const auto* play = std::get_if<ObservedPlay>(&resolved);
    // Null both for a row that no longer resolves and for a style the first pass did not meet, as
    // no figures were solved for it.
    const auto* figures = play != nullptr ? figuresOf(play->style) : nullptr;
    if (figures == nullptr) {
      changed = true;  // a row that was not there when the file was checked
      break;
    }
    const analysis::EstimateOutcome outcome =
        analysis::estimateSetting(*observation, *figures, play->prior);
    if (outcome.error) {
      // By now the head and earlier rows have been written, so the exit code is what marks the
      // output as incomplete.
      tell(err, describe(path, {reader.row(), "", *outcome.error}));
      return 1;
    }
    out.write(report.row(*observation, outcome.estimate, *play));
  }
  // Asked before the verdict below, because a failed read also cuts the rows short and would
  // otherwise be reported as a changed file.
  if (input->fault()) {
    tell(err, "--input: cannot read " + quote(path) + " again: " + *input->fault());
    return 1;
  }
  // Three signs of change: a row with no figures, a row that does not read, or another count, as
  // when 5 rows were checked and 4 are seen now. The tail is then left out, so the report is not
  // closed as if finished.
  if (changed || reader.fault() || seen != rows) {
    tell(err, "--input: " + quote(path) + " changed while it was read");
    return 1;
  }
  out.write(report.tail());
  return 0;
}

// `pachislot-sim estimate --log`: the whole log is read and checked, draw by draw, before
// anything is printed; a bad row leaves nothing on stdout.
int estimateLog(const MachineDescription& machine, const EstimateOptions& options,
                CheckedOutput& out, std::FILE* err) {
  const std::string& path = *options.logFile;
  std::string error;
  // The log is gone through in one pass, its evidence kept in reading, so no second reading is
  // asked for as in estimate.
  const std::unique_ptr<InputFile> input = InputFile::open(path, error, InputFile::Readings::Once);
  if (!input) {
    tell(err, "--log: cannot read " + quote(path) + ": " + error);
    return kExitUsage;
  }
  const LogReading reading =
      readGameLog(input->first(), machine,
                  options.midDay ? analysis::DayStart::MidDay : analysis::DayStart::Reset);
  // The stream's fault goes first: a log cut short by a failed read may also look like a log with
  // a bad row.
  if (input->fault()) {
    tell(err, "--log: cannot read " + quote(path) + ": " + *input->fault());
    return kExitUsage;
  }
  if (reading.fault) {
    tell(err, describe(path, *reading.fault));
    return kExitUsage;
  }
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
  // The payout rates are copied out per setting, in the index order the likelihoods and the prior
  // share.
  std::array<double, kSettingCount> rates{};
  for (std::size_t s = 0; s < rates.size(); ++s) rates[s] = figures.figures[s].payoutRate;
  const analysis::EstimateOutcome outcome =
      analysis::posteriorOf(reading.logLikelihood, options.prior, rates);
  if (outcome.error) {
    // The log itself has passed its checks by now, so the message points to the prior it was
    // weighed with.
    tell(err, "--log: " + quote(path) + ": " + *outcome.error + " under the prior given");
    return kExitUsage;
  }
  out.write(logReport(options, path, reading, outcome.estimate));
  return 0;
}

// `pachislot-sim advise`: the day is read (its log, checked draw by draw, or its counts) before
// anything is played; the stopping rule's kept days and the continuations follow, and the report
// is written once all is done.
int advise(const MachineDescription& machine, const AdviseOptions& options, CheckedOutput& out,
           std::FILE* err) {
  // Solved ahead of the input because both ways of giving the day need the figures: counts for
  // their posterior here, and either of them for the advice at the end.
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
  AdviseDay day;
  std::optional<advice::SeenDay> seen;
  advice::AdviceRequest request;
  if (options.logFile) {
    const std::string& path = *options.logFile;
    std::string error;
    const std::unique_ptr<InputFile> input =
        InputFile::open(path, error, InputFile::Readings::Once);
    if (!input) {
      tell(err, "--log: cannot read " + quote(path) + ": " + error);
      return kExitUsage;
    }
    // The single draws are kept only to replay the purse from them; the evidence on the setting is
    // in reading.estimator.
    std::vector<DrawRecord> draws;
    LogReading reading = readGameLog(
        input->first(), machine,
        options.midDay ? analysis::DayStart::MidDay : analysis::DayStart::Reset, &draws);
    if (input->fault()) {
      tell(err, "--log: cannot read " + quote(path) + ": " + *input->fault());
      return kExitUsage;
    }
    if (reading.fault) {
      tell(err, describe(path, *reading.fault));
      return kExitUsage;
    }
    advice::Purse purse = advice::replayPurse(draws);
    // A stated number of held medals replaces the replayed one and sets the last field to 0, while
    // the money from the replay stays.
    if (options.held) purse = {purse.money, static_cast<std::int32_t>(*options.held), 0};
    // Moves only the estimator out of reading; its draw and game counts are still read a few lines
    // below.
    seen = advice::SeenDay{std::move(*reading.estimator), purse, std::nullopt};
    day.source = "log";
    day.file = path;
    day.draws = reading.draws;
    day.games = reading.countedGames;
    day.fromGame = reading.fromDraw;
  } else {
    // No prior is passed here. The user's prior goes separately into request.prior, so that the
    // evidence does not already contain it.
    const analysis::EstimateOutcome counts =
        analysis::estimateSetting(*options.observation, figures.figures);
    if (counts.error) {
      tell(err, *counts.error);
      return kExitUsage;
    }
    for (std::size_t s = 0; s < request.evidence.size(); ++s) {
      const double p = counts.estimate.posterior[s];
      // The posterior is handed on as logarithms: 0.5 becomes about -0.69. A share of 0 becomes
      // minus infinity, which no finite prior term added to it can raise again.
      request.evidence[s] = p > 0.0 ? std::log(p) : -std::numeric_limits<double>::infinity();
    }
    // Counts have no order of draws to replay, so the day starts from a new estimator, and what
    // the counts say about the setting travels in request.evidence.
    analysis::SequenceOutcome fresh = analysis::SequenceEstimator::create(machine);
    if (fresh.error) {
      tell(err, *fresh.error);
      return 1;
    }
    advice::Purse purse;
    if (options.held) purse.held = static_cast<std::int32_t>(*options.held);
    seen = advice::SeenDay{std::move(*fresh.estimator), purse, std::nullopt};
    day.source = "counts";
    day.games = options.observation->games;
    day.fromGame = 1;
  }
  day.purse = seen->purse;

  advice::PathsSetup paths;
  paths.style = options.style;
  // Rounds the games left up to whole looks. If a look came every 100 games, 250 games left would
  // make (250 + 99) / 100 = 3 looks, a path of 300 games.
  const int looks = (options.gamesLeft + paths.lookGames - 1) / paths.lookGames;
  // The cap is the largest number of whole looks within 32767 games: at 100 games a look that is
  // 327 looks, or 32700 games. Dividing before multiplying keeps the length a multiple of
  // lookGames.
  paths.games = std::min(looks, 32767 / paths.lookGames) * paths.lookGames;
  paths.seed = options.seed;
  paths.threads = options.threads;
  analysis::StopSetup stop;
  stop.fresh = options.prior;
  stop.moveGames = options.moveGames;
  stop.exchangeRate = options.exchangeRate;
  // The rule has to be made before the advice, which takes it by pointer; it lives in rule until
  // this function returns.
  const analysis::StopRuleOutcome rule = advice::makeStopRule(machine, paths, stop);
  if (rule.error) {
    tell(err, *rule.error);
    return 1;
  }
  request.setup = {options.style, rateBoxText(options.exchangeRate)};
  request.prior = options.prior;
  // The advice gets the games left as given, not the rounded length the rule's paths use.
  request.gamesLeft = options.gamesLeft;
  request.continuations = options.continuations;
  request.seed = options.seed;
  const advice::AdviceOutcome advised =
      advice::advise(machine, *seen, request, figures.figures, &*rule.rule);
  if (advised.error) {
    tell(err, *advised.error);
    return kExitUsage;
  }
  const Json report = buildAdviseReport(options, day, advised.figures);
  out.write(options.json ? report.dump(2) + "\n" : formatAdviseTable(report));
  return 0;
}

// The whole of a file named on the command line; a fault gives the system's reason (a folder, no
// such file, a read that fails on the way).
Outcome<std::string> readTextFile(const std::string& path) {
  std::string error;
  const std::unique_ptr<InputFile> input = InputFile::open(path, error, InputFile::Readings::Once);
  if (!input) return Fault{"", "cannot be read: " + error, 0};
  // Stream buffer iterators hand over each character as it is; formatted reading would drop the
  // white space.
  std::string text((std::istreambuf_iterator<char>(input->first())),
                   std::istreambuf_iterator<char>());
  // These iterators stop at a failed read just as at the end of the file, so without this check a
  // truncated text would pass for the whole.
  if (input->fault()) return Fault{"", "cannot be read: " + *input->fault(), 0};
  return text;
}

// The run's report written as the run writes it: the document, or the table (without the
// timing line that a merge has no figure for).
void writeSimulateReport(const Json& report, bool json, CheckedOutput& out) {
  out.write(json ? report.dump(2) + "\n" : formatTable(report));
}

// Describes the whole run; playPolicies narrows it to a part's days afterwards. The field
// lookGames is left at its default, which is also the value the policy report prints.
advice::PolicyRunSetup policySetup(const SimulateOptions& options) {
  advice::PolicyRunSetup setup;
  setup.days = options.days;
  setup.dayGames = options.dayGames;
  setup.prior = options.drawFrom.value_or(analysis::kUniformPrior);
  setup.play = {options.style, rateBoxText(options.exchangeRate)};
  setup.exchangeRate = options.exchangeRate;
  setup.moveGames = options.moveGames;
  setup.policies = options.policies;
  setup.seed = options.seed;
  setup.threads = options.threads;
  return setup;
}

// The days of part `part` of `of` of a run of `days` days: [first, last).
std::pair<std::int64_t, std::int64_t> daysOfPart(std::int64_t days, const Shard& shard) {
  // Multiplying before dividing makes the parts adjoin, since the end of part K is computed as the
  // start of part K + 1. For 10 days in 3 parts: [0, 3), [3, 6) and [6, 10). With more parts than
  // days some ranges are empty.
  return {days * (shard.part - 1) / shard.of, days * shard.part / shard.of};
}

void writePolicyReport(const SimulateOptions& options, const advice::PolicyRunResult& result,
                       CheckedOutput& out) {
  const Json report = buildPolicyReport(options, result);
  out.write(options.json ? report.dump(2) + "\n" : formatPolicyTable(report));
}

// `--days D --policy ...`: the stopping policies on the same days; with --shard, the days of
// the part alone, their sums as they are.
int playPolicies(const MachineDescription& machine, const SimulateOptions& options,
                 const std::vector<std::string>& args, CheckedOutput& out, std::FILE* err) {
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
  advice::PolicyRunSetup setup = policySetup(options);
  std::int64_t days = options.days;
  if (options.shard) {
    // Only the range of days is narrowed: setup.days keeps the length of the whole run, while the
    // local days counts the part's own for the meter.
    std::tie(setup.fromDay, setup.toDay) = daysOfPart(options.days, *options.shard);
    days = setup.toDay - setup.fromDay;
  }
  std::atomic<std::int64_t> done{0};
  const bool terminal = isatty(fileno(err)) != 0;
  advice::PolicyRunOutcome run;
  {
    // The total has every policy playing every day: 1000 days of 8000 games under 3 policies make
    // 24,000,000. The last argument is true for a whole run that prints a table, and otherwise
    // only if err is a terminal. The inner block destroys the meter before an error is told on the
    // same stream.
    ProgressMeter meter(
        done, days * options.dayGames * static_cast<std::int64_t>(options.policies.size()), err,
        terminal, (!options.json && !options.shard) || terminal);
    run = advice::runPolicies(machine, setup, figures.figures, &done);
  }
  if (run.error) {
    tell(err, *run.error);
    return kExitUsage;
  }
  if (options.shard) {
    RunPart part;
    part.args = args;
    part.part = options.shard->part;
    part.of = options.shard->of;
    // Merge works out the same split from the command line and refuses a part that starts on
    // another day.
    part.first = setup.fromDay;
    part.policies = *run.result;
    out.write(partDocument(part).dump() + "\n");
    return 0;
  }
  writePolicyReport(options, *run.result, out);
  return 0;
}

// The days the advice's calibration of an estimating run plays.
std::int64_t adviceDaysOf(const SimulateOptions& options) {
  // The option days counts per setting, so 100 days at six settings make 600. A run that draws its
  // settings counts as if it played all of them.
  const std::int64_t runDays =
      options.days *
      (options.drawFrom ? kSettingCount : static_cast<std::int64_t>(options.settings.size()));
  // A number given by the user stands as it is, and 0 switches the calibration off; only the
  // default is held to the run's own number of days.
  return options.adviceDays.value_or(std::min<std::int64_t>(runDays, kDefaultAdviceDays));
}

// The advice's calibration of an estimating run, on days of its own drawn from the run's
// prior; none when it calibrates no day. `code` is set on a failure.
std::optional<advice::AdviceCalibrationTally> runAdviceCalibration(
    const MachineDescription& machine, const SimulateOptions& options,
    const analysis::AnalysisOutcome& analysis, std::FILE* err, bool showProgress, int& code) {
  // An empty result has two meanings, nothing to calibrate or a failure, and only code tells them
  // apart, so callers have to test it.
  code = 0;
  const std::int64_t days = adviceDaysOf(options);
  if (days <= 0) return std::nullopt;
  advice::AdviceCalibrationSetup setup;
  setup.days = days;
  // A calibrated day has at least 2 games even when the run's days have 1.
  setup.dayGames = std::max(options.dayGames, 2);
  setup.prior = options.drawFrom.value_or(analysis::kUniformPrior);
  setup.play = {options.style, rateBoxText(options.exchangeRate)};
  setup.exchangeRate = options.exchangeRate;
  setup.continuations = options.adviceContinuations;
  setup.seed = options.seed;
  setup.threads = options.threads;
  std::atomic<std::int64_t> adviceDone{0};
  advice::AdviceCalibrationOutcome calibrated;
  {
    // The meter's total allows for the continuations beside the day's own games: with 100 of them
    // each game counts 1 + 50 = 51 times. The halving is in whole numbers, so 5 continuations add
    // 2.
    ProgressMeter meter(adviceDone, days * setup.dayGames * (1 + setup.continuations / 2), err,
                        isatty(fileno(err)) != 0, showProgress);
    calibrated = advice::calibrateAdvice(machine, setup, analysis.figures, &adviceDone);
  }
  if (calibrated.error) {
    tell(err, *calibrated.error);
    code = 1;
    return std::nullopt;
  }
  return std::move(calibrated.tally);
}

// No subcommand: play the run and report it.
int simulate(const MachineDescription& machine, const SimulateOptions& options,
             const std::vector<std::string>& args, CheckedOutput& out, std::FILE* err) {
  // The exact figures of the run's play style are solved beside the play, on a thread of their
  // own, and set beside the simulated ones. A run that estimates its days needs all six settings
  // before the first day ends.
  std::future<analysis::AnalysisOutcome> exact =
      std::async(std::launch::async, [&machine, options] {
        // The task copies options but holds machine by reference. That is sound on the early
        // returns too, because a future from std::async waits for its task when it is destroyed.
        return options.estimate ? analysis::analyse(machine, options.style)
                                : analysis::analyse(machine, options.style, {}, options.settings);
      });
  std::optional<analysis::AnalysisOutcome> figures;
  // An estimating run waits for the figures here, as BatchRun is given them below; any other run
  // leaves the future alone until its play is over.
  if (options.estimate) {
    figures = exact.get();
    if (figures->error) {
      tell(err, *figures->error);
      return 1;
    }
  }
  if (!options.policies.empty()) return playPolicies(machine, options, args, out, err);
  // BatchRun gets the address of the figures held in this function, or null when the run does not
  // estimate, so figures must stay in place while run is in use.
  const BatchRun run(machine, options, figures ? &*figures : nullptr);
  std::atomic<std::int64_t> done{0};
  const bool terminal = isatty(fileno(err)) != 0;
  const auto start = std::chrono::steady_clock::now();
  if (options.shard) {
    // A part: its blocks' outcomes as they are, for merge; the first part also carries the
    // advice's calibration of an estimating run, which plays days of its own.
    const auto [first, last] = run.jobsOfPart(options.shard->part, options.shard->of);
    // At least 1, so that the share below never divides by zero.
    const auto jobs = static_cast<double>(std::max<std::size_t>(1, run.jobCount()));
    RunPart part;
    {
      // The part's games are estimated from its share of the jobs: 3 jobs of 10 in a run of
      // 1,000,000 games give a total of 300,000. This only scales the meter.
      ProgressMeter meter(done,
                          static_cast<std::int64_t>(static_cast<double>(run.totalGames()) *
                                                    static_cast<double>(last - first) / jobs),
                          err, terminal, terminal);
      part.played = run.play(first, last, &done);
    }
    // Exactly one part may carry the calibration, or the merge would have several to choose from;
    // merge refuses it in any part but the first. The figures are present because the run
    // estimates.
    if (options.estimate && options.shard->part == 1) {
      int code = 0;
      part.adviceCalibration =
          runAdviceCalibration(machine, options, *figures, err, terminal, code);
      if (code != 0) return code;
    }
    part.args = args;
    part.part = options.shard->part;
    part.of = options.shard->of;
    // Lets merge check that this part begins at the job its own split assigns to it.
    part.first = static_cast<std::int64_t>(first);
    out.write(partDocument(part).dump() + "\n");
    return 0;
  }
  std::vector<SettingResult> results;
  {
    ProgressMeter meter(done, run.totalGames(), err, terminal, !options.json || terminal);
    results = run.run(&done);
  }
  // The clock stops before the wait for the exact figures and before the calibration, so the speed
  // printed is that of the play.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A future gives up its value only once, so get is called here just when the estimating branch
  // above has not already done so.
  const analysis::AnalysisOutcome analysis = figures ? *figures : exact.get();
  std::optional<advice::AdviceCalibrationTally> adviceTally;
  if (options.estimate) {
    int code = 0;
    adviceTally =
        runAdviceCalibration(machine, options, analysis, err, !options.json || terminal, code);
    if (code != 0) return code;
  }
  const Json report =
      buildReport(machine, options, results, &analysis, adviceTally ? &*adviceTally : nullptr);
  writeSimulateReport(report, options.json, out);
  // Printed after the table only; behind a JSON document the line would spoil it for a parser.
  if (!options.json) {
    const auto games = static_cast<double>(run.totalGames());
    // The rate is in millions a second: 50,000,000 games in 2 s print as 25.0. A measured time of
    // zero prints 0.0 instead of dividing by it.
    out.write("\n" + std::to_string(run.totalGames()) + " counted games in " +
              formatted("%.2f", seconds) + " s on " + std::to_string(options.threads) +
              " threads (" + formatted("%.1f", seconds > 0.0 ? games / seconds / 1e6 : 0.0) +
              " M counted games/s)\n");
  }
  return 0;
}

// The policy a hall run plays: its file, a preset, or 通常営業; a bad file is the user's fault.
Outcome<hall::HallPolicy> policyOf(const HallOptions& options) {
  // A policy file wins over a preset, and a preset over the default policy. Each is held against
  // the number of machines before it is returned.
  if (options.policyFile) {
    const std::string& path = *options.policyFile;
    const Outcome<std::string> text = readTextFile(path);
    if (!text) return Fault{"--policy-file", quote(path) + " " + text.fault().message, 0};
    Outcome<hall::HallPolicy> policy = hall::readPolicy(text.value(), options.machines);
    if (!policy) {
      const Fault& f = policy.fault();
      return Fault{"--policy-file",
                   quote(path) + " line " + std::to_string(f.line) + ": " +
                       (f.where.empty() ? "" : f.where + ": ") + f.message,
                   0};
    }
    return policy;
  }
  if (options.preset) {
    // Dereferenced at once, so the name has to be one hallPreset knows.
    hall::HallPolicy preset = *hall::hallPreset(*options.preset);
    if (const auto fault = hall::checkPolicy(preset, options.machines)) {
      return Fault{"--preset", fault->text(), 0};
    }
    return preset;
  }
  hall::HallPolicy policy = hall::defaultPolicy();
  // With neither file nor preset given, what can clash with the policy is the number of machines,
  // so the fault is put down to that option.
  if (const auto fault = hall::checkPolicy(policy, options.machines)) {
    return Fault{"--machines", "the 通常営業 policy: " + fault->text(), 0};
  }
  return policy;
}

std::optional<analysis::AnalysisOutcome> hallFigures(const MachineDescription& machine,
                                                     const HallOptions& options, std::FILE* err) {
  analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    // The message is given here, so callers that receive an empty result return 1 without another
    // one.
    tell(err, *figures.error);
    return std::nullopt;
  }
  return figures;
}

void writeHallReport(const Json& report, bool json, CheckedOutput& out) {
  out.write(json ? report.dump(2) + "\n" : formatHallTable(report));
}

// `pachislot-sim hall`.
int hallRun(const MachineDescription& machine, const HallOptions& options,
            const std::vector<std::string>& args, CheckedOutput& out, std::FILE* err) {
  const Outcome<hall::HallPolicy> policy = policyOf(options);
  if (!policy) {
    tell(err, policy.fault().where + ": " + policy.fault().message);
    return kExitUsage;
  }
  const auto figures = hallFigures(machine, options, err);
  if (!figures) return 1;
  const HallRun run(machine, options, policy.value(), figures->figures);
  std::atomic<std::int64_t> done{0};
  const bool terminal = isatty(fileno(err)) != 0;
  const auto start = std::chrono::steady_clock::now();
  if (options.shard) {
    const auto [first, last] = run.blocksOfPart(options.shard->part, options.shard->of);
    RunPart part;
    {
      // The run's last block can be shorter than the rest, so its end is held to the run's days.
      // If blocks had 100 days, block 2 of a 250-day run would count min(250, 300) - 200 = 50.
      const std::int64_t days =
          std::min(options.days, last * kHallBlockDays) - first * kHallBlockDays;
      // A part without blocks can come out negative: with the same numbers, first = last = 3 gives
      // 250 - 300 = -50, which is raised to 0.
      ProgressMeter meter(done, std::max<std::int64_t>(0, days), err, terminal, terminal,
                          ProgressMeter::Unit::HallDays);
      part.hall = run.play(first, last, &done);
    }
    part.args = args;
    part.part = options.shard->part;
    part.of = options.shard->of;
    part.first = first;
    // Taken from the policy as it was read, not from the file again, so the part records what was
    // played even if the file has changed since.
    part.policy = hall::policyText(policy.value());
    out.write(partDocument(part).dump() + "\n");
    return 0;
  }
  HallBlockTally tally;
  {
    ProgressMeter meter(done, options.days, err, terminal, !options.json || terminal,
                        ProgressMeter::Unit::HallDays);
    tally = run.playAll(&done);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  writeHallReport(buildHallReport(options, policy.value(), run, tally), options.json, out);
  if (!options.json) {
    out.write("\n" + std::to_string(options.days) + " hall days in " + formatted("%.2f", seconds) +
              " s on " + std::to_string(options.threads) + " threads\n");
  }
  return 0;
}

// A part's command line without its --shard, to tell the parts of one run.
std::vector<std::string> withoutShard(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The option has two spellings: "--shard K/N" takes two arguments, so the value is skipped as
    // well, and "--shard=K/N" takes one.
    if (args[i] == "--shard") {
      ++i;
      continue;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (args[i].rfind("--shard=", 0) == 0) continue;
    out.push_back(args[i]);
  }
  return out;
}

// `pachislot-sim merge`: every part read and checked before anything is printed.
int merge(const MachineDescription& machine, const MergeOptions& options, CheckedOutput& out,
          std::FILE* err) {
  // Ordered by part number, so the loops below go through the parts in the order of the run,
  // whatever the order of the files on the command line.
  std::map<std::int64_t, RunPart> parts;  // by part number
  std::string firstFile;
  std::vector<std::string> runArgs;
  std::int64_t of = 0;
  for (const std::string& path : options.files) {
    const Outcome<std::string> text = readTextFile(path);
    if (!text) {
      tell(err, quote(path) + " " + text.fault().message);
      return kExitUsage;
    }
    Outcome<RunPart> read = readPart(text.value());
    if (!read) {
      tell(err, quote(path) + " " + read.fault().message);
      return kExitUsage;
    }
    RunPart part = std::move(read).value();
    // The first file read sets the command line and the number of parts that the others must
    // match. The arguments are compared one by one without their shard, so the same options in
    // another order count as another run.
    if (parts.empty()) {
      firstFile = path;
      runArgs = withoutShard(part.args);
      of = part.of;
    } else if (withoutShard(part.args) != runArgs || part.of != of) {
      tell(err, quote(path) + " is a part of another run than " + quote(firstFile));
      return kExitUsage;
    }
    // Has to be asked before emplace, which would quietly keep the earlier part and drop this one.
    if (parts.count(part.part) != 0) {
      tell(err, quote(path) + ": part " + std::to_string(part.part) + " of " + std::to_string(of) +
                    " is given twice");
      return kExitUsage;
    }
    parts.emplace(part.part, std::move(part));
  }
  // Names the lowest missing part: with 1 and 3 of 3 given, it reports part 2.
  for (std::int64_t k = 1; k <= of; ++k) {
    if (parts.count(k) == 0) {
      tell(err, "part " + std::to_string(k) + " of " + std::to_string(of) + " is missing");
      return kExitUsage;
    }
  }
  // The loop above has shown that part 1 is there, so begin() is that part. Its arguments still
  // contain the shard, which the branches below remove from their copy of the options.
  const ParseOutcome parsed = parseOptions(parts.begin()->second.args);
  if (parsed.exitCode) {
    tell(err, quote(firstFile) + ": its command line does not read: " + parsed.text);
    return kExitUsage;
  }
  // Tells the fault and hands back the exit code, so that a check can return it in one statement.
  const auto wrongBlocks = [&](std::int64_t k) {
    tell(err, "part " + std::to_string(k) + " of " + std::to_string(of) +
                  " does not hold the blocks of its part of the run");
    return kExitUsage;
  };
  if (const auto* hallOptions = std::get_if<HallOptions>(&parsed.command)) {
    HallOptions run = *hallOptions;
    // Without the shard the options describe the whole run, which is what the report is about.
    run.shard.reset();
    const RunPart& first = parts.begin()->second;
    if (!first.policy) return wrongBlocks(1);
    // The policy is read from the part's own text, so the merge needs neither the policy file nor
    // the preset's present definition.
    const Outcome<hall::HallPolicy> policy = hall::readPolicy(*first.policy, run.machines);
    if (!policy) {
      tell(err, quote(firstFile) + ": its policy does not read: " + policy.fault().text());
      return kExitUsage;
    }
    const auto figures = hallFigures(machine, run, err);
    if (!figures) return 1;
    const HallRun hallRun(machine, run, policy.value(), figures->figures);
    HallBlockTally tally;
    // The sum gets its full number of pairs before the first block is added, and each block is
    // checked for the same number below.
    tally.pairs.resize(hallRun.pairs().size());
    for (const auto& [k, part] : parts) {
      const auto [from, to] = hallRun.blocksOfPart(k, of);
      // A part must have played the same policy text as part 1, start at the block this split
      // gives it and hold exactly as many blocks as its range: for [2, 5) that is 3.
      if (!part.policy || *part.policy != *first.policy || part.first != from ||
          static_cast<std::int64_t>(part.hall.size()) != to - from) {
        return wrongBlocks(k);
      }
      for (const HallBlockTally& block : part.hall) {
        if (block.pairs.size() != hallRun.pairs().size()) return wrongBlocks(k);
        // Blocks are added singly in the run's order, not as subtotals of parts, because the last
        // bits of a floating-point sum depend on how it is grouped.
        tally.add(block);
      }
    }
    writeHallReport(buildHallReport(run, policy.value(), hallRun, tally), run.json, out);
    return 0;
  }
  const auto* simulateOptions = std::get_if<SimulateOptions>(&parsed.command);
  // Other commands can be parsed from a document's arguments too, but only a run of games or days
  // with a shard is left as a valid part here.
  if (simulateOptions == nullptr || !simulateOptions->shard) {
    tell(err, quote(firstFile) + " is no part of a run of games, days or a hall");
    return kExitUsage;
  }
  SimulateOptions run = *simulateOptions;
  run.shard.reset();
  if (!run.policies.empty()) {
    // The policies' sums are whole numbers: the parts add up to the run's in any grouping.
    std::optional<advice::PolicyRunResult> result;
    for (const auto& [k, part] : parts) {
      const auto [from, to] = daysOfPart(run.days, Shard{k, of});
      // The start of the range is compared with the split, and the number of policies with that of
      // the first part, so that the index loop below stays within both lists.
      if (!part.policies || part.first != from ||
          (result && part.policies->policies.size() != result->policies.size())) {
        return wrongBlocks(k);
      }
      (void)to;
      // The first part is taken over whole. That gives the sum its policy names and the advisor's
      // fresh value, which are not added up; later parts add only tallies and first settings.
      if (!result) {
        result = *part.policies;
        continue;
      }
      for (std::size_t p = 0; p < result->policies.size(); ++p) {
        // Tallies are matched by position, so the names have to agree in order before two of them
        // are added.
        if (part.policies->policies[p].name != result->policies[p].name) return wrongBlocks(k);
        result->policies[p].add(part.policies->policies[p]);
      }
      for (std::size_t s = 0; s < result->firstSettings.size(); ++s) {
        result->firstSettings[s] += part.policies->firstSettings[s];
      }
    }
    writePolicyReport(run, *result, out);
    return 0;
  }
  std::optional<analysis::AnalysisOutcome> figures;
  // Solved for all settings if the run estimates and otherwise for those it played, the same
  // choice simulate makes, so the merged report sets the same figures beside the play.
  const analysis::AnalysisOutcome exact =
      run.estimate ? analysis::analyse(machine, run.style)
                   : analysis::analyse(machine, run.style, {}, run.settings);
  if (exact.error) {
    tell(err, *exact.error);
    return 1;
  }
  // Held apart from exact because BatchRun is to get null for a run that does not estimate, as in
  // simulate.
  if (run.estimate) figures = exact;
  const BatchRun batch(machine, run, figures ? &*figures : nullptr);
  std::vector<JobOutcome> jobs;
  // One balance tally for each setting of the run; a part with another number of them is refused
  // below.
  std::vector<BalanceTally> balances(run.settings.size());
  for (const auto& [k, part] : parts) {
    const auto [from, to] = batch.jobsOfPart(k, of);
    // The last condition works both ways: part 1 of an estimating run must bring a calibration if
    // the run calibrates any day, and no other part may bring one.
    if (!part.played || part.first != static_cast<std::int64_t>(from) ||
        part.played->jobs.size() != to - from || part.played->balances.size() != balances.size() ||
        part.adviceCalibration.has_value() != (k == 1 && run.estimate && adviceDaysOf(run) > 0)) {
      return wrongBlocks(k);
    }
    // The jobs of all parts are strung together in the run's order, the same sequence a single run
    // would play, and gather forms the results from that list.
    for (const JobOutcome& j : part.played->jobs) jobs.push_back(j);
    for (std::size_t i = 0; i < balances.size(); ++i) balances[i].add(part.played->balances[i]);
  }
  std::vector<SettingResult> results;
  try {
    // An exception from here means that the parts do not fit together. Caught on the spot, it ends
    // as a usage error, where runProgram would return 1.
    results = batch.gather(jobs, balances);
  } catch (const std::invalid_argument& e) {
    tell(err, std::string("the parts do not make the run: ") + e.what());
    return kExitUsage;
  }
  // Taken from part 1, the only one the loop above lets carry a calibration; null goes to the
  // report when there is none.
  const auto& advice = parts.begin()->second.adviceCalibration;
  writeSimulateReport(buildReport(machine, run, results, &exact, advice ? &*advice : nullptr),
                      run.json, out);
  return 0;
}

}  // namespace

// The one entry point. The streams are handed in, the handlers return their exit codes through
// here, and an exception derived from std::exception that they let through ends as one line on err
// and code 1.
int runProgram(const MachineDescription& machine, const std::vector<std::string>& args,
               std::FILE* outStream, std::FILE* err) {
  CheckedOutput out(outStream);
  try {
    const ParseOutcome parsed = parseOptions(args);
    int code = 0;
    // A set exit code means that parsing already settles the run: with a code other than 0 its
    // text is a message for err, with 0 it is the output asked for.
    if (parsed.exitCode) {
      if (*parsed.exitCode != 0) {
        tell(err, parsed.text);
        return *parsed.exitCode;
      }
      out.write(parsed.text);
    } else if (const auto* exact = std::get_if<ExactOptions>(&parsed.command)) {
      code = solveExact(machine, *exact, out, err);
    } else if (const auto* advised = std::get_if<AdviseOptions>(&parsed.command)) {
      code = advise(machine, *advised, out, err);
    } else if (const auto* observed = std::get_if<EstimateOptions>(&parsed.command)) {
      code = observed->logFile ? estimateLog(machine, *observed, out, err)
                               : estimate(machine, *observed, out, err);
    } else if (const auto* hallOptions = std::get_if<HallOptions>(&parsed.command)) {
      code = hallRun(machine, *hallOptions, args, out, err);
    } else if (const auto* mergeOptions = std::get_if<MergeOptions>(&parsed.command)) {
      code = merge(machine, *mergeOptions, out, err);
    } else {
      // The remaining command type. Should another ever be added without a branch above, std::get
      // throws and the handler below reports it.
      code = simulate(machine, std::get<SimulateOptions>(parsed.command), args, out, err);
    }
    // Flushed inside the try, and before the code is returned, so that an exception from this last
    // write gives code 1 instead of a success.
    out.flush();
    return code;
  } catch (const std::exception& error) {
    tell(err, error.what());
    return 1;
  }
}

}  // namespace pachislot::sim
