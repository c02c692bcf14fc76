/*
 * Supplies the numbers for rating a player's day: a replay under the advisor's rule, the expected
 * yen of unplayed games and the log score of a setting guess. The three functions share no state.
 */
#include "advice/QuitScore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "advice/Advice.h"

namespace pachislot::advice {

AdvisorReplay replayAdvisor(const MachineDescription& machine, const DayState& start,
                            const UniformRandom& stream, const analysis::StopRule& rule,
                            const analysis::SequenceEstimator& fresh, const analysis::Prior& prior,
                            int playerGames, int unplayedGames, int lookGames) {
  AdvisorReplay replay;
  MachinePlay play(machine, start, stream);
  analysis::SequenceEstimator reading = fresh;
  std::size_t taken = 0;
  const int dayGames = playerGames + std::max(unplayedGames, 0);
  while (replay.games < playerGames) {
    const auto log = play.log();
    for (; taken < log.size(); ++taken) {
      if (const auto fault = reading.add(log[taken])) {
        throw std::runtime_error("the day's draw cannot be read: " + fault->reason);
      }
    }
    const auto posterior = posteriorFrom(prior, {}, reading.logLikelihood());
    // The rule is told the games left of the whole day, unplayed ones included, although the
    // replay itself stops at the player's games.
    const analysis::ChoiceValues values =
        rule.choose(posterior, dayGames - replay.games, play.purse().medals());
    if (values.choice != analysis::Choice::Continue) {
      replay.quit = true;
      break;
    }
    // The last stretch is cut short: 250 player games with looks of 100 are played as 100, 100 and
    // 50.
    const int games = std::min(std::max(lookGames, 1), playerGames - replay.games);
    play.play(games);
    replay.games += games;
  }
  replay.yen = play.balance() - play.startBalance();
  return replay;
}

// For example, 0.5 medals per game over 1000 games at rate 5 give 10000 yen.
double unplayedYen(const analysis::SettingFigures& figures, int games, double exchangeRate) {
  return figures.medalsPerGame * games * 100.0 / exchangeRate;
}

double guessLogScore(const std::array<double, kSettingCount>& posterior, const SettingGuess& guess,
                     int setting) {
  double total = 0.0;
  double chance = 0.0;
  for (int s = 1; s <= kSettingCount; ++s) {
    const double p = posterior[static_cast<std::size_t>(s - 1)];
    total += p;
    if (guess.covers(s)) chance += p;
  }
  if (total > 0.0) chance /= total;
  // A chance of 0.6 scores ln 0.6 if the guess held and ln 0.4 if it missed. The floor replaces
  // the minus infinity of ln 0.
  return std::max(kLogScoreFloor, std::log(guess.covers(setting) ? chance : 1.0 - chance));
}

}  // namespace pachislot::advice
