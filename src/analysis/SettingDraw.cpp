#include "analysis/SettingDraw.h"

#include <stdexcept>

namespace pachislot::analysis {

int drawSetting(const Prior& weights, UniformRandom& random) {
  if (const auto fault = checkPrior(weights)) {
    throw std::invalid_argument("the weights of the settings " + *fault);
  }
  double sum = 0.0;
  for (const double weight : weights) sum += weight;
  // A value in [0, 1) (24 bits, k / 2^24) scaled to the sum falls in one setting's share of it.
  const double target = static_cast<double>(random.next()) * sum;
  double upTo = 0.0;
  int last = 0;  // the last setting that may be drawn: where rounding at the top end lands
  for (std::size_t s = 0; s < weights.size(); ++s) {
    if (weights[s] <= 0.0) continue;
    last = static_cast<int>(s) + 1;
    upTo += weights[s];
    if (target < upTo) return last;
  }
  return last;
}

}  // namespace pachislot::analysis
