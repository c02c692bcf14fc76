#include "analysis/SettingEstimate.h"

#include <cmath>
#include <limits>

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

}  // namespace

std::optional<ObservationFault> checkObservation(const Observation& o) {
  if (o.games < 0) return ObservationFault{ObservationField::Games, "is negative"};
  if (o.bigs < 0) return ObservationFault{ObservationField::Bigs, "is negative"};
  if (o.regs < 0) return ObservationFault{ObservationField::Regs, "is negative"};
  if (o.bigs > o.games || o.regs > o.games - o.bigs) {
    return ObservationFault{o.bigs > o.games ? ObservationField::Bigs : ObservationField::Regs,
                            "makes more Bigs and Regs than counted games"};
  }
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
  }
  if ((o.jacIns || o.bonusInDraws) && !o.bigGames) {
    return ObservationFault{o.jacIns ? ObservationField::JacIns : ObservationField::BonusInDraws,
                            "needs the Big games and their bells"};
  }
  if (o.jacIns) {
    if (*o.jacIns < 0) return ObservationFault{ObservationField::JacIns, "is negative"};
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
