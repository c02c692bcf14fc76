// The hall's priors by name: the numbers each stands for and what they give at the machine, and a
// prior read by its name as well as by its weights.
#include "analysis/PriorPresets.h"

#include <gtest/gtest.h>

#include <numeric>

#include "analysis/Analysis.h"
#include "analysis/PosteriorFigures.h"
#include "machine/StandardMachine.h"

namespace pachislot::analysis {
namespace {

struct PresetCase {
  const char* key;
  const char* name;
  double highShare;      // settings 5 and 6 together
  double fullStop;       // the machines' mean payout at full skill stop
  double stop80Hazushi;  // at stop 80 with hazushi 20
};

// The high shares follow from the weights: normal gives (1.5 + 1) / 100 = 0.025, event (10 + 10) /
// 100 = 0.20, and uniform 2 / 6.
const PresetCase kCases[] = {
    {"uniform", "一様", 2.0 / 6.0, 1.04355, 0.97117},
    {"normal", "通常営業", 0.025, 0.98709, 0.91773},
    {"event", "イベント日", 0.20, 1.02242, 0.95117},
};

TEST(PriorPresetsTest, EachPresetHoldsTheSharesItsWordsGive) {
  const auto full = analyse(standardMachine(), {});
  const auto stop80 = analyse(standardMachine(), {80, 20});
  // The figures mean something only when the analysis succeeded, so an error ends the test before
  // they are read.
  ASSERT_FALSE(full.error);
  ASSERT_FALSE(stop80.error);
  for (const PresetCase& c : kCases) {
    SCOPED_TRACE(c.key);
    const PriorPreset* preset = findPriorPreset(c.key);
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(preset->name, c.name);
    // The same pointer is expected, not just equal weights: key and display name lead to one
    // entry.
    EXPECT_EQ(findPriorPreset(c.name), preset);
    const Prior& w = preset->weights;
    const double sum = std::accumulate(w.begin(), w.end(), 0.0);
    std::array<double, kSettingCount> share{};
    // Weights need not sum to 1 (uniform sums to 6, the others to 100), while posteriorFigures is
    // given shares.
    for (std::size_t s = 0; s < share.size(); ++s) share[s] = w[s] / sum;
    EXPECT_NEAR(share[4] + share[5], c.highShare, 1e-12);
    // The expected payouts are written to five decimals, so half of the last digit is the
    // tolerance.
    EXPECT_NEAR(posteriorFigures(share, full.figures).expectedPayout, c.fullStop, 5e-6);
    EXPECT_NEAR(posteriorFigures(share, stop80.figures).expectedPayout, c.stop80Hazushi, 5e-6);
  }
}

TEST(PriorPresetsTest, TheNormalAndEventDaysWeighPercentOfTheMachines) {
  for (const char* key : {"normal", "event"}) {
    const Prior& w = findPriorPreset(key)->weights;
    EXPECT_DOUBLE_EQ(std::accumulate(w.begin(), w.end(), 0.0), 100.0) << key;
    // checkPrior answers with a complaint, so false here means the weights are accepted.
    EXPECT_FALSE(checkPrior(w)) << key;
  }
}

// Blanks around a name are dropped, but otherwise the whole name must match: another case
// ("Normal") or a mere beginning ("通常") is refused.
TEST(PriorPresetsTest, APriorReadsByItsNameOrByItsWeights) {
  struct ReadCase {
    const char* text;
    std::optional<Prior> prior;
  };
  const ReadCase cases[] = {
      {"normal", Prior{55, 25, 12, 5.5, 1.5, 1}},
      {" 通常営業 ", Prior{55, 25, 12, 5.5, 1.5, 1}},
      {"イベント日", Prior{30, 20, 15, 15, 10, 10}},
      {"uniform", Prior{1, 1, 1, 1, 1, 1}},
      {"1,1,1,1,2,2", Prior{1, 1, 1, 1, 2, 2}},
      {"Normal", std::nullopt},
      {"通常", std::nullopt},
      {"1,1,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const PriorReading reading = readPriorChoice(c.text);
    EXPECT_EQ(reading.prior, c.prior);
    // Exactly one of the two is filled: a refused text has a reason, an accepted one has none.
    EXPECT_EQ(reading.error.empty(), c.prior.has_value());
  }
  // The two refusals differ: a word that names no preset is answered with the presets on offer, a
  // list of the wrong length with the number of weights needed.
  EXPECT_NE(readPriorChoice("Normal").error.find("event (イベント日)"), std::string::npos);
  EXPECT_NE(readPriorChoice("1,1,1").error.find("six weights"), std::string::npos);
}

}  // namespace
}  // namespace pachislot::analysis
