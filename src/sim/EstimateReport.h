// The report of `pachislot-sim estimate`: one estimate per observation, as JSON or a table.
#pragma once

#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// `estimates`, one object per observation in their order: `posterior` (settings 1..6),
// `most_likely`, `expected_payout_rate` and the observation's own counts.
Json buildEstimateReport(const EstimateOptions& options,
                         const std::vector<analysis::Observation>& observations,
                         const std::vector<analysis::SettingEstimate>& estimates);

// The readable table of an estimate report: a line per observation.
std::string formatEstimateTable(const Json& report);

}  // namespace pachislot::sim
