// What a posterior over the six settings says of going on at the machine, before any play: the
// payout rate it expects at the style played, Σ P(s) · payout(s), the chance that the machine
// stands at a setting paying more than it takes (a payout above 100 %), the net medals it expects
// a counted game, and the two tests of a reading the data window words: a setting named (the
// estimate's 3-to-1 lead, kNamingShare) and the high half (4–6) told from the low (1–3) at 9 to 1.
//
// Pure functions of their arguments; they allocate nothing. Threads: any.
#pragma once

#include <array>

#include "analysis/Analysis.h"

namespace pachislot::analysis {

// A half is told from the other once it holds this share of the posterior.
inline constexpr double kHalfShare = 0.9;

struct PosteriorFigures {
  double expectedPayout = 0;    // Σ P(s) · payout rate(s)
  double highPayoutChance = 0;  // Σ P(s) over the settings whose payout rate exceeds 1
  double medalsPerGame = 0;     // Σ P(s) · net medals per counted game(s)
  double highHalf = 0;          // P(4) + P(5) + P(6)
};

// `posterior` sums to 1; `figures` are the six settings' at the style played.
PosteriorFigures posteriorFigures(const std::array<double, kSettingCount>& posterior,
                                  const std::array<SettingFigures, kSettingCount>& figures);

// The reading names a setting: one holds kNamingShare or more.
bool namesSetting(const std::array<double, kSettingCount>& posterior) noexcept;
// The reading tells the halves apart: settings 4–6 or 1–3 together hold kHalfShare or more.
bool tellsHalf(const std::array<double, kSettingCount>& posterior) noexcept;

// The same two tests on log weights (the log of the prior plus the log-likelihood, -infinity for
// a setting ruled out, not all of them), for a reading tested at every game: the weights are
// normalised only where the test can hold, so that most tests take no exponential.
bool namesSettingByLog(const std::array<double, kSettingCount>& logWeights) noexcept;
bool tellsHalfByLog(const std::array<double, kSettingCount>& logWeights) noexcept;

}  // namespace pachislot::analysis
