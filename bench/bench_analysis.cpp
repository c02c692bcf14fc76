// The exact analysis beside the simulator it replaces, on one core and in one run: all six
// settings solved at one skill-stop rate (with and without the hazushi box) as pachislot-sim
// exact solves them, the same with a counter walk that follows every cell (no pool, no early
// end), and 10^8 counted games of one setting played as pachislot-sim plays them, which is what
// a simulated payout rate good to about +-0.1 point takes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"

namespace {

using namespace pachislot;

PlayStyle styleOf(const benchmark::State& state) {
  PlayStyle style;
  style.stopRate = static_cast<int>(state.range(0));
  if (state.range(1) > 0) style.hazushi = static_cast<int>(state.range(1));
  return style;
}

void analyseSixSettings(benchmark::State& state, const analysis::SolveLimits& limits) {
  const PlayStyle style = styleOf(state);
  for (auto _ : state) {
    const analysis::AnalysisOutcome outcome = analysis::analyse(standardMachine(), style, limits);
    if (outcome.error) state.SkipWithError(outcome.error->c_str());
    benchmark::DoNotOptimize(outcome.figures[0].payoutRate);
  }
}

void BM_AnalyseSixSettings(benchmark::State& state) {
  analyseSixSettings(state, {});
}

void BM_AnalyseSixSettingsFollowingEveryCell(benchmark::State& state) {
  analysis::SolveLimits everyCell;
  everyCell.foldFloor = 0.0;
  analyseSixSettings(state, everyCell);
}

// The styles of the README's table: full skill stop, 80, 50 and 1, with hazushi at 20 games.
void everyStyle(benchmark::internal::Benchmark* b) {
  b->ArgNames({"stop_rate", "hazushi"})
      ->Args({100, 0})
      ->Args({100, 20})
      ->Args({80, 0})
      ->Args({80, 20})
      ->Args({50, 0})
      ->Args({1, 0})
      ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AnalyseSixSettings)->Apply(everyStyle);
BENCHMARK(BM_AnalyseSixSettingsFollowingEveryCell)->Apply(everyStyle);

void BM_SimulateOneSetting(benchmark::State& state) {
  sim::SimulateOptions options;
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
