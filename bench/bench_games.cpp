// Whole games of the slot machine with no display and a minimal owner that buys medals, the hot
// path of batch runs; items_per_second is games per second on one core. A lean loop of the same
// draws and lookups, without the machine around it, shows what the game cycle itself costs.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "machine/LotteryTable.h"
#include "machine/StandardMachine.h"
#include "runtime/Random.h"
#include "slot/SlotInf.h"

// Every operator new of the benchmark program, counted in AllocationCounter.cpp.
std::uint64_t allocationCount() noexcept;

namespace {

using namespace pachislot;

// Reports the allocations made inside the timed loop (there must be none) and the games.
void finish(benchmark::State& state, std::uint64_t allocationsBefore, std::int64_t games) {
  const std::uint64_t allocations = allocationCount() - allocationsBefore;
  if (allocations != 0) state.SkipWithError("a game allocated");
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetItemsProcessed(games);
}

// Buys medals when the credit runs short and counts the settled games.
class BuyingOwner final : public SlotInfEvents {
 public:
  explicit BuyingOwner(SlotInf& slot) : m_slot(slot) {}
  void LackCoin() override { m_slot.InsertCoins(10); }
  void AbsorbGame(bool) override { ++games; }

  std::int64_t games = 0;

 private:
  SlotInf& m_slot;
};

void startMachine(SlotInf& slot, BuyingOwner& owner, int listIndex) {
  slot.setOwner(&owner);
  slot.setGain(standardMachine().buildRoleChain());
  slot.SetIncValue(standardMachine().incValues);
  slot.SetDecValue(standardMachine().decValues);
  slot.Reset();
  slot.random().seed(2024);
  slot.selectCombo1(listIndex);
}

// One timer tick per iteration, as auto play runs; a game takes three ticks (two after a won
// replay), and the owner counts the games.
void BM_GamesByTimerTicks(benchmark::State& state) {
  SlotInf slot;
  BuyingOwner owner(slot);
  startMachine(slot, owner, static_cast<int>(state.range(0)));
  const std::uint64_t allocationsBefore = allocationCount();
  for (auto _ : state) slot.Timer1_Timer();
  benchmark::DoNotOptimize(slot.s_Counter());
  finish(state, allocationsBefore, owner.games);
}
BENCHMARK(BM_GamesByTimerTicks)->Arg(0)->Arg(5);

// One game per iteration through the button presses: the coin press when it is live, the draw
// and the stop.
void BM_GamesByPresses(benchmark::State& state) {
  SlotInf slot;
  BuyingOwner owner(slot);
  startMachine(slot, owner, static_cast<int>(state.range(0)));
  const std::uint64_t allocationsBefore = allocationCount();
  for (auto _ : state) {
    if (slot.daiMode() == 0) slot.Command1_Click(0);
    slot.Command1_Click(1);
    slot.Command1_Click(2);
  }
  benchmark::DoNotOptimize(slot.s_Counter());
  finish(state, allocationsBefore, owner.games);
}
BENCHMARK(BM_GamesByPresses)->Arg(0)->Arg(5);

// The draws alone: the generator, the carried count and the lookup in the role chain, in the
// high state at setting 1.
void BM_LeanDrawLoop(benchmark::State& state) {
  std::unique_ptr<Gain> chain = standardMachine().buildRoleChain();
  const LotteryTable lottery(chain.get());
  UniformRandom random;
  random.seed(2024);
  std::int32_t lastCount = 0;
  std::int64_t drawn = 0;
  for (auto _ : state) {
    const double x = static_cast<double>(random.next()) * 16384.0 + lastCount;
    lastCount = static_cast<std::int32_t>(x + 4503599627370496.0 - 4503599627370496.0) & 16383;
    const Gain* role = lottery.lookup(static_cast<std::int16_t>(lastCount), 1, 0);
    drawn += role != nullptr ? 1 : 0;
  }
  benchmark::DoNotOptimize(drawn);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LeanDrawLoop);

}  // namespace
