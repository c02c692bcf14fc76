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

TEST(PracticeTest, TheEstimateAnswersThePlayersOwnQuestion) {
  // Low adds up to 0.2 and high to 0.8, with setting 5 on top. The same estimate therefore answers
  // 5 to a guess of one setting and high to a guess of a half.
  const Posterior leansFive{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};
  const Posterior leansLow{0.3, 0.2, 0.1, 0.2, 0.1, 0.1};  // setting 1 most likely, low 0.6
  const Posterior even{0.1, 0.2, 0.2, 0.2, 0.2, 0.1};      // halves 0.5 each, 2..5 tie
  struct Case {
    const char* what;
    PracticeDay day;
    bool hit;
    std::optional<bool> estimateHit;
  };
  // The estimate is judged on the kind of question the player chose. On a true 4 it is wrong when
  // the player named one setting, as it says 5, but right when the player said high. The player's
  // own hit does not enter into it: with the even posterior and a true 3, high misses while the
  // estimate's low hits.
  const Case cases[] = {
      {"a setting guessed right, the estimate right", dayOf(5, SettingGuess::of(5), leansFive),
       true, true},
      {"a setting guessed wrong, the estimate right", dayOf(5, SettingGuess::of(4), leansFive),
       false, true},
      {"a setting guessed right, the estimate wrong", dayOf(4, SettingGuess::of(4), leansFive),
       true, false},
      {"high guessed on a 4, the estimate says high too", dayOf(4, SettingGuess::high(), leansFive),
       true, true},
      {"high guessed on a 3, the estimate says high: both wrong",
       dayOf(3, SettingGuess::high(), leansFive), false, false},
      {"low guessed on a 6, the estimate says low", dayOf(6, SettingGuess::low(), leansLow), false,
       false},
      {"low guessed on a 2, the estimate says low", dayOf(2, SettingGuess::low(), leansLow), true,
       true},
      {"even halves answer low", dayOf(3, SettingGuess::high(), even), false, true},
      {"tied settings answer the lowest", dayOf(2, SettingGuess::of(2), even), true, true},
      {"no estimate", dayOf(2, SettingGuess::of(2), std::nullopt), true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.day.hit(), c.hit);
    EXPECT_EQ(c.day.estimateHit(), c.estimateHit);
  }
  // Settings 2 to 5 share 0.2, and the lowest of them is taken, so a tie has one fixed answer.
  EXPECT_EQ(mostLikelySetting(even), 2);
  EXPECT_EQ(mostLikelySetting(leansFive), 5);
  // This is the probability given to the true setting 4, not to the guessed 1.
  EXPECT_DOUBLE_EQ(*dayOf(4, SettingGuess::of(1), leansFive).truePosterior(), 0.2);
  EXPECT_FALSE(dayOf(4, SettingGuess::of(1), std::nullopt).truePosterior().has_value());
}

TEST(PracticeTest, TotalsCountThePlayersHitsOverAllDaysAndTheEstimatesOverThoseWithOne) {
  const Posterior leansFive{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};
  const std::vector<PracticeDay> days = {
      dayOf(5, SettingGuess::of(5), leansFive),      // player right, estimate right (exact)
      dayOf(4, SettingGuess::high(), leansFive),     // player right, estimate right (half)
      dayOf(1, SettingGuess::of(2), leansFive),      // both wrong
      dayOf(2, SettingGuess::low(), std::nullopt)};  // player right, no estimate
  const PracticeTotals totals = practiceTotals(days);
  EXPECT_EQ(totals.days, 4);
  EXPECT_EQ(totals.hits, 3);
  // The fourth day has no posterior. It counts for the player's rate, 3 of 4, but stays out of
  // each of the estimate's rates, which divide by 3.
  EXPECT_EQ(totals.estimated, 3);
  EXPECT_EQ(totals.estimateHits, 2);
  // Exact asks whether the most likely setting was the true one, whatever the question. The second
  // day hits on high but has 5 for a true 4, so only the first day counts.
  EXPECT_EQ(totals.estimateExact, 1);
  EXPECT_DOUBLE_EQ(*totals.hitRate(), 0.75);
  EXPECT_DOUBLE_EQ(*totals.estimateHitRate(), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(*totals.estimateExactRate(), 1.0 / 3.0);
  // The mean takes the probability of each day's true setting: 0.4 for 5, 0.2 for 4 and 0.05 for
  // 1.
  EXPECT_DOUBLE_EQ(*totals.meanTruePosterior(), (0.4 + 0.2 + 0.05) / 3.0);

  // Without days every rate is empty, since there is nothing to divide by.
  const PracticeTotals none = practiceTotals({});
  EXPECT_EQ(none.days, 0);
  EXPECT_FALSE(none.hitRate().has_value());
  EXPECT_FALSE(none.estimateHitRate().has_value());
  EXPECT_FALSE(none.meanTruePosterior().has_value());
}

TEST(PracticeTest, WeightsAreKeptAsTextAndReadBackOnlyWhenSixNumbers) {
  const std::array<double, kKeptSettings> hall{35, 25, 20, 10, 6, 4};
  EXPECT_EQ(weightsText(hall), "35,25,20,10,6,4");
  EXPECT_EQ(readWeightsText("35,25,20,10,6,4"), hall);
  // Fractions must come back as exactly the same doubles, and zero is allowed as a weight. The
  // weights need not add up to any fixed sum.
  const std::array<double, kKeptSettings> reals{0.5, 1.25, 0, 0, 0, 1e-3};
  EXPECT_EQ(readWeightsText(weightsText(reals)), reals);
  // Refused are five or seven numbers, a word, a negative weight, an empty field, a trailing comma
  // and a number too large for a double. A bad text gives no weights at all, not a partly filled
  // set.
  for (const char* bad : {"", "1,1,1,1,1", "1,1,1,1,1,1,1", "1,1,1,1,1,x", "1,1,1,-1,1,1",
                          "1,,1,1,1,1", "1,1,1,1,1,1,", "1e999,1,1,1,1,1"}) {
    EXPECT_FALSE(readWeightsText(bad).has_value()) << "'" << bad << "'";
  }
  // Even means that all six are equal, whatever their size, so threes count as even just like
  // ones.
  EXPECT_TRUE(evenWeights({1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(evenWeights({3, 3, 3, 3, 3, 3}));
  EXPECT_FALSE(evenWeights(hall));
}

}  // namespace
}  // namespace pachislot
