#include "analysis/SettingEstimate.h"
#include "machine/StandardMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace pachislot::analysis {
namespace {

using Figures = std::array<SettingFigures, kSettingCount>;

// Six made-up settings: Bigs, Regs and bells grow with the setting.
Figures madeUp() {
  Figures figures;
  for (int s = 0; s < kSettingCount; ++s) {
    SettingFigures& f = figures[static_cast<std::size_t>(s)];
    f.setting = s + 1;
    f.bigsPerGame = 1.0 / (300.0 - 12.0 * s);
    f.regsPerGame = 1.0 / (480.0 - 30.0 * s);
    f.bigGameBellRate = 0.37 + 0.02 * s;
    f.bellGivenNoJacIn = 0.44 + 0.025 * s;
    f.bellGivenNoBonusIn = 0.52 + 0.03 * s;
    f.payoutRate = 0.96 + 0.03 * s;
  }
  return figures;
}

// The posterior worked out with plain products: fine for a short observation.
std::array<double, kSettingCount> byHand(const Observation& o, const Figures& figures,
                                         const Prior& prior) {
  std::array<double, kSettingCount> weight{};
  for (std::size_t s = 0; s < weight.size(); ++s) {
    const SettingFigures& f = figures[s];
    const double total = 1.0 + f.bigsPerGame + f.regsPerGame;
    double w = prior[s] * std::pow(1.0 / total, static_cast<double>(o.games)) *
               std::pow(f.bigsPerGame / total, static_cast<double>(o.bigs)) *
               std::pow(f.regsPerGame / total, static_cast<double>(o.regs));
    if (o.bigGames) {
      // The bell trials: the Big games less those that drew a bonus-in, else less the JAC-ins.
      const std::int64_t trials = *o.bigGames - o.bonusInDraws.value_or(o.jacIns.value_or(0));
      const double bell = o.bonusInDraws ? f.bellGivenNoBonusIn
                          : o.jacIns     ? f.bellGivenNoJacIn
                                         : f.bigGameBellRate;
      w *= std::pow(bell, static_cast<double>(*o.bigBells)) *
           std::pow(1.0 - bell, static_cast<double>(trials - *o.bigBells));
    }
    weight[s] = w;
  }
  const double sum = std::accumulate(weight.begin(), weight.end(), 0.0);
  for (double& w : weight) w /= sum;
  return weight;
}

// The machine's figures at full skill stop, solved once for the tests that need them.
const Figures& machineFigures() {
  static const Figures figures = [] {
    const AnalysisOutcome outcome = analyse(standardMachine(), PlayStyle{});
    if (outcome.error) throw std::logic_error(*outcome.error);
    return outcome.figures;
  }();
  return figures;
}

double sumOf(const std::array<double, kSettingCount>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

SettingEstimate estimated(const Observation& o, const Figures& f, const Prior& p = kUniformPrior) {
  const EstimateOutcome outcome = estimateSetting(o, f, p);
  if (outcome.error) throw std::logic_error(*outcome.error);
  return outcome.estimate;
}

TEST(SettingEstimateTest, ASmallObservationGivesThePosteriorWorkedOutByHand) {
  const Figures& machine = machineFigures();
  struct Case {
    const char* what;
    Figures figures;
    Observation observation;
    Prior prior;
  } cases[] = {
      {"made-up settings, no bells", madeUp(), {120, 1, 0, {}, {}, {}, {}}, kUniformPrior},
      {"made-up settings with bells", madeUp(), {120, 1, 1, 14, 7, {}, {}}, kUniformPrior},
      {"made-up settings, a prior", madeUp(), {60, 0, 1, 5, 1, {}, {}}, {3, 1, 1, 1, 1, 2}},
      {"the machine at full skill stop", machine, {400, 2, 1, 25, 11, {}, {}}, kUniformPrior},
      {"made-up settings, JAC-ins", madeUp(), {120, 1, 1, 14, 7, 3, {}}, kUniformPrior},
      {"made-up settings, bonus-in draws", madeUp(), {120, 1, 1, 14, 7, 3, 4}, kUniformPrior},
      {"the machine, JAC-ins", machine, {400, 2, 1, 25, 11, 4, {}}, kUniformPrior},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingEstimate estimate = estimated(c.observation, c.figures, c.prior);
    const std::array<double, kSettingCount> expected = byHand(c.observation, c.figures, c.prior);
    double payout = 0.0;
    for (std::size_t s = 0; s < expected.size(); ++s) {
      EXPECT_NEAR(estimate.posterior[s], expected[s], 1e-9) << "setting " << s + 1;
      payout += expected[s] * c.figures[s].payoutRate;
    }
    EXPECT_NEAR(estimate.expectedPayoutRate, payout, 1e-9);
    const auto top = std::max_element(expected.begin(), expected.end()) - expected.begin();
    EXPECT_EQ(estimate.mostLikely, top + 1);
  }
}

TEST(SettingEstimateTest, NothingSeenOrSettingsAlikeLeaveThePriorAsItWas) {
  const Prior prior{1, 2, 3, 4, 5, 5};
  const SettingEstimate none = estimated({}, madeUp(), prior);
  Figures alike = madeUp();
  for (SettingFigures& f : alike) f = alike[0];
  const SettingEstimate same = estimated({6000, 25, 14, 250, 90, {}, {}}, alike, prior);
  for (std::size_t s = 0; s < prior.size(); ++s) {
    EXPECT_NEAR(none.posterior[s], prior[s] / 20.0, 1e-15);
    EXPECT_NEAR(same.posterior[s], prior[s] / 20.0, 1e-12);
  }
  EXPECT_EQ(none.mostLikely, 5);  // the lowest of the two likeliest
}

TEST(SettingEstimateTest, MoreBigsInTheSameGamesMoveThePosteriorTowardsTheHigherSettings) {
  const Figures& machine = machineFigures();
  double previousTop = 0.0;
  double previousMean = 0.0;
  for (std::int64_t bigs = 5; bigs <= 40; bigs += 5) {
    const SettingEstimate e = estimated({6000, bigs, 15, {}, {}, {}, {}}, machine);
    double mean = 0.0;
    for (std::size_t s = 0; s < e.posterior.size(); ++s) mean += (s + 1.0) * e.posterior[s];
    EXPECT_GT(e.posterior[5], previousTop) << bigs;
    EXPECT_GT(mean, previousMean) << bigs;
    EXPECT_NEAR(sumOf(e.posterior), 1.0, 1e-12);
    previousTop = e.posterior[5];
    previousMean = mean;
  }
}

TEST(SettingEstimateTest, BellsMoveThePosteriorTheWayTheirOddsSay) {
  const Figures& machine = machineFigures();
  const Observation counts{6000, 20, 14, {}, {}, {}, {}};
  const SettingEstimate without = estimated(counts, machine);
  // 250 Big games with bells at setting 6's rate, then at setting 1's.
  const auto bells = [&](int setting) {
    Observation o = counts;
    o.bigGames = 250;
    o.bigBells = std::llround(250 * machine[static_cast<std::size_t>(setting - 1)].bigGameBellRate);
    return estimated(o, machine);
  };
  const SettingEstimate many = bells(6);
  const SettingEstimate few = bells(1);
  EXPECT_GT(many.posterior[5], without.posterior[5]);
  EXPECT_LT(many.posterior[0], without.posterior[0]);
  EXPECT_GT(few.posterior[0], without.posterior[0]);
  EXPECT_LT(few.posterior[5], without.posterior[5]);
  EXPECT_GT(many.expectedPayoutRate, without.expectedPayoutRate);
}

TEST(SettingEstimateTest, LongPlayNeitherUnderflowsNorLosesTheAnswer) {
  const Figures& machine = machineFigures();
  const SettingFigures& four = machine[3];
  const std::int64_t games = 1'000'000'000;
  const Observation o{games,
                      std::llround(games * four.bigsPerGame),
                      std::llround(games * four.regsPerGame),
                      30'000'000,
                      std::llround(30'000'000 * four.bigGameBellRate),
                      {},
                      {}};
  const SettingEstimate e = estimated(o, machine);
  EXPECT_EQ(e.mostLikely, 4);
  EXPECT_GT(e.posterior[3], 0.999999);
  EXPECT_NEAR(sumOf(e.posterior), 1.0, 1e-12);
  for (const double p : e.posterior) EXPECT_TRUE(std::isfinite(p));
}

TEST(SettingEstimateTest, APriorOfZeroRulesASettingOut) {
  const SettingEstimate e = estimated({6000, 30, 20, {}, {}, {}, {}}, madeUp(), {0, 0, 1, 1, 1, 0});
  EXPECT_EQ(e.posterior[0], 0.0);
  EXPECT_EQ(e.posterior[5], 0.0);
  EXPECT_NEAR(e.posterior[2] + e.posterior[3] + e.posterior[4], 1.0, 1e-15);
}

TEST(SettingEstimateTest, AnObservationNoSettingCanGiveIsReported) {
  Figures never = madeUp();
  for (SettingFigures& f : never) f.bigGameBellRate = 0.0;
  EXPECT_TRUE(estimateSetting({100, 0, 0, 10, 1, {}, {}}, never).error.has_value());
}

TEST(SettingEstimateTest, ImpossibleCountsAreNamedByTheirField) {
  using F = ObservationField;
  struct Case {
    Observation observation;
    std::optional<F> field;
  } cases[] = {
      {{6000, 20, 10, {}, {}, {}, {}}, std::nullopt},
      {{6000, 20, 10, 200, 80, {}, {}}, std::nullopt},
      {{0, 0, 0, 0, 0, {}, {}}, std::nullopt},
      {{10, 6, 4, {}, {}, {}, {}}, std::nullopt},
      {{-1, 0, 0, {}, {}, {}, {}}, F::Games},
      {{100, -2, 0, {}, {}, {}, {}}, F::Bigs},
      {{100, 0, -2, {}, {}, {}, {}}, F::Regs},
      {{100, 2, 1, 60, {}, {}, {}}, F::BigBells},
      {{100, 2, 1, {}, 20, {}, {}}, F::BigGames},
      {{100, 2, 1, -1, 0, {}, {}}, F::BigGames},
      {{100, 2, 1, 60, -1, {}, {}}, F::BigBells},
      {{100, 2, 1, 60, 61, {}, {}}, F::BigBells},
      {{100, 2, 1, 60, 20, 6, {}}, std::nullopt},
      {{100, 2, 1, 60, 20, 7, {}}, F::JacIns},
      {{100, 2, 1, 60, 56, 5, {}}, F::JacIns},
      {{100, 2, 1, 60, 20, -1, {}}, F::JacIns},
      {{100, 2, 1, {}, {}, 3, {}}, F::JacIns},
      {{100, 2, 1, 60, 20, 5, 40}, std::nullopt},
      {{100, 2, 1, 60, 20, 5, 41}, F::BonusInDraws},
      {{100, 2, 1, 60, 20, 6, 5}, F::JacIns},
      {{100, 2, 1, 60, 20, {}, -1}, F::BonusInDraws},
      {{100, 2, 1, {}, {}, {}, 2}, F::BonusInDraws},
  };
  for (const Case& c : cases) {
    const std::optional<ObservationFault> fault = checkObservation(c.observation);
    ASSERT_EQ(fault.has_value(), c.field.has_value()) << c.observation.games;
    if (fault) {
      EXPECT_EQ(fault->field, *c.field) << fault->reason;
    }
  }
}

// A Big small-role game draws one role, so a JAC-in game is no bell trial: the bells' chance
// among the other games, from the grid's counts at setting 1 (bells 1600..7699, bonus-ins
// 7732..12731, both even-length runs from an even count) and setting 6 (bells 1600..9070, an odd
// run from an even count, one value of k more; bonus-ins 9103..14102).
TEST(SettingEstimateTest, TheBellsChanceAmongTheGamesThatAreNoJacInIsTheGridsAtFullSkillStop) {
  const Figures& machine = machineFigures();
  const double one = 6100.0 / 11384.0;
  const double six = (1024.0 * 7471.0 + 1.0) / (1024.0 * 11384.0);
  EXPECT_NEAR(machine[0].bellGivenNoJacIn, one, 1e-15);
  EXPECT_NEAR(machine[5].bellGivenNoJacIn, six, 1e-15);
  EXPECT_NEAR(machine[0].bigGameBonusInChance, 5000.0 / 16384.0, 1e-15);
  for (const SettingFigures& f : machine) {
    SCOPED_TRACE(f.setting);
    // At full skill stop every bonus-in drawn passes: the JAC-ins are the bonus-ins drawn.
    EXPECT_EQ(f.bellGivenNoJacIn, f.bellGivenNoBonusIn);
    // The long run of the bonus chain agrees: bells per Big game that is no JAC-in.
    const double share = f.bigGameBellRate * f.bigGamesPerBig / (f.bigGamesPerBig - f.jacInsPerBig);
    EXPECT_NEAR(f.bellGivenNoJacIn, share, 1e-12);
  }
}

// Below full skill stop a drawn bonus-in misses at times, and the game is then no JAC-in but no
// bell either; with hazushi the Big games before the hazushi game that follow a Big's second
// JAC-in cannot win one at all, and the chance of a bell there is the plain one.
TEST(SettingEstimateTest, BelowFullSkillStopAndWithHazushiTheBellTermsFollowTheStops) {
  PlayStyle stop80;
  stop80.stopRate = 80;
  PlayStyle hazushi = stop80;
  hazushi.hazushi = 20;
  const AnalysisOutcome plain = analyse(standardMachine(), stop80);
  const AnalysisOutcome held = analyse(standardMachine(), hazushi);
  ASSERT_FALSE(plain.error);
  ASSERT_FALSE(held.error);
  const StopOdds odds;
  for (std::size_t s = 0; s < plain.figures.size(); ++s) {
    SCOPED_TRACE(s + 1);
    const SettingFigures& f = plain.figures[s];
    const SettingFigures& h = held.figures[s];
    const double jacIn = f.bigGameBonusInChance * odds.hitChance(90);
    EXPECT_NEAR(f.bellGivenNoJacIn, f.bigGameBellRate / (1.0 - jacIn), 1e-15);
    EXPECT_NEAR(f.bellGivenNoBonusIn, f.bigGameBellRate / (1.0 - f.bigGameBonusInChance), 1e-15);
    const double share = f.bigGameBellRate * f.bigGamesPerBig / (f.bigGamesPerBig - f.jacInsPerBig);
    EXPECT_NEAR(f.bellGivenNoJacIn, share, 1e-12);
    // With hazushi: the draws' term does not change, the JAC-ins' lies between the two chances.
    EXPECT_EQ(h.bellGivenNoBonusIn, f.bellGivenNoBonusIn);
    EXPECT_NEAR(h.bigGameBellRate, f.bigGameBellRate, 1e-15);
    EXPECT_GT(h.bellGivenNoJacIn, h.bigGameBellRate);
    EXPECT_LT(h.bellGivenNoJacIn, f.bellGivenNoJacIn);
  }
}

// The game that wins a bonus is not counted, and a bonus may begin inside another: a Big on the
// first game of the day, or more bonuses than counted games, is rare but the machine gives it.
TEST(SettingEstimateTest, BonusesBegunBeforeAnyCountedGameCanBeEstimated) {
  for (const Observation& o :
       {Observation{0, 1, 0, 0, 0, {}, {}}, Observation{0, 0, 1, {}, {}, {}, {}},
        Observation{10, 11, 0, {}, {}, {}, {}}, Observation{10, 6, 5, {}, {}, {}, {}}}) {
    EXPECT_FALSE(checkObservation(o).has_value()) << o.games << " games, " << o.bigs << " Bigs";
    const EstimateOutcome outcome = estimateSetting(o, madeUp());
    ASSERT_FALSE(outcome.error.has_value()) << *outcome.error;
    double sum = 0.0;
    for (const double p : outcome.estimate.posterior) sum += p;
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  // A Big begun before any counted game leans to the settings with more Bigs.
  const EstimateOutcome first = estimateSetting({0, 1, 0, {}, {}, {}, {}}, madeUp());
  EXPECT_GT(first.estimate.posterior[5], first.estimate.posterior[0]);
}

// A Big plays 3 to 30 small-role games and ends before its 30th only by its third bonus-in; the
// last Big may still be under way. Each row worked out by hand from those rules.
TEST(SettingEstimateTest, TheBigsBoundTheirSmallRoleGamesAndTheBellsWonInThem) {
  using F = ObservationField;
  struct Case {
    const char* why;
    std::int64_t bigs, bigGames, bells;
    std::optional<F> field;
  } cases[] = {
      {"no Big, no Big games", 0, 0, 0, std::nullopt},
      {"no Big, 500 Big games", 0, 500, 100, F::BigGames},
      {"one Big just begun", 1, 0, 0, std::nullopt},
      {"one Big: its 30 games", 1, 30, 30, std::nullopt},
      {"one Big: 31 games", 1, 31, 0, F::BigGames},
      {"one Big with 100000 games", 1, 100'000, 0, F::BigGames},
      {"the Big under way may have won no bonus-in", 1, 5, 5, std::nullopt},
      {"two Bigs: the first played 3 at least", 2, 3, 0, std::nullopt},
      {"two Bigs in 2 games", 2, 2, 0, F::BigGames},
      {"two Bigs: 60 games", 2, 60, 0, std::nullopt},
      {"two Bigs: 61 games", 2, 61, 0, F::BigGames},
      {"a first Big of 3 games won 3 bonus-ins in them", 2, 3, 1, F::BigBells},
      {"a first Big of 30 games may have won no bonus-in", 2, 30, 30, std::nullopt},
      {"ten Bigs need 27 games for the first nine", 10, 26, 0, F::BigGames},
      {"ten Bigs in 27 games: nine of 3", 10, 27, 0, std::nullopt},
      {"nine short Bigs won 27 bonus-ins", 10, 28, 2, F::BigBells},
      {"three Bigs in 6 games: two short ones", 3, 6, 0, std::nullopt},
      {"three Bigs in 6 games: no room for a bell", 3, 6, 1, F::BigBells},
      {"34 games: 30 and 4, one short", 3, 34, 31, std::nullopt},
      {"34 games: one short Big", 3, 34, 32, F::BigBells},
      {"33 games: 30 and 3, one short", 3, 33, 30, std::nullopt},
      {"33 games: one short Big", 3, 33, 31, F::BigBells},
      {"32 games: no 30 fits beside a 3, both short", 3, 32, 26, std::nullopt},
      {"32 games: both short", 3, 32, 27, F::BigBells},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Observation observation{100'000, c.bigs, 0, c.bigGames, c.bells, {}, {}};
    const std::optional<ObservationFault> fault = checkObservation(observation);
    ASSERT_EQ(fault.has_value(), c.field.has_value()) << (fault ? fault->reason : "");
    if (fault) {
      EXPECT_EQ(fault->field, *c.field) << fault->reason;
    }
  }
}

TEST(SettingEstimateTest, APriorIsSixNonNegativeWeightsWithAPositiveSum) {
  EXPECT_FALSE(checkPrior(kUniformPrior).has_value());
  EXPECT_FALSE(checkPrior({0, 0, 0, 0, 0, 2.5}).has_value());
  EXPECT_TRUE(checkPrior({0, 0, 0, 0, 0, 0}).has_value());
  EXPECT_TRUE(checkPrior({1, 1, -1, 1, 1, 1}).has_value());
  EXPECT_TRUE(checkPrior({1, 1, NAN, 1, 1, 1}).has_value());
  EXPECT_TRUE(checkPrior({1, 1, INFINITY, 1, 1, 1}).has_value());
}

}  // namespace
}  // namespace pachislot::analysis
