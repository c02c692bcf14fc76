#include "analysis/SettingEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/MachineRules.h"

namespace pachislot::analysis {
namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();

// count * log(chance), with no count of an impossible outcome costing nothing and any count of
// it ruling the setting out.
double weighed(std::int64_t count, double chance) {
  if (count == 0) return 0.0;
  if (chance <= 0.0) return kNever;
  return static_cast<double>(count) * std::log(chance);
}

double logLikelihood(const Observation& o, const SettingFigures& f) {
  const double b = f.bigsPerGame;
  const double r = f.regsPerGame;
  const double total = 1.0 + b + r;  // per counted game: itself, its Bigs and its Regs
  double log =
      weighed(o.games, 1.0 / total) + weighed(o.bigs, b / total) + weighed(o.regs, r / total);
  if (o.bigGames && o.bigBells) {
    std::int64_t trials = *o.bigGames;
    double bell = f.bigGameBellRate;
    if (o.bonusInDraws) {
      trials -= *o.bonusInDraws;
      bell = f.bellGivenNoBonusIn;
    } else if (o.jacIns) {
      trials -= *o.jacIns;
      bell = f.bellGivenNoJacIn;
    }
    log += weighed(*o.bigBells, bell) + weighed(trials - *o.bigBells, 1.0 - bell);
  }
  return log;
}

// What the machine lets the Bigs play. A Big ends at the stop of its 30th small-role game, or at
// the end of the JAC set of its third JAC-in (a Reg begun inside it returns to it and ends it
// only in one of these two ways). Every JAC-in is a bonus-in won in a small-role game of its own,
// so a Big that ends before its 30th game has won exactly 3 bonus-ins and played at least 3
// games. The hazushi rule can only raise that, and a day may tick or untick the box, so 3 is what
// every Big must have played whatever the style. No Big begins inside another (the state of a
// Big draws no BIG and its flag is taken when it begins), so of the Bigs begun at most one, the
// last, may still be under way, having played anything from 0 to 30 so far. With B Bigs begun and
// G small-role games played in them:
//   G <= 30 B  and  G >= 3 (B - 1).
// One game wins one role, so the bells are at most G less the bonus-ins won. Those are fewest
// when every finished Big but the short ones plays its 30 games: the finished Bigs are then
// 30 (B - 1) - G games short of 30 each, and one that ended short is short by 1 to 27 games, so at
// least ceil((30 (B - 1) - G) / 27) of them ended by their third bonus-in:
//   bells <= G - 3 ceil(max(0, 30 (B - 1) - G) / 27).
std::optional<ObservationFault> checkBigGames(std::int64_t bigs, std::int64_t games,
                                              std::int64_t bells, const MachineRules& rules) {
  const std::int64_t most = rules.bigGames;  // 30
  const std::int64_t ins = rules.bigJacIns;  // 3: also the fewest games of a short Big
  const std::int64_t finished = bigs > 0 ? bigs - 1 : 0;
  if (games > most * bigs) {
    return ObservationFault{ObservationField::BigGames, "is above the " + std::to_string(most) +
                                                            " Big small-role games a Big plays"};
  }
  if (games < ins * finished) {
    return ObservationFault{ObservationField::BigGames,
                            "is below the " + std::to_string(ins) +
                                " Big small-role games every Big but the last has played"};
  }
  const std::int64_t shortBy = std::max<std::int64_t>(0, most * finished - games);
  const std::int64_t shortBigs = (shortBy + (most - ins) - 1) / (most - ins);
  if (bells > games - ins * shortBigs) {
    return ObservationFault{ObservationField::BigBells,
                            "is above the Big small-role games less the " + std::to_string(ins) +
                                " bonus-ins won in each Big that ended before its " +
                                std::to_string(most) + "th game"};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ObservationFault> checkObservation(const Observation& o, const MachineRules& rules) {
  if (o.games < 0) return ObservationFault{ObservationField::Games, "is negative"};
  if (o.bigs < 0) return ObservationFault{ObservationField::Bigs, "is negative"};
  if (o.regs < 0) return ObservationFault{ObservationField::Regs, "is negative"};
  if (o.bigGames.has_value() != o.bigBells.has_value()) {
    return o.bigGames ? ObservationFault{ObservationField::BigBells,
                                         "is missing: Big games need their bells"}
                      : ObservationFault{ObservationField::BigGames,
                                         "is missing: bells need their Big games"};
  }
  if (o.bigGames) {
    if (*o.bigGames < 0) return ObservationFault{ObservationField::BigGames, "is negative"};
    if (*o.bigBells < 0) return ObservationFault{ObservationField::BigBells, "is negative"};
    if (*o.bigBells > *o.bigGames) {
      return ObservationFault{ObservationField::BigBells, "is above the Big games"};
    }
    if (auto fault = checkBigGames(o.bigs, *o.bigGames, *o.bigBells, rules)) return fault;
  }
  if ((o.jacIns || o.bonusInDraws) && !o.bigGames) {
    return ObservationFault{o.jacIns ? ObservationField::JacIns : ObservationField::BonusInDraws,
                            "needs the Big games and their bells"};
  }
  if (o.jacIns) {
    if (*o.jacIns < 0) return ObservationFault{ObservationField::JacIns, "is negative"};
    if (*o.jacIns > std::int64_t{rules.bigJacIns} * o.bigs) {
      return ObservationFault{
          ObservationField::JacIns,
          "is above the " + std::to_string(rules.bigJacIns) + " JAC-ins a Big gives"};
    }
    if (*o.jacIns > *o.bigGames - *o.bigBells) {
      return ObservationFault{ObservationField::JacIns, "is above the Big games that won no bell"};
    }
  }
  if (o.bonusInDraws) {
    if (*o.bonusInDraws < 0) {
      return ObservationFault{ObservationField::BonusInDraws, "is negative"};
    }
    if (*o.bonusInDraws > *o.bigGames - *o.bigBells) {
      return ObservationFault{ObservationField::BonusInDraws,
                              "is above the Big games that won no bell"};
    }
    if (o.jacIns && *o.jacIns > *o.bonusInDraws) {
      return ObservationFault{ObservationField::JacIns, "is above the bonus-ins drawn"};
    }
  }
  return std::nullopt;
}

std::optional<std::string> checkPrior(const Prior& prior) {
  double sum = 0.0;
  for (const double weight : prior) {
    if (!std::isfinite(weight) || weight < 0.0) {
      return "must be six non-negative numbers";
    }
    sum += weight;
  }
  if (sum <= 0.0) return "must have a positive sum";
  return std::nullopt;
}

EstimateOutcome estimateSetting(const Observation& observation,
                                const std::array<SettingFigures, kSettingCount>& figures,
                                const Prior& prior) {
  std::array<double, kSettingCount> log{};
  std::array<double, kSettingCount> rates{};
  for (std::size_t s = 0; s < log.size(); ++s) {
    log[s] = logLikelihood(observation, figures[s]);
    rates[s] = figures[s].payoutRate;
  }
  return posteriorOf(log, prior, rates);
}

EstimateOutcome posteriorOf(const std::array<double, kSettingCount>& logLikelihood,
                            const Prior& prior,
                            const std::array<double, kSettingCount>& payoutRates) {
  std::array<double, kSettingCount> log{};
  double top = kNever;
  for (std::size_t s = 0; s < log.size(); ++s) {
    log[s] = prior[s] > 0.0 ? std::log(prior[s]) + logLikelihood[s] : kNever;
    top = std::max(top, log[s]);
  }
  EstimateOutcome outcome;
  if (top == kNever) {
    outcome.error = "no setting can give this observation";
    return outcome;
  }
  // Normalised from the largest term, so that the sum cannot underflow or overflow.
  double sum = 0.0;
  for (std::size_t s = 0; s < log.size(); ++s) {
    outcome.estimate.posterior[s] = log[s] == kNever ? 0.0 : std::exp(log[s] - top);
    sum += outcome.estimate.posterior[s];
  }
  SettingEstimate& estimate = outcome.estimate;
  for (std::size_t s = 0; s < log.size(); ++s) {
    estimate.posterior[s] /= sum;
    estimate.expectedPayoutRate += estimate.posterior[s] * payoutRates[s];
    if (estimate.mostLikely == 0 ||
        log[s] > log[static_cast<std::size_t>(estimate.mostLikely - 1)]) {
      estimate.mostLikely = static_cast<int>(s) + 1;
    }
  }
  return outcome;
}

}  // namespace pachislot::analysis
