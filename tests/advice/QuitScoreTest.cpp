// A hidden day's quit decision scored: the advisor replayed on the day's own stream plays the very
// games the day would have, up to its stop and never past the player's; the unplayed games' exact
// yen; the guess's log score.
#include "advice/QuitScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "advice/AdviceTestSupport.h"
#include "advice/ReadingPaths.h"
#include "analysis/PriorPresets.h"

namespace pachislot::advice {
namespace {

using testing::freshReading;

const analysis::StopRule& ruleAt(const analysis::Prior& prior) {
  static std::map<std::vector<double>, analysis::StopRule> rules;
  const std::vector<double> key(prior.begin(), prior.end());
  auto found = rules.find(key);
  if (found == rules.end()) {
    PathsSetup paths;
    paths.games = 1500;
    paths.paths = 16;
    paths.readPaths = 8;
    analysis::StopSetup stop;
    stop.fresh = prior;
    stop.exchangeRate = 5.0;  // 等価: a machine paying more than it takes is worth playing
    found = rules.emplace(key, *makeStopRule(standardMachine(), paths, stop).rule).first;
  }
  return found->second;
}

TEST(QuitScoreTest, TheAdvisorPlaysTheDaysOwnGamesUpToItsStopAndNeverPastThePlayers) {
  struct Case {
    int setting;
    const analysis::Prior* prior;
    int playerGames;
    bool quits;  // as the rule decides on this day
  } cases[] = {
      {6, &analysis::kPriorPresets[2].weights, 350, false},
      {1, &analysis::kPriorPresets[1].weights, 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    UniformRandom stream;
    stream.seed(31, static_cast<std::uint64_t>(c.setting));
    const MachinePlay fresh(standardMachine(), PlaySetup{{}, "5"}, c.setting, stream);
    const DayState start = fresh.day().state();
    const AdvisorReplay replay =
        replayAdvisor(standardMachine(), start, stream, ruleAt(*c.prior), freshReading(), *c.prior,
                      c.playerGames, 1700 - c.playerGames);
    EXPECT_EQ(replay.quit, c.quits) << replay.games;
    EXPECT_LE(replay.games, c.playerGames);
    EXPECT_EQ(replay.games == c.playerGames, !replay.quit);
    EXPECT_EQ(replay.games % 100 == 0 || replay.games == c.playerGames, true);
    // The same games the day plays from its start on its stream.
    MachinePlay day(standardMachine(), start, stream);
    if (replay.games > 0) day.play(replay.games);
    EXPECT_DOUBLE_EQ(replay.yen, day.balance() - day.startBalance());
  }
}

TEST(QuitScoreTest, TheUnplayedGamesAreWorthTheirExactMedalsAtTheExchangeRate) {
  const auto& figures = testing::figuresAt({});
  EXPECT_DOUBLE_EQ(unplayedYen(figures[0], 1000, 7.0), figures[0].medalsPerGame * 1000 * 100 / 7.0);
  EXPECT_LT(unplayedYen(figures[0], 1000, 7.0), 0.0) << "setting 1 loses";
  EXPECT_GT(unplayedYen(figures[5], 1000, 5.0), 0.0) << "setting 6 at full skill wins";
  EXPECT_EQ(unplayedYen(figures[5], 0, 5.0), 0.0);
}

TEST(QuitScoreTest, TheGuessIsScoredAsAForecastThatItHolds) {
  const std::array<double, kSettingCount> posterior{0.1, 0.1, 0.1, 0.1, 0.2, 0.4};
  struct Case {
    SettingGuess guess;
    int setting;
    double score;
  } cases[] = {
      {SettingGuess::of(6), 6, std::log(0.4)},  {SettingGuess::of(6), 5, std::log(0.6)},
      {SettingGuess::of(1), 1, std::log(0.1)},  {SettingGuess::high(), 5, std::log(0.7)},
      {SettingGuess::high(), 2, std::log(0.3)}, {SettingGuess::low(), 3, std::log(0.3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guess.key() + " at " + std::to_string(c.setting));
    EXPECT_NEAR(guessLogScore(posterior, c.guess, c.setting), c.score, 1e-12);
  }
  // A posterior not summing to 1 is taken as its shares; a sure guess that misses scores the floor.
  const std::array<double, kSettingCount> twice{0.2, 0.2, 0.2, 0.2, 0.4, 0.8};
  EXPECT_NEAR(guessLogScore(twice, SettingGuess::of(6), 6), std::log(0.4), 1e-12);
  const std::array<double, kSettingCount> sure{0, 0, 0, 0, 0, 1};
  EXPECT_EQ(guessLogScore(sure, SettingGuess::of(6), 5), kLogScoreFloor);
  EXPECT_NEAR(kLogScoreFloor, std::log(1e-12), 1e-12);
  EXPECT_EQ(guessLogScore(sure, SettingGuess::of(6), 6), 0.0);
}

}  // namespace
}  // namespace pachislot::advice
