/*
 * Turns the solved figures per setting into a JSON document, and that document into a fixed-width
 * table. The table is written from the JSON alone, so both forms show the same numbers. A figure
 * that does not exist, such as games per bonus when no bonus begins, is stored as null, and the
 * table code passes that null on to its cell helpers.
 */
#include "sim/ExactReport.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace pachislot::sim {
namespace {

// JSON cannot write NaN or infinity, so such a value becomes null.
Json finiteOrNull(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// Games per bonus, none when the bonus never begins.
Json gamesPer(double perGame) {
  return perGame > 0.0 ? Json(1.0 / perGame) : Json(nullptr);
}

}  // namespace

Json buildExactReport(const ExactOptions& options, const analysis::AnalysisOutcome& analysis) {
  Json report = reportHeader(options.style);
  Json exact = Json::array();
  for (const int setting : options.settings) {
    // Settings count from 1 and the figures from 0, so setting 6 reads figures[5]. A setting of 0
    // would wrap to a huge index.
    const analysis::SettingFigures& f = analysis.figures[static_cast<std::size_t>(setting - 1)];
    Json row;
    row["setting"] = setting;
    row["payout_rate"] = f.payoutRate;
    row["big_rate"] = gamesPer(f.bigsPerGame);
    row["reg_rate"] = gamesPer(f.regsPerGame);
    // The chances are added before inverting, since odds themselves do not add: 1/300 and 1/600
    // per game make 1/200, hence 200 games per bonus.
    row["bonus_rate"] = gamesPer(f.bigsPerGame + f.regsPerGame);
    row["big_medals_avg"] = f.bigMedalsAvg;
    row["reg_medals_avg"] = f.regMedalsAvg;
    row["low_share"] = finiteOrNull(f.lowShare);
    row["medals_per_game"] = f.medalsPerGame;
    row["big_games_per_big"] = f.bigGamesPerBig;
    row["jac_ins_per_big"] = f.jacInsPerBig;
    row["big_game_bell_rate"] = f.bigGameBellRate;
    row["payout_error_bound"] = f.payoutErrorBound;
    row["percent_dependence"] = f.percentDependence;
    exact.push_back(std::move(row));
  }
  report["exact"] = std::move(exact);
  return report;
}

std::string formatExactTable(const Json& report) {
  std::ostringstream out;
  out << "pachislot-sim exact: " << styleText(report) << "\n";
  out << "Long-run figures solved from the machine's table and rules; odds are counted games "
         "per bonus.\n\n";
  out << "setting   payout      Big       Reg       bonus     medals/Big  medals/Reg  low    "
         "  net/game  Big games  JAC-ins\n";
  for (const Json& row : report["exact"]) {
    // snprintf cuts a row that outgrows this buffer instead of writing past it.
    char line[256];
    std::snprintf(line, sizeof line, "%-9d %-11s %-9s %-9s %-9s %-11s %-11s %-8s %-9s %-10s %s\n",
                  row["setting"].get<int>(), percent(row["payout_rate"], 3).c_str(),
                  oneIn(row["big_rate"], 2).c_str(), oneIn(row["reg_rate"], 2).c_str(),
                  oneIn(row["bonus_rate"], 2).c_str(), cell(row["big_medals_avg"], "%.2f").c_str(),
                  cell(row["reg_medals_avg"], "%.2f").c_str(),
                  cell(row["low_share"], "%.4f").c_str(),
                  cell(row["medals_per_game"], "%+.4f").c_str(),
                  cell(row["big_games_per_big"], "%.3f").c_str(),
                  cell(row["jac_ins_per_big"], "%.4f").c_str());
    out << line;
  }
  // Both start at 0, so an empty report prints zero bounds; otherwise the footer gives the worst
  // case over the settings shown.
  double bound = 0.0;
  double dependence = 0.0;
  for (const Json& row : report["exact"]) {
    bound = std::max(bound, row["payout_error_bound"].get<double>());
    dependence = std::max(dependence, row["percent_dependence"].get<double>());
  }
  out << "\nNumerical error of the payout rate below " << formatted("%.1e", bound)
      << "; a hit's chance depends on the carried stop percent by at most "
      << formatted("%.1e", dependence) << ".\n";
  return out.str();
}

}  // namespace pachislot::sim
