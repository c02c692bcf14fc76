// The sequence estimate's online update: the draws of a day taken one by one (six counters and
// six sums). The day is played once by the machine at setting 4, full skill stop, and its draws
// are fed to a fresh estimator on every round; items_per_second is draws per second, so
// 1e9 / items_per_second is the nanoseconds of one update.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/SequenceEstimate.h"
#include "machine/StandardMachine.h"
#include "record/GameLog.h"
#include "slot/SlotInf.h"

namespace {

using namespace pachislot;

class Buyer final : public SlotInfEvents {
 public:
  explicit Buyer(SlotInf& slot) : m_slot(slot) {}
  void AbsorbGame(bool) override {}
  void OverCoin(std::int16_t) override {}
  void inputCoin(std::int16_t coins) override { bet = coins; }
  void outputCoin(std::int16_t coins) override { paid = coins; }
  void autoStart() override {}
  void autoStop() override {}
  void LackCoin() override { m_slot.InsertCoins(50); }
  void BonusStart(bool) override {}
  void BonusEnd(std::int16_t, std::int16_t) override {}
  std::int16_t bet = 0;
  std::int16_t paid = 0;

 private:
  SlotInf& m_slot;
};

std::vector<DrawRecord> playedDay(int draws) {
  SlotInf slot;
  Buyer buyer(slot);
  slot.setOwner(&buyer);
  const MachineDescription& machine = standardMachine();
  slot.setGain(machine.buildRoleChain());
  slot.SetIncValue(machine.incValues);
  slot.SetDecValue(machine.decValues);
  slot.Reset();
  slot.random().seed(4);
  slot.selectCombo1(3);
  std::vector<DrawRecord> day;
  for (int i = 0; i < draws; ++i) {
    buyer.bet = buyer.paid = 0;
    if (slot.daiMode() == 0) slot.Command1_Click(0);
    const DrawKind kind = slot.nowMode == 2   ? DrawKind::Big
                          : slot.nowMode == 3 ? DrawKind::Jac
                                              : DrawKind::Ordinary;
    slot.Command1_Click(1);
    const Gain* drawn = slot.nowGain();
    slot.Command1_Click(2);
    day.push_back({kind, static_cast<std::uint8_t>(drawn == nullptr ? 0 : drawn->m_pOption),
                   buyer.bet, buyer.paid});
  }
  return day;
}

void BM_SequenceUpdate(benchmark::State& state) {
  const std::vector<DrawRecord> day = playedDay(static_cast<int>(state.range(0)));
  const analysis::SequenceOutcome made = analysis::SequenceEstimator::create(standardMachine());
  if (made.error) state.SkipWithError(made.error->c_str());
  for (auto _ : state) {
    state.PauseTiming();
    analysis::SequenceEstimator estimator = *made.estimator;
    state.ResumeTiming();
    for (const DrawRecord& draw : day) {
      if (estimator.add(draw)) state.SkipWithError("a draw of the machine was refused");
    }
    benchmark::DoNotOptimize(estimator.logLikelihood());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequenceUpdate)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
