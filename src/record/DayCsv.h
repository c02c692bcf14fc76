// The day written out as CSV text (UTF-8, one header row, lines ending in "\n"): the bonus records
// as the record grid shows them, column for column, and the net-medals series of the day's data
// as game,net_medals. Fields holding a comma, a quote or a line break are quoted.
//
// Pure functions of what they are given; they keep nothing. Threads: any, with the inputs not
// being changed meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "record/DayData.h"
#include "record/ScoreGrid.h"

namespace pachislot {

// Appends one field, quoted (its quotes doubled) when it holds a comma, a quote or a line break.
void appendCsvField(std::string& out, std::string_view field);

// The grid's header row and one line per record appended, cells left empty as the grid leaves
// them.
std::string recordsCsv(const ScoreGrid& grid);

// "game,net_medals" and one line per point of the series, game (i + 1) * stride.
std::string seriesCsv(const DayData& day);

}  // namespace pachislot
