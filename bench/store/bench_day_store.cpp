// What a commit of the day costs in the database of days, in a temporary folder on the disk the
// benchmark runs on: the whole day (summary, one more record, the series and the state) in one
// transaction with full syncs, for days of 6000, 32767 and 65536 counted games (the series'
// cap). The figure is the disk's sync more than the program's work.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "store/DayStore.h"

namespace pachislot {
namespace {

void BM_CommitADay(benchmark::State& state) {
  QTemporaryDir dir;
  DayStore store(dir.path());
  if (!store.open().ok()) {
    state.SkipWithError("the database could not be opened");
    return;
  }
  DaySummary day;
  day.startedAt = "2026-12-20T10:00:00+09:00";
  day.savedAt = day.startedAt;
  std::vector<KeptBonus> bonuses;
  KeptSeries series;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    series.points.push_back(static_cast<std::int32_t>(i % 700 - 350));
  }
  const std::string text(3000, 'x');  // about the size of a day's state text
  for (auto _ : state) {
    bonuses.push_back(KeptBonus{1000, 10, 100, -200, true, 10, 3, 380});
    if (!store.commit(day, bonuses, series, text).ok()) {
      state.SkipWithError("a commit failed");
      return;
    }
  }
}
BENCHMARK(BM_CommitADay)->Arg(6000)->Arg(32767)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pachislot

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // Qt SQL loads its driver through it
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
