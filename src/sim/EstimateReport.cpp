/*
 * Writes setting estimates as a Json document or as a text table. EstimateReport yields its report
 * in pieces, so rows can be put out as they come: head() once, row() for each estimate, then
 * tail(). In Json mode the pieces form a valid document only when joined in that order, and the
 * row count shared by row() and tail() decides the commas and line breaks. logReport builds the
 * report of a single game log whole, in one string.
 */
#include "sim/EstimateReport.h"

#include <cstdio>

namespace pachislot::sim {
namespace {

// Every line of `text` set `by` spaces further in.
std::string indented(const std::string& text, std::size_t by) {
  const std::string margin(by, ' ');
  // The margin goes before the first line and after each line break, so a text ending in a line
  // break would leave a margin at its end; dump() adds no such break.
  std::string out = margin;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += margin;
  }
  return out;
}

}  // namespace

EstimateReport::EstimateReport(const EstimateOptions& options)
    : m_bJson(options.json), m_header(reportHeader(options.style)) {
  m_header["prior"] = options.prior;
}

Json EstimateReport::rowOf(const analysis::Observation& o, const analysis::SettingEstimate& e,
                           const ObservedPlay& play) {
  Json row;
  row["posterior"] = e.posterior;
  row["most_likely"] = e.mostLikely;
  row["expected_payout_rate"] = e.expectedPayoutRate;
  row["games"] = o.games;
  row["big"] = o.bigs;
  row["reg"] = o.regs;
  // Counts that were not observed are null, which keeps them apart from a count of 0.
  row["big_games"] = o.bigGames ? Json(*o.bigGames) : Json(nullptr);
  row["big_bells"] = o.bigBells ? Json(*o.bigBells) : Json(nullptr);
  row["stop_rate"] = play.style.stopRate;
  row["hazushi"] = play.style.hazushi ? Json(*play.style.hazushi) : Json(nullptr);
  row["prior"] = play.prior;
  return row;
}

std::string EstimateReport::head() const {
  if (m_bJson) {
    std::string text = m_header.dump(2);
    // Cutting the closing brace leaves the header object open, so that the estimates array can
    // follow as its last member; tail() closes both.
    text.erase(text.size() - 2);  // the closing "\n}"
    return text + ",\n  \"estimates\": [";
  }
  return "pachislot-sim estimate: " + styleText(m_header) +
         "\n\n"
         "     games    big    reg  big games  bells |  set 1  set 2  set 3  set 4  set 5  set 6 "
         "| likeliest  payout | rate hazushi\n";
}

std::string EstimateReport::row(const analysis::Observation& o, const analysis::SettingEstimate& e,
                                const ObservedPlay& play) {
  // The comma goes in front of each row but the first, because a row cannot know whether another
  // will follow.
  const bool first = m_rows++ == 0;
  // Four spaces put the row at its depth in the document: inside the array, inside the outer
  // object.
  if (m_bJson) return (first ? "\n" : ",\n") + indented(rowOf(o, e, play).dump(2), 4);
  const auto count = [](std::int64_t n) { return std::to_string(n); };
  const auto optional = [](const std::optional<std::int64_t>& n) {
    return n ? std::to_string(*n) : std::string("-");
  };
  // Five 64-bit numbers of at most 20 characters and the separators come to about 106, well within
  // the buffer.
  char line[256];
  std::snprintf(line, sizeof line, "%10s %6s %6s %10s %6s |", count(o.games).c_str(),
                count(o.bigs).c_str(), count(o.regs).c_str(), optional(o.bigGames).c_str(),
                optional(o.bigBells).c_str());
  std::string text = line;
  // Seven characters per setting, as wide as "  set 1" in the heading of head(): 0.25 prints as "
  // 25.0%". Widths here and there must change together.
  for (const double p : e.posterior) text += formatted("%6.1f%%", 100.0 * p);
  return text + " | " + formatted("%9.0f", e.mostLikely) +
         formatted("%7.2f %%", 100.0 * e.expectedPayoutRate) + " | " +
         formatted("%4.0f", play.style.stopRate) + " " +
         (play.style.hazushi ? formatted("%7.0f", *play.style.hazushi) : std::string("      -")) +
         "\n";
}

std::string logReport(const EstimateOptions& options, const std::string& file,
                      const LogReading& reading, const analysis::SettingEstimate& estimate) {
  Json report = reportHeader(options.style);
  report["prior"] = options.prior;
  report["log"] = file;
  // An array of one row, under the same key as in EstimateReport's document, so a reader finds the
  // posterior and the payout rate in the same place in both.
  Json row;
  row["method"] = "sequence";
  row["from_game"] = reading.fromDraw ? Json(*reading.fromDraw) : Json(nullptr);
  row["draws"] = reading.draws;
  row["games"] = reading.countedGames;
  row["posterior"] = estimate.posterior;
  row["most_likely"] = estimate.mostLikely;
  row["expected_payout_rate"] = estimate.expectedPayoutRate;
  report["estimates"] = Json::array({row});
  // The row is already in the report for both forms; the text below takes its figures from the
  // arguments, and only the style line from the Json.
  if (options.json) return report.dump(2) + "\n";

  std::string text = "pachislot-sim estimate: " + styleText(report) + "\n" + "game log " + file +
                     ": " + std::to_string(reading.draws) + " draws, " +
                     std::to_string(reading.countedGames) + " counted games, ";
  if (reading.fromDraw) {
    text += "read from draw " + std::to_string(*reading.fromDraw) +
            (options.midDay ? " (after its first clearing)\n" : " (from the machine's reset)\n");
  } else {
    text += "no clearing of the small-role counter seen: nothing read, the prior stands\n";
  }
  text +=
      "\n method     from draw |  set 1  set 2  set 3  set 4  set 5  set 6 | likeliest  payout\n";
  char line[64];
  // The temporary string behind c_str() lives until the end of this whole call, so the pointer
  // stays valid while snprintf reads it.
  std::snprintf(line, sizeof line, " sequence  %9s |",
                reading.fromDraw ? std::to_string(*reading.fromDraw).c_str() : "-");
  text += line;
  for (const double p : estimate.posterior) text += formatted("%6.1f%%", 100.0 * p);
  return text + " | " + formatted("%9.0f", estimate.mostLikely) +
         formatted("%7.2f %%", 100.0 * estimate.expectedPayoutRate) + "\n";
}

std::string EstimateReport::tail() const {
  if (!m_bJson) return {};
  // Without rows the bracket closes at once, giving "estimates": []; otherwise it goes on a line
  // of its own, since a row ends without a line break.
  return m_rows == 0 ? "]\n}\n" : "\n  ]\n}\n";
}

}  // namespace pachislot::sim
