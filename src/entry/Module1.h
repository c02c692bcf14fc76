// Routines that the windows share: the numeric entry check and the larger of two values.
#pragma once

#include <cstdint>

#include "entry/EntryControl.h"

namespace pachislot::Module1 {

// Numeric kinds of CheckNumber.
inline constexpr std::int16_t kKindInteger = 2;  // 16-bit signed integer
inline constexpr std::int16_t kKindLong = 3;     // 32-bit signed integer
inline constexpr std::int16_t kKindSingle = 4;   // single real
inline constexpr std::int16_t kKindDouble = 5;   // double real

// Keeps a number typed into a text box or combo box within the range of its kind: rewrites the
// text as the absolute value of the number it starts with; when that does not fit, shows the
// kind's warning titled "オーバーフロー" and empties the box. Other controls, an empty text and
// an unknown kind are left alone. No error ever escapes.
void CheckNumber(EntryControl& trgCtrl, std::int16_t inKind);

// The larger of two values; equal values give the second.
template <class T>
T vMax(const T& inValue1, const T& inValue2) {
  return inValue1 > inValue2 ? inValue1 : inValue2;
}

// The sink that shows CheckNumber's warnings (not owned). With none installed a warning is
// dropped and the box still emptied, as in a batch run with no windows.
void setWarningSink(WarningSink* sink) noexcept;
WarningSink* warningSink() noexcept;

}  // namespace pachislot::Module1
