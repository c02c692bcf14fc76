// pachislot-sim: the batch simulator. Plays the machine headless through the main window's own
// logic and reports its figures as a table or as JSON.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "sim/BatchRun.h"
#include "sim/ExactReport.h"
#include "sim/ProgressMeter.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv) {
  using namespace pachislot::sim;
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
  try {
    if (options.command == Command::Exact) {
      const pachislot::analysis::AnalysisOutcome exact =
          pachislot::analysis::analyse(playStyleOf(options), {}, options.settings);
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

    // The exact figures of the run's play style are solved beside the play, on a thread of
    // their own, and set beside the simulated ones.
    std::future<pachislot::analysis::AnalysisOutcome> exact =
        std::async(std::launch::async, [style = playStyleOf(options), settings = options.settings] {
          return pachislot::analysis::analyse(style, {}, settings);
        });
    const BatchRun run(options);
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
    const pachislot::analysis::AnalysisOutcome analysis = exact.get();
    const Json report = buildReport(options, results, &analysis);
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
