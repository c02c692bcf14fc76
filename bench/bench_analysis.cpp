// The exact analysis beside the simulator it replaces, on one core and in one run: all six
// settings solved at one skill-stop rate (with and without the hazushi box), and 10^8 counted
// games of one setting played as pachislot-sim plays them, which is what a simulated payout
// rate good to about +-0.1 point takes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"

namespace {

using namespace pachislot;

void BM_AnalyseSixSettings(benchmark::State& state) {
  analysis::PlayStyle style;
  style.stopRate = static_cast<int>(state.range(0));
  if (state.range(1) > 0) style.hazushi = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const analysis::AnalysisOutcome outcome = analysis::analyse(standardMachine(), style);
    if (outcome.error) state.SkipWithError(outcome.error->c_str());
    benchmark::DoNotOptimize(outcome.figures[0].payoutRate);
  }
}
BENCHMARK(BM_AnalyseSixSettings)
    ->ArgNames({"stop_rate", "hazushi"})
    ->Args({100, 0})
    ->Args({100, 20})
    ->Args({80, 0})
    ->Args({80, 20})
    ->Args({50, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_SimulateOneSetting(benchmark::State& state) {
  sim::SimOptions options;
  options.settings = {1};
  options.games = state.range(0);
  options.threads = 1;
  for (auto _ : state) {
    const std::vector<sim::SettingResult> results = sim::BatchRun(standardMachine(), options).run();
    benchmark::DoNotOptimize(results.front().games.medalsOut);
  }
  state.SetItemsProcessed(state.iterations() * options.games);
}
// The run plays on a worker thread of its own: wall time is what it takes.
BENCHMARK(BM_SimulateOneSetting)
    ->Arg(100'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
