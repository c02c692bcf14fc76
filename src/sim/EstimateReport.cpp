#include "sim/EstimateReport.h"

#include <cstdio>
#include <sstream>

namespace pachislot::sim {

Json buildEstimateReport(const EstimateOptions& options,
                         const std::vector<analysis::Observation>& observations,
                         const std::vector<analysis::SettingEstimate>& estimates) {
  Json report = reportHeader(options.style);
  report["prior"] = options.prior;
  Json all = Json::array();
  for (std::size_t i = 0; i < estimates.size() && i < observations.size(); ++i) {
    const analysis::Observation& o = observations[i];
    const analysis::SettingEstimate& e = estimates[i];
    Json row;
    row["posterior"] = e.posterior;
    row["most_likely"] = e.mostLikely;
    row["expected_payout_rate"] = e.expectedPayoutRate;
    row["games"] = o.games;
    row["big"] = o.bigs;
    row["reg"] = o.regs;
    row["big_games"] = o.bigGames ? Json(*o.bigGames) : Json(nullptr);
    row["big_bells"] = o.bigBells ? Json(*o.bigBells) : Json(nullptr);
    all.push_back(std::move(row));
  }
  report["estimates"] = std::move(all);
  return report;
}

std::string formatEstimateTable(const Json& report) {
  std::ostringstream out;
  out << "pachislot-sim estimate: " << styleText(report) << "\n\n";
  out << "     games    big    reg  big games  bells |  set 1  set 2  set 3  set 4  set 5  set 6 "
         "| likeliest  payout\n";
  for (const Json& row : report["estimates"]) {
    char line[256];
    const auto count = [&row](const char* key) {
      return row[key].is_null() ? std::string("-") : std::to_string(row[key].get<std::int64_t>());
    };
    std::snprintf(line, sizeof line, "%10s %6s %6s %10s %6s |", count("games").c_str(),
                  count("big").c_str(), count("reg").c_str(), count("big_games").c_str(),
                  count("big_bells").c_str());
    out << line;
    for (const Json& p : row["posterior"]) out << formatted("%6.1f%%", 100.0 * p.get<double>());
    out << " | " << formatted("%9.0f", row["most_likely"].get<double>())
        << formatted("%7.2f %%", 100.0 * row["expected_payout_rate"].get<double>()) << "\n";
  }
  return out.str();
}

}  // namespace pachislot::sim
