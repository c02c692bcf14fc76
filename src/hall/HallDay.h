// One day of the hall as it is played: its machines' days (hall/MachineDay.h) with the settings
// drawn for them, one clock for the hall, the last week's counters of every machine, and at most
// one guest seated (the window's player). The clock moves when it is told to (advanceTo, wait)
// and with the guest's games; every machine is played up to the clock by its visitors. The
// settings are the hall's secret until closing: settings() is refused before.
//
// Ownership: owns its machines' days. The description, and the advisor when one is given, are
// the caller's and must outlive the day.
// Threads: one; a closed day may be read from several threads.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "hall/HallView.h"
#include "hall/MachineDay.h"
#include "hall/SettingPlan.h"

namespace pachislot::hall {

// What a hall day is made from: its date, its machines' plans (each with its setting) and the
// draw that set them.
struct HallDayPlan {
  HallDate date;
  bool event = false;
  std::vector<MachinePlan> machines;
  DrawnSettings drawn;
  std::vector<std::vector<PastDay>> past;  // per machine, the oldest first
};

class HallDay final : public PlayerHall {
 public:
  HallDay(const MachineDescription& machine, HallDayPlan plan,
          const VisitorAdvisor* advisor = nullptr);

  int machines() const override { return static_cast<int>(m_days.size()); }
  int number(int machine) const override { return day(machine).plan().number; }
  HallDate date() const override { return m_plan.date; }
  bool eventDay() const override { return m_plan.event; }
  Tenths clock() const override { return m_clock; }
  CounterView counter(int machine) const override;
  bool free(int machine) const override;
  std::span<const PastDay> past(int machine) const override;

  void sit(int machine, Day::Data data = Day::Data::NotKept) override;
  std::optional<GameStep> playGame() override;
  SittingResult leave() override;
  void wait(Tenths until) override;
  std::optional<int> seat() const override { return m_seat; }
  Session& session() override;
  void catchUp() override;

  // Moves the clock on to `at` (not back), every machine played up to it.
  void advanceTo(Tenths at);
  // Plays the day out to closing; a guest still seated gets up at closing.
  void close();
  bool closed() const noexcept { return m_closed; }
  // The settings of the day, once it has closed (std::logic_error before).
  const std::vector<int>& settings() const;
  // The draw behind them: the hall's secret, for the oracle, the tests and a run's calibration;
  // a front end shows it only after closing.
  const DrawnSettings& secret() const noexcept { return m_plan.drawn; }
  const HallDayPlan& plan() const noexcept { return m_plan; }
  const MachineDay& day(int machine) const;

 private:
  MachineDay& mutableDay(int machine);

  HallDayPlan m_plan;
  std::vector<std::unique_ptr<MachineDay>> m_days;
  Tenths m_clock = kOpening;
  std::optional<int> m_seat;
  bool m_closed = false;
};

}  // namespace pachislot::hall
