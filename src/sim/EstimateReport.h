// The report of `pachislot-sim estimate`: one estimate per observation, as one JSON document or a
// table, written a row at a time so that a file of any length is reported in flat memory. The
// document is {program, stop_rate, hazushi, prior, estimates: [{posterior, most_likely,
// expected_payout_rate, games, big, reg, big_games, big_bells, stop_rate, hazushi, prior}, ...]},
// each row built as one object and set in the document as nlohmann's dump(2) of the whole would
// set it. The document's own style and prior are the command line's; each row's are those it
// was estimated at (a file's columns can give them).
//
// Ownership: plain values. Threads: one at a time.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/SettingEstimate.h"
#include "sim/GameLogCsv.h"
#include "sim/ObservationCsv.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

class EstimateReport {
 public:
  explicit EstimateReport(const EstimateOptions& options);

  // The report's opening: the document's header, or the table's title and column heads.
  std::string head() const;
  // One observation and its estimate, as the next row.
  std::string row(const analysis::Observation& observation,
                  const analysis::SettingEstimate& estimate, const ObservedPlay& play);
  // The report's close, after the last row.
  std::string tail() const;

  // A row as the document holds it.
  static Json rowOf(const analysis::Observation& observation,
                    const analysis::SettingEstimate& estimate, const ObservedPlay& play);

 private:
  bool m_bJson;
  Json m_header;
  std::int64_t m_rows = 0;
};

// The report of `pachislot-sim estimate --log`: the day's game log read draw by draw. The document
// is {program, stop_rate, hazushi, prior, log, estimates: [{method: "sequence", from_game, draws,
// games, posterior, most_likely, expected_payout_rate}]}: from_game is the draw the sequence is
// weighed from (1 for a day from the machine's reset, null for a mid-day log that showed no
// clearing, whose posterior is then the prior), draws the log's rows, games the counted games among
// them. The table says the same in lines.
std::string logReport(const EstimateOptions& options, const std::string& file,
                      const LogReading& reading, const analysis::SettingEstimate& estimate);

}  // namespace pachislot::sim
