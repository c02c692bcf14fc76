// The day written out as CSV text (UTF-8, one header row, lines ending in "\n"): the bonus records
// as the record grid shows them, column for column, the net-medals series of the day's data as
// game,net_medals, the day's summary row as the setting estimate reads it, and the day's game log
// draw by draw. Fields holding a comma, a quote or a line break are quoted. A file written from
// these begins with kUtf8Bom.
//
// Pure functions of what they are given; they keep nothing. Threads: any, with the inputs not
// being changed meanwhile.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/PlayStyle.h"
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

// What the setting estimate of a day is made from: its counts, the play style and the prior the
// estimate used, and the setting played.
struct SummaryRow {
  DayCounts counts;
  PlayStyle style;             // as the estimate read it
  std::optional<int> setting;  // the setting played (1..6), when the player could see it
  std::string prior;           // the hall weights "w1,...,w6" of settings 1..6; empty: uniform
};

// "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,hazushi,setting,prior" and
// the day's row; a hazushi, setting or prior that is not there is an empty field, and so are the
// JAC-ins and bonus-ins drawn of a day that did not count them all (DayCounts::bonusInsCounted).
std::string summaryCsv(const SummaryRow& summary);
// The day's game log: "draw,kind,role,bet,paid" and one line per draw, in order: the draw's
// number in the day (`firstDraw` for the log's first: 1 for a log from the machine's reset), its
// kind ("ordinary", "big" for a Big small-role game, "jac"), the
// role list's button by its name in `roleNames` (index 0 for nothing drawn; a button past the
// names is written as its number), and the medals its coin press bet (0 for a free game) and its
// stop paid. A log some of whose draws were shown with the bonus draws kept back (`styles`, the
// day's marks) has three columns more, stop_rate, hazushi (0 with the box unticked) and concealed
// (1 or 0): the style each stop was judged by, which reading it needs.
std::string gameLogCsv(std::span<const DrawRecord> log, std::span<const std::string> roleNames,
                       std::int64_t firstDraw = 1, std::span<const StyleMark> styles = {});

}  // namespace pachislot
