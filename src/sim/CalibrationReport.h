// The calibration of a day run with --estimate, as the run's document and table show it: how
// well each day's setting estimate from its own counts matched the setting it was played at.
#pragma once

#include <optional>
#include <string>

#include "advice/AdviceCalibration.h"
#include "sim/Calibration.h"
#include "sim/ReportText.h"

namespace pachislot::sim {

// `counts` (games, Bigs and Regs), `bells` (with the bells) and `sequence` (the game log draw by
// draw), each with `days`, `per_setting`, `log_loss`, `reliability` and `pairwise` (per pair of
// settings a < b, its `reliability` of each one's share of the two's posterior). With the weights
// the days were drawn from (and the estimates' prior), also `prior` and in each way
// `prior_log_loss`: what the prior alone scores on the days.
Json calibrationFigures(const CalibrationTally& tally,
                        const std::optional<analysis::Prior>& drawnFrom = std::nullopt);

// The advice's calibration (calibration.advice): days, continuations, mean_z, interval80_coverage,
// games_needed_median_predicted and games_needed_median_observed (the games to a named setting,
// over the days that named none at the cut and then one within their rest, and their
// continuations; null where none did), with the observed median's 95 % interval
// (games_needed_median_observed_ci95), those days (games_needed_days) and the shares of them that
// named one within the rest (games_needed_reached_predicted, games_needed_reached_observed).
Json adviceCalibrationFigures(const advice::AdviceCalibrationTally& tally, int continuations);

// The calibration as the run's table shows it.
std::string formatCalibration(const Json& calibration);

}  // namespace pachislot::sim
