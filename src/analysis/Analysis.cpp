#include "analysis/Analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/BonusChain.h"
#include "analysis/CounterWalk.h"
#include "analysis/OrdinaryStep.h"
#include "runtime/RuntimeError.h"

namespace pachislot::analysis {
namespace {

using Kernels = std::array<std::array<StepKernel, kFlagSets>, 2>;

// The loosest tolerance, cell floor and fold floor a rarely weighted walk is given.
constexpr double kLooseTolerance = 1e-9;
constexpr double kLooseFloor = 1e-14;
constexpr double kLooseFold = 1e-14;

bool sameRoles(const std::vector<RoleChance>& a, const std::vector<RoleChance>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].attrib != b[i].attrib || a[i].medals != b[i].medals || a[i].bell != b[i].bell ||
        a[i].chance != b[i].chance) {
      return false;
    }
  }
  return true;
}

// The stationary law of a chain over the flag sets that `from` reaches, by power iteration on
// its (sub-)stochastic rows, renormalised each round.
std::array<double, kFlagSets> stationary(
    const std::array<std::array<double, kFlagSets>, kFlagSets>& p, int from) {
  std::array<double, kFlagSets> law{};
  law[static_cast<std::size_t>(from)] = 1.0;
  for (int round = 0; round < 100000; ++round) {
    std::array<double, kFlagSets> next{};
    for (int f = 0; f < kFlagSets; ++f) {
      for (int g = 0; g < kFlagSets; ++g) {
        next[static_cast<std::size_t>(g)] +=
            law[static_cast<std::size_t>(f)] *
            p[static_cast<std::size_t>(f)][static_cast<std::size_t>(g)];
      }
    }
    double sum = 0.0;
    for (double x : next) sum += x;
    if (sum <= 0.0) break;
    double change = 0.0;
    for (int f = 0; f < kFlagSets; ++f) {
      next[static_cast<std::size_t>(f)] /= sum;
      change = std::max(
          change, std::abs(next[static_cast<std::size_t>(f)] - law[static_cast<std::size_t>(f)]));
    }
    law = next;
    if (change < 1e-17) break;
  }
  return law;
}

SettingFigures figuresOf(const PlayTally& t) {
  SettingFigures f;
  f.payoutRate = t.medalsBet > 0 ? t.medalsPaid / t.medalsBet : 0.0;
  f.bigsPerGame = t.countedGames > 0 ? t.bigStarts / t.countedGames : 0.0;
  f.regsPerGame = t.countedGames > 0 ? t.regStarts / t.countedGames : 0.0;
  f.bigMedalsAvg = t.bigStarts > 0 ? t.bigRecordMedals / t.bigStarts : 0.0;
  f.regMedalsAvg = t.regStarts > 0 ? t.regRecordMedals / t.regStarts : 0.0;
  const double ordinary = t.draws[0] + t.draws[1];
  f.lowShare = ordinary > 0 ? t.draws[0] / ordinary : 0.0;
  f.medalsPerGame = t.countedGames > 0 ? (t.medalsPaid - t.medalsBet) / t.countedGames : 0.0;
  f.bigGamesPerBig = t.bigStarts > 0 ? t.bigGames / t.bigStarts : 0.0;
  f.jacInsPerBig = t.bigStarts > 0 ? t.bonusIns / t.bigStarts : 0.0;
  f.bigGameBellRate = t.bigGames > 0 ? t.bigGameBells / t.bigGames : 0.0;
  return f;
}

// The largest expected |paid - rate * bet| of a step, for the error estimate.
double largestDeviation(const Kernels& kernels, double rate) {
  double largest = 0.0;
  for (const auto& byFlags : kernels) {
    for (const StepKernel& kernel : byFlags) {
      largest =
          std::max(largest, std::abs(kernel.tally.medalsPaid - rate * kernel.tally.medalsBet));
    }
  }
  return largest;
}

// What ordinary play weighs each step kernel with: the expected steps begun from each state
// and flag set per unit of the long run, with what the weights leave unaccounted.
struct Weights {
  std::array<std::array<double, kFlagSets>, 2> steps{};
  double lost = 0.0;       // chance lost from the weights, per unit
  double remaining = 1.0;  // steps a lost chance would still have run
  std::int64_t walkSteps = 0;
  std::int64_t walkWidth = 0;
  std::optional<std::string> error;
};

// Both ordinary states draw alike: the counter decides nothing, and ordinary play is a chain
// over the held flags alone, whose stationary law weighs the steps (all counted as high).
Weights flagChainWeights(const Kernels& kernels) {
  Weights weights;
  std::array<std::array<double, kFlagSets>, kFlagSets> p{};
  for (int f = 0; f < kFlagSets; ++f) {
    const StepKernel& kernel = kernels[1][static_cast<std::size_t>(f)];
    for (int g = 0; g < kFlagSets; ++g) {
      double sum = kernel.clears[static_cast<std::size_t>(g)];
      for (double x : kernel.keeps[static_cast<std::size_t>(g)]) sum += x;
      p[static_cast<std::size_t>(f)][static_cast<std::size_t>(g)] = sum;
    }
    weights.lost = std::max(weights.lost, kernel.lost);
  }
  weights.steps[1] = stationary(p, 0);
  return weights;
}

// The counter walks between clearings, one from each set of flags that a clearing can leave
// held. The clearings form a chain of their own, whose law weighs the walks' occupancies.
Weights walkWeights(const Kernels& kernels, const MachineModel& model, const SolveLimits& limits) {
  Weights weights;
  bool clears = false;
  for (const auto& byFlags : kernels) {
    for (const StepKernel& kernel : byFlags) {
      for (const double chance : kernel.clears) clears = clears || chance > 0.0;
    }
  }
  if (!clears) {
    weights.error = "the small-role counter is never cleared, so its states do not settle";
    return weights;
  }
  std::array<std::optional<WalkResult>, kFlagSets> walks;
  std::array<std::array<double, kFlagSets>, kFlagSets> p{};
  // A walk from a clearing that leaves flags held weighs in about as often as such a clearing
  // happens, so it needs that much less of a tolerance.
  std::vector<std::pair<int, double>> pending{{0, 1.0}};
  while (!pending.empty()) {
    const auto [from, often] = pending.back();
    pending.pop_back();
    if (walks[static_cast<std::size_t>(from)]) continue;
    WalkLimits walkLimits;
    walkLimits.tolerance = std::min(kLooseTolerance, limits.walkTolerance / often);
    walkLimits.cellFloor = std::min(kLooseFloor, limits.cellFloor / often);
    walkLimits.foldFloor = std::min(kLooseFold, limits.foldFloor / often);
    WalkResult walk =
        walkCounter(kernels, model.incValue, model.decValue, model.rules.bet, from, walkLimits);
    if (!walk.settled) {
      weights.error = "the small-role counter is not cleared often enough to settle";
      return weights;
    }
    for (int g = 0; g < kFlagSets; ++g) {
      const double clearing = walk.clearings[static_cast<std::size_t>(g)];
      p[static_cast<std::size_t>(from)][static_cast<std::size_t>(g)] = clearing;
      if (clearing > 0.0 && !walks[static_cast<std::size_t>(g)]) {
        pending.emplace_back(g, std::clamp(often * clearing, 1e-300, 1.0));
      }
    }
    walks[static_cast<std::size_t>(from)] = std::move(walk);
  }
  const std::array<double, kFlagSets> law = stationary(p, 0);
  for (int from = 0; from < kFlagSets; ++from) {
    const double share = law[static_cast<std::size_t>(from)];
    if (share == 0.0 || !walks[static_cast<std::size_t>(from)]) continue;
    const WalkResult& walk = *walks[static_cast<std::size_t>(from)];
    for (int s = 0; s < 2; ++s) {
      for (int f = 0; f < kFlagSets; ++f) {
        weights.steps[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] +=
            share * walk.occupancy[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)];
      }
    }
    // A folded way that would have risen above 0 went on in the pool instead: the two courses
    // differ by at most what each would have run, so it counts twice.
    weights.lost += share * (walk.lost + 2.0 * walk.folded);
    weights.remaining = std::max(weights.remaining, walk.decay > 0.0 ? 1.0 / walk.decay : 1.0);
    weights.walkSteps = std::max(weights.walkSteps, walk.steps);
    weights.walkWidth = std::max(weights.walkWidth, walk.widest);
  }
  return weights;
}

}  // namespace

SolveOutcome solve(const MachineModel& model, const PlayStyle& style, const StopOdds& odds,
                   const SolveLimits& limits) {
  SolveOutcome outcome;
  if (const std::optional<StyleFault> fault = checkPlayStyle(style)) {
    outcome.error = std::string(styleFieldName(fault->field)) + " must be " + fault->expected;
    return outcome;
  }

  // The bonuses a step can lead into: a Big begun holding a Reg flag or not, a Reg begun
  // holding a Big flag or not.
  const BonusChain chain(model, style, odds);
  std::array<std::array<BonusResult, kFlagSets>, 2> bonuses{};
  bonuses[0][0] = chain.solve(BonusKind::Big, 0);
  bonuses[0][kRegFlag] = chain.solve(BonusKind::Big, kRegFlag);
  bonuses[1][0] = chain.solve(BonusKind::Reg, 0);
  bonuses[1][kBigFlag] = chain.solve(BonusKind::Reg, kBigFlag);

  Kernels kernels;
  for (int s = 0; s < 2; ++s) {
    for (int f = 0; f < kFlagSets; ++f) {
      kernels[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)] =
          stepKernel(model, style, odds, bonuses, s, f, limits.replayTolerance);
    }
  }

  const bool counterFree = sameRoles(model.roles[0], model.roles[1]);
  const Weights weights =
      counterFree ? flagChainWeights(kernels) : walkWeights(kernels, model, limits);
  if (weights.error) {
    outcome.error = weights.error;
    return outcome;
  }

  PlayTally total;
  for (int s = 0; s < 2; ++s) {
    for (int f = 0; f < kFlagSets; ++f) {
      const double w = weights.steps[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)];
      if (w != 0.0) {
        total.addScaled(kernels[static_cast<std::size_t>(s)][static_cast<std::size_t>(f)].tally, w);
      }
    }
  }
  if (total.medalsBet <= 0.0) {
    outcome.error = "the machine takes no bets";
    return outcome;
  }

  SettingFigures& figures = outcome.figures;
  figures = figuresOf(total);
  if (counterFree) figures.lowShare = std::numeric_limits<double>::quiet_NaN();
  // A lost chance would have run about `remaining` more steps, each moving paid - rate * bet by
  // at most the largest step's expectation.
  figures.payoutErrorBound = weights.lost * weights.remaining *
                             largestDeviation(kernels, figures.payoutRate) / total.medalsBet;
  const int rate = style.stopRate;
  double bell = 0.0;
  double bonusIn = 0.0;
  for (const RoleChance& role : model.roles[2]) {
    if (role.bell) bell += role.chance;
    if (role.attrib == kAttribBonusIn) bonusIn += role.chance;
  }
  const double bellWon = bell * odds.hitChance(rate);
  const double jacIn = bonusIn * odds.hitChance(std::max<int>(model.rules.floorPercent, rate));
  figures.bigGameBonusInChance = bonusIn;
  figures.bellGivenNoBonusIn = bonusIn < 1.0 ? bellWon / (1.0 - bonusIn) : 0.0;
  if (style.hazushi && *style.hazushi > 1) {
    const double open = total.bigGames - total.bonusIns;
    figures.bellGivenNoJacIn = open > 0.0 ? total.bigGameBells / open : 0.0;
  } else {
    figures.bellGivenNoJacIn = jacIn < 1.0 ? bellWon / (1.0 - jacIn) : 0.0;
  }
  figures.percentDependence = std::max(
      odds.dependenceAt(rate), odds.dependenceAt(std::max<int>(model.rules.floorPercent, rate)));
  figures.lostChance = weights.lost;
  figures.walkSteps = weights.walkSteps;
  figures.walkWidth = weights.walkWidth;
  return outcome;
}

AnalysisOutcome analyse(const MachineDescription& machine, const PlayStyle& style,
                        const SolveLimits& limits, std::span<const int> settings) {
  AnalysisOutcome outcome;
  if (const std::optional<StyleFault> fault = checkPlayStyle(style)) {
    outcome.error = std::string(styleFieldName(fault->field)) + " must be " + fault->expected;
    return outcome;
  }
  for (const int setting : settings) {
    if (setting < 1 || setting > kSettingCount) {
      outcome.error = "a setting must lie in 1..6";
      return outcome;
    }
  }
  const StopOdds odds;
  std::unique_ptr<Gain> chain;
  try {
    chain = machine.buildRoleChain();
  } catch (const RuntimeError&) {
    outcome.error = "a role's odds do not give a 16-bit count";
    return outcome;
  }
  for (const int setting : settings) {
    SettingFigures& figures = outcome.figures[static_cast<std::size_t>(setting - 1)];
    if (figures.setting != 0) continue;  // asked for twice
    const ModelOutcome model = buildModel(chain.get(), machine.incValues, machine.decValues,
                                          setting - 1, machine.rules, machine.bellPattern);
    if (model.error) {
      outcome.error = *model.error;
      return outcome;
    }
    const SolveOutcome solved = solve(model.model, style, odds, limits);
    if (solved.error) {
      outcome.error = *solved.error;
      return outcome;
    }
    figures = solved.figures;
    figures.setting = setting;
  }
  return outcome;
}

}  // namespace pachislot::analysis
