/*
 * Turns the sums of a stopping-policy run into a report, first as a Json document and then as a
 * table. The builder divides each policy's whole-number sums by its days, so rounding enters here
 * and not in the play. The table is formatted from the document alone, without the run's result,
 * so both forms show the same figures; its formatter relies on the keys the builder sets and on
 * null standing for an interval that cannot be had.
 */
#include "sim/PolicyReport.h"

#include <cmath>
#include <sstream>

#include "advice/StoppingPolicy.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// The 95 % interval of a mean from the sum and the sum of squares of n values; null below two.
Json meanInterval(std::int64_t n, std::int64_t sum, std::int64_t squares) {
  // One value shows no spread, and the division by n - 1 below would be by zero.
  if (n < 2) return nullptr;
  const auto days = static_cast<long double>(n);
  const long double mean = static_cast<long double>(sum) / days;
  // The squared deviations from the mean add up to squares - sum * mean. For the values 1 and 3: n
  // = 2, sum 4, squares 10, mean 2, so the variance is (10 - 8) / 1 = 2.
  long double variance =
      (static_cast<long double>(squares) - static_cast<long double>(sum) * mean) / (days - 1.0L);
  // With values all but equal, rounding can leave the difference a hair below zero, and the square
  // root would then be NaN.
  if (variance < 0.0L) variance = 0.0L;
  // Student's t is taken at n - 1 degrees of freedom, capped at 2^30 so that the cast to int
  // cannot overflow.
  const long double half = static_cast<long double>(studentT975(
                               static_cast<int>(std::min<std::int64_t>(n - 1, 1 << 30)))) *
                           std::sqrt(variance / days);
  return Json::array({static_cast<double>(mean - half), static_cast<double>(mean + half)});
}

}  // namespace

Json buildPolicyReport(const SimulateOptions& options, const advice::PolicyRunResult& result) {
  Json report = reportHeader(options.style, {{"seed", options.seed}, {"threads", options.threads}});
  report["days"] = options.days;
  report["day_games"] = options.dayGames;
  report["prior"] = options.drawFrom.value_or(analysis::kUniformPrior);
  report["exchange_rate"] = options.exchangeRate;
  report["move_games"] = options.moveGames;
  // Read from a default setup, since the options have no such figure: it matches the run only as
  // long as the run leaves lookGames at its default too.
  report["look_games"] = advice::PolicyRunSetup{}.lookGames;
  report["fresh_value"] = result.advisorFreshValue;
  report["first_settings"] = result.firstSettings;
  Json policies = Json::array();
  for (const advice::PolicyTally& tally : result.policies) {
    const auto days = static_cast<double>(tally.days);
    Json policy;
    policy["name"] = tally.name;
    policy["yen_per_day"] = static_cast<double>(tally.yen) / days;
    policy["yen_per_day_ci95"] = meanInterval(tally.days, tally.yen, tally.yenSquares);
    policy["games_per_day"] = static_cast<double>(tally.games) / days;
    policy["quit_share"] = static_cast<double>(tally.quits) / days;
    // Null for either of two reasons: no advisor played, or meanInterval had fewer than two days.
    policy["vs_advisor_ci95"] =
        result.advisorRun ? meanInterval(tally.days, tally.vsAdvisor, tally.vsAdvisorSquares)
                          : Json(nullptr);
    policy["moves_per_day"] = static_cast<double>(tally.moves) / days;
    policies.push_back(std::move(policy));
  }
  report["policies"] = std::move(policies);
  return report;
}

std::string formatPolicyTable(const Json& report) {
  std::ostringstream out;
  out << "pachislot-sim policies: seed " << report["seed"].get<std::uint64_t>() << ", "
      << styleText(report) << ", " << report["exchange_rate"].get<double>()
      << " medals per 100 yen\n";
  out << report["days"].get<std::int64_t>() << " days of " << report["day_games"].get<int>()
      << " counted games, machines drawn from the weights";
  for (const Json& weight : report["prior"]) out << " " << formatted("%g", weight.get<double>());
  out << "; a move costs " << report["move_games"].get<int>() << " games.\n";
  out << "Every policy plays the same days on the same streams; yen as the main window's "
         "balance.\n\n";
  out << padRight("policy", 13) << padLeft("yen a day", 10) << padLeft("95 % interval", 22)
      << padLeft("games", 8) << padLeft("quit", 8) << padLeft("moves", 7)
      << padLeft("other - advisor, 95 %", 26) << "\n";
  // A null interval prints as a dash; the bounds of any other are given to the whole yen.
  const auto range = [](const Json& ci) {
    return ci.is_null() ? std::string("-")
                        : fixed(ci[0].get<double>(), 0) + " .. " + fixed(ci[1].get<double>(), 0);
  };
  for (const Json& policy : report["policies"]) {
    out << padRight(policy["name"].get<std::string>(), 13)
        << padLeft(fixed(policy["yen_per_day"].get<double>(), 0), 10)
        << padLeft(range(policy["yen_per_day_ci95"]), 22)
        << padLeft(fixed(policy["games_per_day"].get<double>(), 0), 8)
        << padLeft(fixed(100.0 * policy["quit_share"].get<double>(), 1) + " %", 8)
        << padLeft(fixed(policy["moves_per_day"].get<double>(), 2), 7)
        << padLeft(
               policy["name"] == "advisor" ? std::string("-") : range(policy["vs_advisor_ci95"]),
               26)
        << "\n";
  }
  // Zero counts as no gain too, so the note appears at exactly 0 as well as below it.
  if (report["fresh_value"].get<double>() <= 0.0) {
    out << "\nThe advisor's rule expects no gain from a fresh machine of this prior over the day:"
           " the best choice is not to play at all.\n";
  }
  return out.str();
}

}  // namespace pachislot::sim
