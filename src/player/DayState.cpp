/*
 * Writes a day's state as lines of name and value, reads such a text back, and checks a state's
 * values against each other. Writer and reader both run through eachField, which pairs names with
 * fields, while valueText and readValue turn a field into text and back by its type. The bonus
 * records and the series of points and markers are not in the text: the reader expects them in the
 * state it is given, compares the number of records and, for older texts, derives counts from
 * them. Reading tests names and forms only; ranges and agreement between values are left to
 * checkDayState.
 */
#include "player/DayState.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Text.h"

namespace pachislot {

namespace {

constexpr std::string_view kTitle = "pachislot day state";
// Every number box set, as SlotState::shownNumbers has it.
constexpr int kAllNumbersShown = 0xFF;
// How many records the state was taken with: they are kept beside it, and must be there.
constexpr std::string_view kRecords = "records";

// Calls `visit(name, field, since)` for every value of the text, in the order written, with the
// version of the text that first holds it. Shared by the writer and the reader, so that both know
// the same names.
template <class State, class Visit>
void eachField(State& s, Visit&& visitSince) {
  // Fills in version 1 for the fields that the first text already had, as the visitors take three
  // arguments. A new field needs a higher number together with a raised kDayStateTextVersion. With
  // the number alone the reader would skip the field and then refuse its line as an unknown value;
  // with neither, an older text would fail with "no value".
  const auto visit = [&visitSince](const std::string& name, auto& field, int since = 1) {
    visitSince(name, field, since);
  };
  // This reference is const for the writer's const state and writable for the reader's copy, so
  // one list serves both.
  auto& m = s.slot;
  visit("slot.isBonus", m.isBonus);
  visit("slot.isBonusGame", m.isBonusGame);
  visit("slot.nowMode", m.nowMode);
  visit("slot.s_CounterBk", m.s_CounterBk);
  visit("slot.credits", m.credits);
  visit("slot.daiMode", m.daiMode);
  visit("slot.bigFlg", m.bigFlg);
  visit("slot.regFlg", m.regFlg);
  visit("slot.counter", m.counter);
  visit("slot.bonusOut", m.bonusOut);
  visit("slot.retBonusCount", m.retBonusCount);
  visit("slot.retJacGameCount", m.retJacGameCount);
  visit("slot.level", m.level);
  visit("slot.nowGain", m.nowGain);
  visit("slot.lastCount", m.lastCount);
  visit("slot.lastPercent", m.lastPercent);
  visit("slot.bet", m.bet);
  visit("slot.replay", m.replay);
  visit("slot.jacIn", m.jacIn);
  visit("slot.jacGames", m.jacGames);
  visit("slot.jacHits", m.jacHits);
  visit("slot.stopRate", m.stopRate);
  visit("slot.hazushiGames", m.hazushiGames);
  visit("slot.rateText", m.rateText);
  visit("slot.hazushiText", m.hazushiText);
  // The index is part of the name, as in slot.check1.0, so the array's size fixes which lines a
  // text must have. After a change of size, older texts would lack a value or hold an unknown one.
  for (std::size_t i = 0; i < m.check1.size(); ++i) {
    visit("slot.check1." + std::to_string(i), m.check1[i]);
  }
  for (std::size_t i = 0; i < m.check3.size(); ++i) {
    visit("slot.check3." + std::to_string(i), m.check3[i]);
  }
  visit("slot.check2", m.check2);
  visit("slot.option1", m.option1);
  visit("slot.option2", m.option2);
  visit("slot.combo1", m.combo1);
  // Since the second version: what the boxes that only show show.
  visit("slot.shownNumbers", m.shownNumbers, 2);
  visit("slot.shownSymbol", m.shownSymbol, 2);
  visit("slot.shownRole", m.shownRole, 2);
  visit("slot.shownPayout", m.shownPayout, 2);

  auto& a = s.accounts;
  visit("accounts.startMoney", a.startMoney);
  visit("accounts.money", a.money);
  visit("accounts.pals", a.pals);
  visit("accounts.gold", a.gold);
  visit("accounts.coinIn", a.coinIn);
  visit("accounts.coinOut", a.coinOut);
  visit("accounts.games", a.games);
  visit("accounts.hamari", a.hamari);
  visit("accounts.autoGames", a.autoGames);
  visit("accounts.bigCount", a.bigCount);
  visit("accounts.regCount", a.regCount);
  visit("accounts.coinInTotal", a.coinInTotal);
  visit("accounts.coinOutTotal", a.coinOutTotal);
  // Since the fifth version: the game under way as its log has it.
  visit("accounts.drawBet", a.drawBet, 5);
  visit("accounts.drawPaid", a.drawPaid, 5);
  visit("accounts.openScore", a.openScore);
  visit("accounts.blink", a.blink);
  visit("accounts.lampLit", a.lampLit);
  for (std::size_t i = 0; i < a.lamps.size(); ++i) {
    visit("accounts.lamp." + std::to_string(i), a.lamps[i]);
  }
  visit("accounts.balance", a.balance);
  visit("accounts.limitText", a.limitText);
  visit("accounts.rateText", a.rateText);
  for (std::size_t i = 0; i < a.shown.size(); ++i) {
    visit("accounts.shown." + std::to_string(i), a.shown[i]);
  }

  // Of the day's data only the counts, the run and the last counted net are visited. data.series
  // has no line, so the reader keeps the points and markers that its caller put into the state.
  auto& d = s.data;
  visit("data.games", d.counts.games);
  visit("data.bigs", d.counts.bigs);
  visit("data.regs", d.counts.regs);
  visit("data.bigGames", d.counts.bigGames);
  visit("data.bigBells", d.counts.bigBells);
  visit("data.longestRun", d.counts.longestRun);
  visit("data.medalsBet", d.counts.medalsBet);
  visit("data.medalsPaid", d.counts.medalsPaid);
  // Since the third version: the draws and the bonus-ins of the Big games.
  visit("data.draws", d.counts.draws, 3);
  visit("data.jacIns", d.counts.jacIns, 3);
  visit("data.bonusInDraws", d.counts.bonusInDraws, 3);
  visit("data.bonusInsCounted", d.counts.bonusInsCounted, 3);
  visit("data.run", d.run);
  visit("data.lastCountedNet", d.lastCountedNet);
  // Since the fourth version: the day's highest and lowest net and its hamari distribution.
  visit("data.highestNet", d.counts.highestNet, 4);
  visit("data.lowestNet", d.counts.lowestNet, 4);
  for (std::size_t i = 0; i < d.counts.hamariBins.size(); ++i) {
    visit("data.hamari." + std::to_string(i), d.counts.hamariBins[i], 4);
  }
}

// What a text before the fourth version did not hold, as the records and the series give it.
void deriveDataCounts(DayState& state) {
  // Must run after the fields are read, because it uses the open record, the last counted net and
  // the counts behind netMedals().
  DayCounts& c = state.data.counts;
  // Emptied first, since the increments below would otherwise add to whatever bins the caller's
  // state held.
  c.hamariBins = {};
  for (const KeptBonus& record : state.records) ++c.hamariBins[hamariBin(record.hamari)];
  if (state.accounts.openScore) ++c.hamariBins[hamariBin(state.accounts.openScore->hamari)];
  // Zero is among the candidates, so the highest net is never below 0 and the lowest never above
  // it. With a last counted net of 15, points 40, -120 and 15, and a present net of -130, the
  // results are 40 and -130.
  c.highestNet = std::max<std::int64_t>(0, state.data.lastCountedNet);
  c.lowestNet = std::min<std::int64_t>(0, state.data.lastCountedNet);
  // The points stand stride games apart, so with a stride above 1 a peak between two of them does
  // not show in the derived figures.
  for (const std::int32_t net : state.data.series.points) {
    c.highestNet = std::max<std::int64_t>(c.highestNet, net);
    c.lowestNet = std::min<std::int64_t>(c.lowestNet, net);
  }
  c.highestNet = std::max(c.highestNet, c.netMedals());
  c.lowestNet = std::min(c.lowestNet, c.netMedals());
}

// Texts are written with their backslashes, line ends and control characters escaped, so that
// a value is always one line.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // The backslash itself is doubled, so that a text holding a backslash and the letter n is not
    // read back as a line end.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      // The code takes four characters and the closing null, as in \x1B. The casts to unsigned
      // char keep bytes from 0x80 up, such as those of Japanese text in UTF-8, from counting as
      // negative and being escaped.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X",
                    static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// Reverses escaped(). A backslash at the end, an unknown letter after one, or \x without two hex
// digits gives no result, so a damaged text is refused and not read as something else.
std::optional<std::string> unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) return std::nullopt;
    const char next = text[++i];
    if (next == '\\') {
      out += '\\';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 'x' && i + 2 < text.size()) {
      // Here i stands on the x, so the digits are at i + 1 and i + 2, and both must lie inside the
      // text. from_chars has to consume both: \x1F gives 31, while \x1G stops after one digit and
      // is refused. Adding 2 leaves i on the last digit, and the loop steps past it.
      unsigned value = 0;
      const auto [end, error] =
          std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
      out += static_cast<char>(value);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Seventeen significant digits bring a double back to exactly the same value; 0.1 is written as
// 0.10000000000000001.
std::string realText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::optional<double> readReal(std::string_view text) {
  // strtod needs a closing null, which a view into the larger text does not have.
  const std::string copy(text);
  // strtod reads nothing from an empty text and so ends at its end, which the test below would
  // take for a complete reading of 0.
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an earlier ERANGE would refuse a
  // good number.
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Accepts the text only as a whole. from_chars takes no leading blank or plus sign and reports a
// number that does not fit the type, so 40000 is refused for a std::int16_t; trailing characters
// leave end short of the text's end.
template <class Int>
std::optional<Int> readInteger(std::string_view text) {
  Int value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The open record: "none", or its first four values.
std::string scoreText(const std::optional<KeptBonus>& score) {
  if (!score) return "none";
  return std::to_string(score->gold) + " " + std::to_string(score->tounyu) + " " +
         std::to_string(score->hamari) + " " + (score->isBig ? "1" : "0");
}

// The outer optional is empty when the text cannot be read, the inner one when it says "none";
// callers must test the outer one first.
std::optional<std::optional<KeptBonus>> readScore(std::string_view text) {
  if (text == "none") return std::optional<KeptBonus>();
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t space = text.find(' ');
    // A space must follow each of the first three parts and none the fourth, so three or five
    // parts are refused. "500 30 212 1" gives gold 500, tounyu 30, hamari 212 and a Big.
    if ((space == std::string_view::npos) != (i == 3)) return std::nullopt;
    parts[i] = text.substr(0, space);
    text = i == 3 ? std::string_view() : text.substr(space + 1);
  }
  const auto gold = readInteger<std::int32_t>(parts[0]);
  const auto tounyu = readInteger<std::int32_t>(parts[1]);
  const auto hamari = readInteger<std::int16_t>(parts[2]);
  if (!gold || !tounyu || !hamari || (parts[3] != "0" && parts[3] != "1")) return std::nullopt;
  KeptBonus score;
  score.gold = *gold;
  score.tounyu = *tounyu;
  score.hamari = *hamari;
  score.isBig = parts[3] == "1";
  return std::optional<KeptBonus>(score);
}

// The branch is chosen by the field's type at compile time. readValue has the same branches, and a
// change of form in one needs its counterpart in the other.
template <class T>
std::string valueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return escaped(value);
  } else if constexpr (std::is_same_v<T, std::optional<double>>) {
    return value ? realText(*value) : "none";
  } else if constexpr (std::is_same_v<T, std::optional<KeptBonus>>) {
    return scoreText(value);
  } else {
    return std::to_string(value);
  }
}

template <class T>
bool readValue(std::string_view text, T& value) {
  // bool needs a branch of its own, as from_chars has no overload for it.
  if constexpr (std::is_same_v<T, bool>) {
    if (text != "0" && text != "1") return false;
    value = text == "1";
  } else if constexpr (std::is_same_v<T, std::string>) {
    auto read = unescaped(text);
    if (!read) return false;
    value = std::move(*read);
  } else if constexpr (std::is_same_v<T, std::optional<double>>) {
    if (text == "none") {
      value.reset();
    } else {
      const auto read = readReal(text);
      if (!read) return false;
      value = *read;
    }
  } else if constexpr (std::is_same_v<T, std::optional<KeptBonus>>) {
    auto read = readScore(text);
    if (!read) return false;
    value = *read;
  } else {
    const auto read = readInteger<T>(text);
    if (!read) return false;
    value = *read;
  }
  return true;
}

}  // namespace

std::string dayStateText(const DayState& state) {
  std::string out = std::string(kTitle) + " " + std::to_string(kDayStateTextVersion) + "\n";
  out += std::string(kRecords) + " " + std::to_string(state.records.size()) + "\n";
  // The version number goes unused here: every field is written, under the newest version.
  eachField(state, [&out](const std::string& name, const auto& value, int) {
    out += name;
    out += ' ';
    out += valueText(value);
    out += '\n';
  });
  return out;
}

// Returns nothing on success, else the reason. The caller must have put the day's records and
// series into state beforehand. A failure leaves state as it was, because the values go into a
// copy that replaces it only at the end.
std::optional<std::string> readDayStateText(std::string_view text, DayState& state) {
  // Collecting the lines by name first lets them come in any order. The values are views into
  // text, and std::less<> allows a lookup by string_view without building a string.
  std::map<std::string, std::string_view, std::less<>> values;
  bool first = true;
  int version = 0;
  int line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view row = text.substr(0, end);
    // The last row may lack its line end. Without the test, npos + 1 would wrap to 0 and the loop
    // would read the same text again without end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line;
    if (first) {
      // The space belongs to the test: once it holds, the row is long enough for the version to be
      // cut out behind it.
      if (row.substr(0, kTitle.size() + 1) != std::string(kTitle) + " ") {
        return "not a day's state";
      }
      const auto read = readInteger<int>(row.substr(kTitle.size() + 1));
      if (!read || *read < 1 || *read > kDayStateTextVersion) {
        return "a day's state of another version: " + std::string(row.substr(0, 40));
      }
      version = *read;
      first = false;
      continue;
    }
    if (row.empty()) continue;
    // The first space ends the name and later ones belong to the value, as in "accounts.openScore
    // 500 30 212 1". A row that ends in that space has an empty value, which a string field
    // accepts.
    const std::size_t space = row.find(' ');
    if (space == std::string_view::npos || space == 0) {
      return "line " + std::to_string(line) + " is no name and value";
    }
    if (!values.emplace(std::string(row.substr(0, space)), row.substr(space + 1)).second) {
      return "line " + std::to_string(line) + " names a value twice";
    }
  }
  if (first) return "not a day's state";

  const auto records = values.find(kRecords);
  if (records == values.end()) return "no value " + std::string(kRecords);
  const auto count = readInteger<std::size_t>(records->second);
  if (!count) return "value records is not one: " + std::string(records->second.substr(0, 40));
  if (*count != state.records.size()) {
    return "the state was taken with " + std::to_string(*count) + " records, " +
           std::to_string(state.records.size()) + " are kept";
  }
  // Taken out so that whatever is left once the fields are read is an unknown name.
  values.erase(records);

  // The copy carries over the records and the series, and also the value of each field newer than
  // the text. The blocks below therefore reset some of these; accounts.drawBet and
  // accounts.drawPaid keep the caller's values when the text is older than version 5.
  DayState read = state;
  if (version < 2) {
    // A first version's text knew no shown values: its boxes read as set, the stop's as empty.
    read.slot.shownNumbers = kAllNumbersShown;
    read.slot.shownSymbol = 0;
    read.slot.shownRole = 0;
    read.slot.shownPayout = -1;
  }
  if (version < 3) {
    // A text before the third version knew no draws and no bonus-ins of the Big games.
    read.data.counts.draws = 0;
    read.data.counts.jacIns = 0;
    read.data.counts.bonusInDraws = 0;
    read.data.counts.bonusInsCounted = false;
  }
  std::optional<std::string> error;
  eachField(read, [&](const std::string& name, auto& value, int since) {
    // The first error stays, and later visits do nothing. A field newer than the text is passed
    // over, so its name in an older text remains in the map and is refused as unknown.
    if (error || since > version) return;
    const auto found = values.find(name);
    if (found == values.end()) {
      error = "no value " + name;
      return;
    }
    if (!readValue(found->second, value)) {
      error = "value " + name + " is not one: " + std::string(found->second.substr(0, 40));
    }
    values.erase(found);
  });
  if (error) return error;
  if (!values.empty()) return "unknown value " + values.begin()->first;
  if (version < 4) deriveDataCounts(read);
  state = std::move(read);
  return std::nullopt;
}

// Returns the first fault found, or nothing, and changes nothing. The ranges come first because
// the later steps divide by the stride.
std::optional<std::string> checkDayState(const DayState& state) {
  const SlotState& m = state.slot;
  // Values are widened to std::int64_t so that one loop can compare fields of different widths;
  // both limits are themselves allowed.
  const struct {
    const char* name;
    std::int64_t value, low, high;
  } ranges[] = {
      {"slot.nowMode", m.nowMode, 0, 3},
      {"slot.daiMode", m.daiMode, 0, 2},
      {"slot.credits", m.credits, 0, 50},
      {"slot.level", m.level, 0, 5},
      {"slot.combo1", m.combo1, 0, 5},
      {"slot.option1", m.option1, -1, 99},
      {"slot.option2", m.option2, -1, 1},
      {"slot.nowGain", m.nowGain, 0, 99},
      {"slot.shownRole", m.shownRole, 0, 99},
      {"slot.shownNumbers", m.shownNumbers, 0, 255},
      {"slot.shownSymbol", m.shownSymbol, -128, 127},
      {"slot.shownPayout", m.shownPayout, -1, std::numeric_limits<std::int16_t>::max()},
      {"slot.lastCount", m.lastCount, 0, 16383},
      {"slot.lastPercent", m.lastPercent, 0, 99},
      {"slot.bet", m.bet, 0, 3},
      {"accounts.drawBet", state.accounts.drawBet, 0, 3},
      {"accounts.drawPaid", state.accounts.drawPaid, 0, std::numeric_limits<std::int16_t>::max()},
      {"accounts.bigCount", state.accounts.bigCount, 0, std::numeric_limits<std::int16_t>::max()},
      {"accounts.regCount", state.accounts.regCount, 0, std::numeric_limits<std::int16_t>::max()},
      {"accounts.games", state.accounts.games, 0, std::numeric_limits<std::int32_t>::max()},
      {"data.games", state.data.counts.games, 0, std::numeric_limits<std::int64_t>::max()},
      {"data.stride", state.data.series.stride, 1, std::int64_t{1} << 40},
      {"data.points", static_cast<std::int64_t>(state.data.series.points.size()), 0,
       static_cast<std::int64_t>(DayData::kSeriesCap)},
      {"data.markers", static_cast<std::int64_t>(state.data.series.markers.size()), 0,
       static_cast<std::int64_t>(DayData::kMarkerCap)},
  };
  for (const auto& r : ranges) {
    if (r.value < r.low || r.value > r.high) {
      return std::string(r.name) + " " + std::to_string(r.value) + " is outside " +
             std::to_string(r.low) + ".." + std::to_string(r.high);
    }
  }
  const std::int64_t stride = state.data.series.stride;
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8 and is
  // refused.
  if ((stride & (stride - 1)) != 0) {
    return "data.stride " + std::to_string(stride) + " is no power of two";
  }

  // The counts the main window keeps against the day's data and records: one day, not two.
  const TarnisState& a = state.accounts;
  const DayCounts& counts = state.data.counts;
  // An open record counts as one more bonus: 3 Bigs and 2 Regs agree with 4 records kept and one
  // under way.
  const struct {
    const char* name;
    std::int64_t value, expected;
    const char* of;
  } pairs[] = {
      {"accounts.games", a.games, counts.games, "data.games"},
      {"accounts.bigCount", a.bigCount, counts.bigs, "data.bigs"},
      {"accounts.regCount", a.regCount, counts.regs, "data.regs"},
      {"accounts.bigCount + accounts.regCount", std::int64_t{a.bigCount} + a.regCount,
       static_cast<std::int64_t>(state.records.size()) + (a.openScore ? 1 : 0),
       "the records kept and the one under way"},
  };
  for (const auto& p : pairs) {
    if (p.value != p.expected) {
      return std::string(p.name) + " " + std::to_string(p.value) + " is not " + p.of + " " +
             std::to_string(p.expected);
    }
  }
  // The series has a point at every stride-th counted game.
  const auto points = static_cast<std::int64_t>(state.data.series.points.size());
  // Whole division drops the games since the last point: 1003 games at a stride of 8 need 125
  // points.
  if (points != counts.games / stride) {
    return "data.points " + std::to_string(points) + " is not data.games / data.stride " +
           std::to_string(counts.games / stride);
  }

  // The boxes' texts as the windows can show them: short, and no number beyond what a double
  // holds (nan, inf, 1e999).
  const auto badText = [](const std::string& name,
                          const std::string& text) -> std::optional<std::string> {
    // Tested first, so that an overlong text is reported by its length and not repeated in the
    // message.
    if (text.size() > kBoxTextMax) {
      return name + " is " + std::to_string(text.size()) + " bytes long (at most " +
             std::to_string(kBoxTextMax) + ")";
    }
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    // Both readings must be finite. strtod's counts only when it read something, so a text that
    // does not begin with a number passes this half and is judged by valLenient alone.
    if ((end != text.c_str() && !std::isfinite(read)) || !std::isfinite(valLenient(text))) {
      return name + " " + text + " is no finite number";
    }
    return std::nullopt;
  };
  // Each entry owns its name but only points at its text, which lives in state for the whole call.
  std::vector<std::pair<std::string, const std::string*>> texts = {
      {"accounts.limitText", &a.limitText},
      {"accounts.rateText", &a.rateText},
      {"slot.rateText", &state.slot.rateText},
      {"slot.hazushiText", &state.slot.hazushiText}};
  for (std::size_t i = 0; i < a.shown.size(); ++i) {
    texts.emplace_back("accounts.shown." + std::to_string(i), &a.shown[i]);
  }
  for (const auto& [name, text] : texts) {
    if (auto wrong = badText(name, *text)) return wrong;
  }
  // A missing balance is allowed; one that is present must be finite.
  if (a.balance && !std::isfinite(*a.balance)) return std::string("accounts.balance is no number");
  return std::nullopt;
}

}  // namespace pachislot
