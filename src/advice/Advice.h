// The advice on a seen day, as the data window's panel 判断 and `pachislot-sim advise` show it:
// the posterior with the payout it expects and the chance of a setting paying more than it takes
// (analysis/PosteriorFigures.h); the net medals and yen of playing the games left, from a
// posterior-predictive simulation (a setting drawn from the posterior, the games left played from
// the day's state under it by the program's own machine, headless, and again), with their mean,
// its standard error and the 80 % range (10 % to 90 %); the further games until the reading names
// a setting and until it tells the high half from the low, from the same continuations, each read
// on by the day's sequence estimate; and the choice of the stopping rule (analysis/StopRule.h)
// with the values it weighed, in words.
//
// Yen are the main window's: a continuation buys lots of 50 medals for 1000 yen when its medals
// run out and changes the medals held (credit included) at the exchange rate at the end, so its
// yen are the balance at its end less the balance now.
//
// Blocking; a pure function of its arguments (the continuations draw their own streams, stream
// streamBase + k of the seed for continuation k), so a window may call it on a worker thread
// with copies of what it shows. Ownership: plain values in and out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advice/MachinePlay.h"
#include "advice/SeenDay.h"
#include "analysis/Analysis.h"
#include "analysis/PosteriorFigures.h"
#include "analysis/StopRule.h"
#include "machine/MachineDescription.h"

namespace pachislot::advice {

inline constexpr int kMaxContinuations = 1'000'000;
// Of the continuations of a day read over its hidden flags (a hidden day's), those read on for
// the games needed: the first this many (such a reading takes some microseconds a draw).
inline constexpr std::size_t kConcealedReadings = 100;

// A machine to move to other than a fresh one of the prior (a hall's free machine, read as the
// hall reads it): its posterior over settings 1..6 and the counted games the move costs. Moving is
// then worth what the stopping rule expects of that machine with the games left less the move's
// (at least 0: it need not be played), in place of the rule's fresh machine.
struct MoveOffer {
  std::array<double, kSettingCount> posterior{};
  int games = 0;  // 0..32767

  bool operator==(const MoveOffer&) const = default;
};

struct AdviceRequest {
  PlaySetup setup;
  analysis::Prior prior = analysis::kUniformPrior;  // the reading's start, and a fresh machine's
  // What is known of the day beside its draws (a day given as counts): six log-likelihoods added
  // to the reading's.
  std::array<double, kSettingCount> evidence{};
  int gamesLeft = 3000;      // counted games, 1..32767
  int continuations = 2000;  // 1..kMaxContinuations
  std::uint64_t seed = 1;
  std::uint64_t streamBase = 0;
  std::optional<MoveOffer> move;  // none: a fresh machine of the rule's prior
};

// A figure over the continuations. Quantiles by rank: p10 is the ⌈K / 10⌉-th smallest of K.
struct Spread {
  double mean = 0.0;
  double standardError = 0.0;  // of the mean
  double sd = 0.0;             // of one continuation
  double p10 = 0.0;
  double p50 = 0.0;
  double p90 = 0.0;
};

// Further counted games until the reading first holds (0 when it holds now); a quantile beyond
// the games left is none.
struct GamesNeeded {
  double reachedShare = 0.0;  // of the continuations, those where it held within the games left
  std::optional<int> p10;
  std::optional<int> median;
  std::optional<int> p90;
};

struct AdviceFigures {
  std::array<double, kSettingCount> posterior{};
  analysis::PosteriorFigures now;
  int gamesLeft = 0;
  int continuations = 0;
  long long gamesSeen = 0;  // counted games the reading has seen
  Spread netMedals;
  Spread yen;
  GamesNeeded toName;  // a setting named (3 to 1)
  GamesNeeded toHalf;  // high (4–6) told from low (1–3) at 9 to 1
  analysis::ChoiceValues choice;
  std::string words;
  // Per continuation, in the order played: its yen and its further games to a named setting and
  // to a told half (-1: not within the games left); the games for the continuations read on only
  // (all of them, or the first kConcealedReadings of a day read over its hidden flags).
  std::vector<double> yenOutcomes;
  std::vector<int> nameGames;
  std::vector<int> halfGames;
};

struct AdviceOutcome {
  std::optional<std::string> error;  // names the bad field; the figures are unset then
  AdviceFigures figures;
};

// `figures` are the six settings' at the request's style; `rule` the stopping rule of that style,
// prior and exchange rate (none: the figures without the choice and its words). Raises only what
// the game raises (a fault of the program).
AdviceOutcome advise(const MachineDescription& machine, const SeenDay& day,
                     const AdviceRequest& request,
                     const std::array<analysis::SettingFigures, kSettingCount>& figures,
                     const analysis::StopRule* rule);

// The posterior of settings 1..6 from the prior, the evidence and a reading's log-likelihoods;
// all zeros when no setting is left.
std::array<double, kSettingCount> posteriorFrom(const analysis::Prior& prior,
                                                const std::array<double, kSettingCount>& evidence,
                                                const std::array<double, kSettingCount>& reading);

}  // namespace pachislot::advice
