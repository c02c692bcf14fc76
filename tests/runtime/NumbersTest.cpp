/*
 * Checks the rounding, the narrowing conversions and the checked arithmetic at the edges of their
 * ranges. The conversions to integers round or floor first and test the range afterwards, so a
 * value slightly outside can still be accepted; a result that does not fit raises the overflow
 * error, whose number errorNumberOf reads back. Singles differ in letting infinity and NaN
 * through. The last test checks the texts and numbers of the raised errors themselves.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumber.h"

namespace pachislot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumbersTest, RoundingGoesToTheNearestWholeNumberAndHalvesToTheEvenOne) {
  struct Case {
    double value;
    double rounded;
  };
  // 0.49999999999999994 is the largest double below a half; adding 0.5 and flooring would wrongly
  // give 1. 4503599627370495.5 is 2^52 - 0.5, a tie that goes up to the even 2^52. For -0.5 the
  // comparison treats -0.0 and 0 as equal, so the sign of the zero is not checked.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, -0.0},
      {2.4999999, 2},
      {2.5000001, 3},
      {-1.2, -1},
      {-1.7, -2},
      {1e300, 1e300},
      {0.49999999999999994, 0},
      {4503599627370495.5, 4503599627370496},
      {32767.5, 32768},
      {-32768.5, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
  }
  // NaN is unequal even to itself, so it cannot stand in the table, which compares with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(roundHalfEven(kNaN)));
  EXPECT_EQ(roundHalfEven(-kInf), -kInf);
}

TEST(NumbersTest, ConversionsToIntegersRoundHalfEvenAndRaiseOverflowOutsideTheRange) {
  EXPECT_EQ(toInt16(2.5), 2);
  EXPECT_EQ(toInt16(3.5), 4);
  EXPECT_EQ(toInt16(-3.5), -4);
  EXPECT_EQ(toInt16(32767.4), 32767);
  EXPECT_EQ(toInt16(-32768.5), -32768);  // halves to even stays in range
  EXPECT_EQ(toInt32(2147483647.4), 2147483647);
  EXPECT_EQ(toInt32(-2147483648.5), -2147483648);
  EXPECT_EQ(toInt16(std::int32_t{-32768}), -32768);
  EXPECT_EQ(toInt16(std::int64_t{32767}), 32767);
  EXPECT_EQ(toInt32(std::int64_t{-2147483648LL}), -2147483648);

  // The two ends are not symmetric: 32767.5 is a tie that goes to the even 32768 and overflows,
  // while -32768.5 goes to -32768 and fits. NaN has no whole number, so it counts as overflow too.
  const double bad16[] = {32767.5, -32769.0, 40000.0, kNaN, kInf, -kInf, 1e300};
  for (double v : bad16) {
    EXPECT_EQ(errorNumberOf([&] { toInt16(v); }), kErrOverflow) << v;
  }
  const double bad32[] = {2147483647.5, -2147483649.0, kNaN, kInf, -kInf};
  for (double v : bad32) {
    EXPECT_EQ(errorNumberOf([&] { toInt32(v); }), kErrOverflow) << v;
  }
  EXPECT_EQ(errorNumberOf([] { toInt16(std::int32_t{32768}); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { toInt16(std::int64_t{-32769}); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { toInt32(std::int64_t{2147483648LL}); }), kErrOverflow);
}

TEST(NumbersTest, FloorConversionsTakeTheWholeNumberBelow) {
  EXPECT_EQ(floorToInt16(2.9), 2);
  EXPECT_EQ(floorToInt16(-2.1), -3);
  EXPECT_EQ(floorToInt16(-32768.0), -32768);
  // Flooring happens before the range check: 32767.99 becomes 32767 and fits, but -32768.01
  // becomes -32769 and overflows.
  EXPECT_EQ(floorToInt16(32767.99), 32767);
  EXPECT_EQ(floorToInt32(2147483647.9), 2147483647);
  EXPECT_EQ(errorNumberOf([] { floorToInt16(-32768.01); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { floorToInt32(kNaN); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { floorToInt32(-2147483648.5); }), kErrOverflow);
}

TEST(NumbersTest, SinglesRoundToTheNearestAndOverflowBeyondTheSingleRange) {
  EXPECT_EQ(toSingle(297.891), 297.8909912109375f);
  EXPECT_EQ(static_cast<double>(toSingle(297.891)), 297.8909912109375);
  EXPECT_EQ(toSingle(3.4028234663852886e38), std::numeric_limits<float>::max());
  // Just below the midpoint to 2^128 still rounds down to the largest single.
  EXPECT_EQ(toSingle(0x1.ffffffp+127 - 0x1p+75), std::numeric_limits<float>::max());
  // This is the exact midpoint between the largest single and 2^128. The tie would go to 2^128,
  // which is out of range, so it overflows where the next double below it did not.
  EXPECT_EQ(errorNumberOf([] { toSingle(0x1.ffffffp+127); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { toSingle(-1e39); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { toSingle(1e300); }), kErrOverflow);
  // A value too small for a single becomes zero without an error; only the upper end overflows.
  EXPECT_EQ(toSingle(1e-50), 0.0f);
  EXPECT_TRUE(std::isinf(toSingle(kInf)));
  EXPECT_TRUE(std::isnan(toSingle(kNaN)));
}

TEST(NumbersTest, CheckedArithmeticGivesTheExactResultOrOverflow) {
  EXPECT_EQ(add16(32766, 1), 32767);
  EXPECT_EQ(sub16(-32767, 1), -32768);
  // The negative side reaches one further: -128 × 256 = -32768 fits, while 256 × 128 = 32768 does
  // not, and for the same reason -32768 × -1 overflows.
  EXPECT_EQ(mul16(-128, 256), -32768);
  EXPECT_EQ(add32(2147483646, 1), 2147483647);
  EXPECT_EQ(sub32(-2147483647, 1), -2147483647 - 1);
  EXPECT_EQ(mul32(-65536, 32768), -2147483647 - 1);

  EXPECT_EQ(errorNumberOf([] { add16(32767, 1); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { sub16(-32768, 1); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { mul16(256, 128); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { mul16(-32768, -1); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { add32(2147483647, 1); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { sub32(-2147483647 - 1, 1); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { mul32(65536, 32768); }), kErrOverflow);
  EXPECT_EQ(errorNumberOf([] { mul32(-2147483647 - 1, -1); }), kErrOverflow);
}

TEST(RuntimeErrorTest, TheRunTimesErrorsCarryTheirNumbersSourceAndDescriptions) {
  struct Case {
    void (*raise)();
    int number;
    const char* description;
  };
  const Case cases[] = {
      {raiseOverflow, 6, "オーバーフローしました。"},
      {raiseSubscriptOutOfRange, 9, "インデックスが有効範囲にありません。"},
      {raiseTypeMismatch, 13, "型が一致しません。"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      // Reached only when raise returns, so a function that raises nothing cannot pass unnoticed.
      ADD_FAILURE() << "no error raised for " << c.number;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.source(), kRuntimeSource);
      EXPECT_EQ(e.description(), c.description);
      EXPECT_STREQ(e.what(), c.description);
    }
  }
}

}  // namespace
}  // namespace pachislot
