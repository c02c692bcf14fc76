// What a commit of the day costs in the database of days, in a temporary folder on the disk the
// benchmark runs on: the whole day (summary, one more record, the series and the state) in one
// transaction with full syncs, for days of 6000, 32767 and 65536 counted games (the series'
// cap), with the day's game log (1.22 draws a counted game, as a day plays them) or without it
// (second argument 0). The figure is the disk's sync more than the program's work.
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
  KeptLog log;
  if (state.range(1) != 0) {
    for (std::int64_t i = 0; i < state.range(0) * 122 / 100; ++i) {
      log.draws.push_back({DrawKind::Ordinary, static_cast<std::uint8_t>(i % 7), 3,
                           static_cast<std::int16_t>(i % 7 == 4 ? 8 : 0)});
    }
    log.styles.push_back({0, {}});
  }
  for (auto _ : state) {
    bonuses.push_back(KeptBonus{1000, 10, 100, -200, true, 10, 3, 380});
    if (!store.commit(day, bonuses, series, text, state.range(1) != 0 ? &log : nullptr).ok()) {
      state.SkipWithError("a commit failed");
      return;
    }
  }
}
BENCHMARK(BM_CommitADay)
    ->Args({6000, 0})
    ->Args({6000, 1})
    ->Args({32767, 0})
    ->Args({32767, 1})
    ->Args({65536, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pachislot

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // Qt SQL loads its driver through it
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
