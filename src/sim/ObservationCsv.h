// Observations read from a CSV file for `pachislot-sim estimate --input`: a header row naming
// the columns (games, big and reg required; big_games and big_bells both or neither; any other
// column is ignored), then one observation a row. Fields may be blank-padded or double-quoted;
// blank lines are skipped, and a UTF-8 byte-order mark before the header is allowed.
//
// Reading never throws: the first unreadable or impossible row comes back as a fault naming its
// row (the line of the file, the header being row 1) and column, and no observation is given.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"

namespace pachislot::sim {

struct CsvFault {
  std::int64_t row = 0;  // line of the file; 0 when the file as a whole is at fault
  std::string column;    // the column's name from the header; empty when no column is
  std::string reason;
};

struct CsvOutcome {
  std::optional<CsvFault> fault;
  std::vector<analysis::Observation> observations;
};

CsvOutcome readObservations(std::istream& in);

// "FILE:ROW: column 'big': REASON", or without the parts the fault has not.
std::string describe(const std::string& file, const CsvFault& fault);

}  // namespace pachislot::sim
