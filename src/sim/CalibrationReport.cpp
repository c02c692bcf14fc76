#include "sim/CalibrationReport.h"

#include <sstream>

namespace pachislot::sim {
namespace {

Json wayFigures(const CalibrationTally::Way& way) {
  Json out;
  Json perSetting = Json::array();
  std::int64_t days = 0;
  for (std::size_t s = 0; s < way.days.size(); ++s) {
    days += way.days[s];
    Json row;
    row["setting"] = static_cast<int>(s) + 1;
    row["days"] = way.days[s];
    const double n = static_cast<double>(way.days[s]);
    row["mean_true_posterior"] = way.days[s] > 0 ? Json(way.truePosterior[s] / n) : Json(nullptr);
    row["hit_rate"] = way.days[s] > 0 ? Json(static_cast<double>(way.hits[s]) / n) : Json(nullptr);
    perSetting.push_back(std::move(row));
  }
  out["days"] = days;
  out["per_setting"] = std::move(perSetting);
  out["log_loss"] = days > 0 ? Json(way.logLoss / static_cast<double>(days)) : Json(nullptr);
  Json bins = Json::array();
  for (int b = 0; b < CalibrationTally::kBins; ++b) {
    const auto i = static_cast<std::size_t>(b);
    Json bin;
    bin["from"] = static_cast<double>(b) / CalibrationTally::kBins;
    bin["to"] = static_cast<double>(b + 1) / CalibrationTally::kBins;
    bin["cases"] = way.binCases[i];
    const double n = static_cast<double>(way.binCases[i]);
    bin["mean_posterior"] = way.binCases[i] > 0 ? Json(way.binPosterior[i] / n) : Json(nullptr);
    bin["observed"] =
        way.binCases[i] > 0 ? Json(static_cast<double>(way.binTrue[i]) / n) : Json(nullptr);
    bins.push_back(std::move(bin));
  }
  out["reliability"] = std::move(bins);
  return out;
}

void writeWay(std::ostringstream& out, const char* title, const Json& way) {
  out << "  " << title << ": log-loss "
      << (way["log_loss"].is_null() ? std::string("-")
                                    : formatted("%.4f", way["log_loss"].get<double>()))
      << " (a uniform guess scores 1.7918)\n";
  out << "    true setting         ";
  for (const Json& row : way["per_setting"]) out << "     " << row["setting"].get<int>();
  out << "\n    mean P(true setting) ";
  for (const Json& row : way["per_setting"]) {
    out << (row["mean_true_posterior"].is_null()
                ? std::string("     -")
                : formatted("%6.3f", row["mean_true_posterior"].get<double>()));
  }
  out << "\n    most likely = true   ";
  for (const Json& row : way["per_setting"]) {
    out << (row["hit_rate"].is_null() ? std::string("     -")
                                      : formatted("%6.3f", row["hit_rate"].get<double>()));
  }
  out << "\n    reliability: posterior bin, cases, mean posterior, observed frequency\n";
  for (const Json& bin : way["reliability"]) {
    out << "      " << formatted("%.1f", bin["from"].get<double>()) << "-"
        << formatted("%.1f", bin["to"].get<double>())
        << formatted("%10.0f", bin["cases"].get<double>())
        << (bin["mean_posterior"].is_null()
                ? std::string("        -")
                : formatted("%9.4f", bin["mean_posterior"].get<double>()))
        << (bin["observed"].is_null() ? std::string("        -")
                                      : formatted("%9.4f", bin["observed"].get<double>()))
        << "\n";
  }
}

}  // namespace

Json calibrationFigures(const CalibrationTally& tally) {
  Json out;
  out["counts"] = wayFigures(tally.counts);
  out["bells"] = wayFigures(tally.bells);
  return out;
}

std::string formatCalibration(const Json& calibration) {
  std::ostringstream out;
  out << "\nSetting estimate, each day from its own counts (uniform prior):\n";
  writeWay(out, "games, Bigs and Regs", calibration["counts"]);
  writeWay(out, "with the bells of the Big small-role games", calibration["bells"]);
  return out.str();
}

}  // namespace pachislot::sim
