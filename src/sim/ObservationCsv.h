// Observations read from a CSV file for `pachislot-sim estimate --input`: a header row naming
// the columns (games, big and reg required; big_games and big_bells both or neither; jac_ins and
// bonus_in_draws, the Big games' JAC-ins and bonus-ins drawn, where the file has them, an empty
// field for a day that did not count them; stop_rate,
// hazushi and prior, how the row was played, each where the file has it; any other column is
// ignored), then one observation a row. A stop_rate is a whole number 1..100, a hazushi the
// games 1..32767 of a ticked box or empty for an unticked one, a prior the six hall weights of
// settings 1..6 separated by commas ("1,1,1,1,2,2", quoted in the file) or empty for uniform:
// the data window's summary file (CSV保存…) is read as it is written. The file is read as CsvReader
// reads it (RFC 4180: quoted fields, blanks around fields, blank lines, a UTF-8 byte-order mark).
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

#include <variant>

#include "analysis/SettingEstimate.h"
#include "machine/PlayStyle.h"
#include "sim/CsvReader.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

struct CsvFault {
  std::int64_t row = 0;  // line of the file; 0 when the file as a whole is at fault
  std::string column;    // the column's name from the header; empty when no column is
  std::string reason;
};

// What a row says of how it was played, in the columns the file has.
struct RowPlay {
  std::optional<int> stopRate;                 // with a stop_rate column
  bool hasHazushi = false;                     // the file has a hazushi column
  std::optional<int> hazushi;                  // its games; none: empty, the box unticked
  bool hasPrior = false;                       // the file has a prior column
  std::optional<analysis::Prior> hallWeights;  // the weights; none: empty, uniform
};

// The style and the prior an observation is estimated at.
struct ObservedPlay {
  PlayStyle style;
  analysis::Prior prior = analysis::kUniformPrior;
};

class ObservationReader {
 public:
  // Reads the header; a fault in it shows at the first next().
  explicit ObservationReader(std::istream& in);

  // The next observation, checked; none at the end of the file or at a fault.
  std::optional<analysis::Observation> next();

  const std::optional<CsvFault>& fault() const noexcept { return m_fault; }
  // The row of the last observation given, and what it says of its play.
  std::int64_t row() const noexcept { return m_csv.line(); }
  const RowPlay& play() const noexcept { return m_play; }

 private:
  void fail(std::int64_t row, std::string column, std::string reason);
  void takeCsvFault();

  bool readPlay(const std::vector<std::string>& fields, std::int64_t row);

  CsvReader m_csv;
  std::vector<std::optional<std::size_t>> m_place;      // per column of kColumns, its field
  std::vector<std::optional<std::size_t>> m_playPlace;  // per play column, its field
  RowPlay m_play;
  std::optional<CsvFault> m_fault;
};

// How the row read last was played: the options' style and prior, each taken from the file's
// column where the file has one and the command line did not give the option. A column that
// differs from an option the command line gave is a fault naming the row and the column.
std::variant<ObservedPlay, CsvFault> playOf(const ObservationReader& reader,
                                            const EstimateOptions& options);

// Every observation of the stream (for tests and benchmarks; the program reads row by row).
struct CsvOutcome {
  std::optional<CsvFault> fault;
  std::vector<analysis::Observation> observations;
};
CsvOutcome readObservations(std::istream& in);

// "FILE:ROW: column 'big': REASON", or without the parts the fault has not.
std::string describe(const std::string& file, const CsvFault& fault);

}  // namespace pachislot::sim
