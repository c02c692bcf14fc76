// The reports of the setting estimate: `pachislot-sim estimate` (one estimate per observation,
// as JSON or a table) and the calibration of a day run with --estimate.
#pragma once

#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"
#include "sim/Calibration.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// `estimates`, one object per observation in their order: `posterior` (settings 1..6),
// `most_likely`, `expected_payout_rate` and the observation's own counts.
Json buildEstimateReport(const SimOptions& options,
                         const std::vector<analysis::Observation>& observations,
                         const std::vector<analysis::SettingEstimate>& estimates);

// The readable table of an estimate report: a line per observation.
std::string formatEstimateTable(const Json& report);

// The calibration of a day run: `counts` (games, Bigs and Regs) and `bells` (with the bells),
// each with `per_setting`, `log_loss` and `reliability`.
Json calibrationFigures(const CalibrationTally& tally);

// The calibration as the run's table shows it.
std::string formatCalibration(const Json& calibration);

}  // namespace pachislot::sim
