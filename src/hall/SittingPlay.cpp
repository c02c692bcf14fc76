/*
 * Records a player's sitting, turns it into a line of text and back, and plays it again on a
 * floor. addDraw gathers draws into stretches, playText and readPlayText carry them as text, and
 * replaySitting types each stretch's style into the machine before playing its draws. replayHall
 * strings the sittings together day by day. Order matters, since a sitting that starts before the
 * floor's clock is refused.
 */
#include "hall/SittingPlay.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "hall/HallFloor.h"
#include "runtime/Text.h"

namespace pachislot::hall {

namespace {

template <class T>
bool readNumber(std::string_view text, T& out) {
  // from_chars takes no leading space or plus sign, and the end check refuses leftovers, so "12x"
  // and an empty text both fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  // Empty parts are kept: a doubled or trailing separator yields an empty part, which readPlayText
  // then refuses instead of skipping.
  while (from <= text.size()) {
    const std::size_t at = text.find(by, from);
    const std::size_t to = at == std::string_view::npos ? text.size() : at;
    parts.push_back(text.substr(from, to - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return parts;
}

}  // namespace

std::int64_t SittingPlay::draws() const {
  std::int64_t draws = 0;
  for (const PlayStretch& stretch : stretches) draws += stretch.draws;
  return draws;
}

void SittingPlay::addDraw(int stopRate, int hazushiGames, bool hazushiTicked) {
  const PlayStretch style{0, stopRate, hazushiGames, hazushiTicked};
  // Only the last stretch is compared, so styles A, B, A give three stretches and the order of
  // play survives.
  if (stretches.empty() || stretches.back().stopRate != stopRate ||
      stretches.back().hazushiGames != hazushiGames ||
      stretches.back().hazushiTicked != hazushiTicked) {
    stretches.push_back(style);
  }
  ++stretches.back().draws;
}

std::string playText(const SittingPlay& play) {
  std::ostringstream out;
  // The rate goes in unquoted, so it must be a single word for the line to read back.
  out << play.machine << ' ' << play.satAt << ' ' << play.phase << ' ' << play.exchangeRate;
  for (const PlayStretch& s : play.stretches) {
    out << ' ' << s.draws << ':' << s.stopRate << ':' << s.hazushiGames << ':'
        << (s.hazushiTicked ? 1 : 0);
  }
  return out.str();
}

std::optional<SittingPlay> readPlayText(std::string_view text) {
  const std::vector<std::string_view> words = split(text, ' ');
  if (words.size() < 4) return std::nullopt;
  SittingPlay play;
  if (!readNumber(words[0], play.machine) || !readNumber(words[1], play.satAt) ||
      !readNumber(words[2], play.phase) || play.machine < 0 || play.satAt < 0 ||
      play.satAt > kClosing || play.phase < 0 || play.phase > 2 || words[3].empty()) {
    return std::nullopt;
  }
  play.exchangeRate = std::string(words[3]);
  for (std::size_t i = 4; i < words.size(); ++i) {
    const std::vector<std::string_view> fields = split(words[i], ':');
    PlayStretch s;
    int ticked = 0;
    if (fields.size() != 4 || !readNumber(fields[0], s.draws) ||
        !readNumber(fields[1], s.stopRate) || !readNumber(fields[2], s.hazushiGames) ||
        !readNumber(fields[3], ticked) || s.draws < 1 || s.stopRate < 0 || s.stopRate > 100 ||
        s.hazushiGames < 0 || s.hazushiGames > 32767 || (ticked != 0 && ticked != 1)) {
      return std::nullopt;
    }
    s.hazushiTicked = ticked == 1;
    play.stretches.push_back(s);
  }
  return play;
}

void replaySitting(HallFloor& floor, const SittingPlay& play) {
  if (play.satAt < floor.clock()) throw std::logic_error("a kept sitting before the clock");
  floor.wait(play.satAt - floor.clock());
  Session& session = floor.sit(play.machine);
  Day& day = session.day();
  SlotInf& slot = day.slot();
  day.tarnis().Combo1.setText(play.exchangeRate);
  for (const PlayStretch& s : play.stretches) {
    // Into the machine's own boxes, as the player typed them.
    slot.Text1(2).setText(integerText(s.stopRate));
    if (s.hazushiTicked) slot.Text1(6).setText(integerText(s.hazushiGames));
    slot.setCheck2(s.hazushiTicked);
    for (std::int64_t d = 0; d < s.draws; ++d) {
      if (!floor.playGame()) throw std::logic_error("a kept sitting plays past closing");
    }
  }
  // The presses of a game the player had begun.
  if (slot.isAuto()) slot.autoStop();
  // Each press is on whichever button is live. Among phases 0, 1 and 2, going from 0 to 2 takes
  // two presses, hence the limit; the check after the loop refuses a machine that did not get
  // there.
  for (int press = 0; press < 2 && slot.daiMode() != play.phase; ++press) {
    slot.Command1_Click(slot.daiMode());
  }
  if (slot.daiMode() != play.phase) throw std::logic_error("a kept sitting's last press");
  floor.leave();
}

void replayHall(HallFloor& floor, const std::vector<std::vector<SittingPlay>>& days, Tenths clock,
                bool lastClosed) {
  for (std::size_t d = 0; d < days.size(); ++d) {
    // The floor already stands on its first day, so three days of sittings need two openings.
    if (d > 0) floor.nextDay();
    for (const SittingPlay& play : days[d]) replaySitting(floor, play);
  }
  // A closed last day ignores `clock`; an open one waits only for the time left, and a clock
  // already reached needs nothing.
  if (lastClosed) {
    floor.close();
  } else if (clock > floor.clock()) {
    floor.wait(clock - floor.clock());
  }
}

}  // namespace pachislot::hall
