// The counter walk's shortcut against the walk that follows every cell, over every setting and
// style: the solver's figures and its error bound. Each solves the machine a few dozen times, so
// they run with the slow tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"

namespace pachislot::analysis {
namespace {

PlayStyle rate(int stopRate, std::optional<int> hazushi = std::nullopt) {
  PlayStyle style;
  style.stopRate = stopRate;
  style.hazushi = hazushi;
  return style;
}

// The walk's shortcut (the deep cells folded into a pool, the early end) against the walk that
// follows every cell: every figure of every setting agrees to 10^-12 of itself.
TEST(WalkAgreementTest, TheShortcutGivesTheFiguresOfTheWalkThatFollowsEveryCell) {
  SolveLimits everyCell;
  everyCell.foldFloor = 0.0;
#ifdef PACHISLOT_SHORT_TESTS
  const std::vector<int> settings{1, 6};
#else
  const std::vector<int> settings{1, 2, 3, 4, 5, 6};
#endif
  for (const PlayStyle& style : {rate(100), rate(80), rate(80, 20), rate(50), rate(1)}) {
    SCOPED_TRACE(::testing::Message()
                 << "stop rate " << style.stopRate << ", hazushi " << style.hazushi.value_or(0));
    const AnalysisOutcome shortcut = analyse(standardMachine(), style, {}, settings);
    const AnalysisOutcome full = analyse(standardMachine(), style, everyCell, settings);
    ASSERT_FALSE(shortcut.error);
    ASSERT_FALSE(full.error);
    for (const int setting : settings) {
      SCOPED_TRACE(setting);
      const SettingFigures& a = shortcut.figures[static_cast<std::size_t>(setting - 1)];
      const SettingFigures& b = full.figures[static_cast<std::size_t>(setting - 1)];
      const std::pair<const char*, double SettingFigures::*> figures[] = {
          {"payout rate", &SettingFigures::payoutRate},
          {"Bigs per game", &SettingFigures::bigsPerGame},
          {"Regs per game", &SettingFigures::regsPerGame},
          {"medals per Big", &SettingFigures::bigMedalsAvg},
          {"medals per Reg", &SettingFigures::regMedalsAvg},
          {"low share", &SettingFigures::lowShare},
          {"net medals per game", &SettingFigures::medalsPerGame},
          {"Big games per Big", &SettingFigures::bigGamesPerBig},
          {"JAC-ins per Big", &SettingFigures::jacInsPerBig},
          {"Big game bell rate", &SettingFigures::bigGameBellRate},
          {"percent dependence", &SettingFigures::percentDependence},
      };
      for (const auto& [name, field] : figures) {
        const double x = a.*field;
        const double y = b.*field;
        EXPECT_LE(std::abs(x - y), 1e-12 * std::max(std::abs(x), std::abs(y))) << name;
      }
      EXPECT_LT(a.walkWidth, b.walkWidth);
      EXPECT_LE(a.walkSteps, b.walkSteps);
    }
  }
}

// However hard the walk folds, its error bound still covers what folding moved: against a far
// tighter walk that follows every cell, the payout moves by less than the bound says. The second
// walk folds as hard as the solver lets it, with a walk and cell floor so tight that what it
// folds is nearly all of its bound.
TEST(WalkAgreementTest, ThePayoutErrorBoundCoversWhatTheWalkFolds) {
  SolveLimits exact;
  exact.walkTolerance = 1e-16;
  exact.cellFloor = 1e-28;
  exact.foldFloor = 0.0;
  exact.replayTolerance = 1e-22;
  SolveLimits hardFolding = exact;
  hardFolding.foldFloor = 1e-14;
  for (const PlayStyle& style : {rate(100), rate(80, 20), rate(50), rate(1)}) {
    SCOPED_TRACE(style.stopRate);
    const AnalysisOutcome truth = analyse(standardMachine(), style, exact, std::array{1});
    ASSERT_FALSE(truth.error);
    for (const SolveLimits& folding : {SolveLimits{}, hardFolding}) {
      SCOPED_TRACE(folding.foldFloor);
      const AnalysisOutcome folded = analyse(standardMachine(), style, folding, std::array{1});
      ASSERT_FALSE(folded.error);
      const SettingFigures& a = folded.figures[0];
      EXPECT_LE(std::abs(a.payoutRate - truth.figures[0].payoutRate), a.payoutErrorBound);
    }
  }
}

}  // namespace
}  // namespace pachislot::analysis
