#include "analysis/PosteriorFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/LeadWords.h"

namespace pachislot::analysis {

PosteriorFigures posteriorFigures(const std::array<double, kSettingCount>& posterior,
                                  const std::array<SettingFigures, kSettingCount>& figures) {
  PosteriorFigures out;
  for (std::size_t s = 0; s < posterior.size(); ++s) {
    const double p = posterior[s];
    out.expectedPayout += p * figures[s].payoutRate;
    out.medalsPerGame += p * figures[s].medalsPerGame;
    if (figures[s].payoutRate > 1.0) out.highPayoutChance += p;
    if (s >= 3) out.highHalf += p;
  }
  return out;
}

bool namesSetting(const std::array<double, kSettingCount>& posterior) noexcept {
  for (const double p : posterior) {
    if (p >= kNamingShare) return true;
  }
  return false;
}

bool tellsHalf(const std::array<double, kSettingCount>& posterior) noexcept {
  const double high = posterior[3] + posterior[4] + posterior[5];
  const double low = posterior[0] + posterior[1] + posterior[2];
  return high >= kHalfShare || low >= kHalfShare;
}

bool namesSettingByLog(const std::array<double, kSettingCount>& logWeights) noexcept {
  // Named when the top weight is at least 3/4 of all: the others sum to a third of it at most.
  std::size_t top = 0;
  for (std::size_t s = 1; s < logWeights.size(); ++s) {
    if (logWeights[s] > logWeights[top]) top = s;
  }
  if (logWeights[top] == -std::numeric_limits<double>::infinity()) return false;
  const double third = std::log(1.0 / 3.0);
  double others = 0.0;
  for (std::size_t s = 0; s < logWeights.size(); ++s) {
    if (s == top) continue;
    const double d = logWeights[s] - logWeights[top];
    if (d > third) return false;  // that one alone is more than a third of the top
    if (d > -745.0) others += std::exp(d);
  }
  return others <= 1.0 / 3.0;
}

bool tellsHalfByLog(const std::array<double, kSettingCount>& logWeights) noexcept {
  const double low = std::max({logWeights[0], logWeights[1], logWeights[2]});
  const double high = std::max({logWeights[3], logWeights[4], logWeights[5]});
  // A half holds 9/10 only if its largest weight beats the other's largest by 3 to 1 (three
  // settings of its own against one of the other's at least).
  const double three = std::log(3.0);
  if (!(high - low >= three) && !(low - high >= three)) return false;
  const double top = std::max(low, high);
  double sums[2] = {0.0, 0.0};
  for (std::size_t s = 0; s < logWeights.size(); ++s) {
    const double d = logWeights[s] - top;
    if (d > -745.0) sums[s < 3 ? 0 : 1] += std::exp(d);
  }
  const double all = sums[0] + sums[1];
  return sums[0] >= kHalfShare * all || sums[1] >= kHalfShare * all;
}

}  // namespace pachislot::analysis
