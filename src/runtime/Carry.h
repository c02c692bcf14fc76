// The carried draw of the machine in whole numbers. The machine draws a count as
// round(r × range + last), r a value of the generator, the sum formed in double precision and
// rounded to the nearest whole number with a half to the even one. A value of the generator is
// k / 2^24 for 24 random bits k (UniformRandom), and range and last are whole, so
// r × range + last = (k × range + last × 2^24) / 2^24 exactly: every step of the floating form is
// exact up to its last rounding, and that rounding can be done on the numerator. The result is
// the same whole number for every k, range and last below the bounds here (carriedRound's test
// compares the two forms over every k).
//
// Pure and constexpr; nothing is kept.
#pragma once

#include <cstdint>

namespace pachislot {

// round(k / 2^24 × range + last), halves to the even number, for k < 2^24, range <= 2^24 and
// last < 2^24 (the numerator then stays below 2^49).
constexpr std::uint32_t carriedRound(std::uint32_t bits24, std::uint32_t range,
                                     std::uint32_t last) noexcept {
  constexpr int kFractionBits = 24;
  constexpr std::uint64_t kHalfBelow = (std::uint64_t{1} << (kFractionBits - 1)) - 1;
  const std::uint64_t x = std::uint64_t{bits24} * range + (std::uint64_t{last} << kFractionBits);
  // Adding just under a half rounds every fraction above a half up and every one below it down;
  // a fraction of exactly a half goes up only when the whole part is odd, to the even number.
  const std::uint64_t wholeIsOdd = (x >> kFractionBits) & 1u;
  return static_cast<std::uint32_t>((x + kHalfBelow + wholeIsOdd) >> kFractionBits);
}

}  // namespace pachislot
