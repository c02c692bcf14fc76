// The batch simulator's rate on one core: whole sessions as pachislot-sim plays them (a fresh
// main window, start-up, auto play to the limit, the role tally). items_per_second is counted
// games per second; the engine benchmark beside it shows what the machine alone costs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "machine/StandardMachine.h"
#include "runtime/Random.h"
#include "sim/GameTally.h"
#include "sim/SessionPlayer.h"

namespace {

using namespace pachislot;

void BM_SimSessions(benchmark::State& state) {
  sim::SessionSetup setup;
  setup.setting = static_cast<int>(state.range(0));
  const sim::SessionPlayer player(standardMachine(), setup);
  UniformRandom stream;
  stream.seed(2024, 0);
  sim::GameTally tally;
  for (auto _ : state) {
    player.play(30000, stream, tally);
  }
  benchmark::DoNotOptimize(tally.medalsOut);
  state.SetItemsProcessed(tally.games);
}
BENCHMARK(BM_SimSessions)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
