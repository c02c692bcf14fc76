// The analysis table's panel as DayAnalysis feeds it: the play style the table is for, how far
// its making has come, and the six settings' rows. Plain values only; the data window's panel
// shows them, the tests' fakes keep them.
//
// Ownership: the spans are valid only during the call. Threads: called on the window thread.
#pragma once

#include <span>
#include <string_view>

#include "analysis/SettingRow.h"
#include "machine/PlayStyle.h"

namespace pachislot::analysis {

enum class TableState {
  None,       // no analysis is given
  Computing,  // the table of the style is being made
  Shown,      // the rows shown are the style's
  Failed,     // the analysis could not make it
};

class AnalysisDisplay {
 public:
  virtual ~AnalysisDisplay() = default;
  // `error` is the analysis's message when the table failed, empty otherwise.
  virtual void showTableStyle(const PlayStyle& style, TableState state, std::string_view error) = 0;
  // The rows of settings 1..6 in any order; none clears the table.
  virtual void showTable(std::span<const SettingRow> rows) = 0;
};

}  // namespace pachislot::analysis
