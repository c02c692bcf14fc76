// One player's sitting at a machine of the hall: a fresh main window's day (player/Day) started
// up, its machine put where the last player left it, with the machine's own random stream, and
// auto-played a game at a time as the auto-play timer would press it. The first sitting of a
// machine's day types the day's setting and the hall's play style into the machine's boxes;
// later ones take them with the machine's state. The purse is the sitting's own: its main window
// starts with 100000 yen and no medals, and the credit the last player left was cashed by them.
//
// Ownership: the session owns its Day, unless it has lent it to a front end that shows it in
// windows which own what they show (lend, giveBack): the front end then keeps it alive and
// gives it back before leave(). The machine's stream is lent to the session from the start
// until leave(), which hands it back with the machine's state. The description is the caller's
// and must outlive the session.
// Threads: one; a session lives and plays on the thread that made it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "machine/MachineDescription.h"
#include "machine/PlayStyle.h"
#include "player/Day.h"
#include "runtime/Random.h"
#include "slot/SlotState.h"

namespace pachislot::hall {

// What one game of a sitting did.
struct GameStep {
  bool counted = false;  // the main window counted it (not a bonus game, no bonus lined up)
  bool inBonus = false;  // it began in a bonus, and took a bonus game's time
  int bonusBegun = 0;    // 0 none, 1 a Big, 2 a Reg lined up by it
  bool bonusEnded = false;
};

// Where a sitting starts.
struct SessionStart {
  int setting = 1;                      // typed at the day's first sitting
  PlayStyle style;                      // likewise
  std::string exchangeRate = "7";       // the exchange-rate box, every sitting
  std::optional<SlotState> machine;     // the machine as the last player left it; none at the first
  Day::Data data = Day::Data::NotKept;  // whether the sitting's day keeps its data
};

class Session {
 public:
  // Starts the sitting with `stream`, which it holds until leave(). Raises what the day's
  // start-up and the machine's restore raise.
  Session(const MachineDescription& machine, const SessionStart& start, UniformRandom& stream);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Plays the next game to its end.
  GameStep playGame();

  // Ends the sitting: the machine's state with the credit taken out by the player, and the
  // stream handed back where it stands.
  SlotState leave();

  bool inBonus() const { return m_pDay->slot().isBonus; }
  std::int64_t games() const { return m_pDay->tarnis().games(); }
  std::int64_t hamari() const { return m_pDay->tarnis().hamari(); }
  std::int64_t bigs() const { return m_pDay->tarnis().bigCount(); }
  std::int64_t regs() const { return m_pDay->tarnis().regCount(); }
  // Medals paid less medals bet in this sitting.
  std::int64_t net() const {
    return m_pDay->tarnis().medalsPaidTotal() - m_pDay->tarnis().medalsBetTotal();
  }
  // Yen spent on medals in this sitting.
  std::int64_t spent() const {
    return std::int64_t{m_pDay->tarnis().startMoney()} - m_pDay->tarnis().money();
  }
  // Medals the player holds, in the tray and in the credit.
  std::int64_t medalsHeld() const {
    return std::int64_t{m_pDay->tarnis().pals()} + m_pDay->slot().Credits();
  }
  // The main window's balance in yen (whole lots of 100 yen for the medals held, the money in
  // hand, less the purse at start), worked out now.
  double balance();

  // The sitting's day, for a front end that shows it; its machine plays on the hall's stream.
  Day& day() { return *m_pDay; }
  const Day& day() const { return *m_pDay; }
  // The day handed to a front end whose windows take it (the main window owns its Day), and
  // back; meanwhile the session reads it where it is. Lending it twice, or giving back another
  // day, raises std::logic_error; so does leave() while it is lent.
  std::unique_ptr<Day> lend();
  void giveBack(std::unique_ptr<Day> day);
  bool lent() const noexcept { return m_day == nullptr; }

 private:
  std::unique_ptr<Day> m_day;  // null while lent
  Day* m_pDay;                 // the day, lent or not
  UniformRandom& m_stream;
};

}  // namespace pachislot::hall
