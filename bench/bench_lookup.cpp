// The lottery lookup over the machine's real role chain: the cost of one getGainByCount and a
// check that the walk allocates nothing (every operator new of the program is counted).
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "machine/Gain.h"
#include "machine/StandardMachine.h"
#include "runtime/Random.h"

// Every operator new of the benchmark program, counted in AllocationCounter.cpp.
std::uint64_t allocationCount() noexcept;

namespace {

struct Draw {
  std::int16_t count;
  std::int16_t mode;
  int level;
};

constexpr std::size_t kDraws = 4096;  // a power of two, so the index wraps with a mask

// Counts spread over 0..16383; states and settings from fixedState/fixedLevel, or varied
// when they are negative.
std::vector<Draw> makeDraws(int fixedState, int fixedLevel) {
  pachislot::UniformRandom random;
  random.seed(20240601, 7);
  std::vector<Draw> draws(kDraws);
  for (Draw& d : draws) {
    d.count = static_cast<std::int16_t>(random.next() * 16384.0f);
    d.mode = static_cast<std::int16_t>(fixedState >= 0 ? fixedState
                                                       : static_cast<int>(random.next() * 4.0f));
    d.level = fixedLevel >= 0 ? fixedLevel : static_cast<int>(random.next() * 6.0f);
  }
  return draws;
}

void runLookups(benchmark::State& state, int fixedState, int fixedLevel) {
  const std::uint64_t beforeBuild = allocationCount();
  const std::unique_ptr<pachislot::Gain> head = pachislot::standardMachine().buildRoleChain();
  if (allocationCount() == beforeBuild) {
    // Building the chain allocates; if that was not seen, a zero below would prove nothing.
    state.SkipWithError("the allocation counter is not installed");
    return;
  }
  const std::vector<Draw> draws = makeDraws(fixedState, fixedLevel);
  std::size_t i = 0;
  std::uint64_t hits = 0;
  const std::uint64_t allocationsBefore = allocationCount();
  for (auto _ : state) {
    const Draw& d = draws[i++ & (kDraws - 1)];
    pachislot::Gain* role = head->getGainByCount(d.count, d.mode, d.level);
    benchmark::DoNotOptimize(role);
    hits += role != nullptr;
  }
  const std::uint64_t allocations = allocationCount() - allocationsBefore;
  if (allocations != 0) state.SkipWithError("the lookup allocated");
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["hit_rate"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_GetGainByCount_AllStatesAndSettings(benchmark::State& state) {
  runLookups(state, -1, -1);
}
BENCHMARK(BM_GetGainByCount_AllStatesAndSettings);

// One state at a time, settings varied: state 0 and 1 walk past the roles of state 2 and 3 to
// the end of the chain on most counts, state 3 walks the whole chain for every count.
void BM_GetGainByCount_OneState(benchmark::State& state) {
  runLookups(state, static_cast<int>(state.range(0)), -1);
}
BENCHMARK(BM_GetGainByCount_OneState)->DenseRange(0, 3);

}  // namespace
