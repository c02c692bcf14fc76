// One day at the machine: the player's accounts, the machine, the bonus records and the day's
// data, from the machine's start-up on. The main window's logic (Tarnis, with its machine
// SlotInf1 and the record window's ScoreGraph holding the record list) and the day's data
// (DayData, fed by Tarnis at every settled game) are made and wired here, once, for every front
// end: the desktop's main window is handed a Day and shows it; a batch session makes one, plays
// it and reads its figures.
//
// A day begins at start(), the main window's start-up (Form_Load: the role chain and the
// counter's multipliers from the machine's description, the machine reset, the purse filled, the
// record window shown). Attach the displays before it, as the machine and the accounts show only
// what changes after a display is attached. A new day (another setting drawn in secret, a day
// started afresh) is a new Day: money, medals, counts, records and day data all start from their
// start-up values, and a front end that shows a day takes down what shows the old one and
// attaches itself to the new one.
//
// The whole of a day's state is reached from here: the machine's (its counter, state, flags,
// bonus games left, credit, play style), the player's (purse, medals, tallies, counts, open
// record), the records and the day's data. A value of that state, to save a day and make a Day
// from it again, belongs to this class.
//
// Ownership: the Day owns Tarnis (and with it the machine and every record) and the day's data
// for its whole life. The description is the caller's and must outlive the Day. Displays are
// attached to the parts from outside and not owned; detach them before the Day goes.
// Threads: one; the Day is made, played and read on one thread (the window thread, or the batch
// worker that plays the session). Days on different threads share nothing but the description,
// which they only read.
#pragma once

#include <optional>

#include "machine/MachineDescription.h"
#include "player/DayState.h"
#include "player/Tarnis.h"
#include "record/DayData.h"

namespace pachislot {

class Day {
 public:
  // Whether the day keeps its data (the slump series, the bonus markers and the counts) game by
  // game. The windows show it; a batch session that reads only the accounts does without, and
  // each game then pays one test for it.
  enum class Data { Kept, NotKept };

  // Makes the day before its start-up. The machine plays by the rules compiled into it: a
  // description with other rules raises std::invalid_argument.
  explicit Day(const MachineDescription& machine, Data data = Data::Kept);
  ~Day();
  Day(const Day&) = delete;
  Day& operator=(const Day&) = delete;

  // Runs the start-up. Raises what Form_Load raises; a second call does nothing, also after a
  // first one that raised (the machine would refuse its role chain a second time).
  void start();
  bool started() const noexcept { return m_bStarted; }

  // The day's whole state (player/DayState.h), and the day put back to one. restore is for a
  // day started and not played yet: one not started, or with a record of its own, raises
  // std::logic_error; a drawn role the machine's chain does not have raises its error 9; either
  // before anything is changed. The random stream is the one
  // start-up drew and auto play stays stopped. A day that keeps no data takes none from the state.
  DayState state() const;
  void restore(const DayState& state);
  // The day's bonus list as a kept state gives it: one bonus a record, then the one under way.
  static std::vector<DayBonus> bonusesOf(const DayState& state);

  const MachineDescription& machine() const noexcept { return m_machine; }
  Tarnis& tarnis() noexcept { return m_tarnis; }
  const Tarnis& tarnis() const noexcept { return m_tarnis; }
  SlotInf& slot() noexcept { return m_tarnis.SlotInf1; }
  const SlotInf& slot() const noexcept { return m_tarnis.SlotInf1; }
  // The record window's logic, with the record grid and its list.
  ScoreGraph& scoreGraph() noexcept { return m_tarnis.scoreGraph(); }
  const ScoreGraph& scoreGraph() const noexcept { return m_tarnis.scoreGraph(); }
  // The day's data; null when the day does not keep it.
  DayData* data() noexcept { return m_data ? &*m_data : nullptr; }
  const DayData* data() const noexcept { return m_data ? &*m_data : nullptr; }

 private:
  const MachineDescription& m_machine;
  std::optional<DayData> m_data;  // made before Tarnis, which feeds it, and gone after it
  Tarnis m_tarnis;
  bool m_bStarted = false;
};

}  // namespace pachislot
