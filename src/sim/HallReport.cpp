/*
 * Turns the sums of a hall run into one JSON report, then writes the readable table from that
 * report alone. The helpers make means, shares and confidence intervals out of counts, sums and
 * sums of squares, and give null where there are too few cases to divide by. The table looks its
 * figures up by key, so a key renamed or dropped in the builder must change in the table as well,
 * and figures that can be null need care there.
 */
#include "sim/HallReport.h"

#include <cmath>
#include <sstream>

#include "hall/HallClock.h"
#include "hall/PolicyFile.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// With no days all three are empty; with one day there is a mean but no interval.
struct Spread {
  std::optional<double> mean;
  std::optional<std::pair<double, double>> ci95;
  std::optional<double> lag1;
};

// The mean of `days` values and its 95 % interval, widened for the correlation of neighbouring
// days of a block where it is positive (an AR(1) reading: the variance of the mean times
// (1 + r) / (1 - r)).
Spread spread(std::int64_t days, double sum, double squares, std::optional<double> lag1) {
  // Example: the days 1, 2 and 3 give sum 6 and squares 14, so the mean is 2 and the variance (14
  // - 3 x 4) / 2 = 1. With a lag correlation of 0.5 the factor is 1.5 / 0.5 = 3, and the half
  // width is the t value for 2 degrees of freedom times sqrt(1 x 3 / 3).
  Spread out;
  if (days == 0) return out;
  const double n = static_cast<double>(days);
  out.mean = sum / n;
  out.lag1 = lag1;
  if (days < 2) return out;
  // Rounding can push the difference slightly below zero when the days are nearly equal; the floor
  // keeps the square root from giving NaN.
  const double variance = std::max(0.0, (squares - n * *out.mean * *out.mean) / (n - 1.0));
  double factor = 1.0;
  // A correlation of 1 would divide by zero and one above 1 would turn the variance negative, so
  // both leave the factor at 1. A negative one does too, so the interval is not narrowed.
  if (lag1 && *lag1 > 0.0 && *lag1 < 1.0) factor = (1.0 + *lag1) / (1.0 - *lag1);
  // The cap keeps the degrees of freedom within an int for any count of days.
  const double half = studentT975(static_cast<int>(std::min<std::int64_t>(days - 1, 1 << 30))) *
                      std::sqrt(variance * factor / n);
  out.ci95 = std::pair{*out.mean - half, *out.mean + half};
  return out;
}

// Estimates the correlation of a day's yen with the next from running sums. Example: the days 1,
// 2, 3, 4 make three pairs with products 20, firsts 6 and seconds 9, a covariance of (20 - 54 / 3)
// / 2 = 1; the variance over all four days is 5 / 3, so the result is 0.6. As the two come from
// different sets of values, the ratio is not bound to -1..1, which spread() allows for.
std::optional<double> lagCorrelation(const HallPairTally& t) {
  if (t.lagPairs < 3 || t.days < 3) return std::nullopt;
  const double n = static_cast<double>(t.days);
  const double mean = t.yen / n;
  const double variance = (t.yenSquares - n * mean * mean) / (n - 1.0);
  // Written as a negation so that NaN is turned away along with zero and rounding below zero.
  if (!(variance > 0.0)) return std::nullopt;
  const double pairs = static_cast<double>(t.lagPairs);
  const double covariance = (t.lagProducts - t.lagFirst * t.lagSecond / pairs) / (pairs - 1.0);
  return covariance / variance;
}

Json interval(const std::optional<std::pair<double, double>>& ci) {
  return ci ? Json::array({ci->first, ci->second}) : Json(nullptr);
}

// Null, not 0, when there is nothing to divide by, so that "no cases" cannot be read as a share of
// zero.
Json share(std::int64_t count, std::int64_t of) {
  return of > 0 ? Json(static_cast<double>(count) / static_cast<double>(of)) : Json(nullptr);
}

Json perCase(double sum, std::int64_t cases) {
  return cases > 0 ? Json(sum / static_cast<double>(cases)) : Json(nullptr);
}

}  // namespace

Json buildHallReport(const HallOptions& options, const hall::HallPolicy& policy, const HallRun& run,
                     const HallBlockTally& tally) {
  Json report = reportHeader(
      options.style, {{"command", "hall"}, {"seed", options.seed}, {"threads", options.threads}});
  report["exchange_rate"] = options.exchangeRate;
  report["hall_days"] = tally.days;
  report["machines"] = options.machines;
  report["first_date"] = options.firstDate.text();
  report["arrival"] = hall::clockText(options.arrival);
  report["block_days"] = kHallBlockDays;
  report["event_days"] = tally.eventDays;
  // The policy's text is parsed back, so the report holds it as an object whose fields the table
  // can look up, not as one string.
  report["policy"] = Json::parse(hall::policyText(policy));
  Json drawn;
  // Index 0 holds the draws of normal days and index 1 those of event days.
  drawn["normal"] = tally.settingsDrawn[0];
  drawn["event"] = tally.settingsDrawn[1];
  report["settings_drawn"] = std::move(drawn);
  report["games_per_machine_day"] = perCase(static_cast<double>(tally.games), tally.machineDays);
  report["sittings_per_machine_day"] =
      perCase(static_cast<double>(tally.sittings), tally.machineDays);

  Json policies = Json::array();
  for (std::size_t p = 0; p < run.pairs().size(); ++p) {
    // The tally may hold fewer pairs than the run; a pair without one is reported with 0 days and
    // null figures.
    const HallPairTally t = p < tally.pairs.size() ? tally.pairs[p] : HallPairTally{};
    const Spread yen = spread(t.days, t.yen, t.yenSquares, lagCorrelation(t));
    Json row;
    row["seat"] = run.pairs()[p].seat;
    row["stop"] = run.pairs()[p].stop;
    row["days"] = t.days;
    row["yen_per_day"] = orNull(yen.mean);
    row["yen_per_day_ci95"] = interval(yen.ci95);
    row["high_share"] = share(t.highDays, t.days);
    row["games_per_day"] = perCase(static_cast<double>(t.games), t.days);
    row["played_share"] = share(t.playedDays, t.days);
    row["quit_share"] = share(t.quitDays, t.days);
    row["sittings_per_day"] = perCase(static_cast<double>(t.sittings), t.days);
    row["lag1_correlation"] = orNull(yen.lag1);
    // A negative index means that the run has no reference pair. The two keys are then left out
    // altogether, which the table tests with contains().
    if (run.referencePair() >= 0) {
      // The interval of the differences is widened by the correlation of the yen themselves, not
      // by one of the differences.
      const Spread diff = spread(t.days, t.diff, t.diffSquares, yen.lag1);
      row["vs_random_play_on"] = orNull(diff.mean);
      row["vs_random_play_on_ci95"] =
          static_cast<int>(p) == run.referencePair() ? Json(nullptr) : interval(diff.ci95);
    }
    policies.push_back(std::move(row));
  }
  report["policies"] = std::move(policies);

  // Each log-loss below is a sum divided by the same count of cases, so the averages can be
  // compared with one another.
  const HallCalibrationTally& c = tally.calibration;
  Json hallFigures;
  hallFigures["cases"] = c.cases;
  hallFigures["log_loss"] = perCase(c.logLoss, c.cases);
  hallFigures["prior_log_loss"] = perCase(c.priorLogLoss, c.cases);
  hallFigures["today_log_loss"] = perCase(c.todayLogLoss, c.cases);
  hallFigures["without_history_log_loss"] = perCase(c.withoutHistoryLogLoss, c.cases);
  hallFigures["at_opening_log_loss"] = perCase(c.openingLogLoss, c.cases);
  hallFigures["at_closing_log_loss"] = perCase(c.closingLogLoss, c.cases);
  Json bins = Json::array();
  for (int b = 0; b < HallCalibrationTally::kBins; ++b) {
    const auto i = static_cast<std::size_t>(b);
    Json bin;
    // Bins are of equal width over 0 to 1. The cast comes before the division, which would
    // otherwise be one of integers and give 0 for each lower edge.
    bin["from"] = static_cast<double>(b) / HallCalibrationTally::kBins;
    bin["to"] = static_cast<double>(b + 1) / HallCalibrationTally::kBins;
    bin["cases"] = c.binCases[i];
    // In a well calibrated estimate the mean posterior of a bin lies close to the observed share.
    // Both are null in an empty bin.
    bin["mean_posterior"] = perCase(c.binChance[i], c.binCases[i]);
    bin["observed"] = share(c.binTrue[i], c.binCases[i]);
    bins.push_back(std::move(bin));
  }
  hallFigures["reliability"] = std::move(bins);
  report["calibration"]["hall"] = std::move(hallFigures);
  return report;
}

std::string formatHallTable(const Json& report) {
  std::ostringstream out;
  const Json& policy = report["policy"];
  // Machine number and policy name come from the parsed policy text; the other figures here were
  // set by the builder. get() throws if a value has another type.
  out << "pachislot-sim hall: " << report["hall_days"].get<std::int64_t>() << " days of "
      << report["machines"].get<int>() << " machines from " << policy["first_machine"].get<int>()
      << ", policy " << policy["name"].get<std::string>() << ", seed "
      << report["seed"].get<std::uint64_t>() << ", " << styleText(report) << ", "
      << report["exchange_rate"].get<double>() << " medals per 100 yen\n";
  out << "From " << report["first_date"].get<std::string>() << ", "
      << report["event_days"].get<std::int64_t>() << " event days; the player comes at "
      << report["arrival"].get<std::string>() << ". Visitors played "
      << number(report["games_per_machine_day"], 0) << " counted games a machine-day in "
      << number(report["sittings_per_machine_day"], 2) << " sittings.\n";
  for (const char* kind : {"normal", "event"}) {
    const Json& counts = report["settings_drawn"][kind];
    // The total is needed before any share: 30 of 120 machine-days print as 25 %. With no such
    // days each share becomes a dash.
    std::int64_t all = 0;
    for (const Json& n : counts) all += n.get<std::int64_t>();
    out << "Settings drawn on " << kind << " days (" << all << " machine-days):";
    for (const Json& n : counts) {
      out << "  "
          << (all > 0 ? fixed(100.0 * static_cast<double>(n.get<std::int64_t>()) / all, 2)
                      : std::string("-"))
          << " %";
    }
    out << "\n";
  }
  out << "\n"
      << padRight("seat", 13) << padRight("stop", 9) << padLeft("yen/day", 10)
      << padLeft("95 % interval", 22) << padLeft("vs random", 11) << padLeft("high", 8)
      << padLeft("games/day", 11) << padLeft("quit", 8) << "\n";
  for (const Json& row : report["policies"]) {
    // Null when the pair has fewer than two days, so it is tested before its two ends are read.
    const Json& ci = row["yen_per_day_ci95"];
    const std::string interval =
        ci.is_null() ? "-" : "[" + number(ci[0], 0) + ", " + number(ci[1], 0) + "]";
    // Figures that may be null go to number() and percent() as Json, since get<double>() would
    // throw on null.
    out << padRight(row["seat"].get<std::string>(), 13)
        << padRight(row["stop"].get<std::string>(), 9) << padLeft(number(row["yen_per_day"], 0), 10)
        << padLeft(interval, 22)
        << padLeft(row.contains("vs_random_play_on") ? number(row["vs_random_play_on"], 0) : "-",
                   11)
        << padLeft(percent(row["high_share"], 1), 8) << padLeft(number(row["games_per_day"], 0), 11)
        << padLeft(percent(row["quit_share"], 1), 8) << "\n";
  }
  const Json& c = report["calibration"]["hall"];
  out << "\nHall estimate of today's setting, read at a time of each day drawn evenly ("
      << c["cases"].get<std::int64_t>() << " machine-days): log-loss " << number(c["log_loss"], 4)
      << " nats; the day's weights alone " << number(c["prior_log_loss"], 4)
      << "; today's counter alone " << number(c["today_log_loss"], 4)
      << "; weights and today's counter without the week "
      << number(c["without_history_log_loss"], 4) << "; at opening "
      << number(c["at_opening_log_loss"], 4) << ", at closing "
      << number(c["at_closing_log_loss"], 4) << "\n";
  out << "  reliability:";
  for (const Json& bin : c["reliability"]) {
    // An empty bin has null figures, on which the get<double>() calls below would throw.
    if (bin["cases"].get<std::int64_t>() == 0) continue;
    out << "  " << fixed(bin["mean_posterior"].get<double>(), 3) << "->"
        << fixed(bin["observed"].get<double>(), 3);
  }
  out << "\n";
  return out.str();
}

}  // namespace pachislot::sim
