/*
 * Turns the summed calibration tallies into JSON figures and those figures into a text report.
 * Sums become means and rates here; where there are no cases the figure is null, which the text
 * shows as a dash. formatCalibration() reads nothing but the JSON, so a key renamed in
 * wayFigures() or adviceCalibrationFigures() must be renamed in the writers as well. The advice
 * part is printed only if the JSON handed in has an "advice" entry, which calibrationFigures()
 * does not add itself.
 */
#include "sim/CalibrationReport.h"

#include <array>
#include <cmath>
#include <map>
#include <sstream>

#include "record/Practice.h"

namespace pachislot::sim {
namespace {

// Weights as typed: "35,25,20,10,6,4", in the one form the weights are written everywhere.
std::string weightsText(const Json& weights) {
  // Weights missing from the JSON stay 0 and surplus ones are ignored.
  std::array<double, kKeptSettings> values{};
  for (std::size_t s = 0; s < values.size() && s < weights.size(); ++s) {
    values[s] = weights[s].get<double>();
  }
  // The qualified name is needed: inside this function the plain name finds the function itself,
  // which hides the outer one.
  return pachislot::weightsText(values);
}

// A pair's bin is shown in the table from this many cases on: fewer tell too little.
constexpr std::int64_t kLeastPairCases = 200;

// Gives one way of estimating as JSON: means per true setting, the log-loss, the pooled
// reliability table and one such table per pair. The log-loss of the prior is added only when the
// settings were drawn.
Json wayFigures(const CalibrationTally::Way& way, const std::optional<analysis::Prior>& prior) {
  Json out;
  Json perSetting = Json::array();
  std::int64_t days = 0;
  for (std::size_t s = 0; s < way.days.size(); ++s) {
    days += way.days[s];
    Json row;
    row["setting"] = static_cast<int>(s) + 1;
    row["days"] = way.days[s];
    const double n = static_cast<double>(way.days[s]);
    // The division by `n` is reached only with at least one day, so a setting never played gives
    // null and not a NaN.
    row["mean_true_posterior"] = way.days[s] > 0 ? Json(way.truePosterior[s] / n) : Json(nullptr);
    row["hit_rate"] = way.days[s] > 0 ? Json(static_cast<double>(way.hits[s]) / n) : Json(nullptr);
    perSetting.push_back(std::move(row));
  }
  out["days"] = days;
  out["per_setting"] = std::move(perSetting);
  out["log_loss"] = days > 0 ? Json(way.logLoss / static_cast<double>(days)) : Json(nullptr);
  if (prior) {
    // The weights need not add up to 1, so each is divided by their sum. The result is the
    // log-loss of answering every day with the bare prior, the mark an estimate has to beat. With
    // weights 35,25,20,10,6,4 a day at setting 1 costs -ln 0.35 = 1.0498 and one at setting 6
    // costs -ln 0.04 = 3.2189.
    double sum = 0.0;
    for (const double weight : *prior) sum += weight;
    double loss = 0.0;
    for (std::size_t s = 0; s < way.days.size(); ++s) {
      // A drawn setting has a positive weight, so its -ln is finite.
      if (way.days[s] > 0) loss -= static_cast<double>(way.days[s]) * std::log((*prior)[s] / sum);
    }
    out["prior_log_loss"] = days > 0 ? Json(loss / static_cast<double>(days)) : Json(nullptr);
  }
  Json bins = Json::array();
  for (int b = 0; b < CalibrationTally::kBins; ++b) {
    const auto i = static_cast<std::size_t>(b);
    Json bin;
    // The cast comes before the division, as whole numbers would give 0 for every bin: bin 3 runs
    // from 0.3 to 0.4.
    bin["from"] = static_cast<double>(b) / CalibrationTally::kBins;
    bin["to"] = static_cast<double>(b + 1) / CalibrationTally::kBins;
    bin["cases"] = way.binCases[i];
    const double n = static_cast<double>(way.binCases[i]);
    bin["mean_posterior"] = way.binCases[i] > 0 ? Json(way.binPosterior[i] / n) : Json(nullptr);
    // In a well calibrated bin this comes close to the mean posterior: of 1000 cases with a mean
    // of 0.25, about 250 should be the true setting.
    bin["observed"] =
        way.binCases[i] > 0 ? Json(static_cast<double>(way.binTrue[i]) / n) : Json(nullptr);
    bins.push_back(std::move(bin));
  }
  out["reliability"] = std::move(bins);
  Json pairs = Json::array();
  // The pairs come out in index order, 1-2 first and 5-6 last, and the text lists them in the same
  // order.
  for (int p = 0; p < CalibrationTally::kPairs; ++p) {
    const auto pi = static_cast<std::size_t>(p);
    const auto [a, b] = CalibrationTally::settingsOf(p);
    Json pair;
    pair["a"] = a;
    pair["b"] = b;
    Json pairBins = Json::array();
    for (int bin = 0; bin < CalibrationTally::kBins; ++bin) {
      const auto i = static_cast<std::size_t>(bin);
      // Empty bins are kept with null figures, so every pair has the same ten rows; worstBin() has
      // to pass over them.
      const std::int64_t cases = way.pairCases[pi][i];
      const double n = static_cast<double>(cases);
      Json row;
      row["from"] = static_cast<double>(bin) / CalibrationTally::kBins;
      row["to"] = static_cast<double>(bin + 1) / CalibrationTally::kBins;
      row["cases"] = cases;
      row["mean_share"] = cases > 0 ? Json(way.pairShare[pi][i] / n) : Json(nullptr);
      row["observed"] =
          cases > 0 ? Json(static_cast<double>(way.pairTrue[pi][i]) / n) : Json(nullptr);
      pairBins.push_back(std::move(row));
    }
    pair["reliability"] = std::move(pairBins);
    pairs.push_back(std::move(pair));
  }
  out["pairwise"] = std::move(pairs);
  return out;
}

// Of a pair's bins with at least `least` cases, the one whose observed frequency lies furthest
// from its mean share; none when no bin has that many.
const Json* worstBin(const Json& pair, std::int64_t least) {
  // Points into `pair`, so it is valid only as long as that JSON lives unchanged. `least` must be
  // at least 1: an empty bin holds null, and reading that as a number throws.
  const Json* worst = nullptr;
  // Starts below any possible gap, so a bin that fits exactly, with gap 0, can still be chosen.
  double gap = -1.0;
  for (const Json& bin : pair["reliability"]) {
    if (bin["cases"].get<std::int64_t>() < least) continue;
    const double d = std::abs(bin["observed"].get<double>() - bin["mean_share"].get<double>());
    // A strict comparison, so of two equal gaps the lower bin stays. Shares of 0.25 and 0.65
    // observed at 0.31 and 0.63 have gaps of 0.06 and 0.02, and the first is returned.
    if (d > gap) {
      gap = d;
      worst = &bin;
    }
  }
  return worst;
}

void writeWay(std::ostringstream& out, const char* title, const Json& way) {
  // 1.7918 is ln 6, the loss of giving each of the six settings 1/6. It is replaced by the prior's
  // own loss when the days were drawn by weights.
  out << "  " << title << ": log-loss "
      << (way["log_loss"].is_null() ? std::string("-")
                                    : formatted("%.4f", way["log_loss"].get<double>()))
      << (way.contains("prior_log_loss")
              ? " (the prior alone scores " + number(way["prior_log_loss"], 4) + ")"
              : std::string(" (a uniform guess scores 1.7918)"))
      << "\n";
  out << "    true setting         ";
  for (const Json& row : way["per_setting"]) out << "     " << row["setting"].get<int>();
  out << "\n    mean P(true setting) ";
  for (const Json& row : way["per_setting"]) {
    // Each column is six characters wide, in the heading, in the numbers and in the dash alike;
    // change one and the others must follow.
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
  // The figure 200 in this text and in the line for pairs without such a bin is written out by
  // hand and must follow kLeastPairCases.
  out << "    pairs, over the days of either setting: each one's share of the two's posterior in\n"
         "    the bin of 200 cases or more where the frequency it was the true one lies furthest\n"
         "    (pair, bin, cases, mean share, observed)\n";
  for (const Json& pair : way["pairwise"]) {
    const Json* bin = worstBin(pair, kLeastPairCases);
    out << "      " << pair["a"].get<int>() << "-" << pair["b"].get<int>();
    // A pair without enough cases still gets its line, so a short run does not look as if pairs
    // had been left out.
    if (bin == nullptr) {
      out << "   no bin of 200 cases\n";
      continue;
    }
    out << "  " << formatted("%.1f", (*bin)["from"].get<double>()) << "-"
        << formatted("%.1f", (*bin)["to"].get<double>())
        << formatted("%10.0f", (*bin)["cases"].get<double>())
        << formatted("%9.4f", (*bin)["mean_share"].get<double>())
        << formatted("%9.4f", (*bin)["observed"].get<double>()) << "\n";
  }
}

}  // namespace

// `drawnFrom` is to be given only when the settings were drawn by these weights: it adds the
// "prior" key, from which the report takes its wording, and the prior's log-loss for all three
// ways.
Json calibrationFigures(const CalibrationTally& tally,
                        const std::optional<analysis::Prior>& drawnFrom) {
  Json out;
  if (drawnFrom) out["prior"] = *drawnFrom;
  out["counts"] = wayFigures(tally.counts, drawnFrom);
  out["bells"] = wayFigures(tally.bells, drawnFrom);
  out["sequence"] = wayFigures(tally.sequence, drawnFrom);
  return out;
}

Json adviceCalibrationFigures(const advice::AdviceCalibrationTally& tally, int continuations) {
  const auto games = [](const std::optional<int>& g) { return g ? Json(*g) : Json(nullptr); };
  // Adds up the counts of all entries, whatever their number of games, to give the days behind the
  // "games needed" figures.
  std::int64_t unnamed = 0;
  for (const auto& [g, n] : tally.madeGames) unnamed += n;
  Json out;
  out["days"] = tally.days;
  // Passed through for the report; no figure here is computed from it.
  out["continuations"] = continuations;
  out["mean_z"] = orNull(tally.meanZ());
  out["interval80_coverage"] = orNull(tally.interval80Coverage());
  // Predicted and observed go through the same median, and further down the same share, so a
  // difference between them comes from the tallies and not from the method.
  out["games_needed_median_predicted"] = games(tally.medianOf(tally.foretoldGames));
  out["games_needed_median_observed"] = games(tally.medianOf(tally.madeGames));
  const auto [low, high] = tally.madeMedianInterval();
  // Low end first, then the high end; the report picks them by position.
  out["games_needed_median_observed_ci95"] = Json::array({games(low), games(high)});
  out["games_needed_days"] = unnamed;
  out["games_needed_reached_predicted"] = orNull(tally.reachedShareOf(tally.foretoldGames));
  out["games_needed_reached_observed"] = orNull(tally.reachedShareOf(tally.madeGames));
  return out;
}

std::string formatCalibration(const Json& calibration) {
  std::ostringstream out;
  // The presence of the key decides the wording, so figures of drawn days are not labelled as
  // having a uniform prior.
  const std::string prior =
      calibration.contains("prior")
          ? "prior " + weightsText(calibration["prior"]) + ", the weights the days were drawn from"
          : std::string("uniform prior");
  out << "\nSetting estimate, each day from its own counts (" << prior << "):\n";
  writeWay(out, "games, Bigs and Regs", calibration["counts"]);
  writeWay(out, "with the bells of the Big small-role games", calibration["bells"]);
  out << "\nSetting estimate, each day from its own game log draw by draw (" << prior << "):\n";
  writeWay(out, "the sequence", calibration["sequence"]);
  if (calibration.contains("advice")) {
    const Json& a = calibration["advice"];
    // A median may be null, and reading null as an int would throw, so it becomes a dash first.
    const auto games = [](const Json& g) {
      return g.is_null() ? std::string("-") : std::to_string(g.get<int>());
    };
    out << "\nAdvice, " << a["days"].get<std::int64_t>()
        << " days cut at a random game, the rest foretold by " << a["continuations"].get<int>()
        << " continuations each:\n";
    // Already in standard errors and not in yen: a value near 0 means the foretold mean was right
    // on average, a positive one that the days made more than foretold.
    out << "  mean yen of the rest, made less foretold: " << number(a["mean_z"], 3)
        << " standard errors\n";
    // For foretold ranges of the right width this should lie near 80 %; clearly less means they
    // are too narrow, clearly more that they are too wide.
    out << "  inside the foretold 80 % range: " << percent(a["interval80_coverage"], 2) << "\n";
    out << "  of the " << a["games_needed_days"].get<std::int64_t>()
        << " days that named no setting at the cut, one named within the rest: "
        << percent(a["games_needed_reached_predicted"], 1) << " foretold, "
        << percent(a["games_needed_reached_observed"], 1) << " made\n";
    out << "  games to it where it was, median: foretold "
        << games(a["games_needed_median_predicted"]) << ", made "
        << games(a["games_needed_median_observed"])
        << " (95 %: " << games(a["games_needed_median_observed_ci95"][0]) << " .. "
        << games(a["games_needed_median_observed_ci95"][1]) << ")\n";
  }
  return out.str();
}

}  // namespace pachislot::sim
