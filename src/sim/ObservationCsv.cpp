#include "sim/ObservationCsv.h"

#include <array>
#include <charconv>

#include "sim/MessageText.h"

namespace pachislot::sim {
namespace {

constexpr std::int64_t kMost = std::int64_t{1} << 53;  // counts a double holds exactly

// The fields of one line: split at commas outside double quotes, a quoted field's quotes taken
// off ("" inside it is one "), surrounding blanks and a trailing carriage return dropped.
std::optional<std::vector<std::string>> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      if (field.find_first_not_of(" \t") != std::string::npos) return std::nullopt;
      field.clear();
      quoted = true;
      wasQuoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
      wasQuoted = false;
    } else if (c != '\r' || i + 1 != line.size()) {
      if (wasQuoted && c != ' ' && c != '\t') return std::nullopt;
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  fields.push_back(field);
  for (std::string& f : fields) {
    const auto first = f.find_first_not_of(" \t");
    const auto last = f.find_last_not_of(" \t");
    f = first == std::string::npos ? std::string() : f.substr(first, last - first + 1);
  }
  return fields;
}

bool blank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

CsvOutcome readObservations(std::istream& in) {
  CsvOutcome outcome;
  constexpr std::array<const char*, 5> kColumns{"games", "big", "reg", "big_games", "big_bells"};
  std::array<std::optional<std::size_t>, kColumns.size()> place{};
  std::string line;
  std::int64_t row = 0;

  auto fail = [&outcome](std::int64_t at, std::string column, std::string reason) {
    outcome.fault = CsvFault{at, std::move(column), std::move(reason)};
    outcome.observations.clear();
    return outcome;
  };

  // The header: the first line that is not blank.
  bool header = false;
  while (!header && std::getline(in, line)) {
    ++row;
    if (row == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (blank(line)) continue;
    const auto names = fieldsOf(line);
    if (!names) return fail(row, "", "the header is not readable CSV");
    for (std::size_t i = 0; i < names->size(); ++i) {
      for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if ((*names)[i] != kColumns[c]) continue;
        if (place[c]) return fail(row, kColumns[c], "is named twice in the header");
        place[c] = i;
      }
    }
    header = true;
  }
  if (!header) return fail(0, "", "has no header row");
  for (std::size_t c = 0; c < 3; ++c) {
    if (!place[c]) return fail(row, kColumns[c], "is missing from the header");
  }
  if (place[3].has_value() != place[4].has_value()) {
    return fail(row, place[3] ? kColumns[4] : kColumns[3],
                "is missing from the header: big_games and big_bells go together");
  }

  while (std::getline(in, line)) {
    ++row;
    if (blank(line)) continue;
    const auto fields = fieldsOf(line);
    if (!fields) return fail(row, "", "is not readable CSV");
    std::array<std::optional<std::int64_t>, kColumns.size()> value{};
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      if (!place[c]) continue;
      if (*place[c] >= fields->size()) return fail(row, kColumns[c], "is missing in this row");
      const std::string& text = (*fields)[*place[c]];
      std::int64_t number = 0;
      const char* begin = text.data();
      const char* end = text.data() + text.size();
      if (begin != end && *begin == '+') ++begin;
      auto [ptr, ec] = std::from_chars(begin, end, number);
      if (text.empty() || ec != std::errc() || ptr != end || number < 0 || number > kMost) {
        return fail(row, kColumns[c], quote(text) + " is not a whole number of 0 or more");
      }
      value[c] = number;
    }
    analysis::Observation observation;
    observation.games = *value[0];
    observation.bigs = *value[1];
    observation.regs = *value[2];
    observation.bigGames = value[3];
    observation.bigBells = value[4];
    if (const auto fault = analysis::checkObservation(observation)) {
      constexpr std::array<const char*, 5> kByField{"games", "big", "reg", "big_games",
                                                    "big_bells"};
      return fail(row, kByField[static_cast<std::size_t>(fault->field)], fault->reason);
    }
    outcome.observations.push_back(observation);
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
