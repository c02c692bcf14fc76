// The sequence estimate's online update: the draws of a day taken one by one (six counters and
// six sums). The day is played once by the machine at setting 4, full skill stop (the tests'
// played day), and its draws are fed to a fresh estimator on every round; items_per_second is draws
// per second, so 1e9 / items_per_second is the nanoseconds of one update. The same with the bonus
// draws concealed (a hidden day, read over the flags held unseen and the carried percent), on a
// day played at a skill-stop rate of 70 with hazushi.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/SequenceEstimate.h"
#include "machine/StandardMachine.h"
#include "record/GameLog.h"
#include "support/PlayedDay.h"

namespace {

using namespace pachislot;

void BM_SequenceUpdate(benchmark::State& state) {
  std::vector<DrawRecord> day;
  for (const auto& played :
       testing_support::playDay({4, "100", false}, static_cast<int>(state.range(0)), 4)) {
    day.push_back(played.row);
  }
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

void BM_ConcealedSequenceUpdate(benchmark::State& state) {
  std::vector<DrawRecord> day;
  for (const auto& played :
       testing_support::playDay({4, "70", true}, static_cast<int>(state.range(0)), 4)) {
    day.push_back(testing_support::concealedRow(played.row));
  }
  const DrawStyle style{70, 20, true};
  const analysis::SequenceOutcome made = analysis::SequenceEstimator::create(
      standardMachine(), analysis::DayStart::Reset, analysis::BonusDraws::Concealed);
  if (made.error) state.SkipWithError(made.error->c_str());
  for (auto _ : state) {
    state.PauseTiming();
    analysis::SequenceEstimator estimator = *made.estimator;
    state.ResumeTiming();
    for (const DrawRecord& draw : day) {
      if (estimator.add(draw, style)) state.SkipWithError("a draw of the machine was refused");
    }
    benchmark::DoNotOptimize(estimator.logLikelihood());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConcealedSequenceUpdate)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
