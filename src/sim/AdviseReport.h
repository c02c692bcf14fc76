// The report of `pachislot-sim advise`: the day as it was read, the posterior with what it
// expects, the figures of the games left from the continuations, the games still needed and the
// choice, as one JSON document or a table. The document is {program, stop_rate, hazushi, prior,
// exchange_rate, games_left, move_games, continuations, seed, day: {source, file, draws, games,
// from_game, money, held, credit}, posterior, named_setting (the setting the reading names, null
// while it names none), reading (its words), expected_payout_rate, high_payout_chance,
// high_half_chance, net_medals and yen: {mean, standard_error, p10, p50, p90}, games_to_name and
// games_to_half: {reached_share, p10, median, p90} (a quantile beyond the games left is null),
// choice (続行, 移動, ヤメ), choice_key (continue, move, quit), values: {continue, move, quit} in
// yen, plan_games, advice (the words)}.
#pragma once

#include <optional>
#include <string>

#include "advice/Advice.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// What the report says of the day read.
struct AdviseDay {
  std::string source;                    // "log" or "counts"
  std::optional<std::string> file;       // the log's
  std::int64_t draws = 0;                // the log's rows
  std::int64_t games = 0;                // counted games seen
  std::optional<std::int64_t> fromGame;  // the draw the reading is weighed from; none: not yet
  advice::Purse purse;
};

Json buildAdviseReport(const AdviseOptions& options, const AdviseDay& day,
                       const advice::AdviceFigures& figures);

std::string formatAdviseTable(const Json& report);

}  // namespace pachislot::sim
