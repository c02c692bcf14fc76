/*
 * Plays one hall day as a set of machine days held to one clock. What the guest does goes first to
 * the day of the machine they sit at, and advanceTo then brings the other machines to the hall's
 * clock. The seat index ties the calls together: playing, leaving, catching up and reaching the
 * session throw without it. Closing ends the day and unlocks the settings.
 */
#include "hall/HallDay.h"

#include <stdexcept>

namespace pachislot::hall {

HallDay::HallDay(const MachineDescription& machine, HallDayPlan plan, const VisitorAdvisor* advisor)
    : m_plan(std::move(plan)) {
  // past() looks a machine's history up by the same index as its day, so a count that differs is
  // refused here and not at some later lookup.
  if (m_plan.past.size() != m_plan.machines.size()) {
    throw std::invalid_argument("a hall day's history must be one per machine");
  }
  m_days.reserve(m_plan.machines.size());
  for (const MachinePlan& p : m_plan.machines) {
    m_days.push_back(std::make_unique<MachineDay>(machine, p, advisor));
  }
}

const MachineDay& HallDay::day(int machine) const {
  return *m_days.at(static_cast<std::size_t>(machine));
}

MachineDay& HallDay::mutableDay(int machine) {
  return *m_days.at(static_cast<std::size_t>(machine));
}

CounterView HallDay::counter(int machine) const {
  return day(machine).counter().at(m_clock);
}

bool HallDay::free(int machine) const {
  return !m_closed && day(machine).freeAt(m_clock);
}

std::span<const PastDay> HallDay::past(int machine) const {
  return m_plan.past.at(static_cast<std::size_t>(machine));
}

void HallDay::advanceTo(Tenths at) {
  // An earlier time leaves the clock where it is, and a time past closing stops at closing. The
  // loop runs either way, so sit() can call this with the present clock just to bring the machines
  // up to date.
  if (at > m_clock) m_clock = std::min(at, kClosing);
  for (auto& d : m_days) d->advanceTo(m_clock);
}

void HallDay::sit(int machine, Day::Data data) {
  if (m_seat) throw std::logic_error("the guest already sits at a machine");
  // Comes before the free() check, so that the answer is about a machine already played up to this
  // moment.
  advanceTo(m_clock);
  if (!free(machine)) throw std::logic_error("a guest sits only at a free machine");
  mutableDay(machine).seat(m_clock, data);
  m_seat = machine;
}

std::optional<GameStep> HallDay::playGame() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = mutableDay(*m_seat);
  // advanceTo can move the hall's clock while the guest sits, so the seat's day is brought up to
  // it before the game starts.
  d.waitSeated(m_clock);
  const std::optional<GameStep> step = d.playSeated();
  if (step) advanceTo(d.clock());
  return step;
}

SittingResult HallDay::leave() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = mutableDay(*m_seat);
  d.waitSeated(m_clock);
  // The seat is emptied first; `d` still refers to the machine's day, which m_days owns whether or
  // not anyone sits there.
  m_seat.reset();
  return d.unseat();
}

void HallDay::catchUp() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = mutableDay(*m_seat);
  d.catchUpSeated();
  advanceTo(d.clock());
}

void HallDay::wait(Tenths until) {
  if (m_seat) mutableDay(*m_seat).waitSeated(until);
  advanceTo(until);
}

Session& HallDay::session() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  return mutableDay(*m_seat).guestSession();
}

void HallDay::close() {
  if (m_closed) return;
  // A seated guest must get up before the machine days close. Here the sitting's result is
  // dropped, so a caller who wants it calls leave() first.
  if (m_seat) leave();
  for (auto& d : m_days) d->close();
  m_clock = kClosing;
  m_closed = true;
}

const std::vector<int>& HallDay::settings() const {
  if (!m_closed) throw std::logic_error("the hall's settings are its secret until closing");
  return m_plan.drawn.settings;
}

}  // namespace pachislot::hall
