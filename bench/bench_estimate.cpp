// The setting estimate of many observations, as `pachislot-sim estimate --input` runs it: the
// analysis is solved once for the play style (BM_AnalyseSixSettings times that), then every row
// of a CSV file is read and estimated. items_per_second is rows per second on one core.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "analysis/Analysis.h"
#include "analysis/SettingEstimate.h"
#include "machine/StandardMachine.h"
#include "sim/ObservationCsv.h"

namespace {

using namespace pachislot;

// Rows of 6000-game days with counts around the machine's middle settings.
std::string daysCsv(int rows) {
  std::ostringstream csv;
  csv << "games,big,reg,big_games,big_bells\n";
  for (int i = 0; i < rows; ++i) {
    const int bigs = 15 + i % 17;
    csv << 6000 << ',' << bigs << ',' << 9 + i % 11 << ',' << bigs * 10 << ',' << bigs * 4 + i % 7
        << '\n';
  }
  return csv.str();
}

void BM_EstimateCsvRows(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  const std::string text = daysCsv(rows);
  const analysis::AnalysisOutcome figures = analysis::analyse(standardMachine(), PlayStyle{});
  if (figures.error) state.SkipWithError(figures.error->c_str());
  for (auto _ : state) {
    std::istringstream in(text);
    const sim::CsvOutcome read = sim::readObservations(in);
    double sum = 0.0;
    for (const analysis::Observation& observation : read.observations) {
      sum += analysis::estimateSetting(observation, figures.figures).estimate.posterior[5];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_EstimateCsvRows)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
