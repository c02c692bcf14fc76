// The report of a hall run: one JSON document (the --json output) built from the run's folded
// block tallies, and the readable table written from that document.
#pragma once

#include <string>

#include "hall/HallPolicy.h"
#include "sim/HallRun.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// "hall_days", "machines", the policy played, "settings_drawn" (machine-days per setting by day
// kind), "policies" (per pair: yen a day with its 95 % interval, the share of days on a high
// setting, games a day, and the paired difference against random with play-on), and
// "calibration": {"hall": …}. Nothing in it depends on the threads or the parts it was played in.
Json buildHallReport(const HallOptions& options, const hall::HallPolicy& policy, const HallRun& run,
                     const HallBlockTally& tally);

std::string formatHallTable(const Json& report);

}  // namespace pachislot::sim
