// The carried draw in whole numbers against the floating form it stands for: the generator's
// value as a single real, the product and sum in double precision, the sum rounded to the nearest
// whole number with halves to the even one.
//
// Why these cases cover every carry: r × range + last is exact in double precision (below 2^40),
// so the floating form rounds the true value k × range / 2^24 + last. Adding a whole last to it
// moves the whole part by last and leaves the fraction alone; the rounding then depends on last
// only through the parity of the whole part, which decides a tie. So for each k, one even and one
// odd last give every last, and every k is checked at both, and at the top of the range where the
// sum passes it. Every last is checked as well at the values that tie and at a spread of others.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Carry.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"

namespace pachislot {
namespace {

constexpr std::uint32_t kValues = 1u << 24;  // every value of the generator

std::uint32_t floatingForm(std::uint32_t k, std::uint32_t range, std::uint32_t last) {
  const double x = static_cast<double>(UniformRandom::fromBits(k)) * range + last;
  return static_cast<std::uint32_t>(roundHalfEven(x));
}

// Values k whose r × range has a fraction of exactly a half: at most `most` of them, spread
// over the generator's range.
std::vector<std::uint32_t> ties(std::uint32_t range, std::size_t most) {
  std::vector<std::uint32_t> found;
  for (std::uint32_t k = 0; k < kValues; ++k) {
    if ((std::uint64_t{k} * range) % kValues == kValues / 2) found.push_back(k);
  }
  std::vector<std::uint32_t> spread;
  const std::size_t step = (found.size() + most - 1) / most;
  for (std::size_t i = 0; i < found.size(); i += step) spread.push_back(found[i]);
  return spread;
}

// The machine's two ranges: the count out of 16384 and the percent.
class CarryTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(CarryTest, EveryValueOfTheGeneratorRoundsAsTheFloatingFormAtBothParitiesAndTheTop) {
  const std::uint32_t range = GetParam();
  for (const std::uint32_t last : {0u, 1u, range - 2, range - 1}) {
    std::uint32_t differing = 0;
    for (std::uint32_t k = 0; k < kValues; ++k) {
      differing += carriedRound(k, range, last) != floatingForm(k, range, last) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "range " << range << ", last " << last;
  }
}

TEST_P(CarryTest, EveryCarryRoundsAsTheFloatingFormAtTheTiesAndASpreadOfValues) {
  const std::uint32_t range = GetParam();
  std::vector<std::uint32_t> values = ties(range, 256);
  ASSERT_FALSE(values.empty());
  for (std::uint32_t k = 0; k < kValues; k += 65521) values.push_back(k);  // a prime stride
  values.push_back(kValues - 1);
  for (const std::uint32_t k : values) {
    std::uint32_t differing = 0;
    for (std::uint32_t last = 0; last < range; ++last) {
      differing += carriedRound(k, range, last) != floatingForm(k, range, last) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "range " << range << ", k " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(MachineRanges, CarryTest, ::testing::Values(16384u, 100u));

TEST(CarryTest, HalvesGoToTheEvenWholeNumber) {
  struct Case {
    std::uint32_t k;
    std::uint32_t range;
    std::uint32_t last;
    std::uint32_t rounded;
  };
  const Case cases[] = {
      {(1u << 23) + (1u << 9), 16384, 0, 8192},      // 8192.5 -> 8192
      {(1u << 23) + (1u << 9), 16384, 1, 8194},      // 8193.5 -> 8194
      {(1u << 23) + (1u << 9) - 1, 16384, 1, 8193},  // just below a half: down
      {(1u << 23) + (1u << 9) + 1, 16384, 0, 8193},  // just above a half: up
      {kValues - 1, 16384, 0, 16384},                // 16383.99994 -> 16384, which wraps to 0
      {2097152, 100, 0, 12},                         // 12.5 -> 12
      {2097152, 100, 1, 14},                         // 13.5 -> 14
      {6291456, 100, 0, 38},                         // 37.5 -> 38
      {kValues - 1, 100, 99, 199},                   // 198.99999: the largest percent sum
      {0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(carriedRound(c.k, c.range, c.last), floatingForm(c.k, c.range, c.last));
    EXPECT_EQ(carriedRound(c.k, c.range, c.last), c.rounded) << c.k << " " << c.range;
  }
}

}  // namespace
}  // namespace pachislot
