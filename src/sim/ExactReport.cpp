#include "sim/ExactReport.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace pachislot::sim {
namespace {

Json finiteOrNull(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// Games per bonus, none when the bonus never begins.
Json gamesPer(double perGame) {
  return perGame > 0.0 ? Json(1.0 / perGame) : Json(nullptr);
}

std::string cell(const Json& value, const char* format) {
  if (value.is_null()) return "-";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value.get<double>());
  return buffer;
}

std::string percentCell(const Json& value) {
  return value.is_null() ? std::string("-") : cell(Json(100.0 * value.get<double>()), "%.3f %%");
}

std::string oddsCell(const Json& value) {
  return value.is_null() ? std::string("-") : "1/" + cell(value, "%.2f");
}

}  // namespace

analysis::PlayStyle playStyleOf(const SimOptions& options) {
  analysis::PlayStyle style;
  style.stopRate = options.stopRate;
  style.hazushi = options.hazushi;
  return style;
}

Json buildExactReport(const SimOptions& options, const analysis::AnalysisOutcome& analysis) {
  Json report;
  report["program"] = "pachislot-sim";
  report["stop_rate"] = options.stopRate;
  report["hazushi"] = options.hazushi ? Json(*options.hazushi) : Json(nullptr);
  Json exact = Json::array();
  for (const int setting : options.settings) {
    const analysis::SettingFigures& f = analysis.figures[static_cast<std::size_t>(setting - 1)];
    Json row;
    row["setting"] = setting;
    row["payout_rate"] = f.payoutRate;
    row["big_rate"] = gamesPer(f.bigsPerGame);
    row["reg_rate"] = gamesPer(f.regsPerGame);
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
  out << "pachislot-sim exact: skill-stop rate " << report["stop_rate"].get<int>() << " %, hazushi "
      << (report["hazushi"].is_null() ? std::string("off")
                                      : std::to_string(report["hazushi"].get<int>()) + " games")
      << "\n";
  out << "Long-run figures solved from the machine's table and rules; odds are counted games "
         "per bonus.\n\n";
  out << "setting   payout      Big       Reg       bonus     medals/Big  medals/Reg  low    "
         "  net/game  Big games  JAC-ins\n";
  for (const Json& row : report["exact"]) {
    char line[256];
    std::snprintf(line, sizeof line, "%-9d %-11s %-9s %-9s %-9s %-11s %-11s %-8s %-9s %-10s %s\n",
                  row["setting"].get<int>(), percentCell(row["payout_rate"]).c_str(),
                  oddsCell(row["big_rate"]).c_str(), oddsCell(row["reg_rate"]).c_str(),
                  oddsCell(row["bonus_rate"]).c_str(), cell(row["big_medals_avg"], "%.2f").c_str(),
                  cell(row["reg_medals_avg"], "%.2f").c_str(),
                  cell(row["low_share"], "%.4f").c_str(),
                  cell(row["medals_per_game"], "%+.4f").c_str(),
                  cell(row["big_games_per_big"], "%.3f").c_str(),
                  cell(row["jac_ins_per_big"], "%.4f").c_str());
    out << line;
  }
  double bound = 0.0;
  double dependence = 0.0;
  for (const Json& row : report["exact"]) {
    bound = std::max(bound, row["payout_error_bound"].get<double>());
    dependence = std::max(dependence, row["percent_dependence"].get<double>());
  }
  char tail[256];
  std::snprintf(tail, sizeof tail,
                "\nNumerical error of the payout rate below %.1e; a hit's chance depends on the "
                "carried stop percent by at most %.1e.\n",
                bound, dependence);
  out << tail;
  return out.str();
}

}  // namespace pachislot::sim
