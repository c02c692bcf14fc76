/*
 * Builds each table by appending to one string, which the caller gets back whole. Grid cells, role
 * names and the prior go through appendCsvField, while numbers are written bare because their
 * digits and sign never need quoting. A value that is absent still gets its separator, so the
 * columns of a row stay under their headings.
 */
#include "record/DayCsv.h"

#include <string_view>

#include "record/GameLogColumns.h"

namespace pachislot {

void appendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    // A quote inside a quoted field is written twice: the field 5",6 comes out as "5"",6".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string recordsCsv(const ScoreGrid& grid, CounterCells counter) {
  std::string out;
  // Row 0 is the grid's header, so the bound is inclusive and a grid with no records still gives
  // one line.
  for (int row = 0; row <= grid.recordCount(); ++row) {
    for (int col = 0; col < grid.Cols(); ++col) {
      if (col > 0) out += ',';
      // Skips after the comma is written, so the row keeps its number of columns.
      if (row > 0 && col == ScoreGrid::kCounterCol && counter == CounterCells::Empty) continue;
      appendCsvField(out, grid.TextMatrix(row, col));
    }
    out += '\n';
  }
  return out;
}

std::string seriesCsv(const DayData& day) {
  std::string out = "game,net_medals\n";
  std::int64_t game = 0;
  for (const std::int32_t net : day.series()) {
    // Added before the write: with a stride of 4 the points are games 4, 8, 12.
    game += day.stride();
    out += std::to_string(game);
    out += ',';
    out += std::to_string(net);
    out += '\n';
  }
  return out;
}

std::string summaryCsv(const SummaryRow& summary) {
  const DayCounts& c = summary.counts;
  std::string out =
      "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,hazushi,setting,prior\n";
  for (const std::int64_t count : {c.games, c.bigs, c.regs, c.bigGames, c.bigBells}) {
    out += std::to_string(count);
    out += ',';
  }
  // A day kept before they were counted has them for part of the day only: none.
  for (const std::int64_t count : {c.jacIns, c.bonusInDraws}) {
    if (c.bonusInsCounted) out += std::to_string(count);
    out += ',';
  }
  out += std::to_string(summary.style.stopRate);
  out += ',';
  if (summary.style.hazushi) out += std::to_string(*summary.style.hazushi);
  out += ',';
  if (summary.setting) out += std::to_string(*summary.setting);
  out += ',';
  appendCsvField(out, summary.prior);
  out += '\n';
  return out;
}

std::string gameLogCsv(std::span<const DrawRecord> log, std::span<const std::string> roleNames,
                       std::int64_t firstDraw, std::span<const StyleMark> styles) {
  // One concealed style widens the header and all rows alike, plain draws included.
  bool concealed = false;
  for (const StyleMark& mark : styles) concealed = concealed || mark.style.bonusConcealed;
  std::string out;
  const std::size_t columns = concealed ? kLogColumnCount : kPlainLogColumns;
  for (std::size_t c = 0; c < columns; ++c) {
    if (c > 0) out += ',';
    out += kLogColumnNames[c];
  }
  out += '\n';
  out.reserve(out.size() + log.size() * (concealed ? 32 : 24));
  std::int64_t number = firstDraw - 1;
  // Styles are read in step with the draws, so the marks must be in ascending order of from; a
  // mark holds from its own draw until the next mark's.
  std::size_t nextMark = 0;
  DrawStyle style;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const DrawRecord& draw = log[i];
    while (nextMark < styles.size() && styles[nextMark].from <= i) style = styles[nextMark++].style;
    out += std::to_string(++number);
    out += ',';
    out += drawKindWord(draw.kind);
    out += ',';
    // Role names are free text and may need quoting; a number does not.
    if (draw.role < roleNames.size()) {
      appendCsvField(out, roleNames[draw.role]);
    } else {
      out += std::to_string(draw.role);
    }
    out += ',';
    out += std::to_string(draw.bet);
    out += ',';
    out += std::to_string(draw.paid);
    if (concealed) {
      out += ',' + std::to_string(style.stopRate) + ',' + std::to_string(style.hazushiGames) + ',';
      out += style.bonusConcealed ? kConcealedWord : kShownWord;
    }
    out += '\n';
  }
  return out;
}

}  // namespace pachislot
