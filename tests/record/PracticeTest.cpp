// The values of practice at reading the setting: a guess names its settings and is kept by a key
// that reads back; a day's hit and the estimate's hit on the player's own question; the totals
// behind the two hit rates; the weights as kept text.
#include "record/Practice.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace pachislot {
namespace {

using Posterior = std::array<double, kKeptSettings>;

TEST(PracticeTest, AGuessNamesItsSettingsAndReadsBackFromItsKey) {
  struct Case {
    SettingGuess guess;
    int first;
    int last;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {SettingGuess::of(1), 1, 1, "1", "設定1"},
      {SettingGuess::of(4), 4, 4, "4", "設定4"},
      {SettingGuess::of(6), 6, 6, "6", "設定6"},
      {SettingGuess::low(), 1, 3, "low", "低設定 (1–3)"},
      {SettingGuess::high(), 4, 6, "high", "高設定 (4–6)"},
  };
  // Each case goes both ways, from guess to key and from key to guess, and covers() is tried on
  // all settings, so both ends of a range are included and nothing beyond them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.guess.first(), c.first);
    EXPECT_EQ(c.guess.last(), c.last);
    for (int s = 1; s <= kKeptSettings; ++s) {
      EXPECT_EQ(c.guess.covers(s), s >= c.first && s <= c.last) << s;
    }
    EXPECT_EQ(c.guess.key(), c.key);
    EXPECT_EQ(c.guess.text(), c.text);
    EXPECT_EQ(SettingGuess::fromKey(c.key), c.guess);
  }
  // A key has to match exactly: another case, a trailing space or a number outside 1 to 6 is
  // refused. Text gives an empty optional, whereas a bad number passed to of() throws.
  for (const char* bad : {"", "0", "7", "12", "Low", "high ", "4 "}) {
    EXPECT_FALSE(SettingGuess::fromKey(bad).has_value()) << "'" << bad << "'";
  }
  EXPECT_THROW(SettingGuess::of(0), std::invalid_argument);
  EXPECT_THROW(SettingGuess::of(7), std::invalid_argument);
}

// The most likely setting is filled in only together with a posterior, so a day without an
// estimate carries neither.
PracticeDay dayOf(int setting, SettingGuess guess, std::optional<Posterior> posterior) {
  PracticeDay day;
  day.setting = setting;
  day.guess = guess;
  day.posterior = posterior;
  if (posterior) day.mostLikely = mostLikelySetting(*posterior);
  return day;
}

// The estimate answers only what it names at 3 to 1 against the rest (kEstimateNamingShare): a
// setting for a guess of one, a half for a guess of a half. A flat, tied or merely leaning
// posterior names nothing and is no hit, whatever its likeliest setting.
TEST(PracticeTest, TheEstimateAnswersThePlayersOwnQuestionOnlyWithWhatItNames) {
  const Posterior strongFive{0.01, 0.01, 0.01, 0.02, 0.9, 0.05};
  const Posterior leansFive{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};  // high 0.8, no setting at 3/4
  const Posterior leansLow{0.3, 0.2, 0.1, 0.2, 0.1, 0.1};     // setting 1 likeliest, low 0.6
  const Posterior even{0.1, 0.2, 0.2, 0.2, 0.2, 0.1};         // halves 0.5 each, 2..5 tie
  const Posterior flat{1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
  const Posterior tie{0.0, 0.5, 0.0, 0.5, 0.0, 0.0};
  const Posterior sixAt{0.05, 0.05, 0.05, 0.05, 0.05, 0.75};
  const Posterior sixBelow{0.05, 0.05, 0.05, 0.05, 0.0501, 0.7499};
  const Posterior lowAt{0.25, 0.25, 0.25, 0.1, 0.1, 0.05};
  const Posterior lowBelow{0.25, 0.25, 0.2499, 0.1001, 0.1, 0.05};
  struct Case {
    const char* what;
    PracticeDay day;
    bool hit;
    std::optional<bool> estimateHit;
    std::optional<SettingGuess> answer;
  };
  const Case cases[] = {
      {"a setting guessed right, the estimate names it", dayOf(5, SettingGuess::of(5), strongFive),
       true, true, SettingGuess::of(5)},
      {"a setting guessed wrong, the estimate names the true one",
       dayOf(5, SettingGuess::of(4), strongFive), false, true, SettingGuess::of(5)},
      {"a setting guessed right, the estimate names another",
       dayOf(4, SettingGuess::of(4), strongFive), true, false, SettingGuess::of(5)},
      {"a leaning estimate names no setting, not even its likeliest true one",
       dayOf(5, SettingGuess::of(5), leansFive), true, false, std::nullopt},
      {"high guessed on a 4, the estimate names high", dayOf(4, SettingGuess::high(), leansFive),
       true, true, SettingGuess::high()},
      {"high guessed on a 3, the estimate names high: both wrong",
       dayOf(3, SettingGuess::high(), leansFive), false, false, SettingGuess::high()},
      {"a low half below 3 to 1 names no half", dayOf(2, SettingGuess::low(), leansLow), true,
       false, std::nullopt},
      {"even halves name neither", dayOf(2, SettingGuess::low(), even), true, false, std::nullopt},
      {"even halves name neither, high asked", dayOf(3, SettingGuess::high(), even), false, false,
       std::nullopt},
      {"a flat estimate names no setting", dayOf(1, SettingGuess::of(1), flat), true, false,
       std::nullopt},
      {"a flat estimate names no half", dayOf(1, SettingGuess::low(), flat), true, false,
       std::nullopt},
      {"a tie names nothing", dayOf(2, SettingGuess::of(2), tie), true, false, std::nullopt},
      {"the naming share itself names the setting", dayOf(6, SettingGuess::of(6), sixAt), true,
       true, SettingGuess::of(6)},
      {"just below it nothing is named", dayOf(6, SettingGuess::of(6), sixBelow), true, false,
       std::nullopt},
      {"the naming share itself names the half", dayOf(2, SettingGuess::low(), lowAt), true, true,
       SettingGuess::low()},
      {"just below it no half is named", dayOf(2, SettingGuess::low(), lowBelow), true, false,
       std::nullopt},
      {"no estimate", dayOf(2, SettingGuess::of(2), std::nullopt), true, std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.day.hit(), c.hit);
    EXPECT_EQ(c.day.estimateHit(), c.estimateHit);
    EXPECT_EQ(c.day.estimateAnswer(), c.answer);
  }
  EXPECT_EQ(mostLikelySetting(even), 2);
  EXPECT_EQ(mostLikelySetting(leansFive), 5);
  EXPECT_DOUBLE_EQ(*dayOf(4, SettingGuess::of(1), leansFive).truePosterior(), 0.2);
  EXPECT_FALSE(dayOf(4, SettingGuess::of(1), std::nullopt).truePosterior().has_value());
}

// The estimate's hit rate counts every day with an estimate, and only its named answers as hits:
// days too short to name anything (a flat posterior) add no hit.
TEST(PracticeTest, TotalsCountThePlayersHitsOverAllDaysAndTheEstimatesOverThoseWithOne) {
  const Posterior strongFive{0.01, 0.01, 0.01, 0.02, 0.9, 0.05};
  const Posterior leansFive{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};
  const Posterior flat{1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6};
  const std::vector<PracticeDay> days = {
      dayOf(5, SettingGuess::of(5), strongFive),    // player right, estimate named 5: right, exact
      dayOf(4, SettingGuess::high(), leansFive),    // player right, estimate named high: right
      dayOf(1, SettingGuess::of(2), leansFive),     // player wrong, estimate named nothing
      dayOf(2, SettingGuess::low(), std::nullopt),  // player right, no estimate
      dayOf(1, SettingGuess::of(1), flat)};         // player right, a day too short to name
  const PracticeTotals totals = practiceTotals(days);
  EXPECT_EQ(totals.days, 5);
  EXPECT_EQ(totals.hits, 4);
  EXPECT_EQ(totals.estimated, 4);
  EXPECT_EQ(totals.estimateAnswered, 2);
  EXPECT_EQ(totals.estimateHits, 2);
  EXPECT_EQ(totals.estimateExact, 1);
  EXPECT_DOUBLE_EQ(*totals.hitRate(), 0.8);
  EXPECT_DOUBLE_EQ(*totals.estimateHitRate(), 0.5);
  EXPECT_DOUBLE_EQ(*totals.estimateExactRate(), 0.25);
  EXPECT_DOUBLE_EQ(*totals.meanTruePosterior(), (0.9 + 0.2 + 0.05 + 1.0 / 6) / 4.0);

  const PracticeTotals none = practiceTotals({});
  EXPECT_EQ(none.days, 0);
  EXPECT_FALSE(none.hitRate().has_value());
  EXPECT_FALSE(none.estimateHitRate().has_value());
  EXPECT_FALSE(none.meanTruePosterior().has_value());
}

TEST(PracticeTest, TheScoresAverageOverTheDaysThatHaveThem) {
  std::vector<PracticeDay> days(4, dayOf(3, SettingGuess::of(3), std::nullopt));
  days[0].playerYen = -1000;
  days[0].advisorYen = 500;
  days[0].unplayedYen = -300;
  days[1].playerYen = 3000;
  days[1].advisorYen = -1500;
  days[1].unplayedYen = 100;
  days[2].playerYen = 99999;  // an advisor's yen missing: not scored
  days[0].logScore = -0.5;
  days[0].estimateLogScore = -0.25;
  days[3].logScore = -1.5;
  days[3].estimateLogScore = -2.25;
  days[1].logScore = -7;  // the estimate's missing: not scored
  const PracticeTotals totals = practiceTotals(days);
  EXPECT_EQ(totals.quitScored, 2);
  EXPECT_DOUBLE_EQ(*totals.meanPlayerYen(), 1000.0);
  EXPECT_DOUBLE_EQ(*totals.meanAdvisorYen(), -500.0);
  EXPECT_DOUBLE_EQ(*totals.meanUnplayedYen(), -100.0);
  EXPECT_EQ(totals.logScored, 2);
  EXPECT_DOUBLE_EQ(*totals.meanLogScore(), -1.0);
  EXPECT_DOUBLE_EQ(*totals.meanEstimateLogScore(), -1.25);
  const PracticeTotals none = practiceTotals({});
  EXPECT_FALSE(none.meanPlayerYen());
  EXPECT_FALSE(none.meanLogScore());
}

TEST(PracticeTest, APosteriorAnswersWithItsMostLikelySettingOrHalf) {
  const Posterior leansFive{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};
  const Posterior lowish{0.3, 0.1, 0.15, 0.15, 0.2, 0.1};
  const Posterior even{0.25, 0.25, 0.0, 0.0, 0.25, 0.25};
  EXPECT_EQ(posteriorAnswer(leansFive, SettingGuess::Kind::Setting), SettingGuess::of(5));
  EXPECT_EQ(posteriorAnswer(leansFive, SettingGuess::Kind::High), SettingGuess::high());
  EXPECT_EQ(posteriorAnswer(leansFive, SettingGuess::Kind::Low), SettingGuess::high());
  EXPECT_EQ(posteriorAnswer(lowish, SettingGuess::Kind::High), SettingGuess::low());
  EXPECT_EQ(posteriorAnswer(lowish, SettingGuess::Kind::Setting), SettingGuess::of(1));
  EXPECT_EQ(posteriorAnswer(even, SettingGuess::Kind::High), SettingGuess::low()) << "a tie";
  EXPECT_EQ(posteriorAnswer(even, SettingGuess::Kind::Setting), SettingGuess::of(1));
}

TEST(PracticeTest, WeightsAreKeptAsTextAndReadBackOnlyWhenSixNumbers) {
  const std::array<double, kKeptSettings> hall{35, 25, 20, 10, 6, 4};
  EXPECT_EQ(weightsText(hall), "35,25,20,10,6,4");
  EXPECT_EQ(readWeightsText("35,25,20,10,6,4"), hall);
  const std::array<double, kKeptSettings> reals{0.5, 1.25, 0, 0, 0, 1e-3};
  EXPECT_EQ(weightsText(reals), "0.5,1.25,0,0,0,0.001");
  EXPECT_EQ(readWeightsText(weightsText(reals)), reals);
  // Each weight in the shortest text that reads back to it exactly, as `--prior` reads it.
  const std::array<double, kKeptSettings> awkward{0.1 + 0.2, 1.0 / 3, 1e-7, 1e21, 2, 0};
  EXPECT_EQ(readWeightsText(weightsText(awkward)), awkward) << weightsText(awkward);
  EXPECT_EQ(weightsText({0, 0, 0, 0, 1, 0}), "0,0,0,0,1,0");
  // The form an earlier version kept them in still reads.
  EXPECT_EQ(readWeightsText("1E-05,1,1,1,1,1"),
            (std::array<double, kKeptSettings>{1e-5, 1, 1, 1, 1, 1}));
  for (const char* bad : {"", "1,1,1,1,1", "1,1,1,1,1,1,1", "1,1,1,1,1,x", "1,1,1,-1,1,1",
                          "1,,1,1,1,1", "1,1,1,1,1,1,", "1e999,1,1,1,1,1"}) {
    EXPECT_FALSE(readWeightsText(bad).has_value()) << "'" << bad << "'";
  }
  EXPECT_TRUE(evenWeights({1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(evenWeights({3, 3, 3, 3, 3, 3}));
  EXPECT_FALSE(evenWeights(hall));
}

}  // namespace
}  // namespace pachislot
