// A day's game log read from a CSV file for `pachislot-sim estimate --log`, draw by draw into the
// sequence estimate: a header row naming the columns kind, role, bet and paid (required; any
// other column is ignored, and a column draw, when there is one, must number the rows 1, 2, 3,
// .. in order, or from any first number for a mid-day log), then one draw a row, in the order
// drawn. kind is ordinary, big (a Big small-role game) or jac; role is the role list's, by its
// name in the machine's description (none for nothing drawn); bet and paid are whole numbers of
// medals, 0 to 32767. A log with a column concealed (a day whose role list kept its bonus draws
// back, DayCsv's gameLogCsv) is read over the flags held unseen (analysis::BonusDraws::Concealed),
// each row's stop by its columns stop_rate (1 to 32767), hazushi (0 to 32767, 0 with the box
// unticked) and concealed (0 or 1), which it needs. The file is read as CsvReader reads it (UTF-8
// with or without a byte-order mark, RFC 4180).
//
// Reading is one pass in flat memory and never throws: the first row that cannot be read, or that
// the machine could not have drawn (games out of order, a role its state cannot draw, a payout the
// role cannot pay, a bet that is not the machine's), comes back as a fault naming its row (the
// line of the file the record begins on, the header being row 1 when it is the first line), its
// column and why, and nothing more is read.
//
// Ownership: the stream is the caller's. Threads: one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <vector>

#include "analysis/SequenceEstimate.h"
#include "machine/MachineDescription.h"
#include "sim/ObservationCsv.h"

namespace pachislot::sim {

struct LogReading {
  std::optional<CsvFault> fault;         // the reading stopped here; the figures are unset then
  std::int64_t draws = 0;                // rows read
  std::int64_t countedGames = 0;         // the games the main window counted among them
  std::optional<std::int64_t> fromDraw;  // the draw the sequence is weighed from; none: never
  std::array<double, kSettingCount> logLikelihood{};
  std::optional<analysis::SequenceEstimator> estimator;  // as it stands after the last draw
};

// Reads the log of a day on `machine`, from its reset or (MidDay) from anywhere in a day. A machine
// whose log the sequence estimate cannot follow comes back as a fault of the file as a whole.
// With `draws`, every draw read is appended to it too.
LogReading readGameLog(std::istream& in, const MachineDescription& machine,
                       analysis::DayStart start, std::vector<DrawRecord>* draws = nullptr);

}  // namespace pachislot::sim
