/*
 * Turns reals and wider integers into 16- and 32-bit integers or singles, raising the overflow
 * error instead of wrapping. Integer targets go through one of two range checks: reals are first
 * made whole by roundHalfEven or floor, while integer inputs and arithmetic results are compared
 * as 64-bit values. Nothing is kept between calls.
 */
#include "runtime/Numbers.h"

#include <cmath>
#include <limits>

#include "runtime/RuntimeError.h"

namespace pachislot {

namespace {

// Whole-valued doubles (or NaN) in [lo, hi]: every comparison with NaN is false, so NaN fails.
template <class Int>
Int checkedFromWhole(double whole) {
  // Both limits are exact as doubles for 16- and 32-bit targets; a 64-bit maximum would round up
  // to 2^63 and let that value reach the cast.
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  if (!(whole >= lo && whole <= hi)) raiseOverflow();
  return static_cast<Int>(whole);
}

template <class Int>
Int checkedFromWide(std::int64_t value) {
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
    raiseOverflow();
  }
  return static_cast<Int>(value);
}

}  // namespace

double roundHalfEven(double value) noexcept {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  const double fraction = value - down;  // exact for every finite double
  if (fraction < 0.5) return down;
  if (fraction > 0.5) return down + 1.0;
  // The tie also works below zero: -2.5 has down -3, fmod gives -1, so the result is -2.
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

// Rounding comes before the range check, so 32767.4 fits as 32767 but 32767.5 becomes 32768 and
// raises.
std::int16_t toInt16(double value) {
  return checkedFromWhole<std::int16_t>(roundHalfEven(value));
}
std::int32_t toInt32(double value) {
  return checkedFromWhole<std::int32_t>(roundHalfEven(value));
}
std::int16_t toInt16(std::int32_t value) {
  return checkedFromWide<std::int16_t>(value);
}
std::int16_t toInt16(std::int64_t value) {
  return checkedFromWide<std::int16_t>(value);
}
std::int32_t toInt32(std::int64_t value) {
  return checkedFromWide<std::int32_t>(value);
}

// Flooring can fail where rounding fits: -32768.5 floors to -32769 and raises, while toInt16 gives
// -32768.
std::int16_t floorToInt16(double value) {
  return checkedFromWhole<std::int16_t>(std::floor(value));
}
std::int32_t floorToInt32(double value) {
  return checkedFromWhole<std::int32_t>(std::floor(value));
}

float toSingle(double value) {
  // NaN and infinities skip the check and stay what they are as singles.
  if (std::isfinite(value)) {
    // Magnitudes from the midpoint between the largest single and 2^128 upwards round to
    // infinity; converting them would also be undefined behaviour.
    constexpr double kFirstBeyond = 0x1.ffffffp+127;  // 2^128 - 2^103
    if (std::fabs(value) >= kFirstBeyond) raiseOverflow();
  }
  return static_cast<float>(value);
}

std::int16_t add16(std::int16_t a, std::int16_t b) {
  return checkedFromWide<std::int16_t>(std::int64_t{a} + b);
}
std::int16_t sub16(std::int16_t a, std::int16_t b) {
  return checkedFromWide<std::int16_t>(std::int64_t{a} - b);
}
std::int16_t mul16(std::int16_t a, std::int16_t b) {
  return checkedFromWide<std::int16_t>(std::int64_t{a} * b);
}
std::int32_t add32(std::int32_t a, std::int32_t b) {
  return checkedFromWide<std::int32_t>(std::int64_t{a} + b);
}
std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return checkedFromWide<std::int32_t>(std::int64_t{a} - b);
}
// The product's magnitude is at most 2^62, so it is exact in 64 bits before the check.
std::int32_t mul32(std::int32_t a, std::int32_t b) {
  return checkedFromWide<std::int32_t>(std::int64_t{a} * b);
}

}  // namespace pachislot
