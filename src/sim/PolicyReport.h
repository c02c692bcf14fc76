// The report of a policy run (`--days D --policy NAME,...`): per stopping policy the mean yen a
// day with its 95 % interval, the counted games played a day, the share of days it stopped early
// and, beside the advisor, the paired difference of its yen from the advisor's on the same days
// with that difference's 95 % interval (Student's t over the days, which are independent). The
// document is {program, stop_rate, hazushi, seed, threads, days, day_games, prior, exchange_rate,
// move_games, look_games, fresh_value, first_settings, policies: [{name, yen_per_day,
// yen_per_day_ci95: [lo, hi], games_per_day, quit_share, vs_advisor_ci95: [lo, hi],
// moves_per_day}]}; an interval is null with fewer than two days, vs_advisor_ci95 without the
// advisor in the run.
#pragma once

#include <string>

#include "advice/PolicyRun.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

Json buildPolicyReport(const SimulateOptions& options, const advice::PolicyRunResult& result);

std::string formatPolicyTable(const Json& report);

}  // namespace pachislot::sim
