// The day written out as CSV text (UTF-8, one header row, lines ending in "\n"): the bonus records
// as the record grid shows them, column for column, the net-medals series of the day's data as
// game,net_medals, and the day's game log draw by draw. Fields holding a comma, a quote or a line
// break are quoted.
//
// Pure functions of what they are given; they keep nothing. Threads: any, with the inputs not
// being changed meanwhile.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "record/DayData.h"
#include "record/GameLog.h"
#include "record/ScoreGrid.h"

namespace pachislot {

// Appends one field, quoted (its quotes doubled) when it holds a comma, a quote or a line break.
void appendCsvField(std::string& out, std::string_view field);

// The grid's header row and one line per record appended, cells left empty as the grid leaves
// them; without the counter, the records' small-role counter cells are empty too (a day whose
// setting is hidden keeps the counter from the player).
enum class CounterCells { Written, Empty };
std::string recordsCsv(const ScoreGrid& grid, CounterCells counter = CounterCells::Written);

// "game,net_medals" and one line per point of the series, game (i + 1) * stride.
std::string seriesCsv(const DayData& day);

// The byte-order mark that UTF-8 files read by spreadsheets on Japanese systems begin with.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The day's game log: "draw,kind,role,bet,paid" and one line per draw, in order: the draw's
// number in the day (`firstDraw` for the log's first: 1 for a log from the machine's reset), its
// kind ("ordinary", "big" for a Big small-role game, "jac"), the
// role list's button by its name in `roleNames` (index 0 for nothing drawn; a button past the
// names is written as its number), and the medals its coin press bet (0 for a free game) and its
// stop paid.
std::string gameLogCsv(std::span<const DrawRecord> log, std::span<const std::string> roleNames,
                       std::int64_t firstDraw = 1);

}  // namespace pachislot
