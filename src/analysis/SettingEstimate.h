// The chance of each of the six settings from what a player sees: counted games, Big and Reg
// counts, and optionally the Big small-role games played with the bells won in them.
//
// Likelihood: every ordinary game begins a Big, begins a Reg or is counted, each setting with
// its own chances of these, taken from the exact analysis's odds per counted game (b Bigs and
// r Regs per counted game give 1 / (1 + b + r) for a counted game, b / (1 + b + r) for a Big);
// so the games, Bigs and Regs are a multinomial draw. With bells, the Big small-role games add a
// binomial draw with each setting's exact chance of a bell won in such a game. The posterior is
// the prior times the likelihood, computed in logarithms so that long play neither underflows
// nor loses precision.
//
// A pure function of the observation, the analysis's figures and the prior: it does not solve
// the analysis itself, so estimating many observations costs one analysis per play style.
// Thread-safe, blocking, allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/Analysis.h"
#include "machine/MachineRules.h"

namespace pachislot::analysis {

struct Observation {
  std::int64_t games = 0;                // counted games
  std::int64_t bigs = 0;                 // Bigs begun
  std::int64_t regs = 0;                 // Regs begun
  std::optional<std::int64_t> bigGames;  // Big small-role games played; with bigBells or neither
  std::optional<std::int64_t> bigBells;  // bells won in them
  // With the Big games and bells, optionally: the JAC-ins won in those games, and the games that
  // drew a bonus-in, won or missed. The bells are then a binomial draw over the games less these,
  // with the bell's chance among them (SettingFigures::bellGivenNoJacIn, bellGivenNoBonusIn);
  // the draws are used when both are given. Without either, over all the Big games with the
  // plain chance, which leaves the JAC-in games' known misses in as bell trials.
  std::optional<std::int64_t> jacIns;
  std::optional<std::int64_t> bonusInDraws;
};

// Which part of an observation is impossible, and why.
enum class ObservationField { Games, Bigs, Regs, BigGames, BigBells, JacIns, BonusInDraws };
struct ObservationFault {
  ObservationField field;
  std::string reason;  // e.g. "is negative"
};

// Negative counts, Big games without bells (or bells without Big games), and what the machine's
// Bigs cannot play are impossible (more Bigs and Regs than counted games is not: the game that
// wins a bonus is not counted, and a bonus may begin inside another): more than 30 Big small-role
// games per Big, fewer than 3 for every Big but the last (which may still be under way), and
// more bells than those games less the 3 bonus-ins won in every Big that ended before its 30th
// game (SettingEstimate.cpp works these out from the machine's rules). With the JAC-ins or the
// bonus-ins drawn: those without the Big games, below 0, above 3 a Big, JAC-ins above the bonus-ins
// drawn, or either above the Big games that won no bell.
// `rules` are the machine's whose Bigs were played (the standard machine's by default).
std::optional<ObservationFault> checkObservation(const Observation& observation,
                                                 const MachineRules& rules = kMachineRules);

using Prior = std::array<double, kSettingCount>;
inline constexpr Prior kUniformPrior{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

// A prior is six non-negative finite weights with a positive sum (they need not sum to 1).
std::optional<std::string> checkPrior(const Prior& prior);

struct SettingEstimate {
  std::array<double, kSettingCount> posterior{};  // settings 1..6, summing to 1
  int mostLikely = 0;                             // 1..6; the lowest of equally likely ones
  double expectedPayoutRate = 0;                  // the payout rate under the posterior
};

struct EstimateOutcome {
  std::optional<std::string> error;  // the observation is impossible under every setting
  SettingEstimate estimate;
};

// The observation and the prior must pass their checks; `figures` are the analysis's six
// settings for the player's skill-stop rate and hazushi.
EstimateOutcome estimateSetting(const Observation& observation,
                                const std::array<SettingFigures, kSettingCount>& figures,
                                const Prior& prior = kUniformPrior);

// The posterior from six log-likelihoods (-infinity for a setting that cannot give what was
// seen), normalised in logarithms, with the payout rate it expects from the six settings'
// rates. The prior must pass its check; an error when no setting is left.
EstimateOutcome posteriorOf(const std::array<double, kSettingCount>& logLikelihood,
                            const Prior& prior,
                            const std::array<double, kSettingCount>& payoutRates);

}  // namespace pachislot::analysis
