/*
 * Turns the rows of a CSV stream into checked observations, along with the style and prior each
 * row was played at. The reader's constructor maps the known header names to field positions;
 * next() uses those positions to take the numbers, lets readPlay() fill in the play columns, and
 * has the finished observation checked. playOf() combines the options with the play left by the
 * last next(), so it must be called before the reader moves on. The first fault is kept in m_fault
 * and ends the reading.
 */
#include "sim/ObservationCsv.h"

#include <array>
#include <charconv>
#include <climits>

#include "analysis/PriorText.h"
#include "machine/PlayStyle.h"
#include "sim/MessageText.h"

namespace pachislot::sim {
namespace {

constexpr std::int64_t kMost = std::int64_t{1} << 53;  // counts a double holds exactly

// The columns, in the order of an observation's fields (ObservationField).
constexpr std::array<const char*, 7> kColumns{"games",     "big",     "reg",           "big_games",
                                              "big_bells", "jac_ins", "bonus_in_draws"};
// From this column on a field may be empty: the day did not count it.
constexpr std::size_t kFirstOptional = 5;
// The columns of how a row was played.
enum PlayColumn { kStopRate, kHazushi, kPrior, kPlayColumns };
// Indexed by PlayColumn, so the names must stay in the enum's order.
constexpr std::array<const char*, kPlayColumns> kPlayNames{"stop_rate", "hazushi", "prior"};

// A whole number lo..hi, or none.
std::optional<int> wholeIn(const std::string& text, int lo, int hi) {
  int number = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over first. A lone "+"
  // then leaves nothing to read and gives none.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, number);
  // ptr short of end means trailing text, so "12x" is none rather than 12; a number too big for an
  // int comes back in ec.
  if (text.empty() || ec != std::errc() || ptr != end || number < lo || number > hi) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

ObservationReader::ObservationReader(std::istream& in)
    : m_csv(in), m_place(kColumns.size()), m_playPlace(kPlayColumns) {
  const auto names = m_csv.next();
  if (!names) {
    if (m_csv.fault()) {
      takeCsvFault();
    } else {
      // Row 0 makes describe() leave the line number out, as an empty stream has no line to point
      // at.
      fail(0, "", "has no header row");
    }
    return;
  }
  const std::int64_t row = m_csv.line();
  for (std::size_t i = 0; i < names->size(); ++i) {
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      if ((*names)[i] != kColumns[c]) continue;
      // A second column of the same name would leave it open which one counts, so it is refused
      // instead of the later one winning.
      if (m_place[c]) {
        fail(row, kColumns[c], "is named twice in the header");
        return;
      }
      m_place[c] = i;
    }
    for (std::size_t c = 0; c < kPlayNames.size(); ++c) {
      if ((*names)[i] != kPlayNames[c]) continue;
      if (m_playPlace[c]) {
        fail(row, kPlayNames[c], "is named twice in the header");
        return;
      }
      m_playPlace[c] = i;
    }
  }
  // Set once from the header; readPlay() changes only the values. An empty field can thus be told
  // from a column the file does not have.
  m_play.hasHazushi = m_playPlace[kHazushi].has_value();
  m_play.hasPrior = m_playPlace[kPrior].has_value();
  // The first three columns are the required ones, which is why next() may read value[0] to
  // value[2] without a test.
  for (std::size_t c = 0; c < 3; ++c) {
    if (!m_place[c]) {
      fail(row, kColumns[c], "is missing from the header");
      return;
    }
  }
  if (m_place[3].has_value() != m_place[4].has_value()) {
    // Names the one that is absent: with big_games present and big_bells not, the fault is put on
    // big_bells.
    fail(row, m_place[3] ? kColumns[4] : kColumns[3],
         "is missing from the header: big_games and big_bells go together");
  }
}

void ObservationReader::fail(std::int64_t row, std::string column, std::string reason) {
  m_fault = CsvFault{row, std::move(column), std::move(reason)};
}

void ObservationReader::takeCsvFault() {
  fail(m_csv.fault()->line, "", m_csv.fault()->reason);
}

std::optional<analysis::Observation> ObservationReader::next() {
  // A fault is final: later calls, and the first call after a bad header, give none without
  // touching the stream.
  if (m_fault) return std::nullopt;
  const auto fields = m_csv.next();
  if (!fields) {
    // No record and no CSV fault is the plain end of the file; m_fault stays empty, which is how a
    // caller tells the two apart.
    if (m_csv.fault()) takeCsvFault();
    return std::nullopt;
  }
  const std::int64_t row = m_csv.line();
  std::array<std::optional<std::int64_t>, kColumns.size()> value{};
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (!m_place[c]) continue;
    // A row that ends before the column is a fault even for an optional one; only a field that is
    // there and empty means not counted. Surplus fields at the end of a row pass unnoticed.
    if (*m_place[c] >= fields->size()) {
      fail(row, kColumns[c], "is missing in this row");
      return std::nullopt;
    }
    const std::string& text = (*fields)[*m_place[c]];
    if (c >= kFirstOptional && text.empty()) continue;
    std::int64_t number = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // The upper bound is inclusive: 9007199254740992 passes and 9007199254740993 is refused.
    if (text.empty() || ec != std::errc() || ptr != end || number < 0 || number > kMost) {
      fail(row, kColumns[c], quote(text) + " is not a whole number from 0 to 2^53");
      return std::nullopt;
    }
    value[c] = number;
  }
  // Runs before the observation's own check, so in a row with both kinds of fault the play column
  // is the one reported.
  if (!readPlay(*fields, row)) return std::nullopt;
  analysis::Observation observation;
  observation.games = *value[0];
  observation.bigs = *value[1];
  observation.regs = *value[2];
  observation.bigGames = value[3];
  observation.bigBells = value[4];
  observation.jacIns = value[5];
  observation.bonusInDraws = value[6];
  if (const auto fault = analysis::checkObservation(observation)) {
    // The fault's field number is used directly as an index, so kColumns and ObservationField must
    // change together.
    fail(row, kColumns[static_cast<std::size_t>(fault->field)], fault->reason);
    return std::nullopt;
  }
  return observation;
}

bool ObservationReader::readPlay(const std::vector<std::string>& fields, std::int64_t row) {
  for (std::size_t c = 0; c < kPlayColumns; ++c) {
    if (m_playPlace[c] && *m_playPlace[c] >= fields.size()) {
      fail(row, kPlayNames[c], "is missing in this row");
      return false;
    }
  }
  // Each column as the style's check reads it; a text that is no whole number is out of range.
  if (m_playPlace[kStopRate]) {
    const std::string& text = fields[*m_playPlace[kStopRate]];
    PlayStyle read;
    // A text that is no number becomes one below the least allowed value, so the single check
    // below refuses it with the same message as a number out of range.
    read.stopRate = wholeIn(text, INT_MIN, INT_MAX).value_or(kStopRates.least - 1);
    if (const std::optional<StyleFault> fault = checkPlayStyle(read)) {
      fail(row, kPlayNames[kStopRate], quote(text) + " is not " + fault->expected);
      return false;
    }
    m_play.stopRate = read.stopRate;
  }
  if (m_playPlace[kHazushi]) {
    const std::string& text = fields[*m_playPlace[kHazushi]];
    // m_play outlives the row, so the value of the row before must be dropped or an empty field
    // would inherit it.
    m_play.hazushi.reset();
    if (!text.empty()) {
      PlayStyle read;
      read.hazushi = wholeIn(text, INT_MIN, INT_MAX).value_or(kHazushiGames.least - 1);
      if (const std::optional<StyleFault> fault = checkPlayStyle(read)) {
        fail(row, kPlayNames[kHazushi],
             quote(text) + " is not " + fault->expected + " (or empty: unticked)");
        return false;
      }
      m_play.hazushi = read.hazushi;
    }
  }
  if (m_playPlace[kPrior]) {
    const std::string& text = fields[*m_playPlace[kPrior]];
    m_play.hallWeights.reset();
    if (!text.empty()) {
      const analysis::PriorReading reading = analysis::readPrior(text);
      if (!reading.prior) {
        fail(row, kPlayNames[kPrior], quote(text) + " " + reading.error + " (or empty: uniform)");
        return false;
      }
      m_play.hallWeights = reading.prior;
    }
  }
  return true;
}

std::variant<ObservedPlay, CsvFault> playOf(const ObservationReader& reader,
                                            const EstimateOptions& options) {
  const RowPlay& row = reader.play();
  // Starts from the options; each column the file has then replaces its part, after the comparison
  // with an option that was given.
  ObservedPlay play{options.style, options.prior};
  const auto conflict = [&](PlayColumn column, const std::string& option) {
    return CsvFault{reader.row(), kPlayNames[column],
                    "differs from " + option +
                        " on the command line (give the option only "
                        "to check the file against it)"};
  };
  if (row.stopRate) {
    if (options.stopRateGiven && *row.stopRate != options.style.stopRate) {
      return conflict(kStopRate, "--stop-rate " + std::to_string(options.style.stopRate));
    }
    play.style.stopRate = *row.stopRate;
  }
  if (row.hasHazushi) {
    // Compares optionals, so an empty field, being none, also differs from a number given on the
    // command line.
    if (options.hazushiGiven && row.hazushi != options.style.hazushi) {
      return conflict(kHazushi, "--hazushi " + std::to_string(*options.style.hazushi));
    }
    play.style.hazushi = row.hazushi;
  }
  if (row.hasPrior) {
    // An empty field becomes the uniform weights before the comparison, so it agrees with a
    // --prior that is uniform too.
    const analysis::Prior weights = row.hallWeights.value_or(analysis::kUniformPrior);
    if (options.priorGiven && weights != options.prior) return conflict(kPrior, "--prior");
    play.prior = weights;
  }
  return play;
}

CsvOutcome readObservations(std::istream& in) {
  CsvOutcome outcome;
  ObservationReader reader(in);
  while (const auto observation = reader.next()) outcome.observations.push_back(*observation);
  if (reader.fault()) {
    outcome.fault = reader.fault();
    // All or nothing: the good rows before a fault are dropped as well, so a partial list is not
    // taken for the whole file.
    outcome.observations.clear();
  }
  return outcome;
}

std::string describe(const std::string& file, const CsvFault& fault) {
  std::string text = file;
  if (fault.row > 0) text += ":" + std::to_string(fault.row);
  text += ": ";
  if (!fault.column.empty()) text += "column '" + fault.column + "': ";
  return text + fault.reason;
}

}  // namespace pachislot::sim
