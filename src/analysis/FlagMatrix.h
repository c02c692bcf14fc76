// Chains over the four sets of held bonus flags: a 4 x 4 matrix of chances and the one linear
// system the counter walk's folded part and its return bound need.
//
// Ownership: plain values and a pure function.
#pragma once

#include <array>
#include <optional>

#include "analysis/BonusChain.h"

namespace pachislot::analysis {

using FlagVector = std::array<double, kFlagSets>;
using FlagMatrix = std::array<std::array<double, kFlagSets>, kFlagSets>;

// x with (I - k) x = b, for k >= 0 whose spectral radius is below 1: I - k is then a nonsingular
// M-matrix, which elimination without exchanges keeps (every pivot positive). None when a pivot
// is not positive, that is when the spectral radius is 1 or more (or rounding makes it seem so).
inline std::optional<FlagVector> solveLeaving(const FlagMatrix& k, const FlagVector& b) {
  std::array<std::array<double, kFlagSets + 1>, kFlagSets> a{};
  for (std::size_t f = 0; f < kFlagSets; ++f) {
    for (std::size_t g = 0; g < kFlagSets; ++g) a[f][g] = (f == g ? 1.0 : 0.0) - k[f][g];
    a[f][kFlagSets] = b[f];
  }
  for (std::size_t i = 0; i < kFlagSets; ++i) {
    if (!(a[i][i] > 0.0)) return std::nullopt;
    for (std::size_t j = i + 1; j < kFlagSets; ++j) {
      const double ratio = a[j][i] / a[i][i];
      for (std::size_t c = i; c <= kFlagSets; ++c) a[j][c] -= ratio * a[i][c];
    }
  }
  FlagVector x{};
  for (std::size_t i = kFlagSets; i-- > 0;) {
    double sum = a[i][kFlagSets];
    for (std::size_t c = i + 1; c < kFlagSets; ++c) sum -= a[i][c] * x[c];
    x[i] = sum / a[i][i];
  }
  return x;
}

}  // namespace pachislot::analysis
