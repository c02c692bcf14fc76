// The advice in the panel's plain words: the choice (続行, 移動 or ヤメ), what it is worth in yen
// against the others, and the reading in the estimate's own words (leadWords), so the advice names
// a setting only where the estimate names it and says so where the day is still too short to tell.
// On a fresh machine (nothing played yet) that is not worth playing it says plainly that not
// playing is what pays.
//
// Pure functions; the texts are UTF-8. Threads: any.
#pragma once

#include <array>
#include <string>

#include "analysis/StopRule.h"

namespace pachislot::analysis {

// "+12,300円", "−800円", "0円": yen rounded to the nearest 100, with its sign and thousands marks.
std::string yenText(double yen);

// `gamesPlayed` are the counted games the reading has seen of this machine.
std::string adviceWords(const ChoiceValues& values,
                        const std::array<double, kSettingCount>& posterior, int gamesLeft,
                        long long gamesPlayed);

}  // namespace pachislot::analysis
