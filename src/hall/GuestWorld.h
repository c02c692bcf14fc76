// A closed hall day played again with one guest in it: the machines the guest never sits at are
// the day as it was (read from the closed day at the clock), and each machine the guest sits at
// is played afresh from opening on its own streams, the same day up to the guest's sitting and
// its own from then on, with the visitors who come while the guest sits finding it taken. So each
// of many guests (a run's policies) plays the same day, and costs only the machines they sit at.
//
// Ownership: borrows the closed day, which must outlive the world; owns the machines played
// afresh. Threads: one; several worlds may share one closed day on several threads.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "hall/HallDay.h"
#include "hall/VisitorAdvisor.h"

namespace pachislot::hall {

class GuestWorld final : public PlayerHall {
 public:
  // `base` must be closed (std::logic_error otherwise).
  GuestWorld(const MachineDescription& machine, const HallDay& base,
             const VisitorAdvisor* advisor = nullptr);

  int machines() const override { return m_base.machines(); }
  int number(int machine) const override { return m_base.number(machine); }
  HallDate date() const override { return m_base.date(); }
  bool eventDay() const override { return m_base.eventDay(); }
  Tenths clock() const override { return m_clock; }
  CounterView counter(int machine) const override;
  bool free(int machine) const override;
  std::span<const PastDay> past(int machine) const override { return m_base.past(machine); }

  void sit(int machine, Day::Data data = Day::Data::NotKept) override;
  std::optional<GameStep> playGame() override;
  SittingResult leave() override;
  void wait(Tenths until) override;
  std::optional<int> seat() const override { return m_seat; }
  Session& session() override;
  void catchUp() override;

  // Machines played afresh so far.
  int touched() const;

 private:
  const MachineDescription& m_machine;
  const HallDay& m_base;
  const VisitorAdvisor* m_pAdvisor;
  std::vector<std::unique_ptr<MachineDay>> m_own;  // per machine, null while untouched
  Tenths m_clock = kOpening;
  std::optional<int> m_seat;
};

}  // namespace pachislot::hall
