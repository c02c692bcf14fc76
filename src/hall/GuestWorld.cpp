/*
 * Answers for a machine from one of two sources: the closed base day until the guest first sits
 * there, afterwards a MachineDay that sit() builds and m_own keeps. One m_clock serves the entire
 * hall; a machine in m_own can lag behind it and is advanced when counter() or free() asks about
 * it, so these const reads can change that machine. While the guest sits, playGame(), wait() and
 * catchUp() move both the seated machine and m_clock.
 */
#include "hall/GuestWorld.h"

#include <algorithm>
#include <stdexcept>

namespace pachislot::hall {
namespace {

// Whether a closed day's machine had nobody at `at`: a sitting that began at `at` is one the
// guest comes before (the guest is first in line at opening).
bool freeInRecord(const MachineDay& day, Tenths at) {
  if (at >= kClosing) return false;
  for (const Sitting& s : day.sittings()) {
    // Both ends are open: with a sitting from 100 to 200 the machine is free at 100 and at 200 but
    // taken at 150.
    if (s.from < at && at < s.to) return false;
  }
  return true;
}

}  // namespace

GuestWorld::GuestWorld(const MachineDescription& machine, const HallDay& base,
                       const VisitorAdvisor* advisor)
    : m_machine(machine), m_base(base), m_pAdvisor(advisor) {
  if (!base.closed()) throw std::logic_error("a guest world plays a closed hall day again");
  m_own.resize(static_cast<std::size_t>(base.machines()));
}

CounterView GuestWorld::counter(int machine) const {
  const auto& own = m_own.at(static_cast<std::size_t>(machine));
  if (!own) return m_base.day(machine).counter().at(m_clock);
  own->advanceTo(m_clock);  // its visitors since the guest left
  return own->counter().at(m_clock);
}

bool GuestWorld::free(int machine) const {
  const auto& own = m_own.at(static_cast<std::size_t>(machine));
  if (!own) return freeInRecord(m_base.day(machine), m_clock);
  own->advanceTo(m_clock);
  return own->freeAt(m_clock);
}

void GuestWorld::sit(int machine, Day::Data data) {
  if (m_seat) throw std::logic_error("the guest already sits at a machine");
  if (!free(machine)) throw std::logic_error("a guest sits only at a free machine");
  auto& own = m_own.at(static_cast<std::size_t>(machine));
  // Built once, from the plan of the base day's machine; a guest who returns goes on with the day
  // their earlier sitting has already changed.
  if (!own) own = std::make_unique<MachineDay>(m_machine, m_base.day(machine).plan(), m_pAdvisor);
  own->seat(m_clock, data);
  m_seat = machine;
}

std::optional<GameStep> GuestWorld::playGame() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = *m_own.at(static_cast<std::size_t>(*m_seat));
  d.waitSeated(m_clock);
  const std::optional<GameStep> step = d.playSeated();
  // Taking the larger value keeps the clock from running back; without a step it stays where it
  // was.
  if (step) m_clock = std::max(m_clock, d.clock());
  return step;
}

SittingResult GuestWorld::leave() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = *m_own.at(static_cast<std::size_t>(*m_seat));
  d.waitSeated(m_clock);
  // m_own still holds the machine, so d stays valid once the seat is cleared.
  m_seat.reset();
  return d.unseat();
}

void GuestWorld::catchUp() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  MachineDay& d = *m_own.at(static_cast<std::size_t>(*m_seat));
  d.catchUpSeated();
  m_clock = std::max(m_clock, d.clock());
}

void GuestWorld::wait(Tenths until) {
  if (m_seat) m_own.at(static_cast<std::size_t>(*m_seat))->waitSeated(until);
  // Capped at closing and never backwards: at 458000, a wait until 459500 ends at 459000.
  m_clock = std::max(m_clock, std::min(until, kClosing));
}

Session& GuestWorld::session() {
  if (!m_seat) throw std::logic_error("nobody sits at a machine of the hall");
  return m_own.at(static_cast<std::size_t>(*m_seat))->guestSession();
}

int GuestWorld::touched() const {
  return static_cast<int>(
      std::count_if(m_own.begin(), m_own.end(), [](const auto& d) { return d != nullptr; }));
}

}  // namespace pachislot::hall
