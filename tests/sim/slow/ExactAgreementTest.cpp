// The simulator against the exact analysis: every setting's simulated payout rate, Big and Reg
// odds lie inside their intervals around the exact figures. Long runs, labelled "slow" in
// CTest; the 10^9-game agreement is labelled "long" as well and left out of CI's run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "analysis/Analysis.h"
#include "machine/StandardMachine.h"
#include "sim/BatchRun.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// Two-sided normal quantiles; the runs have hundreds of blocks, where Student's t is the normal.
constexpr double kZ99 = 2.5758293035489;
constexpr double kZ999 = 3.2905267314919;

struct Style {
  const char* name;
  int stopRate;
  std::optional<int> hazushi;
};

void PrintTo(const Style& style, std::ostream* out) {
  *out << style.name;
}

std::string describe(const std::string& figure, int setting, double simulated, double exact,
                     double se) {
  return figure + " of setting " + std::to_string(setting) + ": simulated " +
         std::to_string(simulated) + ", exact " + std::to_string(exact) + ", " +
         std::to_string((simulated - exact) / se) + " standard errors apart";
}

// Plays every setting and checks that the simulated figure lies within z standard errors of
// the exact one, for the payout rate and, when asked, the Big and Reg odds per counted game.
void expectAgreement(const Style& style, std::int64_t games, double z, bool odds,
                     std::uint64_t seed) {
  SimulateOptions options;
  options.settings = {1, 2, 3, 4, 5, 6};
  options.games = games;
  options.style.stopRate = style.stopRate;
  options.style.hazushi = style.hazushi;
  options.seed = seed;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  analysis::PlayStyle play;
  play.stopRate = style.stopRate;
  play.hazushi = style.hazushi;
  const analysis::AnalysisOutcome exact = analysis::analyse(standardMachine(), play);
  ASSERT_FALSE(exact.error) << *exact.error;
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
      ASSERT_TRUE(simulated.ratio && simulated.standardError);
      const double se = *simulated.standardError;
      // The figures, for the reader of a long run's output.
      std::printf("%-26s setting %d  %-22s simulated %.6f  exact %.6f  z %+.2f\n", style.name,
                  run.setting, figure.name, *simulated.ratio, figure.exact,
                  (*simulated.ratio - figure.exact) / se);
      EXPECT_LE(std::abs(*simulated.ratio - figure.exact), z * se)
          << style.name << ": "
          << describe(figure.name, run.setting, *simulated.ratio, figure.exact, se);
    }
  }
}

// The guard in CI's run: 10^8 counted games per setting at the designed play, within the
// 99.9 % interval. A change anywhere in the game that moves its long-run payout (the counter's
// tables swapped at start-up move it by four points) is caught here even when the fixed-seed
// signature is pinned again.
TEST(ExactAgreementTest, EverySettingsPayoutLiesWithinItsIntervalOfTheExactRate) {
#ifdef PACHISLOT_SIM_SHORT_TESTS
  const std::int64_t games = 1'000'000;  // the sanitizer build is many times slower
#else
  const std::int64_t games = 100'000'000;
#endif
  expectAgreement({"designed play", 100, std::nullopt}, games, kZ999, false, 21);
}

// 10^9 counted games per setting and style: payout, Big and Reg odds inside their 99 %
// intervals (labelled long: about 90 s on 15 cores, and left out of CI's run).
class LongAgreementTest : public ::testing::TestWithParam<Style> {};

TEST_P(LongAgreementTest, PayoutAndBonusOddsLieWithinTheir99PercentIntervals) {
#ifdef PACHISLOT_SIM_SHORT_TESTS
  GTEST_SKIP() << "too long for the sanitizer build";
#endif
  expectAgreement(GetParam(), 1'000'000'000, kZ99, true, 1);
}

INSTANTIATE_TEST_SUITE_P(Styles, LongAgreementTest,
                         ::testing::Values(Style{"full skill stop", 100, std::nullopt},
                                           Style{"skill stop 80", 80, std::nullopt},
                                           Style{"skill stop 80, hazushi 20", 80, 20}),
                         [](const ::testing::TestParamInfo<Style>& style) {
                           return std::string(style.param.hazushi          ? "Rate80Hazushi20"
                                              : style.param.stopRate == 80 ? "Rate80"
                                                                           : "Rate100");
                         });

}  // namespace
}  // namespace pachislot::sim
