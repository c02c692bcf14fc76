/*
 * Turns values of a uniform stream into the hall's decisions: by comparing, by walking a running
 * sum of weights, by scaling to a range and by taking a logarithm.
 */
#include "hall/HallDraws.h"

#include <cmath>

namespace pachislot::hall {

bool drawChance(double chance, UniformRandom& stream) {
  return static_cast<double>(stream.next()) < chance;
}

std::size_t drawIndex(std::span<const double> weights, UniformRandom& stream) {
  double sum = 0.0;
  for (const double w : weights) sum += w;
  // Weights need not add up to 1. With {1, 0, 3} the sum is 4: a value of 0.2 gives the target 0.8
  // and index 0, and 0.5 gives 2.0 and index 2.
  const double target = static_cast<double>(stream.next()) * sum;
  double upTo = 0.0;
  std::size_t last = 0;  // where rounding at the top end lands: the last weight above 0
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0.0) continue;
    last = i;
    upTo += weights[i];
    if (target < upTo) return i;
  }
  return last;
}

std::int64_t drawWhole(std::int64_t low, std::int64_t high, UniformRandom& stream) {
  const double span = static_cast<double>(high - low + 1);
  const auto offset = static_cast<std::int64_t>(static_cast<double>(stream.next()) * span);
  // For 3 to 7 the span is 5, and 0.99 gives offset 4, so 7. The cap keeps a product rounded up to
  // the span from giving high + 1.
  return low + (offset > high - low ? high - low : offset);
}

double drawWait(double rate, UniformRandom& stream) {
  // 1 - u lies in (0, 1]: the logarithm is finite.
  return -std::log(1.0 - static_cast<double>(stream.next())) / rate;
}

}  // namespace pachislot::hall
