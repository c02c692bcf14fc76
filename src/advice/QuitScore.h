// A hidden day's quit decision scored against the truth, which practice alone can reveal: the yen
// the player made, the yen the advisor's stopping rule makes on the same day (the machine as it
// stood at the day's start, on the same random stream) up to the player's games, and the exact
// expected yen of the games the player left unplayed at the true setting; and the guess's log
// score from the posterior the player chose.
//
// The advisor looks every lookGames counted games with the day's games left (the player's games
// and the games left unplayed) and stops at its first ヤメ or 移動 (a move leaves this machine;
// what a fresh one would have made is no part of this day), and never plays past the player's
// games. It reads the draws as they fell, its bonus draws included. The unplayed games' yen are
// their exact expected net medals (the exact analysis at the true setting and the style played)
// changed at the exchange rate: what going on was worth, were the setting known.
//
// The log score rates the guess as a forecast that it holds, at the chance the posterior gives it
// (the setting, or the half, guessed): ln p where it held, ln (1 − p) where not; 0 is the best.
// It is never below kLogScoreFloor (a chance of 10^-12): a guess the posterior gave no chance, or
// all of it, and missed, scores that, so that one such day leaves the averages numbers.
//
// Ownership: plain values. Threads: any; the functions keep nothing. Raises what the game raises.
#pragma once

#include <array>
#include <optional>

#include "advice/MachinePlay.h"
#include "analysis/Analysis.h"
#include "analysis/SequenceEstimate.h"
#include "analysis/StopRule.h"
#include "player/DayState.h"
#include "record/Practice.h"

namespace pachislot::advice {

struct AdvisorReplay {
  double yen = 0.0;   // the advisor's balance at its end less the day's at its start
  int games = 0;      // counted games it played
  bool quit = false;  // it stopped before the player's games
};

// Plays the day again from `start` on `stream` under the rule. `fresh` reads the draws from the
// state's start; `prior` is the reading's start.
AdvisorReplay replayAdvisor(const MachineDescription& machine, const DayState& start,
                            const UniformRandom& stream, const analysis::StopRule& rule,
                            const analysis::SequenceEstimator& fresh, const analysis::Prior& prior,
                            int playerGames, int unplayedGames, int lookGames = 100);

// The exact expected yen of `games` counted games at the setting whose figures these are, the
// medals changed at `exchangeRate` medals per 100 yen.
double unplayedYen(const analysis::SettingFigures& figures, int games, double exchangeRate);

inline constexpr double kLogScoreFloor = -27.631021115928547;  // ln 10^-12

// The log score of `guess` at `posterior` against the true `setting` (1..6).
double guessLogScore(const std::array<double, kSettingCount>& posterior, const SettingGuess& guess,
                     int setting);

}  // namespace pachislot::advice
