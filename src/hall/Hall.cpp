/*
 * Carries a hall from day to day: planDay() turns the policy and the history into a plan, open()
 * builds today from it, and closeToday() plays today out and files the result in the history. That
 * history feeds the next plan, so a day has to be closed before the following one is opened; the
 * constructor's warm-up loop and next() both keep this order.
 */
#include "hall/Hall.h"

#include <stdexcept>

namespace pachislot::hall {

Hall::Hall(const MachineDescription& machine, HallConfig config, std::uint64_t firstDay,
           std::uint64_t hallKey, const VisitorAdvisor* advisor)
    : m_machine(machine),
      m_config(std::move(config)),
      m_pAdvisor(advisor),
      m_day(firstDay),
      m_hallKey(hallKey) {
  if (m_config.machines < 1 || m_config.machines > kMaxMachines) {
    throw std::invalid_argument("a hall has 1 to " + std::to_string(kMaxMachines) + " machines");
  }
  if (const auto fault = checkPolicy(m_config.policy, m_config.machines)) {
    throw std::invalid_argument("the hall's policy: " + fault->text());
  }
  for (int m = 0; m < m_config.machines; ++m) {
    m_numbers.push_back(m_config.policy.firstMachine + m);
  }
  m_history.resize(static_cast<std::size_t>(m_config.machines));
  // The week before the first day, on the hall's own streams.
  const HallDate first = m_config.firstDate.plus(static_cast<std::int64_t>(firstDay));
  for (int w = 0; w < kHistoryDays; ++w) {
    // At w = 0 the date lies kHistoryDays before the first day, and the last w gives the day just
    // before it. The streams are picked by hallKey and w here, not by a day index of the run.
    open(first.plus(w - kHistoryDays), true, hallKey, w);
    closeToday();
  }
  open(first, false, firstDay, 0);
}

HallDayPlan Hall::planDay(HallDate date, bool warmup, std::uint64_t key, int warmupDay) {
  const auto stream = [&](StreamKind kind, int machine) {
    return warmup ? warmupStream(kind, key, warmupDay, machine) : dayStream(kind, key, machine);
  };
  HallDayPlan plan;
  plan.date = date;
  plan.event = m_config.policy.isEvent(date);
  std::vector<Yesterday> yesterday;
  for (const auto& h : m_history) {
    // closeToday() adds to each machine's history alike, so either all are empty or none is. On
    // the first warm-up day the list stays empty and drawSettings gets a null pointer.
    if (h.empty()) break;
    yesterday.push_back({h.back().setting, h.back().shown.counter.net});
  }
  UniformRandom draws;
  draws.seed(m_config.seed, stream(StreamKind::Settings, 0));
  plan.drawn = drawSettings(m_config.policy, date, m_numbers,
                            yesterday.empty() ? nullptr : &yesterday, draws);
  for (int m = 0; m < m_config.machines; ++m) {
    MachinePlan p;
    p.number = m_numbers[static_cast<std::size_t>(m)];
    p.setting = plan.drawn.settings[static_cast<std::size_t>(m)];
    p.eventDay = plan.event;
    p.style = m_config.style;
    p.exchangeRate = m_config.exchangeRate;
    p.seed = m_config.seed;
    p.gameStream = stream(StreamKind::Games, m);
    p.visitorStream = stream(StreamKind::Visitors, m);
    p.visitors = m_config.policy.visitors;
    plan.machines.push_back(std::move(p));
    std::vector<PastDay> past;
    // Just the shown part is copied, leaving the revealed setting out of the plan's past.
    for (const ClosedDay& d : m_history[static_cast<std::size_t>(m)]) past.push_back(d.shown);
    plan.past.push_back(std::move(past));
  }
  return plan;
}

void Hall::open(HallDate date, bool warmup, std::uint64_t key, int warmupDay) {
  // The new day is complete before it replaces the old one, so a throw while planning leaves today
  // in place.
  m_today = std::make_unique<HallDay>(m_machine, planDay(date, warmup, key, warmupDay), m_pAdvisor);
}

void Hall::closeToday() {
  m_today->close();
  for (int m = 0; m < m_config.machines; ++m) {
    auto& h = m_history[static_cast<std::size_t>(m)];
    h.push_back({{m_today->date(), m_today->eventDay(), m_today->day(m).counter().summary()},
                 m_today->settings()[static_cast<std::size_t>(m)]});
    // Trimmed after the push, so the oldest day goes and at most kHistoryDays stay.
    if (h.size() > static_cast<std::size_t>(kHistoryDays)) h.pop_front();
  }
}

void Hall::next() {
  closeToday();
  // Raised before open(), which takes it as the new day's stream key.
  ++m_day;
  open(m_today->date().plus(1), false, m_day, 0);
}

const std::deque<ClosedDay>& Hall::history(int machine) const {
  return m_history.at(static_cast<std::size_t>(machine));
}

}  // namespace pachislot::hall
