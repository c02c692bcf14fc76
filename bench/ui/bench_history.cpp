// 履歴 over a database of days made by the program's own writer (DayStore::commit), in a
// temporary folder: opening the window on 1000 and 10,000 days until it is drawn (the list read,
// the model filled, the columns fitted, the first rows painted), a reload of the window shown, a
// commit of the day with the window shown against the same commit with none, and the window's
// own part of that commit (the day's row read and put in its place). Each day has 20 records and
// a 3000-point series, as a day of 3000 games keeps.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 3 build/ci/bench/history_bench
//   build/ci/bench/history_bench --make DIR DAYS   (writes DAYS such days into DIR's database, for
//                                                  a look at them: pachislot --data-dir DIR)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/DayStore.h"
#include "ui/kept/HistoryWindow.h"

namespace pachislot {
namespace {

// One database per size, made once a run.
class KeptDays {
 public:
  static KeptDays& of(int days) {
    static std::map<int, std::unique_ptr<KeptDays>> made;
    auto& kept = made[days];
    if (!kept) kept = std::make_unique<KeptDays>(days);
    return *kept;
  }

  explicit KeptDays(int days, const QString& folder = {})
      : m_store(folder.isEmpty() ? m_dir.path() : folder) {
    if (!m_store.open().ok()) return;
    std::vector<KeptBonus> bonuses;
    for (int b = 0; b < 20; ++b) {
      bonuses.push_back({1000 * b, 30 - b, static_cast<std::int16_t>(100 + b), -256 * b, b % 3 != 0,
                         static_cast<std::int16_t>(b % 3 != 0 ? 25 : 0), 3,
                         static_cast<std::int16_t>(b % 3 != 0 ? 380 : 110)});
    }
    KeptSeries series;
    for (int g = 0; g < 3000; ++g) series.points.push_back((g * 7) % 900 - 450);
    for (int d = 0; d < days; ++d) {
      DaySummary day;
      const int month = 1 + (d / 28) % 12;
      const int year = 2000 + d / (28 * 12);
      day.startedAt = std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) +
                      "-" + (d % 28 < 9 ? "0" : "") + std::to_string(d % 28 + 1) +
                      "T10:00:00+09:00";
      day.savedAt = day.startedAt;
      day.style = {1 + d % 6, d % 5 == 0, 60 + d % 41, std::nullopt, 7.0};
      day.games = 1000 + (d * 37) % 9000;
      day.bigs = 3 + d % 40;
      day.regs = 2 + d % 25;
      day.netMedals = (d * 131) % 4000 - 2000;
      day.moneySpent = 1000 * (d % 50);
      day.balance = (d * 977) % 80000 - 40000;
      day.estimate = std::array<double, kKeptSettings>{0.1, 0.1, 0.2, 0.2, 0.25, 0.15};
      if (!m_store.commit(day, bonuses, series, "s").ok() ||
          !m_store.endDay(day.id, day.savedAt).ok()) {
        return;
      }
    }
    m_bMade = true;
  }

  bool made() const noexcept { return m_bMade; }
  DayStore& store() noexcept { return m_store; }

 private:
  QTemporaryDir m_dir;
  DayStore m_store;
  bool m_bMade = false;
};

// From the player's Ctrl+H to the window drawn.
void BM_HistoryOpen(benchmark::State& state) {
  KeptDays& kept = KeptDays::of(static_cast<int>(state.range(0)));
  if (!kept.made()) {
    state.SkipWithError("the database could not be made");
    return;
  }
  for (auto _ : state) {
    HistoryWindow window(&kept.store());
    window.show();
    window.table()->viewport()->repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.rowCount());
    state.PauseTiming();
    window.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HistoryOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The store's part of a reload: the list read.
void BM_HistoryList(benchmark::State& state) {
  KeptDays& kept = KeptDays::of(static_cast<int>(state.range(0)));
  if (!kept.made()) {
    state.SkipWithError("the database could not be made");
    return;
  }
  std::vector<DaySummary> days;
  for (auto _ : state) {
    if (!kept.store().listDays(days).ok()) state.SkipWithError("the list could not be read");
    benchmark::DoNotOptimize(days.data());
  }
}
BENCHMARK(BM_HistoryList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The list read again with the window shown.
void BM_HistoryReload(benchmark::State& state) {
  KeptDays& kept = KeptDays::of(static_cast<int>(state.range(0)));
  if (!kept.made()) {
    state.SkipWithError("the database could not be made");
    return;
  }
  HistoryWindow window(&kept.store());
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.reload();
    window.table()->viewport()->repaint();
  }
}
BENCHMARK(BM_HistoryReload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A commit of the day being played (one more record each time) with the window shown (argument
// 1: the store's commit and the window following it, as the keeper does) or without (0).
void BM_CommitWithHistory(benchmark::State& state) {
  KeptDays& kept = KeptDays::of(static_cast<int>(state.range(0)));
  if (!kept.made()) {
    state.SkipWithError("the database could not be made");
    return;
  }
  const bool shown = state.range(1) != 0;
  HistoryWindow window(&kept.store());
  if (shown) {
    window.show();
    QApplication::processEvents();
  }
  DaySummary today;
  today.startedAt = "2031-01-01T10:00:00+09:00";
  today.savedAt = today.startedAt;
  std::vector<KeptBonus> bonuses;
  KeptSeries series;
  for (int g = 0; g < 6000; ++g) series.points.push_back(g % 300);
  const std::string text(3000, 'x');
  for (auto _ : state) {
    bonuses.push_back(KeptBonus{1000, 10, 100, -200, true, 10, 3, 380});
    today.games += 150;
    if (!kept.store().commit(today, bonuses, series, text).ok()) {
      state.SkipWithError("a commit failed");
      return;
    }
    window.dayCommitted(today.id);
    if (shown) window.table()->viewport()->repaint();
  }
  kept.store().deleteDay(today.id);
}
BENCHMARK(BM_CommitWithHistory)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The window's own part of a commit: the day's row read and put in its place, and drawn.
void BM_HistoryFollowsACommit(benchmark::State& state) {
  KeptDays& kept = KeptDays::of(static_cast<int>(state.range(0)));
  if (!kept.made()) {
    state.SkipWithError("the database could not be made");
    return;
  }
  HistoryWindow window(&kept.store());
  window.show();
  QApplication::processEvents();
  const std::int64_t dayId = window.days().front().id;
  for (auto _ : state) {
    window.dayCommitted(dayId);
    window.table()->viewport()->repaint();
  }
}
BENCHMARK(BM_HistoryFollowsACommit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pachislot

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 4 && std::string(argv[1]) == "--make") {
    const pachislot::KeptDays made(std::stoi(argv[3]), QString::fromLocal8Bit(argv[2]));
    return made.made() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
