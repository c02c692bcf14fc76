// The setting of a hidden day drawn from six weights: over many draws each setting comes as often
// as its weight says (Pearson's chi-square against the textbook critical value), a setting of
// weight 0 never comes, each draw takes one value of the stream and falls where that value lies
// among the running sums of the weights, and weights the estimate would refuse as its prior are
// refused before anything is drawn.
#include "analysis/SettingDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>

namespace pachislot::analysis {
namespace {

// Gives the 24-bit values it is told, one a draw.
class BitsSource final : public RandomSource {
 public:
  std::deque<std::uint32_t> bits;
  std::uint32_t next24() override {
    if (bits.empty()) throw std::logic_error("no value left");
    const std::uint32_t value = bits.front();
    bits.pop_front();
    return value;
  }
};

// Upper 0.1 % points of the chi-square distribution, by degrees of freedom 1..5 (textbook
// tables): a sound draw passes at a fixed seed with room to spare.
constexpr double kChiSquare999[] = {10.828, 13.816, 16.266, 18.467, 20.515};

struct DrawCase {
  const char* what;
  Prior weights;
};

TEST(SettingDrawTest, ManyDrawsFollowTheWeights) {
  const DrawCase cases[] = {
      {"every setting as likely", kUniformPrior},
      {"a hall of low settings", {35, 25, 20, 10, 6, 4}},
      {"a hall of high settings, weights not summing to 1", {0.5, 0.5, 1, 2, 4, 8}},
      {"two settings only", {0, 1, 0, 3, 0, 0}},
  };
  constexpr int kDraws = 120000;
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    UniformRandom random;
    random.seed(20261220, 3);
    std::array<int, kSettingCount> seen{};
    for (int i = 0; i < kDraws; ++i) {
      const int setting = drawSetting(c.weights, random);
      ASSERT_GE(setting, 1);
      ASSERT_LE(setting, kSettingCount);
      ++seen[static_cast<std::size_t>(setting - 1)];
    }
    double sum = 0.0;
    for (const double weight : c.weights) sum += weight;
    double chiSquare = 0.0;
    int cells = 0;
    for (std::size_t s = 0; s < seen.size(); ++s) {
      if (c.weights[s] == 0.0) {
        EXPECT_EQ(seen[s], 0) << "setting " << s + 1 << " has no weight";
        continue;
      }
      const double expected = kDraws * c.weights[s] / sum;
      chiSquare += (seen[s] - expected) * (seen[s] - expected) / expected;
      ++cells;
    }
    EXPECT_LT(chiSquare, kChiSquare999[cells - 2]) << cells - 1 << " degrees of freedom";
  }
}

// The draw is not merely spread out: one setting favoured shows up as favoured.
TEST(SettingDrawTest, AHeavySettingIsDrawnMostOfTheTime) {
  UniformRandom random;
  random.seed(7);
  int sixes = 0;
  for (int i = 0; i < 10000; ++i) sixes += drawSetting({1, 1, 1, 1, 1, 95}, random) == 6 ? 1 : 0;
  EXPECT_NEAR(sixes / 10000.0, 0.95, 0.01);
}

// A value k / 2^24 falls on the setting whose share of the running sums holds it.
TEST(SettingDrawTest, EachValueFallsOnTheSettingWhoseShareHoldsIt) {
  constexpr std::uint32_t kTop = (1u << 24) - 1;
  constexpr std::uint32_t kSixth = (1u << 24) / 6;  // 2796202: just below 1/6
  struct Case {
    const char* what;
    Prior weights;
    std::uint32_t bits;
    int setting;
  };
  const Case cases[] = {
      {"0 is the first setting", kUniformPrior, 0, 1},
      {"just below 1/6 is still setting 1", kUniformPrior, kSixth, 1},
      {"just above 1/6 is setting 2", kUniformPrior, kSixth + 1, 2},
      {"the top value is setting 6", kUniformPrior, kTop, 6},
      {"the top value skips a last setting of no weight", {1, 1, 1, 1, 1, 0}, kTop, 5},
      {"0 skips a first setting of no weight", {0, 1, 1, 1, 1, 1}, 0, 2},
      {"a single weight is always drawn, low", {0, 0, 2, 0, 0, 0}, 0, 3},
      {"a single weight is always drawn, high", {0, 0, 2, 0, 0, 0}, kTop, 3},
      {"a half falls at the start of the heavier second setting", {1, 1, 0, 0, 0, 0}, 1u << 23, 2},
      {"weights 1:3, a value at 0.24 is setting 1", {1, 3, 0, 0, 0, 0}, 4026531, 1},
      {"weights 1:3, a value at 0.26 is setting 2", {1, 3, 0, 0, 0, 0}, 4362076, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitsSource source;
    source.bits = {c.bits};
    UniformRandom random;
    random.setSource(&source);
    EXPECT_EQ(drawSetting(c.weights, random), c.setting);
    EXPECT_TRUE(source.bits.empty()) << "one value a draw";
  }
}

TEST(SettingDrawTest, WeightsTheEstimateWouldRefuseAreRefusedBeforeADraw) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Prior bad[] = {
      {0, 0, 0, 0, 0, 0}, {1, 1, 1, -1, 1, 1}, {1, nan, 1, 1, 1, 1}, {1, 1, 1, 1, 1, inf}};
  for (const Prior& weights : bad) {
    BitsSource source;
    source.bits = {123};
    UniformRandom random;
    random.setSource(&source);
    EXPECT_THROW(drawSetting(weights, random), std::invalid_argument);
    EXPECT_EQ(source.bits.size(), 1u) << "nothing was drawn";
  }
}

}  // namespace
}  // namespace pachislot::analysis
