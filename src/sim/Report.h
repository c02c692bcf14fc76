// The report of a batch run: one JSON document (the --json output) built from the settings'
// results, and the readable table, which is written from that same document.
#pragma once

#include <string>
#include <vector>

#include "advice/AdviceCalibration.h"
#include "analysis/Analysis.h"
#include "machine/MachineDescription.h"
#include "sim/BatchRun.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// The whole report: the options that shape the figures and `runs`, one object per setting, the
// roles named and counted as `machine` (the one the run played) has them.
// Nothing in it depends on the thread count's effect on timing, so a seed gives the same
// document with any number of threads (the thread count itself is listed).
// With `exact`, every run also carries the exact payout rate of its setting (exact_payout_rate)
// and the distance of the simulated one from it in standard errors (payout_z).
// With `advice` (an estimating run's advice days), the calibration carries `advice` too.
Json buildReport(const MachineDescription& machine, const SimulateOptions& options,
                 const std::vector<SettingResult>& results,
                 const analysis::AnalysisOutcome* exact = nullptr,
                 const advice::AdviceCalibrationTally* advice = nullptr);

// The readable table of a report.
std::string formatTable(const Json& report);

}  // namespace pachislot::sim
