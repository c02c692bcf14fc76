// The hall weights as text: six numbers read exactly or refused with the reason, and written
// back in the shortest form that reads back to them.
#include "analysis/PriorText.h"

#include <gtest/gtest.h>

namespace pachislot::analysis {
namespace {

TEST(PriorTextTest, SixWeightsAreReadAndOthersRefused) {
  struct Case {
    const char* text;
    std::optional<Prior> prior;  // none: refused
  } cases[] = {
      {"1,1,1,1,2,2", Prior{1, 1, 1, 1, 2, 2}},
      {" 4 , 2,2 ,1,1, 1 ", Prior{4, 2, 2, 1, 1, 1}},
      {"0.5,0,0,0,0,0", Prior{0.5, 0, 0, 0, 0, 0}},
      {"1,1,1,1,1", std::nullopt},      // five
      {"1,1,1,1,1,1,1", std::nullopt},  // seven
      {"1,1,1,1,1,", std::nullopt},     // the sixth empty
      {"", std::nullopt},
      {"0,0,0,0,0,0", std::nullopt},      // no positive sum
      {"1,1,1,1,1,-1", std::nullopt},     // negative
      {"1,1,1,1,1,inf", std::nullopt},    // not finite
      {"1,1,1,1,1,1e999", std::nullopt},  // beyond any number
      {"1,1,1,1,1,x", std::nullopt},
      {"1,1,1,1,1,2x", std::nullopt},
      {"1;1;1;1;1;1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PriorReading reading = readPrior(c.text);
    EXPECT_EQ(reading.prior, c.prior);
    EXPECT_EQ(reading.error.empty(), c.prior.has_value()) << reading.error;
  }
}

TEST(PriorTextTest, WeightsAreWrittenInTheShortestFormThatReadsBack) {
  EXPECT_EQ(priorText(Prior{1, 1, 1, 1, 2, 2}), "1,1,1,1,2,2");
  EXPECT_EQ(priorText(Prior{0.5, 1, 1, 1, 1, 0.1}), "0.5,1,1,1,1,0.1");
  const Prior odd{1.0 / 3.0, 2, 3, 4, 5, 1e-7};
  EXPECT_EQ(readPrior(priorText(odd)).prior, odd);
}

}  // namespace
}  // namespace pachislot::analysis
