#include "analysis/PosteriorFigures.h"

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

}  // namespace pachislot::analysis
