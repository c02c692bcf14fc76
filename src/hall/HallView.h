// What a player in the hall sees, and the seat they may take: every machine's number, whether it
// is free, its counter as it stands now and its last days' counters at closing, the date and the
// clock. The hall's settings are not in it. A PlayerHall adds the one seat a player takes: sit,
// play a game, get up, wait.
//
// Ownership: interfaces; what a call returns borrows the hall and holds until its next call that
// plays. Threads: one.
#pragma once

#include <optional>
#include <span>

#include "hall/HallClock.h"
#include "hall/HallDate.h"
#include "hall/MachineCounter.h"
#include "hall/MachineDay.h"
#include "hall/Session.h"

namespace pachislot::hall {

// A machine's day gone by, as its counter stood at closing.
struct PastDay {
  HallDate date;
  bool event = false;
  DaySummary counter;
  bool operator==(const PastDay&) const = default;
};

// The days of history a hall keeps and shows for each machine.
inline constexpr int kHistoryDays = 7;

class HallView {
 public:
  virtual ~HallView() = default;
  virtual int machines() const = 0;
  virtual int number(int machine) const = 0;  // as the hall numbers it
  virtual HallDate date() const = 0;
  virtual bool eventDay() const = 0;
  virtual Tenths clock() const = 0;
  virtual CounterView counter(int machine) const = 0;  // as it stands at the clock
  virtual bool free(int machine) const = 0;            // nobody sits there at the clock
  // Its last days (up to kHistoryDays), the oldest first.
  virtual std::span<const PastDay> past(int machine) const = 0;
};

class PlayerHall : public HallView {
 public:
  // Sits at a free machine at the clock (std::logic_error at a taken one, or when seated).
  virtual void sit(int machine, Day::Data data = Day::Data::NotKept) = 0;
  // The seated machine's next game, the clock following it; nothing when the game would not
  // end by closing (std::logic_error when nobody sits).
  virtual std::optional<GameStep> playGame() = 0;
  // Gets up from the seat (std::logic_error when nobody sits).
  virtual SittingResult leave() = 0;
  // Lets the clock go on to `until` (not back), the player seated or not playing.
  virtual void wait(Tenths until) = 0;
  virtual std::optional<int> seat() const = 0;
  virtual Session& session() = 0;  // the seated sitting (std::logic_error when nobody sits)
  // After games a front end played at the seat by itself (Session::lend): the seated machine's
  // counter and the clock brought up to them (MachineDay::catchUpSeated).
  virtual void catchUp() = 0;
};

}  // namespace pachislot::hall
