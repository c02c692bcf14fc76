// Conversions between reals and the 16- and 32-bit integers of the game, range-guarded integer
// arithmetic and its saturating forms. Every conversion to an integer rounds to the nearest whole
// number with halves to the even one unless it says floor; a result outside the target range (NaN
// included) raises the overflow error (6). Nothing here has undefined behaviour for any input.
#pragma once

#include <cstdint>
#include <limits>

#include "runtime/RuntimeError.h"

namespace pachislot {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN and infinities pass
// through unchanged.
double roundHalfEven(double value) noexcept;

std::int16_t toInt16(double value);
std::int32_t toInt32(double value);
std::int16_t toInt16(std::int32_t value);
std::int16_t toInt16(std::int64_t value);
std::int32_t toInt32(std::int64_t value);

// Largest whole number not above the value, then range-checked.
std::int16_t floorToInt16(double value);
std::int32_t floorToInt32(double value);

// Nearest single real; a finite magnitude beyond the single range is an overflow error.
float toSingle(double value);

// Checked arithmetic: the exact result, or the overflow error when it does not fit. Inline,
// since the machine's game cycle does a few of these every game.
inline std::int16_t add16(std::int16_t a, std::int16_t b) {
  std::int16_t r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}
inline std::int16_t sub16(std::int16_t a, std::int16_t b) {
  std::int16_t r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}
inline std::int16_t mul16(std::int16_t a, std::int16_t b) {
  std::int16_t r;
  if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}
inline std::int32_t add32(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}
inline std::int32_t sub32(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}
inline std::int32_t mul32(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
    raiseOverflow();
  return r;
}

// Saturating forms, for figures that stay at the bound of their field once they run off its range
// instead of wrapping or stopping the game (the player's purse, tallies and counts).
inline std::int32_t saturate32(std::int64_t value) noexcept {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : (value > hi ? hi : value));
}
inline std::int16_t saturate16(std::int64_t value) noexcept {
  constexpr std::int64_t lo = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(value < lo ? lo : (value > hi ? hi : value));
}
// a + b saturated as saturate32 does, for handlers that run every game: one add and an overflow
// test, the bound only when it overflows (towards the sign of b).
inline std::int32_t addSaturated32(std::int32_t a, std::int32_t b) noexcept {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) [[unlikely]] {
    return b < 0 ? std::numeric_limits<std::int32_t>::min()
                 : std::numeric_limits<std::int32_t>::max();
  }
  return sum;
}

}  // namespace pachislot
