// A hall of machines over many days: the policy it sets them by, its island of numbered machines,
// and the days one after the other. Each day's settings are drawn from yesterday's settings and
// counters (hall/SettingPlan.h), its machines' days are played by their visitors, and at closing
// each machine's counter joins its history (the last kHistoryDays days) while the day's settings
// are revealed. A hall plays a week before its first day, on streams of its own, so that its first
// day already shows a week of counters.
//
// Ownership: owns today's day and the history. The description, and the advisor when given, are
// the caller's and must outlive the hall.
// Threads: one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "hall/HallDay.h"
#include "hall/HallPolicy.h"
#include "hall/HallStreams.h"
#include "machine/MachineDescription.h"
#include "machine/PlayStyle.h"

namespace pachislot::hall {

struct HallConfig {
  HallPolicy policy = defaultPolicy();
  int machines = 20;  // 1..kMaxMachines
  std::uint64_t seed = 1;
  HallDate firstDate = *parseHallDate("2025-01-01");
  PlayStyle style;                 // every player's
  std::string exchangeRate = "7";  // medals per 100 yen, as typed into the box
};

// A machine's day once it has closed: its counter and, revealed, its setting.
struct ClosedDay {
  PastDay shown;
  int setting = 1;
};

class Hall {
 public:
  // A hall whose first day is day `firstDay` of a run (its streams), keyed `hallKey` for the week
  // it plays before it. The policy must pass checkPolicy for the island (std::invalid_argument).
  Hall(const MachineDescription& machine, HallConfig config, std::uint64_t firstDay,
       std::uint64_t hallKey, const VisitorAdvisor* advisor = nullptr);

  const HallConfig& config() const noexcept { return m_config; }
  // Today, opened and not closed until next().
  HallDay& today() { return *m_today; }
  const HallDay& today() const { return *m_today; }
  std::uint64_t dayIndex() const noexcept { return m_day; }  // today's, in the run
  // Closes today (playing it out), keeps it in the history and opens the next day.
  void next();
  // The revealed days of machine `machine`, the oldest first (up to kHistoryDays).
  const std::deque<ClosedDay>& history(int machine) const;

 private:
  HallDayPlan planDay(HallDate date, bool warmup, std::uint64_t key, int warmupDay);
  void open(HallDate date, bool warmup, std::uint64_t key, int warmupDay);
  void closeToday();

  const MachineDescription& m_machine;
  HallConfig m_config;
  const VisitorAdvisor* m_pAdvisor;
  std::uint64_t m_day = 0;
  std::uint64_t m_hallKey = 0;
  std::vector<int> m_numbers;
  std::vector<std::deque<ClosedDay>> m_history;  // per machine
  std::unique_ptr<HallDay> m_today;
};

}  // namespace pachislot::hall
