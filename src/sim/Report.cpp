#include "sim/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "sim/EstimateReport.h"
#include "sim/Statistics.h"

namespace pachislot::sim {
namespace {

constexpr const char* kStateNames[kStateCount] = {"low", "high", "big_game", "jac_game"};

Json orNull(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json interval(const std::optional<std::pair<double, double>>& ci) {
  return ci ? Json::array({ci->first, ci->second}) : Json(nullptr);
}

// Games per bonus (the 1/x of a rate), none without a bonus.
Json gamesPer(std::int64_t games, std::int64_t bonuses) {
  return bonuses > 0 ? Json(static_cast<double>(games) / static_cast<double>(bonuses))
                     : Json(nullptr);
}

Json average(std::int64_t sum, std::int64_t count) {
  return count > 0 ? Json(static_cast<double>(sum) / static_cast<double>(count)) : Json(nullptr);
}

// The role list as the machine's panel captions it, and each role's counts out of the draw's range.
struct RoleTable {
  std::vector<std::string> names;
  std::vector<const Gain*> roles;
  std::unique_ptr<Gain> chain;
  double counts = 0;
};

RoleTable machineRoles(const MachineDescription& machine) {
  RoleTable table;
  table.chain = machine.buildRoleChain();
  table.counts = machine.rules.countRange;
  for (const Gain* role = table.chain.get(); role != nullptr; role = role->m_pNext.get()) {
    table.roles.push_back(role);
    table.names.push_back(role->getAttribString() + "：" + role->Pattern + "(" +
                          std::to_string(role->Medals) + ")");
  }
  return table;
}

Json roleFrequencies(const GameTally& tally, int setting, const RoleTable& table) {
  const int level = setting - 1;
  Json states = Json::array();
  double chiTotal = 0.0;
  int dfTotal = 0;
  std::int64_t impossibleTotal = 0;
  for (int state = 0; state < kStateCount; ++state) {
    const auto& observed = tally.draws[static_cast<std::size_t>(state)];
    std::int64_t draws = 0;
    for (std::int64_t n : observed) {
      draws += n;
    }
    Json roles = Json::array();
    double chi = 0.0;
    int categories = 0;
    std::int64_t impossible = 0;
    int assigned = 0;
    // The roles in chain order (the tally's columns 1..n), then no role.
    for (std::size_t place = 1; place <= table.roles.size() + 1; ++place) {
      const bool none = place > table.roles.size();
      const std::size_t kind = none ? kDrawNone : place;
      int count = 0;
      if (!none) {
        count = table.roles[place - 1]->count(state, level);
        assigned += count;
      } else {
        count = static_cast<int>(table.counts) - assigned;
      }
      const std::int64_t seen = observed[kind];
      const double expectedRate = count / table.counts;
      Json role;
      role["role"] = none ? std::string("none") : table.names[place - 1];
      role["count"] = count;
      role["expected_rate"] = expectedRate;
      role["draws"] = seen;
      role["observed_rate"] = draws > 0 ? Json(static_cast<double>(seen) / draws) : Json(nullptr);
      roles.push_back(std::move(role));
      if (count > 0) {
        const double expected = expectedRate * static_cast<double>(draws);
        if (draws > 0) {
          chi += (static_cast<double>(seen) - expected) * (static_cast<double>(seen) - expected) /
                 expected;
        }
        ++categories;
      } else {
        impossible += seen;
      }
    }
    Json entry;
    entry["state"] = state;
    entry["name"] = kStateNames[state];
    entry["draws"] = draws;
    const int df = categories - 1;
    if (draws > 0 && df > 0) {
      entry["chi_square"] = chi;
      entry["df"] = df;
      entry["p_value"] = impossible > 0 ? 0.0 : chiSquareUpperTail(chi, df);
      entry["critical_99"] = chiSquareCritical(df, 0.01);
      chiTotal += chi;
      dfTotal += df;
    } else {
      entry["chi_square"] = nullptr;
      entry["df"] = df;
      entry["p_value"] = nullptr;
      entry["critical_99"] = df > 0 ? Json(chiSquareCritical(df, 0.01)) : Json(nullptr);
    }
    entry["impossible_draws"] = impossible;
    entry["roles"] = std::move(roles);
    states.push_back(std::move(entry));
    impossibleTotal += impossible;
  }
  Json result;
  if (dfTotal > 0) {
    result["chi_square"] = chiTotal;
    result["df"] = dfTotal;
    result["p_value"] = impossibleTotal > 0 ? 0.0 : chiSquareUpperTail(chiTotal, dfTotal);
    result["critical_99"] = chiSquareCritical(dfTotal, 0.01);
  } else {
    result["chi_square"] = nullptr;
    result["df"] = 0;
    result["p_value"] = nullptr;
    result["critical_99"] = nullptr;
  }
  result["impossible_draws"] = impossibleTotal;
  result["states"] = std::move(states);
  return result;
}

void putGameFigures(Json& out, const GameTally& tally, const std::vector<std::int64_t>& blockIn,
                    const std::vector<std::int64_t>& blockOut,
                    const analysis::SettingFigures* exact) {
  const RatioEstimate payout = ratioWithInterval(blockOut, blockIn);
  out["medals_in"] = tally.medalsIn;
  out["medals_out"] = tally.medalsOut;
  out["payout_rate"] = orNull(payout.ratio);
  out["payout_ci95"] = interval(payout.ci95);
  if (exact != nullptr) {
    out["exact_payout_rate"] = exact->payoutRate;
    out["payout_z"] = payout.ratio && payout.standardError && *payout.standardError > 0.0
                          ? Json((*payout.ratio - exact->payoutRate) / *payout.standardError)
                          : Json(nullptr);
  }
  out["big_count"] = tally.bigCount;
  out["reg_count"] = tally.regCount;
  out["big_rate"] = gamesPer(tally.games, tally.bigCount);
  out["reg_rate"] = gamesPer(tally.games, tally.regCount);
  out["bonus_rate"] = gamesPer(tally.games, tally.bigCount + tally.regCount);
  out["big_records"] = tally.bigRecords;
  out["reg_records"] = tally.regRecords;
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
  std::vector<double> sorted = result.dayBalances;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    double sum = 0.0;
    std::int64_t winning = 0;
    for (double balance : sorted) {
      sum += balance;
      winning += balance > 0.0 ? 1 : 0;
    }
    const double n = static_cast<double>(sorted.size());
    const double mean = sum / n;
    double squares = 0.0;
    for (double balance : sorted) {
      squares += (balance - mean) * (balance - mean);
    }
    days["balance_mean"] = mean;
    days["balance_sd"] = sorted.size() > 1 ? Json(std::sqrt(squares / (n - 1.0))) : Json(nullptr);
    days["balance_min"] = sorted.front();
    days["balance_p5"] = percentileOfSorted(sorted, 0.05);
    days["balance_p25"] = percentileOfSorted(sorted, 0.25);
    days["balance_p50"] = percentileOfSorted(sorted, 0.50);
    days["balance_p75"] = percentileOfSorted(sorted, 0.75);
    days["balance_p95"] = percentileOfSorted(sorted, 0.95);
    days["balance_max"] = sorted.back();
    days["winning_share"] = static_cast<double>(winning) / n;
  }
  days["days_without_balance"] = result.daysWithoutBalance;
  putGameFigures(days, result.days, result.dayBlockMedalsIn, result.dayBlockMedalsOut, exact);
  return days;
}

// --- the table -------------------------------------------------------------------------------

// Columns a text takes on a terminal: full-width forms and CJK take two, half-width katakana one.
std::size_t displayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      length = 4;
    } else if (byte >= 0xE0) {
      length = 3;
      code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    } else if (byte >= 0xC0) {
      length = 2;
    }
    const bool wide =
        length == 4 || (code >= 0x1100 && !(code >= 0xFF61 && code <= 0xFF9F) && length == 3);
    width += wide ? 2 : 1;
    i += length;
  }
  return width;
}

std::string padRight(const std::string& text, std::size_t width) {
  const std::size_t used = displayWidth(text);
  return used >= width ? text : text + std::string(width - used, ' ');
}

std::string padLeft(const std::string& text, std::size_t width) {
  const std::size_t used = displayWidth(text);
  return used >= width ? text : std::string(width - used, ' ') + text;
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string number(const Json& value, int decimals) {
  return value.is_null() ? std::string("-") : fixed(value.get<double>(), decimals);
}

std::string percent(const Json& value) {
  return value.is_null() ? std::string("-") : fixed(100.0 * value.get<double>(), 3) + " %";
}

std::string oneIn(const Json& value) {
  return value.is_null() ? std::string("-") : "1/" + fixed(value.get<double>(), 1);
}

std::string ci(const Json& value) {
  if (value.is_null()) {
    return "-";
  }
  return fixed(100.0 * value[0].get<double>(), 3) + " .. " +
         fixed(100.0 * value[1].get<double>(), 3) + " %";
}

void writeGameFigures(std::ostringstream& out, const Json& run) {
  out << "  payout rate     " << percent(run["payout_rate"]) << "   95 % CI "
      << ci(run["payout_ci95"]) << "\n";
  if (run.contains("exact_payout_rate")) {
    out << "  exact rate      " << percent(run["exact_payout_rate"])
        << "   simulated - exact: " << number(run["payout_z"], 2) << " standard errors\n";
  }
  out << "  medals bet      " << run["medals_in"].get<std::int64_t>() << "   paid "
      << run["medals_out"].get<std::int64_t>() << "   lots bought "
      << run["lots_bought"].get<std::int64_t>() << "\n";
  out << "  Big             " << run["big_count"].get<std::int64_t>() << " ("
      << oneIn(run["big_rate"]) << ")   Reg " << run["reg_count"].get<std::int64_t>() << " ("
      << oneIn(run["reg_rate"]) << ")   bonus " << oneIn(run["bonus_rate"]) << "\n";
  out << "  medals per bonus  Big " << number(run["big_medals_avg"], 2) << "   Reg "
      << number(run["reg_medals_avg"], 2) << "\n";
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
  const std::size_t kinds = roles["states"][0]["roles"].size();
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    out << "    "
        << padRight(roles["states"][0]["roles"][kind]["role"].get<std::string>(), kNameWidth);
    for (const Json& state : roles["states"]) {
      const Json& role = state["roles"][kind];
      std::string cell = "-";
      if (role["count"].get<int>() > 0) {
        const double expected = 1.0 / role["expected_rate"].get<double>();
        const Json& observed = role["observed_rate"];
        const std::string seen = observed.is_null() || observed.get<double>() == 0.0
                                     ? std::string("-")
                                     : fixed(1.0 / observed.get<double>(), 2);
        cell = seen + " (" + fixed(expected, 2) + ")";
      } else if (role["draws"].get<std::int64_t>() > 0) {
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
  out << "\n  all states: chi-square " << number(roles["chi_square"], 2) << " on "
      << roles["df"].get<int>() << " df, p = " << number(roles["p_value"], 4)
      << " (99 % critical value " << number(roles["critical_99"], 2) << ")\n";
}

}  // namespace

Json buildReport(const MachineDescription& machine, const SimOptions& options,
                 const std::vector<SettingResult>& results,
                 const analysis::AnalysisOutcome* exact) {
  const RoleTable table = machineRoles(machine);
  Json report;
  report["program"] = "pachislot-sim";
  report["seed"] = options.seed;
  report["threads"] = options.threads;
  report["stop_rate"] = options.stopRate;
  report["hazushi"] = options.hazushi ? Json(*options.hazushi) : Json(nullptr);
  report["exchange_rate"] = std::stod(options.exchangeRate);
  report["session_games"] = kSessionGames;
  Json runs = Json::array();
  for (const SettingResult& result : results) {
    Json run;
    run["setting"] = result.setting;
    run["games"] = result.games.games;
    run["sessions"] = result.gamePlan.sessions;
    run["blocks"] = result.gamePlan.blocks;
    const analysis::SettingFigures* figures =
        exact != nullptr && !exact->error &&
                exact->figures[static_cast<std::size_t>(result.setting - 1)].setting ==
                    result.setting
            ? &exact->figures[static_cast<std::size_t>(result.setting - 1)]
            : nullptr;
    putGameFigures(run, result.games, result.blockMedalsIn, result.blockMedalsOut, figures);
    run["roles"] = roleFrequencies(result.games, result.setting, table);
    if (result.daysAsked > 0) {
      run["days"] = dayFigures(result, figures);
    }
    runs.push_back(std::move(run));
  }
  report["runs"] = std::move(runs);
  if (options.estimate) {
    CalibrationTally all;
    for (const SettingResult& result : results) all.add(result.calibration);
    report["calibration"] = calibrationFigures(all);
  }
  return report;
}

std::string formatTable(const Json& report) {
  std::ostringstream out;
  out << "pachislot-sim: seed " << report["seed"].get<std::uint64_t>() << ", skill-stop rate "
      << report["stop_rate"].get<int>() << " %, hazushi "
      << (report["hazushi"].is_null() ? std::string("off")
                                      : std::to_string(report["hazushi"].get<int>()) + " games")
      << ", " << report["exchange_rate"].get<double>() << " medals per 100 yen\n";
  out << "Each session is a fresh main window auto-played to at most "
      << report["session_games"].get<int>()
      << " counted games; figures are summed over sessions.\n";
  for (const Json& run : report["runs"]) {
    out << "\nSetting " << run["setting"].get<int>() << ": " << run["games"].get<std::int64_t>()
        << " counted games in " << run["sessions"].get<std::int64_t>() << " sessions, "
        << run["blocks"].get<int>() << " blocks\n";
    if (run["games"].get<std::int64_t>() > 0) {
      writeGameFigures(out, run);
      writeRoles(out, run["roles"]);
    }
    if (run.contains("days")) {
      const Json& days = run["days"];
      out << "  days: " << days["days"].get<std::int64_t>() << " of "
          << days["day_games"].get<int>() << " counted games\n";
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
  if (report.contains("calibration")) out << formatCalibration(report["calibration"]);
  return out.str();
}

}  // namespace pachislot::sim
