#include "sim/Program.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

#include "advice/Advice.h"
#include "advice/AdviceCalibration.h"
#include "advice/PolicyRun.h"
#include "advice/ReadingPaths.h"
#include "analysis/Analysis.h"
#include "analysis/PosteriorFigures.h"
#include "sim/AdviseReport.h"
#include "sim/BatchRun.h"
#include "sim/CheckedOutput.h"
#include "sim/EstimateReport.h"
#include "sim/ExactReport.h"
#include "sim/GameLogCsv.h"
#include "sim/InputFile.h"
#include "sim/MessageText.h"
#include "sim/ObservationCsv.h"
#include "sim/OptionText.h"
#include "sim/PolicyReport.h"
#include "sim/ProgressMeter.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {
namespace {

// One line on stderr, whatever the message quotes.
void tell(std::FILE* err, const std::string& message) {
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
  std::vector<analysis::PlayStyle> styles{options.style};
  if (options.inputFile) {
    const std::string& path = *options.inputFile;
    std::string error;
    input = InputFile::open(path, error);
    if (!input) {
      tell(err, "--input: cannot read " + quote(path) + ": " + error);
      return kExitUsage;
    }
    ObservationReader check(input->first());
    styles.clear();
    while (check.next()) {
      ++rows;
      const auto play = playOf(check, options);
      if (const auto* fault = std::get_if<CsvFault>(&play)) {
        tell(err, describe(path, *fault));
        return kExitUsage;
      }
      const analysis::PlayStyle& style = std::get<ObservedPlay>(play).style;
      if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
    }
    if (check.fault()) {
      tell(err, describe(path, *check.fault()));
      return kExitUsage;
    }
  }
  // The figures of every style the rows were played at, solved once each.
  std::vector<std::pair<analysis::PlayStyle, analysis::AnalysisOutcome>> solved;
  for (const analysis::PlayStyle& style : styles) {
    solved.emplace_back(style, analysis::analyse(machine, style));
    if (solved.back().second.error) {
      tell(err, *solved.back().second.error);
      return 1;
    }
  }
  const auto figuresOf = [&solved](const analysis::PlayStyle& style)
      -> const std::array<analysis::SettingFigures, kSettingCount>* {
    for (const auto& [s, outcome] : solved) {
      if (s == style) return &outcome.figures;
    }
    return nullptr;
  };
  EstimateReport report(options);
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
    const auto* figures = play != nullptr ? figuresOf(play->style) : nullptr;
    if (figures == nullptr) {
      changed = true;  // a row that was not there when the file was checked
      break;
    }
    const analysis::EstimateOutcome outcome =
        analysis::estimateSetting(*observation, *figures, play->prior);
    if (outcome.error) {
      tell(err, describe(path, {reader.row(), "", *outcome.error}));
      return 1;
    }
    out.write(report.row(*observation, outcome.estimate, *play));
  }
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
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    tell(err, "--log: cannot read " + quote(path) + ": " + std::strerror(errno));
    return kExitUsage;
  }
  const LogReading reading = readGameLog(
      in, machine, options.midDay ? analysis::DayStart::MidDay : analysis::DayStart::Reset);
  if (reading.fault) {
    tell(err, describe(path, *reading.fault));
    return kExitUsage;
  }
  if (in.bad()) {
    tell(err, "--log: cannot read " + quote(path) + " to its end");
    return kExitUsage;
  }
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
  std::array<double, kSettingCount> rates{};
  for (std::size_t s = 0; s < rates.size(); ++s) rates[s] = figures.figures[s].payoutRate;
  const analysis::EstimateOutcome outcome =
      analysis::posteriorOf(reading.logLikelihood, options.prior, rates);
  if (outcome.error) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      tell(err, "--log: cannot read " + quote(path) + ": " + std::strerror(errno));
      return kExitUsage;
    }
    std::vector<DrawRecord> draws;
    LogReading reading = readGameLog(
        in, machine, options.midDay ? analysis::DayStart::MidDay : analysis::DayStart::Reset,
        &draws);
    if (reading.fault) {
      tell(err, describe(path, *reading.fault));
      return kExitUsage;
    }
    if (in.bad()) {
      tell(err, "--log: cannot read " + quote(path) + " to its end");
      return kExitUsage;
    }
    advice::Purse purse = advice::replayPurse(draws);
    if (options.held) purse = {purse.money, static_cast<std::int32_t>(*options.held), 0};
    seen = advice::SeenDay{std::move(*reading.estimator), purse, std::nullopt};
    day.source = "log";
    day.file = path;
    day.draws = reading.draws;
    day.games = reading.countedGames;
    day.fromGame = reading.fromDraw;
  } else {
    const analysis::EstimateOutcome counts =
        analysis::estimateSetting(*options.observation, figures.figures);
    if (counts.error) {
      tell(err, *counts.error);
      return kExitUsage;
    }
    for (std::size_t s = 0; s < request.evidence.size(); ++s) {
      const double p = counts.estimate.posterior[s];
      request.evidence[s] = p > 0.0 ? std::log(p) : -std::numeric_limits<double>::infinity();
    }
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
  const int looks = (options.gamesLeft + paths.lookGames - 1) / paths.lookGames;
  paths.games = std::min(looks, 32767 / paths.lookGames) * paths.lookGames;
  paths.seed = options.seed;
  paths.threads = options.threads;
  analysis::StopSetup stop;
  stop.fresh = options.prior;
  stop.moveGames = options.moveGames;
  stop.exchangeRate = options.exchangeRate;
  const analysis::StopRuleOutcome rule = advice::makeStopRule(machine, paths, stop);
  if (rule.error) {
    tell(err, *rule.error);
    return 1;
  }
  request.setup = {options.style, rateBoxText(options.exchangeRate)};
  request.prior = options.prior;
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

// `--days D --policy ...`: the stopping policies on the same days.
int playPolicies(const MachineDescription& machine, const SimulateOptions& options,
                 CheckedOutput& out, std::FILE* err) {
  const analysis::AnalysisOutcome figures = analysis::analyse(machine, options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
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
  std::atomic<std::int64_t> done{0};
  const bool terminal = isatty(fileno(err)) != 0;
  advice::PolicyRunOutcome run;
  {
    ProgressMeter meter(
        done, options.days * options.dayGames * static_cast<std::int64_t>(options.policies.size()),
        err, terminal, !options.json || terminal);
    run = advice::runPolicies(machine, setup, figures.figures, &done);
  }
  if (run.error) {
    tell(err, *run.error);
    return kExitUsage;
  }
  const Json report = buildPolicyReport(options, *run.result);
  out.write(options.json ? report.dump(2) + "\n" : formatPolicyTable(report));
  return 0;
}

// No subcommand: play the run and report it.
int simulate(const MachineDescription& machine, const SimulateOptions& options, CheckedOutput& out,
             std::FILE* err) {
  // The exact figures of the run's play style are solved beside the play, on a thread of their
  // own, and set beside the simulated ones. A run that estimates its days needs all six settings
  // before the first day ends.
  std::future<analysis::AnalysisOutcome> exact =
      std::async(std::launch::async, [&machine, options] {
        return options.estimate ? analysis::analyse(machine, options.style)
                                : analysis::analyse(machine, options.style, {}, options.settings);
      });
  std::optional<analysis::AnalysisOutcome> figures;
  if (options.estimate) {
    figures = exact.get();
    if (figures->error) {
      tell(err, *figures->error);
      return 1;
    }
  }
  if (!options.policies.empty()) return playPolicies(machine, options, out, err);
  const BatchRun run(machine, options, figures ? &*figures : nullptr);
  std::atomic<std::int64_t> done{0};
  const bool terminal = isatty(fileno(err)) != 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<SettingResult> results;
  {
    ProgressMeter meter(done, run.totalGames(), err, terminal, !options.json || terminal);
    results = run.run(&done);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const analysis::AnalysisOutcome analysis = figures ? *figures : exact.get();
  // The advice of an estimating run: days of their own, drawn from the run's prior.
  std::optional<advice::AdviceCalibrationTally> adviceTally;
  if (options.estimate) {
    const std::int64_t runDays =
        options.days *
        (options.drawFrom ? kSettingCount : static_cast<std::int64_t>(options.settings.size()));
    const std::int64_t days =
        options.adviceDays.value_or(std::min<std::int64_t>(runDays, kDefaultAdviceDays));
    if (days > 0) {
      advice::AdviceCalibrationSetup setup;
      setup.days = days;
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
        ProgressMeter meter(adviceDone, days * setup.dayGames * (1 + setup.continuations / 2), err,
                            terminal, !options.json || terminal);
        calibrated = advice::calibrateAdvice(machine, setup, analysis.figures, &adviceDone);
      }
      if (calibrated.error) {
        tell(err, *calibrated.error);
        return 1;
      }
      adviceTally = std::move(calibrated.tally);
    }
  }
  const Json report =
      buildReport(machine, options, results, &analysis, adviceTally ? &*adviceTally : nullptr);
  if (options.json) {
    out.write(report.dump(2) + "\n");
  } else {
    out.write(formatTable(report));
    const auto games = static_cast<double>(run.totalGames());
    out.write("\n" + std::to_string(run.totalGames()) + " counted games in " +
              formatted("%.2f", seconds) + " s on " + std::to_string(options.threads) +
              " threads (" + formatted("%.1f", seconds > 0.0 ? games / seconds / 1e6 : 0.0) +
              " M counted games/s)\n");
  }
  return 0;
}

}  // namespace

int runProgram(const MachineDescription& machine, const std::vector<std::string>& args,
               std::FILE* outStream, std::FILE* err) {
  CheckedOutput out(outStream);
  try {
    const ParseOutcome parsed = parseOptions(args);
    int code = 0;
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
    } else {
      code = simulate(machine, std::get<SimulateOptions>(parsed.command), out, err);
    }
    out.flush();
    return code;
  } catch (const std::exception& error) {
    tell(err, error.what());
    return 1;
  }
}

}  // namespace pachislot::sim
