// The exact analysis and the setting estimate as the data window shows them: the six settings'
// rows of its analysis table for a skill-stop rate and hazushi, and the posterior of a day from
// its counts, the bells of its Big small-role games included, and those rows.
//
// Thread-safe and blocking. settingRows takes as long as the analysis the first time a machine
// and play style are asked for (under a second at full skill stop, a few below it) and is meant
// for a worker thread; it keeps the tables it has made, so a style asked for again is answered
// at once.
// dayPosterior is cheap.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/SettingEstimate.h"
#include "analysis/SettingRow.h"
#include "record/DataDisplay.h"

namespace pachislot::analysis {

// The rows of settings 1..6 of the described machine. A skill-stop rate above 100 plays as 100
// (every stop that can hit does). Throws std::runtime_error with the analysis's message when it
// cannot be solved.
std::vector<SettingRow> settingRows(const MachineDescription& machine, int stopRate,
                                    std::optional<int> hazushi);

// The posterior of settings 1..6 for the day under `prior` (six weights that pass checkPrior).
// Throws std::runtime_error when the rows are not the six settings', the prior fails its check
// or no setting can give the day.
std::array<double, kSettingCount> dayPosterior(const DayCounts& day,
                                               const std::vector<SettingRow>& rows,
                                               const Prior& prior = kUniformPrior);

}  // namespace pachislot::analysis
