// Conversions between reals and the 16- and 32-bit integers of the game, and range-guarded
// integer arithmetic. Every conversion to an integer rounds to the nearest whole number with
// halves to the even one unless it says floor; a result outside the target range (NaN included)
// raises the overflow error (6). Nothing here has undefined behaviour for any input.
#pragma once

#include <cstdint>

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

}  // namespace pachislot
