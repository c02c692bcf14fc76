/*
 * Finds where each known column stands in the header, then turns the rows one by one, in file
 * order, into draws with their stop style and feeds them to one sequence estimator. Text is
 * checked here first, the field's form and range and the draw numbering, while the estimator
 * judges whether the machine could have drawn it. The first fault from the CSV reader, these
 * checks or the estimator ends the reading. The figures are copied from the estimator only after
 * the last row, so a faulty reading carries none.
 */
#include "sim/GameLogCsv.h"

#include <charconv>
#include <string>
#include <vector>

#include "record/GameLogColumns.h"
#include "sim/CsvReader.h"
#include "sim/MessageText.h"

namespace pachislot::sim {
namespace {

// The columns read, by their names in the header, as the day's CSV writer names them.
enum Column : std::size_t {
  // The loops below rely on the order of these values: kind to paid are walked as the required
  // columns, and stop_rate onwards are used only in a log with concealed.
  kDraw = static_cast<std::size_t>(LogColumn::Draw),
  kKind = static_cast<std::size_t>(LogColumn::Kind),
  kRole = static_cast<std::size_t>(LogColumn::Role),
  kBet = static_cast<std::size_t>(LogColumn::Bet),
  kPaid = static_cast<std::size_t>(LogColumn::Paid),
  kStopRate = static_cast<std::size_t>(LogColumn::StopRate),
  kHazushi = static_cast<std::size_t>(LogColumn::Hazushi),
  kConcealed = static_cast<std::size_t>(LogColumn::Concealed),
  kColumnCount = kLogColumnCount
};

std::string columnName(std::size_t column) {
  return std::string(kLogColumnNames[column]);
}

// "ordinary, big or jac".
std::string kindWords() {
  std::string text;
  for (std::size_t i = 0; i < kDrawKindWords.size(); ++i) {
    if (i > 0) text += i + 1 == kDrawKindWords.size() ? " or " : ", ";
    text += kDrawKindWords[i];
  }
  return text;
}

// Names the CSV column for the field the estimator refused, so that its fault points at a cell of
// the file. The return after the switch only serves a value outside the enumerators.
std::string columnOf(analysis::DrawField field) {
  switch (field) {
    case analysis::DrawField::Kind:
      return columnName(kKind);
    case analysis::DrawField::Role:
      return columnName(kRole);
    case analysis::DrawField::Bet:
      return columnName(kBet);
    case analysis::DrawField::Paid:
      return columnName(kPaid);
  }
  return columnName(kKind);
}

// The whole text must be a number: "12a" stops the parse before the end and gives none, as do
// empty text, a value too big for 64 bits and one above `most`. from_chars takes no plus sign, so
// one is stepped over first.
std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t most) {
  std::int64_t number = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, number);
  if (text.empty() || ec != std::errc() || ptr != end || number < 0 || number > most) return {};
  return number;
}

std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

LogReading readGameLog(std::istream& in, const MachineDescription& machine,
                       analysis::DayStart start, std::vector<DrawRecord>* draws) {
  LogReading reading;
  // Returns a copy of `reading` with the fault set, so each check can leave the function in one
  // statement.
  auto fail = [&reading](std::int64_t row, std::string column, std::string reason) {
    reading.fault = CsvFault{row, std::move(column), std::move(reason)};
    return reading;
  };
  // A role's position in this list is the number stored in the draw, so the order of the names
  // matters.
  const std::vector<std::string> names = machine.logNames();

  CsvReader csv(in);
  const auto header = csv.next();
  // next() gives none both at a fault and at the end of the stream; only fault() tells a broken
  // first record from an empty file.
  if (!header) {
    if (csv.fault()) return fail(csv.fault()->line, "", csv.fault()->reason);
    return fail(0, "", "has no header row");
  }
  // The field index of each known column: the header "role,kind,bet,paid" gives kind 1 and role 0,
  // and leaves draw unset. Names must match exactly, and unknown ones are passed over.
  std::array<std::optional<std::size_t>, kColumnCount> place{};
  for (std::size_t i = 0; i < header->size(); ++i) {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      if ((*header)[i] != kLogColumnNames[c]) continue;
      if (place[c]) return fail(csv.line(), columnName(c), "is named twice in the header");
      place[c] = i;
    }
  }
  for (std::size_t c = kKind; c <= kPaid; ++c) {
    if (!place[c]) return fail(csv.line(), columnName(c), "is missing from the header");
  }
  // A log of concealed bonus draws is read with the style of every stop.
  const bool concealed = place[kConcealed].has_value();
  // The row loop reads both style columns unchecked in a concealed log, so their presence is
  // settled here.
  for (const Column c : {kStopRate, kHazushi}) {
    if (concealed && !place[c]) {
      return fail(csv.line(), columnName(c), "is missing from the header of a log with concealed");
    }
  }
  analysis::SequenceOutcome made = analysis::SequenceEstimator::create(
      machine, start, concealed ? analysis::BonusDraws::Concealed : analysis::BonusDraws::Shown);
  if (made.error) return fail(0, "", "the machine's game log cannot be read: " + *made.error);
  analysis::SequenceEstimator& estimator = *made.estimator;

  std::optional<std::int64_t> lastNumber;
  while (const auto fields = csv.next()) {
    const std::int64_t row = csv.line();
    // Points into this row's fields and is valid for this pass of the loop only. A null entry is a
    // column not in use; of those read below, only draw can be null without a check of
    // `concealed`.
    std::array<const std::string*, kColumnCount> text{};
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      // Without a concealed column the style columns are ignored even if the header has them, so a
      // row too short to reach them is no fault.
      if (!place[c] || (!concealed && c >= kStopRate)) continue;
      if (*place[c] >= fields->size()) return fail(row, columnName(c), "is missing in this row");
      text[c] = &(*fields)[*place[c]];
    }
    if (text[kDraw] != nullptr) {
      // The upper bound also keeps the step to the next expected number far from overflow.
      const auto number = wholeNumber(*text[kDraw], std::int64_t{1} << 53);
      if (!number || *number == 0) {
        return fail(row, columnName(kDraw), quote(*text[kDraw]) + " is not a draw's number");
      }
      // The first row of a mid-day log sets its own start: after 120 the next must be 121. From a
      // reset the first must be 1.
      const std::int64_t expected =
          lastNumber ? *lastNumber + 1 : (start == analysis::DayStart::Reset ? 1 : *number);
      // Tested before the general mismatch, so that a log starting late is told about --mid-day
      // instead of a missing row.
      if (!lastNumber && *number != expected) {
        return fail(row, columnName(kDraw),
                    "the log begins at draw " + std::to_string(*number) +
                        ", not at the machine's reset: read it with --mid-day");
      }
      if (*number != expected) {
        return fail(row, columnName(kDraw),
                    std::to_string(*number) + " where draw " + std::to_string(expected) +
                        " comes next: the rows are out of order or one is missing");
      }
      lastNumber = number;
    }
    DrawRecord draw;
    const std::string& kind = *text[kKind];
    const std::optional<DrawKind> drawn = drawKindOf(kind);
    if (!drawn) return fail(row, columnName(kKind), quote(kind) + " is not " + kindWords());
    draw.kind = *drawn;
    const std::string& role = *text[kRole];
    // Ends at names.size() when nothing matches. Positions above 255 are refused too, because the
    // draw keeps the role in 8 bits.
    std::size_t button = 0;
    while (button < names.size() && names[button] != role) ++button;
    if (button == names.size() || button > 255) {
      return fail(row, columnName(kRole),
                  quote(role) + " is not one of the machine's roles (" + listOf(names) + ")");
    }
    draw.role = static_cast<std::uint8_t>(button);
    // 32767 is the largest 16-bit signed value, so the casts to int16_t below lose nothing.
    for (const Column c : {kBet, kPaid}) {
      const auto medals = wholeNumber(*text[c], 32767);
      if (!medals) {
        return fail(row, columnName(c), quote(*text[c]) + " is not a whole number from 0 to 32767");
      }
      (c == kBet ? draw.bet : draw.paid) = static_cast<std::int16_t>(*medals);
    }
    // Stays at its defaults in a log without concealed draws.
    DrawStyle style;
    if (concealed) {
      const auto rate = wholeNumber(*text[kStopRate], 32767);
      if (!rate || *rate == 0) {
        return fail(row, columnName(kStopRate),
                    quote(*text[kStopRate]) + " is not a whole number from 1 to 32767");
      }
      const auto hazushi = wholeNumber(*text[kHazushi], 32767);
      if (!hazushi) {
        return fail(row, columnName(kHazushi),
                    quote(*text[kHazushi]) + " is not a whole number from 0 to 32767");
      }
      const std::string& kept = *text[kConcealed];
      if (kept != kShownWord && kept != kConcealedWord) {
        return fail(row, columnName(kConcealed),
                    quote(kept) + " is not " + std::string(kShownWord) + " or " +
                        std::string(kConcealedWord));
      }
      style = {static_cast<std::int16_t>(*rate), static_cast<std::int16_t>(*hazushi),
               kept == kConcealedWord};
    }
    // Called once a row, after all its text checks, so the estimator sees only well-formed draws.
    if (const auto fault = estimator.add(draw, style)) {
      // The other fields' reasons begin with the value ("is 5, but ...").
      return fail(row, columnOf(fault->field),
                  fault->field == analysis::DrawField::Role ? quote(role) + " " + fault->reason
                                                            : fault->reason);
    }
    // Appended only once the estimator has accepted the draw. After a later fault the caller's
    // vector still holds the rows before it.
    if (draws != nullptr) draws->push_back(draw);
  }
  // The loop also ends when the reader fails partway, so this must come before the figures are
  // taken, or a cut-off log would pass as a whole one.
  if (csv.fault()) return fail(csv.fault()->line, "", csv.fault()->reason);
  reading.draws = estimator.draws();
  reading.countedGames = estimator.countedGames();
  reading.fromDraw = estimator.fromDraw();
  reading.logLikelihood = estimator.logLikelihood();
  reading.estimator = estimator;
  return reading;
}

}  // namespace pachislot::sim
