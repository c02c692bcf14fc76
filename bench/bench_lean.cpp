// The batch game against a lean loop of the same machine (LeanSession.h), side by side on one
// core: every iteration plays one session of the game as pachislot-sim plays it and one of the
// lean loop from the same stream, times each, and checks that both give the same figures.
// items_per_second is the game's counted games per second; lean_games_per_second the lean
// loop's; game_vs_lean the game's pace over the lean loop's, from the two totals of the run.
// Alternating in one run keeps the ratio steady on a loaded machine; pin it to one core:
//
//   taskset -c 3 build/dev/bench/pachislot_bench --benchmark_filter=AgainstLean
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "LeanSession.h"
#include "machine/StandardMachine.h"
#include "runtime/Random.h"
#include "sim/GameTally.h"
#include "sim/SessionPlayer.h"

namespace {

using namespace pachislot;
using Clock = std::chrono::steady_clock;

constexpr int kSessionGames = 30000;

void BM_SimAgainstLean(benchmark::State& state) {
  bench::LeanSetup lean;
  lean.setting = static_cast<int>(state.range(0));
  lean.stopRate = static_cast<int>(state.range(1));
  if (state.range(2) > 0) lean.hazushi = static_cast<int>(state.range(2));
  sim::SessionSetup setup;
  setup.setting = lean.setting;
  setup.stopRate = lean.stopRate;
  setup.hazushi = lean.hazushi;
  const sim::SessionPlayer player(standardMachine(), setup);
  const bench::LeanMachine machine(standardMachine());

  UniformRandom stream;
  stream.seed(2024, 0);
  double gameSeconds = 0;
  double leanSeconds = 0;
  std::int64_t games = 0;
  for (auto _ : state) {
    UniformRandom leanStream = stream;
    sim::GameTally tally;
    const Clock::time_point start = Clock::now();
    player.play(kSessionGames, stream, tally);
    const Clock::time_point middle = Clock::now();
    const bench::LeanFigures figures =
        bench::playLeanSession(machine, lean, kSessionGames, leanStream);
    const Clock::time_point end = Clock::now();
    const double game = std::chrono::duration<double>(middle - start).count();
    gameSeconds += game;
    leanSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(game);
    games += tally.games;

    const bool same = figures.games == tally.games && figures.medalsIn == tally.medalsIn &&
                      figures.medalsOut == tally.medalsOut && figures.bigCount == tally.bigCount &&
                      figures.regCount == tally.regCount && figures.lots == tally.lots &&
                      figures.draws == tally.draws;
    if (!same) {
      state.SkipWithError("the lean loop and the game gave different figures");
      break;
    }
  }
  state.SetItemsProcessed(games);
  if (gameSeconds > 0 && leanSeconds > 0) {
    state.counters["lean_games_per_second"] = static_cast<double>(games) / leanSeconds;
    state.counters["game_vs_lean"] = leanSeconds / gameSeconds;
  }
}
// Setting, skill-stop rate, hazushi games (0: unticked).
BENCHMARK(BM_SimAgainstLean)
    ->Args({1, 100, 0})
    ->Args({6, 100, 0})
    ->Args({1, 80, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
