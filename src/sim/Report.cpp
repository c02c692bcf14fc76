/*
 * Turns the results of a batch run into one JSON document and renders that document as a text
 * table. buildReport() writes the figures through putGameFigures(), roleFrequencies() and
 * dayFigures(); formatTable() sees nothing but the document, so a key renamed in the first half
 * must be renamed in the second. A figure that cannot be computed is null and prints as "-", while
 * an optional section is left out altogether and is looked for with contains().
 */
#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "sim/CalibrationReport.h"
#include "sim/RoleFit.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

// Indexed by the state number of a StateFit, so the order here must follow that numbering.
constexpr const char* kStateNames[kStateCount] = {"low", "high", "big_game", "jac_game"};

// The low end comes first and the high end second; ci() reads them by position.
Json interval(const std::optional<std::pair<double, double>>& ci) {
  return ci ? Json::array({ci->first, ci->second}) : Json(nullptr);
}

// Games per bonus (the 1/x of a rate), none without a bonus.
Json gamesPer(std::int64_t games, std::int64_t bonuses) {
  // 3000 games with 12 bonuses give 250, which oneIn() prints as "1/250.0".
  return bonuses > 0 ? Json(static_cast<double>(games) / static_cast<double>(bonuses))
                     : Json(nullptr);
}

Json average(std::int64_t sum, std::int64_t count) {
  return count > 0 ? Json(static_cast<double>(sum) / static_cast<double>(count)) : Json(nullptr);
}

// Writes the same four keys for one state and for all states together, so the table can read both
// alike.
void putFit(Json& out, const FitFigures& fit) {
  out["chi_square"] = orNull(fit.chiSquare);
  out["df"] = fit.df;
  out["p_value"] = orNull(fit.pValue);
  out["critical_99"] = orNull(fit.critical99);
}

Json roleFrequencies(const GameTally& tally, int setting, const RoleTable& table) {
  const RoleFit fit = fitRoles(tally.draws, setting, table);
  Json states = Json::array();
  for (const StateFit& state : fit.states) {
    Json roles = Json::array();
    // The row's index is the role's kind and also picks its name. A row past the end of the
    // table's names is reported as "none".
    for (std::size_t kind = 0; kind < state.rows.size(); ++kind) {
      const RoleFitRow& row = state.rows[kind];
      Json role;
      role["role"] = kind < table.names.size() ? table.names[kind] : std::string("none");
      role["count"] = row.count;
      role["expected_rate"] = row.expectedRate;
      role["draws"] = row.draws;
      role["observed_rate"] = orNull(row.observedRate);
      roles.push_back(std::move(role));
    }
    Json entry;
    entry["state"] = state.state;
    entry["name"] = kStateNames[state.state];
    entry["draws"] = state.draws;
    putFit(entry, state.fit);
    entry["impossible_draws"] = state.fit.impossibleDraws;
    entry["roles"] = std::move(roles);
    states.push_back(std::move(entry));
  }
  Json result;
  putFit(result, fit.fit);
  result["impossible_draws"] = fit.fit.impossibleDraws;
  result["states"] = std::move(states);
  return result;
}

void putGameFigures(Json& out, const GameTally& tally, const std::vector<std::int64_t>& blockIn,
                    const std::vector<std::int64_t>& blockOut,
                    const analysis::SettingFigures* exact) {
  // The ratio is paid over bet, so the paid medals go first. Its interval and standard error are
  // estimated from the per-block sums, whereas the totals below come from the tally.
  const RatioEstimate payout = ratioWithInterval(blockOut, blockIn);
  out["medals_in"] = tally.medalsIn;
  out["medals_out"] = tally.medalsOut;
  out["payout_rate"] = orNull(payout.ratio);
  out["payout_ci95"] = interval(payout.ci95);
  // Without exact figures both keys stay absent, and writeGameFigures() then drops the whole line.
  if (exact != nullptr) {
    out["exact_payout_rate"] = exact->payoutRate;
    // A simulated rate of 0.985 against an exact 0.980 with a standard error of 0.0025 gives a z
    // of 2.0. It is null when there is no ratio, or when the error is missing or zero and the
    // division would mean nothing.
    out["payout_z"] = payout.ratio && payout.standardError && *payout.standardError > 0.0
                          ? Json((*payout.ratio - exact->payoutRate) / *payout.standardError)
                          : Json(nullptr);
  }
  out["big_count"] = tally.bigCount;
  out["reg_count"] = tally.regCount;
  out["big_rate"] = gamesPer(tally.games, tally.bigCount);
  out["reg_rate"] = gamesPer(tally.games, tally.regCount);
  // Computed from the summed counts, since values of games per bonus cannot be added: 10 Big and 5
  // Reg in 3000 games are 300 and 600 apart, but 200 together.
  out["bonus_rate"] = gamesPer(tally.games, tally.bigCount + tally.regCount);
  out["big_records"] = tally.bigRecords;
  out["reg_records"] = tally.regRecords;
  // The medal averages divide by the number of records, not by the bonus counts above, because the
  // two are tallied separately and may differ.
  out["big_medals_avg"] = average(tally.bigMedals, tally.bigRecords);
  out["reg_medals_avg"] = average(tally.regMedals, tally.regRecords);
  out["lots_bought"] = tally.lots;
  out["ledger_breaks"] = tally.ledgerBreaks;
  out["record_breaks"] = tally.recordBreaks;
}

Json dayFigures(const SettingResult& result, const analysis::SettingFigures* exact) {
  Json days;
  days["days"] = result.daysAsked;
  days["day_games"] = result.dayGames;
  days["games"] = result.days.games;
  const BalanceTally& balances = result.dayBalances;
  // The balance keys are written all together or not at all, so formatTable() tests balance_mean
  // alone. The check also keeps winning_share from dividing by zero days.
  if (balances.days() > 0) {
    days["balance_mean"] = balances.mean();
    days["balance_sd"] = orNull(balances.standardDeviation());
    days["balance_min"] = balances.min();
    days["balance_p5"] = balances.percentile(0.05);
    days["balance_p25"] = balances.percentile(0.25);
    days["balance_p50"] = balances.percentile(0.50);
    days["balance_p75"] = balances.percentile(0.75);
    days["balance_p95"] = balances.percentile(0.95);
    days["balance_max"] = balances.max();
    days["winning_share"] =
        static_cast<double>(balances.winningDays()) / static_cast<double>(balances.days());
  }
  days["days_without_balance"] = result.daysWithoutBalance;
  // Puts the same keys into the days object as into a run, which lets writeGameFigures() print
  // either one.
  putGameFigures(days, result.days, result.dayBlockMedalsIn, result.dayBlockMedalsOut, exact);
  return days;
}

// --- the table -------------------------------------------------------------------------------

std::string ci(const Json& value) {
  // Takes the pair made by interval(), in fractions, and prints percent: 0.975 and 0.991 become
  // "97.500 .. 99.100 %".
  if (value.is_null()) {
    return "-";
  }
  return fixed(100.0 * value[0].get<double>(), 3) + " .. " +
         fixed(100.0 * value[1].get<double>(), 3) + " %";
}

void writeGameFigures(std::ostringstream& out, const Json& run) {
  out << "  payout rate     " << percent(run["payout_rate"], 3) << "   95 % CI "
      << ci(run["payout_ci95"]) << "\n";
  if (run.contains("exact_payout_rate")) {
    out << "  exact rate      " << percent(run["exact_payout_rate"], 3)
        << "   simulated - exact: " << number(run["payout_z"], 2) << " standard errors\n";
  }
  out << "  medals bet      " << run["medals_in"].get<std::int64_t>() << "   paid "
      << run["medals_out"].get<std::int64_t>() << "   lots bought "
      << run["lots_bought"].get<std::int64_t>() << "\n";
  out << "  Big             " << run["big_count"].get<std::int64_t>() << " ("
      << oneIn(run["big_rate"], 1) << ")   Reg " << run["reg_count"].get<std::int64_t>() << " ("
      << oneIn(run["reg_rate"], 1) << ")   bonus " << oneIn(run["bonus_rate"], 1) << "\n";
  out << "  medals per bonus  Big " << number(run["big_medals_avg"], 2) << "   Reg "
      << number(run["reg_medals_avg"], 2) << "\n";
  // The line appears only when at least one of the two counters is not zero, so a run whose books
  // agree prints nothing here.
  if (run["ledger_breaks"].get<std::int64_t>() != 0 ||
      run["record_breaks"].get<std::int64_t>() != 0) {
    out << "  WARNING: " << run["ledger_breaks"].get<std::int64_t>()
        << " sessions whose medals do not balance, " << run["record_breaks"].get<std::int64_t>()
        << " whose records disagree with the totals\n";
  }
}

void writeRoles(std::ostringstream& out, const Json& roles) {
  constexpr std::size_t kNameWidth = 22;
  constexpr std::size_t kCellWidth = 20;
  out << "  role frequencies per state, observed 1/x (table 1/x):\n";
  out << "    " << padRight("role", kNameWidth);
  for (const Json& state : roles["states"]) {
    out << padLeft(state["name"].get<std::string>(), kCellWidth);
  }
  out << "\n";
  // The first state supplies the number of rows and their names for the whole table. Every state
  // must therefore list the same roles in the same order, and there must be at least one state.
  const std::size_t kinds = roles["states"][0]["roles"].size();
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    out << "    "
        << padRight(roles["states"][0]["roles"][kind]["role"].get<std::string>(), kNameWidth);
    for (const Json& state : roles["states"]) {
      const Json& role = state["roles"][kind];
      std::string cell = "-";
      // A cell shows the inverse of both rates: observed 0.1 against expected 0.125 reads "10.00
      // (8.00)". The count is tested first because a role with no count in this state has no
      // expected rate to invert.
      if (role["count"].get<int>() > 0) {
        const double expected = 1.0 / role["expected_rate"].get<double>();
        const Json& observed = role["observed_rate"];
        // A role that was never drawn has a rate of zero, which has no inverse, so only the
        // table's value is shown beside a "-".
        const std::string seen = observed.is_null() || observed.get<double>() == 0.0
                                     ? std::string("-")
                                     : fixed(1.0 / observed.get<double>(), 2);
        cell = seen + " (" + fixed(expected, 2) + ")";
      } else if (role["draws"].get<std::int64_t>() > 0) {
        // The table gives this role no count in this state, yet it was drawn; the cell shows the
        // number of draws, such as "3 drawn!", to make it stand out.
        cell = std::to_string(role["draws"].get<std::int64_t>()) + " drawn!";
      }
      out << padLeft(cell, kCellWidth);
    }
    out << "\n";
  }
  out << "    " << padRight("draws", kNameWidth);
  for (const Json& state : roles["states"]) {
    out << padLeft(std::to_string(state["draws"].get<std::int64_t>()), kCellWidth);
  }
  out << "\n    " << padRight("chi-square / df", kNameWidth);
  for (const Json& state : roles["states"]) {
    // The degrees of freedom are shown only beside a statistic; without one the cell is a single
    // "-".
    const std::string cell = state["chi_square"].is_null()
                                 ? std::string("-")
                                 : fixed(state["chi_square"].get<double>(), 2) + " / " +
                                       std::to_string(state["df"].get<int>());
    out << padLeft(cell, kCellWidth);
  }
  out << "\n    " << padRight("p-value", kNameWidth);
  for (const Json& state : roles["states"]) {
    out << padLeft(number(state["p_value"], 4), kCellWidth);
  }
  out << "\n    " << padRight("99 % critical value", kNameWidth);
  for (const Json& state : roles["states"]) {
    out << padLeft(number(state["critical_99"], 2), kCellWidth);
  }
  // These figures come from the top level of the roles object, where roleFrequencies() put the fit
  // over all states.
  out << "\n  all states: chi-square " << number(roles["chi_square"], 2) << " on "
      << roles["df"].get<int>() << " df, p = " << number(roles["p_value"], 4)
      << " (99 % critical value " << number(roles["critical_99"], 2) << ")\n";
}

}  // namespace

Json buildReport(const MachineDescription& machine, const SimulateOptions& options,
                 const std::vector<SettingResult>& results, const analysis::AnalysisOutcome* exact,
                 const advice::AdviceCalibrationTally* advice) {
  const RoleTable table = machineRoles(machine);
  Json report = reportHeader(options.style, {{"seed", options.seed}, {"threads", options.threads}});
  report["exchange_rate"] = options.exchangeRate;
  report["session_games"] = kSessionGames;
  if (options.drawFrom) report["drawn_from"] = *options.drawFrom;
  Json runs = Json::array();
  for (const SettingResult& result : results) {
    Json run;
    run["setting"] = result.setting;
    run["games"] = result.games.games;
    run["sessions"] = result.gamePlan.sessions;
    run["blocks"] = result.gamePlan.blocks;
    // Settings count from 1 and the figures from 0, so setting 3 is looked up at index 2. The
    // entry's own setting number must match as well; otherwise, or when the analysis reported an
    // error, the pointer is null and the run carries no exact rate.
    const analysis::SettingFigures* figures =
        exact != nullptr && !exact->error &&
                exact->figures[static_cast<std::size_t>(result.setting - 1)].setting ==
                    result.setting
            ? &exact->figures[static_cast<std::size_t>(result.setting - 1)]
            : nullptr;
    // The same exact figures serve the run and its days, as both are played at this setting.
    putGameFigures(run, result.games, result.blockMedalsIn, result.blockMedalsOut, figures);
    run["roles"] = roleFrequencies(result.games, result.setting, table);
    if (result.dayPlan.sessions > 0) {  // drawn days: at every setting, even one never drawn
      run["days"] = dayFigures(result, figures);
    }
    runs.push_back(std::move(run));
  }
  report["runs"] = std::move(runs);
  if (options.estimate) {
    // The calibration tallies of all settings are added up before any figure is computed, so the
    // report has one calibration section rather than one per run. Advice is nested inside it and
    // is therefore left out when estimating is off, even if a tally was passed.
    CalibrationTally all;
    for (const SettingResult& result : results) all.add(result.calibration);
    report["calibration"] = calibrationFigures(all, options.drawFrom);
    if (advice != nullptr) {
      report["calibration"]["advice"] =
          adviceCalibrationFigures(*advice, options.adviceContinuations);
    }
  }
  return report;
}

std::string formatTable(const Json& report) {
  std::ostringstream out;
  out << "pachislot-sim: seed " << report["seed"].get<std::uint64_t>() << ", " << styleText(report)
      << ", " << report["exchange_rate"].get<double>() << " medals per 100 yen\n";
  out << "Each session is a fresh main window auto-played to at most "
      << report["session_games"].get<int>()
      << " counted games; figures are summed over sessions.\n";
  if (report.contains("drawn_from")) {
    std::int64_t days = 0;
    // Reads the days of each run without a check, so a document with drawn_from must have a days
    // object in every run.
    for (const Json& run : report["runs"]) days += run["days"]["days"].get<std::int64_t>();
    out << "The " << days << " days' settings were drawn from the weights";
    for (const Json& weight : report["drawn_from"])
      out << " " << formatted("%g", weight.get<double>());
    out << " of settings 1..6.\n";
  }
  for (const Json& run : report["runs"]) {
    out << "\nSetting " << run["setting"].get<int>() << ": " << run["games"].get<std::int64_t>()
        << " counted games in " << run["sessions"].get<std::int64_t>() << " sessions, "
        << run["blocks"].get<int>() << " blocks\n";
    // A run without counted games gets its heading only, and goes on to the days, which have games
    // of their own.
    if (run["games"].get<std::int64_t>() > 0) {
      writeGameFigures(out, run);
      writeRoles(out, run["roles"]);
    }
    if (run.contains("days")) {
      const Json& days = run["days"];
      out << "  days: " << days["days"].get<std::int64_t>() << " of "
          << days["day_games"].get<int>() << " counted games\n";
      // The balance lines need at least one day with a balance; the game figures below are printed
      // either way.
      if (days.contains("balance_mean")) {
        out << "  balance in yen  mean " << number(days["balance_mean"], 0) << "   sd "
            << number(days["balance_sd"], 0) << "   winning days "
            << fixed(100.0 * days["winning_share"].get<double>(), 2) << " %\n";
        out << "  percentiles     5 %: " << number(days["balance_p5"], 0)
            << "   25 %: " << number(days["balance_p25"], 0)
            << "   50 %: " << number(days["balance_p50"], 0)
            << "   75 %: " << number(days["balance_p75"], 0)
            << "   95 %: " << number(days["balance_p95"], 0) << "\n";
      }
      writeGameFigures(out, days);
    }
  }
  // Comes last and once, after all settings, because it covers them together.
  if (report.contains("calibration")) out << formatCalibration(report["calibration"]);
  return out.str();
}

}  // namespace pachislot::sim
