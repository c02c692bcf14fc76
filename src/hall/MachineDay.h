// One machine's day in the hall: its setting, its own random stream of games, its visitors
// (hall/Visitors.h) and its data counter. The day is played as a hall plays it: sitting after
// sitting on one machine (hall/Session.h), each a fresh main window that takes the machine where
// the last player left it, on the machine's one stream, so that its games are those of one
// unbroken day whoever plays them; only who plays when moves with the seating.
//
// A guest (the player the hall is measured for, or the window's player) may sit at the machine
// when it is free: the visitors who come meanwhile find it taken. The day is played lazily, up
// to the time asked for: advanceTo plays every visitor who came before that time to the end of
// their session.
//
// Ownership: owns its stream, its visitors, its counter and the sitting under way. The
// description is the caller's and must outlive the day.
// Threads: one at a time; a day no longer played may be read from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hall/HallClock.h"
#include "hall/MachineCounter.h"
#include "hall/Session.h"
#include "hall/Visitors.h"
#include "machine/MachineDescription.h"
#include "machine/PlayStyle.h"
#include "runtime/Random.h"

namespace pachislot::hall {

class VisitorAdvisor;

// What a machine's day is made from.
struct MachinePlan {
  int number = 1101;  // as the hall numbers it
  int setting = 1;    // 1..6, the hall's secret until closing
  bool eventDay = false;
  PlayStyle style;                 // every player's, visitors and guests alike
  std::string exchangeRate = "7";  // medals per 100 yen, as typed into the exchange-rate box
  std::uint64_t seed = 1;
  std::uint64_t gameStream = 0;     // PCG stream of the machine's games
  std::uint64_t visitorStream = 0;  // PCG stream its visitors are drawn from
  VisitorModel visitors;
};

// Why a sitting ended.
enum class SittingEnd { Budget, Hamari, Profit, Advisor, Closing, Guest };

// One sitting, as the hall saw it.
struct Sitting {
  Tenths from = 0;
  Tenths to = 0;
  bool guest = false;
  SittingEnd end = SittingEnd::Closing;  // the guest's: Guest, whatever made them get up
  std::int64_t games = 0;                // counted games
  std::int64_t bigs = 0;
  std::int64_t regs = 0;
  std::int64_t net = 0;    // medals paid less bet
  std::int64_t spent = 0;  // yen on medals
  double balance = 0;      // yen, the main window's balance when they got up
};

// What a guest's sitting came to.
struct SittingResult {
  Tenths from = 0;
  Tenths to = 0;
  std::int64_t games = 0;  // counted games
  std::int64_t bigs = 0;
  std::int64_t regs = 0;
  std::int64_t net = 0;    // medals paid less bet
  std::int64_t spent = 0;  // yen on medals
  double balance = 0;      // yen, the main window's balance at the end of the sitting
};

class MachineDay {
 public:
  // `advisor`, when given, ends the sessions of visitors who play by the advisor's rule; not
  // owned, it must outlive the day.
  MachineDay(const MachineDescription& machine, MachinePlan plan,
             const VisitorAdvisor* advisor = nullptr);
  MachineDay(const MachineDay&) = delete;
  MachineDay& operator=(const MachineDay&) = delete;
  ~MachineDay();

  const MachinePlan& plan() const noexcept { return m_plan; }
  const MachineCounter& counter() const noexcept { return m_counter; }
  const std::vector<Visitor>& visitors() const noexcept { return m_visitors; }
  const std::vector<Sitting>& sittings() const noexcept { return m_sittings; }

  // Plays every visitor who came before `at` (and found the machine free) to the end of their
  // session, which may run past `at`. Time never goes back: an earlier `at` does nothing.
  void advanceTo(Tenths at);
  // Whether nobody sits at the machine at `at`, which advanceTo must have reached.
  bool freeAt(Tenths at) const;
  // Plays the whole day out to closing. A guest still seated is unseated at closing first.
  void close();
  bool closed() const noexcept { return m_closed; }

  // A guest sits down at `at` (the machine must be free then: std::logic_error otherwise),
  // with a day that keeps its data or not.
  void seat(Tenths at, Day::Data data = Day::Data::NotKept);
  bool seated() const noexcept { return m_guest != nullptr; }
  // The guest's next game, or nothing when it would not end by closing.
  std::optional<GameStep> playSeated();
  // Brings the counter up to the games a front end has played at the guest's sitting by itself
  // (its buttons, its auto play) since the last call or game: counted games at a counted game's
  // time each, the day's other draws (when it keeps its data) at a bonus game's, the bonuses
  // begun at the end of the call, and every counted game at the net of the call. Called after
  // every game, it keeps the counter as playSeated does, to the tenth of a second; a day that
  // keeps its data times each draw by the state its log says it was played in, so the call may
  // come inside the game's last phase too (a listener told of the game's end).
  void catchUpSeated();
  // The seated guest lets the time go by without playing, to `until` (not back).
  void waitSeated(Tenths until);
  // The guest's sitting, while seated (std::logic_error otherwise).
  Session& guestSession();
  // The guest gets up; the visitors who come from now on may sit.
  SittingResult unseat();
  // When the machine's last game ended, or the guest sat down when none has since.
  Tenths clock() const noexcept { return m_clock; }

 private:
  SessionStart startOfSitting(Day::Data data) const;
  void record(const GameStep& step, Tenths at, std::int64_t net);
  void playVisitor(const Visitor& visitor);

  const MachineDescription& m_machine;
  MachinePlan m_plan;
  const VisitorAdvisor* m_pAdvisor;
  UniformRandom m_stream;
  std::vector<Visitor> m_visitors;
  std::size_t m_nextVisitor = 0;
  MachineCounter m_counter;
  std::vector<Sitting> m_sittings;
  std::optional<SlotState> m_state;  // the machine between sittings; none before the first
  std::int64_t m_net = 0;            // medals paid less bet over the day's games so far
  Tenths m_clock = 0;
  Tenths m_freeFrom = 0;
  Tenths m_advanced = 0;
  bool m_closed = false;
  // The guest's sitting and where it began.
  std::unique_ptr<Session> m_guest;
  Tenths m_guestFrom = 0;
  std::int64_t m_guestBase = 0;  // the day's net when the guest sat down
  // What the counter has of the guest's sitting: counted games, Bigs, Regs and draws.
  struct Seen {
    std::int64_t games = 0;
    std::int64_t bigs = 0;
    std::int64_t regs = 0;
    std::int64_t draws = 0;
  };
  Seen seenNow() const;
  Seen m_seen;
  bool m_seenInBonus = false;  // the machine was in a bonus when the counter last saw it
};

}  // namespace pachislot::hall
