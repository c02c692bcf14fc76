// Observations read from a CSV file for `pachislot-sim estimate --input`: a header row naming
// the columns (games, big and reg required; big_games and big_bells both or neither; any other
// column is ignored), then one observation a row. The file is read as CsvReader reads it (RFC
// 4180: quoted fields, blanks around fields, blank lines, a UTF-8 byte-order mark).
//
// ObservationReader reads and checks one row at a time, so a file of any length is read in flat
// memory. Reading never throws: the first unreadable or impossible row comes back as a fault
// naming its row (the line of the file the record begins on, the header being row 1 when it is
// the first line) and column, and nothing more is read.
//
// Ownership: the stream is the caller's and must outlive the reader. Threads: one at a time.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SettingEstimate.h"
#include "sim/CsvReader.h"

namespace pachislot::sim {

struct CsvFault {
  std::int64_t row = 0;  // line of the file; 0 when the file as a whole is at fault
  std::string column;    // the column's name from the header; empty when no column is
  std::string reason;
};

class ObservationReader {
 public:
  // Reads the header; a fault in it shows at the first next().
  explicit ObservationReader(std::istream& in);

  // The next observation, checked; none at the end of the file or at a fault.
  std::optional<analysis::Observation> next();

  const std::optional<CsvFault>& fault() const noexcept { return m_fault; }
  // The row of the last observation given.
  std::int64_t row() const noexcept { return m_csv.line(); }

 private:
  void fail(std::int64_t row, std::string column, std::string reason);
  void takeCsvFault();

  CsvReader m_csv;
  std::vector<std::optional<std::size_t>> m_place;  // per column of kColumns, its field
  std::optional<CsvFault> m_fault;
};

// Every observation of the stream (for tests and benchmarks; the program reads row by row).
struct CsvOutcome {
  std::optional<CsvFault> fault;
  std::vector<analysis::Observation> observations;
};
CsvOutcome readObservations(std::istream& in);

// "FILE:ROW: column 'big': REASON", or without the parts the fault has not.
std::string describe(const std::string& file, const CsvFault& fault);

}  // namespace pachislot::sim
