/*
 * Turns the figures of one advice run into a JSON document and renders that document as a text
 * table. buildAdviseReport gathers the options, the day and the figures; formatAdviseTable sees
 * only the finished document, so a key renamed or retyped in the first must follow in the second.
 * Rates and shares stay fractions in the document and become percentages only in the table.
 */
#include "sim/AdviseReport.h"

#include <sstream>

#include "analysis/LeadWords.h"

namespace pachislot::sim {
namespace {

Json spreadOf(const advice::Spread& s) {
  return {{"mean", s.mean},
          {"standard_error", s.standardError},
          {"p10", s.p10},
          {"p50", s.p50},
          {"p90", s.p90}};
}

// A missing count becomes null rather than 0, so that gamesText can tell it from a real number of
// games.
Json gamesOrNull(const std::optional<int>& games) {
  return games ? Json(*games) : Json(nullptr);
}

Json neededOf(const advice::GamesNeeded& n) {
  return {{"reached_share", n.reachedShare},
          {"p10", gamesOrNull(n.p10)},
          {"median", gamesOrNull(n.median)},
          {"p90", gamesOrNull(n.p90)}};
}

// The switch has no default, so a compiler can warn when a choice is added without a key.
const char* choiceKey(analysis::Choice choice) {
  switch (choice) {
    case analysis::Choice::Continue:
      return "continue";
    case analysis::Choice::Move:
      return "move";
    case analysis::Choice::Quit:
      return "quit";
  }
  // Reached only by a value outside the three enumerators.
  return "quit";
}

// Null becomes a bound: with 3000 games left it reads "beyond 3000", while a count of 850 reads
// "850".
std::string gamesText(const Json& value, int left) {
  return value.is_null() ? "beyond " + std::to_string(left) : std::to_string(value.get<int>());
}

}  // namespace

Json buildAdviseReport(const AdviseOptions& options, const AdviseDay& day,
                       const advice::AdviceFigures& f) {
  Json report = reportHeader(options.style);
  report["prior"] = options.prior;
  report["exchange_rate"] = options.exchangeRate;
  report["games_left"] = f.gamesLeft;
  report["move_games"] = options.moveGames;
  report["continuations"] = f.continuations;
  report["seed"] = options.seed;
  // The file and the starting game are written as null when absent, so the keys are there for a
  // log and for counts alike.
  report["day"] = {{"source", day.source},
                   {"file", day.file ? Json(*day.file) : Json(nullptr)},
                   {"draws", day.draws},
                   {"games", day.games},
                   {"from_game", day.fromGame ? Json(*day.fromGame) : Json(nullptr)},
                   {"money", day.purse.money},
                   {"held", day.purse.held},
                   {"credit", day.purse.credit}};
  report["posterior"] = f.posterior;
  // The lead and its words come from the same posterior, which keeps named_setting and reading in
  // step. The top setting is written only when the lead counts as named.
  const analysis::Lead lead = analysis::leadOf(f.posterior);
  report["named_setting"] = lead.named ? Json(lead.top) : Json(nullptr);
  report["reading"] = analysis::leadWords(f.posterior);
  report["expected_payout_rate"] = f.now.expectedPayout;
  report["high_payout_chance"] = f.now.highPayoutChance;
  report["high_half_chance"] = f.now.highHalf;
  report["net_medals"] = spreadOf(f.netMedals);
  report["yen"] = spreadOf(f.yen);
  report["games_to_name"] = neededOf(f.toName);
  report["games_to_half"] = neededOf(f.toHalf);
  report["choice"] = analysis::choiceName(f.choice.choice);
  report["choice_key"] = choiceKey(f.choice.choice);
  // Quitting is the zero that the other two values are measured against. The table prints this 0
  // as fixed text, so a change here needs one there.
  report["values"] = {{"continue", f.choice.play}, {"move", f.choice.move}, {"quit", 0.0}};
  report["plan_games"] = f.choice.planGames;
  report["advice"] = f.words;
  return report;
}

// Expects a document from buildAdviseReport: keys are read without checking that they exist.
std::string formatAdviseTable(const Json& report) {
  std::ostringstream out;
  const int left = report["games_left"].get<int>();
  out << "pachislot-sim advise: " << styleText(report) << ", "
      << report["exchange_rate"].get<double>() << " medals per 100 yen, prior";
  for (const Json& w : report["prior"]) out << " " << formatted("%g", w.get<double>());
  out << "\n";
  const Json& day = report["day"];
  out << "The day: " << day["games"].get<std::int64_t>() << " counted games seen";
  // The number of draws is shown for a log only.
  if (day["source"] == "log") out << " in " << day["draws"].get<std::int64_t>() << " draws";
  out << ", " << day["held"].get<std::int32_t>() << " medals held, " << day["credit"].get<int>()
      << " on the credit; " << left << " games left, " << report["continuations"].get<int>()
      << " continuations.\n\n";
  out << "reading                 " << report["reading"].get<std::string>() << "\n";
  out << "posterior               ";
  // A share of 0.125 shows as "12.5 %".
  for (const Json& p : report["posterior"]) out << fixed(100.0 * p.get<double>(), 1) << " % ";
  out << "\n";
  out << "expected payout         " << percent(report["expected_payout_rate"], 2)
      << "   a setting over 100 %: " << percent(report["high_payout_chance"], 1)
      << "   high (4-6): " << percent(report["high_half_chance"], 1) << "\n";
  // The key is a plain char pointer, so one side is made a std::string to compare the text and not
  // the addresses. Padding to 24 characters lines the figures up with the fixed labels above.
  for (const char* key : {"net_medals", "yen"}) {
    const Json& s = report[key];
    out << padRight(std::string(key == std::string("yen") ? "yen" : "net medals") + " of the rest",
                    24)
        << fixed(s["mean"].get<double>(), 0) << " ± " << fixed(s["standard_error"].get<double>(), 0)
        << "   80 %: " << fixed(s["p10"].get<double>(), 0) << " .. "
        << fixed(s["p90"].get<double>(), 0) << "\n";
  }
  for (const char* key : {"games_to_name", "games_to_half"}) {
    const Json& n = report[key];
    out << padRight(key == std::string("games_to_name") ? "games to name a setting"
                                                        : "games to tell high/low",
                    24)
        << "median " << gamesText(n["median"], left) << "   80 %: " << gamesText(n["p10"], left)
        << " .. " << gamesText(n["p90"], left)
        << "   within the day: " << fixed(100.0 * n["reached_share"].get<double>(), 1) << " %\n";
  }
  // Values are rounded to whole yen here, so two that differ slightly can look equal beside the
  // choice.
  const Json& v = report["values"];
  out << "\nchoice                  " << report["choice"].get<std::string>() << "   (続行 "
      << fixed(v["continue"].get<double>(), 0) << " yen, 移動 " << fixed(v["move"].get<double>(), 0)
      << " yen, ヤメ 0 yen)\n";
  out << report["advice"].get<std::string>() << "\n";
  return out.str();
}

}  // namespace pachislot::sim
