// pachislot-sim: the batch simulator. Plays the machine headless through the main window's own
// logic and reports its figures as a table or as JSON.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/EstimateReport.h"
#include "sim/ExactReport.h"
#include "sim/ObservationCsv.h"
#include "sim/ProgressMeter.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

namespace {

using namespace pachislot::sim;

// `pachislot-sim estimate`: every observation is read and checked before anything is printed,
// so a bad row of a file leaves no output that looks like a finished run.
int estimate(const pachislot::MachineDescription& machine, const SimOptions& options) {
  std::vector<pachislot::analysis::Observation> observations;
  if (options.inputFile) {
    std::ifstream in(*options.inputFile);
    if (!in) {
      std::cerr << "pachislot-sim: --input: cannot read " << *options.inputFile << "\n";
      return kExitUsage;
    }
    CsvOutcome read = readObservations(in);
    if (read.fault) {
      std::cerr << "pachislot-sim: " << describe(*options.inputFile, *read.fault) << "\n";
      return kExitUsage;
    }
    observations = std::move(read.observations);
  } else {
    observations.push_back(*options.observation);
  }
  const pachislot::analysis::AnalysisOutcome figures =
      pachislot::analysis::analyse(machine, playStyleOf(options));
  if (figures.error) {
    std::cerr << "pachislot-sim: " << *figures.error << "\n";
    return 1;
  }
  std::vector<pachislot::analysis::SettingEstimate> estimates;
  estimates.reserve(observations.size());
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const pachislot::analysis::EstimateOutcome outcome =
        pachislot::analysis::estimateSetting(observations[i], figures.figures, options.prior);
    if (outcome.error) {
      std::cerr << "pachislot-sim: observation " << i + 1 << ": " << *outcome.error << "\n";
      return kExitUsage;
    }
    estimates.push_back(outcome.estimate);
  }
  const Json report = buildEstimateReport(options, observations, estimates);
  if (options.json) {
    std::cout << report.dump(2) << "\n";
  } else {
    std::cout << formatEstimateTable(report);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParseOutcome parsed = parseOptions(args);
  if (parsed.exitCode) {
    if (*parsed.exitCode == 0) {
      std::cout << parsed.text;
    } else {
      std::cerr << "pachislot-sim: " << parsed.text << "\n";
    }
    return *parsed.exitCode;
  }
  const SimOptions& options = parsed.options;
  const pachislot::MachineDescription& machine = pachislot::standardMachine();
  try {
    if (options.command == Command::Exact) {
      const pachislot::analysis::AnalysisOutcome exact =
          pachislot::analysis::analyse(machine, playStyleOf(options), {}, options.settings);
      if (exact.error) {
        std::cerr << "pachislot-sim: " << *exact.error << "\n";
        return 1;
      }
      const Json report = buildExactReport(options, exact);
      if (options.json) {
        std::cout << report.dump(2) << "\n";
      } else {
        std::cout << formatExactTable(report);
      }
      return 0;
    }

    if (options.command == Command::Estimate) {
      return estimate(machine, options);
    }

    // The exact figures of the run's play style are solved beside the play, on a thread of
    // their own, and set beside the simulated ones. A run that estimates its days needs all six
    // settings before the first day ends.
    std::future<pachislot::analysis::AnalysisOutcome> exact =
        std::async(std::launch::async, [&machine, style = playStyleOf(options), options] {
          return options.estimate
                     ? pachislot::analysis::analyse(machine, style)
                     : pachislot::analysis::analyse(machine, style, {}, options.settings);
        });
    std::optional<pachislot::analysis::AnalysisOutcome> figures;
    if (options.estimate) {
      figures = exact.get();
      if (figures->error) {
        std::cerr << "pachislot-sim: " << *figures->error << "\n";
        return 1;
      }
    }
    const BatchRun run(machine, options, figures ? &*figures : nullptr);
    std::atomic<std::int64_t> done{0};
    const bool terminal = isatty(STDERR_FILENO) != 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<SettingResult> results;
    {
      ProgressMeter meter(done, run.totalGames(), stderr, terminal, !options.json || terminal);
      results = run.run(&done);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const pachislot::analysis::AnalysisOutcome analysis = figures ? *figures : exact.get();
    const Json report = buildReport(machine, options, results, &analysis);
    if (options.json) {
      std::cout << report.dump(2) << "\n";
    } else {
      std::cout << formatTable(report);
      std::printf("\n%lld counted games in %.2f s on %d threads (%.1f M counted games/s)\n",
                  static_cast<long long>(run.totalGames()), seconds, options.threads,
                  seconds > 0.0 ? static_cast<double>(run.totalGames()) / seconds / 1e6 : 0.0);
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "pachislot-sim: " << error.what() << "\n";
    return 1;
  }
}
