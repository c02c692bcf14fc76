// The data window's panel 判断, headless: the advice's figures for 2000 continuations of 3000
// games from a day played to its 3000th game at setting 4, each continuation played by the machine
// and read on by the sequence estimate, with the stopping rule's choice (the rule, solved once a
// style and prior, is made outside the timing). The goal is 0.5 s on one core. Also one choice of
// the rule on its own, as the policy runs make it every look.
#include <benchmark/benchmark.h>

#include "advice/Advice.h"
#include "advice/ReadingPaths.h"
#include "analysis/Analysis.h"
#include "analysis/PriorPresets.h"
#include "machine/StandardMachine.h"

namespace {

using namespace pachislot;

struct Panel {
  advice::SeenDay seen;
  std::array<analysis::SettingFigures, kSettingCount> figures{};
  analysis::StopRule rule;
};

const Panel& panel() {
  static const Panel made = [] {
    UniformRandom stream;
    stream.seed(31, 4);
    advice::MachinePlay play(standardMachine(), advice::PlaySetup{}, 4, stream);
    play.play(3000);
    analysis::SequenceEstimator reading =
        *analysis::SequenceEstimator::create(standardMachine()).estimator;
    for (const DrawRecord& draw : play.log()) (void)reading.add(draw);
    advice::PathsSetup paths;
    paths.games = 3000;
    analysis::StopSetup stop;
    stop.fresh = analysis::findPriorPreset("event")->weights;
    return Panel{advice::seeDay(play.day(), reading),
                 analysis::analyse(standardMachine(), {}).figures,
                 *advice::makeStopRule(standardMachine(), paths, stop).rule};
  }();
  return made;
}

void BM_AdvicePanel(benchmark::State& state) {
  const Panel& p = panel();
  advice::AdviceRequest request;
  request.prior = analysis::findPriorPreset("event")->weights;
  request.gamesLeft = 3000;
  request.continuations = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const advice::AdviceOutcome advised =
        advice::advise(standardMachine(), p.seen, request, p.figures, &p.rule);
    if (advised.error) state.SkipWithError(advised.error->c_str());
    benchmark::DoNotOptimize(advised.figures.yen.mean);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * request.gamesLeft);
}
BENCHMARK(BM_AdvicePanel)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StopRuleChoice(benchmark::State& state) {
  const Panel& p = panel();
  // A posterior where playing to the end does not win at once, so every plan is weighed.
  const std::array<double, kSettingCount> posterior{0.4, 0.3, 0.2, 0.05, 0.03, 0.02};
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.rule.choose(posterior, 3000, 200).play);
  }
}
BENCHMARK(BM_StopRuleChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
