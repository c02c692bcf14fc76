#include "sim/Program.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <optional>
#include <variant>

#include "analysis/Analysis.h"
#include "sim/BatchRun.h"
#include "sim/CheckedOutput.h"
#include "sim/EstimateReport.h"
#include "sim/ExactReport.h"
#include "sim/MessageText.h"
#include "sim/ObservationCsv.h"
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
int solveExact(const ExactOptions& options, CheckedOutput& out, std::FILE* err) {
  const analysis::AnalysisOutcome exact = analysis::analyse(options.style, {}, options.settings);
  if (exact.error) {
    tell(err, *exact.error);
    return 1;
  }
  const Json report = buildExactReport(options, exact);
  out.write(options.json ? report.dump(2) + "\n" : formatExactTable(report));
  return 0;
}

// `pachislot-sim estimate`: every observation is read and checked before anything is printed,
// so a bad row of a file leaves no output that looks like a finished run.
int estimate(const EstimateOptions& options, CheckedOutput& out, std::FILE* err) {
  std::vector<analysis::Observation> observations;
  if (options.inputFile) {
    std::ifstream in(*options.inputFile);
    if (!in) {
      tell(err, "--input: cannot read " + quote(*options.inputFile) + ": " + std::strerror(errno));
      return kExitUsage;
    }
    CsvOutcome read = readObservations(in);
    if (read.fault) {
      tell(err, describe(*options.inputFile, *read.fault));
      return kExitUsage;
    }
    observations = std::move(read.observations);
  } else {
    observations.push_back(*options.observation);
  }
  const analysis::AnalysisOutcome figures = analysis::analyse(options.style);
  if (figures.error) {
    tell(err, *figures.error);
    return 1;
  }
  std::vector<analysis::SettingEstimate> estimates;
  estimates.reserve(observations.size());
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const analysis::EstimateOutcome outcome =
        analysis::estimateSetting(observations[i], figures.figures, options.prior);
    if (outcome.error) {
      tell(err, "observation " + std::to_string(i + 1) + ": " + *outcome.error);
      return kExitUsage;
    }
    estimates.push_back(outcome.estimate);
  }
  const Json report = buildEstimateReport(options, observations, estimates);
  out.write(options.json ? report.dump(2) + "\n" : formatEstimateTable(report));
  return 0;
}

// No subcommand: play the run and report it.
int simulate(const SimulateOptions& options, CheckedOutput& out, std::FILE* err) {
  // The exact figures of the run's play style are solved beside the play, on a thread of their
  // own, and set beside the simulated ones. A run that estimates its days needs all six settings
  // before the first day ends.
  std::future<analysis::AnalysisOutcome> exact = std::async(std::launch::async, [options] {
    return options.estimate ? analysis::analyse(options.style)
                            : analysis::analyse(options.style, {}, options.settings);
  });
  std::optional<analysis::AnalysisOutcome> figures;
  if (options.estimate) {
    figures = exact.get();
    if (figures->error) {
      tell(err, *figures->error);
      return 1;
    }
  }
  const BatchRun run(options, figures ? &*figures : nullptr);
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
  const Json report = buildReport(options, results, &analysis);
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

int runProgram(const std::vector<std::string>& args, std::FILE* outStream, std::FILE* err) {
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
      code = solveExact(*exact, out, err);
    } else if (const auto* observed = std::get_if<EstimateOptions>(&parsed.command)) {
      code = estimate(*observed, out, err);
    } else {
      code = simulate(std::get<SimulateOptions>(parsed.command), out, err);
    }
    out.flush();
    return code;
  } catch (const std::exception& error) {
    tell(err, error.what());
    return 1;
  }
}

}  // namespace pachislot::sim
