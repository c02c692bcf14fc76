// The benchmark program's main: Google Benchmark's own, except that a benchmark that stops with
// an error (SkipWithError: a game that allocated, a lean loop that disagreed with the game) ends
// the program with exit code 1, so that a short run in CI fails when a check fails.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Hands every report on to the display reporter the command line chose, and counts the runs
// that stopped with an error.
class FaultCountingReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit FaultCountingReporter(benchmark::BenchmarkReporter& display) : m_display(display) {}

  bool ReportContext(const Context& context) override { return m_display.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        ++faults;
        std::fprintf(stderr, "pachislot_bench: %s: %s\n", run.benchmark_name().c_str(),
                     run.error_message.c_str());
      }
    }
    m_display.ReportRuns(runs);
  }
  void Finalize() override { m_display.Finalize(); }

  int faults = 0;

 private:
  benchmark::BenchmarkReporter& m_display;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FaultCountingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.faults == 0 ? 0 : 1;
}
