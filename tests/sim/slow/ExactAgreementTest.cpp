// The simulator against the exact analysis: every setting's simulated payout rate, Big and Reg
// odds lie inside their intervals around the exact figures. Long runs, labelled "slow" in
// CTest; the 10^9-game agreement is labelled "long" as well and left out of CI's run, and its
// judgement is run at a hundred seeds of short runs to show how seldom it fails a correct program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// The chance that the long agreement fails a correct program, over all its comparisons.
constexpr double kFamilyAlpha = 0.01;

struct Style {
  const char* name;
  int stopRate;
  std::optional<int> hazushi;
};

void PrintTo(const Style& style, std::ostream* out) {
  *out << style.name;
}

const Style kStyles[] = {{"full skill stop", 100, std::nullopt},
                         {"skill stop 80", 80, std::nullopt},
                         {"skill stop 80, hazushi 20", 80, 20}};
constexpr std::size_t kStyleCount = std::size(kStyles);

// One simulated figure against its exact value, in the simulated figure's own standard errors
// from the spread between the run's blocks, with its two-sided p-value on Student's t.
struct Comparison {
  std::string what;
  double simulated = 0;
  double exact = 0;
  double standardError = 0;
  int degreesOfFreedom = 0;

  double z() const { return (simulated - exact) / standardError; }
  double pValue() const { return studentTTwoSidedTail(z(), degreesOfFreedom); }
  std::string describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s: simulated %.6f, exact %.6f, z %+.2f, p %.2g",
                  what.c_str(), simulated, exact, z(), pValue());
    return text;
  }
};

// The exact figures of a style, solved once however many runs compare against them.
const analysis::AnalysisOutcome& exactFigures(const Style& style) {
  static std::map<std::pair<int, int>, analysis::AnalysisOutcome> solved;
  const std::pair<int, int> key{style.stopRate, style.hazushi.value_or(0)};
  auto found = solved.find(key);
  if (found == solved.end()) {
    PlayStyle play;
    play.stopRate = style.stopRate;
    play.hazushi = style.hazushi;
    found = solved.emplace(key, analysis::analyse(standardMachine(), play)).first;
  }
  return found->second;
}

// Plays every setting at `style` and compares its payout rate and, when asked, its Big and Reg
// odds per counted game with the exact figures.
std::vector<Comparison> compare(const Style& style, std::int64_t games, bool odds,
                                std::uint64_t seed) {
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = games;
  options.style.stopRate = style.stopRate;
  options.style.hazushi = style.hazushi;
  options.seed = seed;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const analysis::AnalysisOutcome& exact = exactFigures(style);
  EXPECT_FALSE(exact.error) << *exact.error;
  std::vector<Comparison> comparisons;
  if (exact.error) return comparisons;
  for (const SettingResult& run : BatchRun(standardMachine(), options).run()) {
    const analysis::SettingFigures& f = exact.figures[static_cast<std::size_t>(run.setting - 1)];
    struct Figure {
      const char* name;
      const std::vector<std::int64_t>& numerators;
      const std::vector<std::int64_t>& denominators;
      double exact;
    };
    std::vector<Figure> figures{
        {"payout rate", run.blockMedalsOut, run.blockMedalsIn, f.payoutRate}};
    if (odds) {
      figures.push_back({"Bigs per counted game", run.blockBigs, run.blockGames, f.bigsPerGame});
      figures.push_back({"Regs per counted game", run.blockRegs, run.blockGames, f.regsPerGame});
    }
    for (const Figure& figure : figures) {
      const RatioEstimate simulated = ratioWithInterval(figure.numerators, figure.denominators);
      EXPECT_TRUE(simulated.ratio && simulated.standardError);
      if (!simulated.ratio || !simulated.standardError) continue;
      comparisons.push_back({std::string(style.name) + ", setting " + std::to_string(run.setting) +
                                 ", " + figure.name,
                             *simulated.ratio, figure.exact, *simulated.standardError,
                             static_cast<int>(figure.numerators.size()) - 1});
    }
  }
  return comparisons;
}

// The comparisons of one run judged together (Holm) at `alpha` in all: those rejected. The
// figures of one setting are correlated (a Big pays most of the medals), and Holm's bound holds
// whatever the correlation.
std::vector<Comparison> rejected(const std::vector<Comparison>& comparisons, double alpha) {
  std::vector<double> p;
  for (const Comparison& c : comparisons) p.push_back(c.pValue());
  const std::vector<bool> verdict = holmRejected(p, alpha);
  std::vector<Comparison> out;
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    if (verdict[i]) out.push_back(comparisons[i]);
  }
  return out;
}

// The guard in CI's run: 10^8 counted games per setting at the designed play, each payout within
// its 99.9 % interval on Student's t (six comparisons: at most 0.6 % of seeds fail a correct
// program, in the sanitizer build's short runs of 34 blocks too). A change
// anywhere in the game that moves its long-run payout (the counter's tables swapped at start-up
// move it by four points) is caught here even when the fixed-seed signature is pinned again.
TEST(ExactAgreementTest, EverySettingsPayoutLiesWithinItsIntervalOfTheExactRate) {
#ifdef PACHISLOT_SIM_SHORT_TESTS
  const std::int64_t games = 1'000'000;  // the sanitizer build is many times slower
#else
  const std::int64_t games = 100'000'000;
#endif
  const std::vector<Comparison> comparisons =
      compare({"designed play", 100, std::nullopt}, games, false, 21);
  EXPECT_EQ(comparisons.size(), 6u);
  for (const Comparison& c : comparisons) {
    std::printf("%s\n", c.describe().c_str());
    EXPECT_GE(c.pValue(), 0.001) << c.describe();
  }
}

// 10^9 counted games per setting and style: payout, Big and Reg odds, eighteen figures a style,
// judged together. The three styles play the same streams and make one CTest test, so each
// takes a third of the 1 % (Bonferroni over the styles, Holm within each): a correct program
// fails the whole test at at most 1 % of seeds (labelled long: a few minutes on 15 cores, and
// left out of CI's run).
class LongAgreementTest : public ::testing::TestWithParam<Style> {};

TEST_P(LongAgreementTest, PayoutAndBonusOddsAgreeWithTheExactFiguresJudgedTogether) {
#ifdef PACHISLOT_SIM_SHORT_TESTS
  GTEST_SKIP() << "too long for the sanitizer build";
#endif
  const std::vector<Comparison> comparisons = compare(GetParam(), 1'000'000'000, true, 1);
  EXPECT_EQ(comparisons.size(), 18u);
  for (const Comparison& c : comparisons) std::printf("%s\n", c.describe().c_str());
  for (const Comparison& c : rejected(comparisons, kFamilyAlpha / kStyleCount)) {
    ADD_FAILURE() << "rejected at " << kFamilyAlpha << " over all figures: " << c.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, LongAgreementTest, ::testing::ValuesIn(kStyles),
                         [](const ::testing::TestParamInfo<Style>& style) {
                           return std::string(style.param.hazushi          ? "Rate80Hazushi20"
                                              : style.param.stopRate == 80 ? "Rate80"
                                                                           : "Rate100");
                         });

// The long agreement's judgement, at a hundred seeds of short runs (10^6 games per setting and
// style, 34 blocks): it fails a correct program at at most 1 % of seeds, so at most 4 of 100 (a
// correct program shows 5 or more at under 0.4 % of such runs), where every figure at its own
// 99 % interval fails at about one seed in five.
TEST(FamilyJudgementTest, FailsACorrectProgramAtAtMostOnePercentOfSeeds) {
#ifdef PACHISLOT_SIM_SHORT_TESTS
  GTEST_SKIP() << "too long for the sanitizer build";
#endif
  constexpr int kSeeds = 100;
  int familyFailures = 0;
  int figureFailures = 0;
  for (int s = 0; s < kSeeds; ++s) {
    const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(s);
    bool family = false;
    bool figure = false;
    for (const Style& style : kStyles) {
      const std::vector<Comparison> comparisons = compare(style, 1'000'000, true, seed);
      ASSERT_EQ(comparisons.size(), 18u);
      for (const Comparison& c : rejected(comparisons, kFamilyAlpha / kStyleCount)) {
        family = true;
        std::printf("seed %llu rejected: %s\n", static_cast<unsigned long long>(seed),
                    c.describe().c_str());
      }
      for (const Comparison& c : comparisons) figure = figure || c.pValue() < 0.01;
    }
    familyFailures += family ? 1 : 0;
    figureFailures += figure ? 1 : 0;
  }
  std::printf("of %d seeds the judgement together failed %d, every figure at its own 99 %% %d\n",
              kSeeds, familyFailures, figureFailures);
  EXPECT_LE(familyFailures, 4);
}

}  // namespace
}  // namespace pachislot::sim
