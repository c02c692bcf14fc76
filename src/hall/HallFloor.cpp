/*
 * Runs a hall day for one player, from the tiles through the sittings to the closing result. The
 * hall holds the clock and the seat, while the floor keeps the finished sittings, the first
 * arrival and the closing result. That result doubles as the closed state: while it is set,
 * sitting is refused, waiting does nothing and tiles carry their setting. nextDay() clears all
 * three for a new day.
 */
#include "hall/HallFloor.h"

#include <algorithm>
#include <stdexcept>

#include "hall/GuestDay.h"
#include "hall/GuestWorld.h"
#include "hall/HallAdvice.h"
#include "hall/SeatPolicy.h"
#include "hall/StopPolicy.h"

namespace pachislot::hall {

// `config` is handed to the hall without being moved from, because the estimator, built after it,
// still reads the policy and the machine count.
HallFloor::HallFloor(const MachineDescription& machine, HallConfig config,
                     const std::array<analysis::SettingFigures, 6>& figures, std::uint64_t day)
    : m_machine(machine),
      m_hall(machine, config, day, 0),
      m_estimator(config.policy, figures, config.machines) {}

Tile HallFloor::tile(int machine) const {
  const HallDay& today = m_hall.today();
  Tile tile;
  tile.machine = machine;
  tile.number = today.number(machine);
  // An empty seat equals no machine index, so this is false for every tile when nobody sits.
  tile.seated = today.seat() == machine;
  tile.free = !tile.seated && today.free(machine);
  tile.counter = today.counter(machine);
  tile.past = today.past(machine);
  tile.estimate = m_estimator.estimate(today, machine);
  tile.payout = m_estimator.expectedPayout(tile.estimate);
  if (m_closing) tile.setting = m_closing->settings.at(static_cast<std::size_t>(machine));
  return tile;
}

std::optional<int> HallFloor::bestFree() const {
  const HallDay& today = m_hall.today();
  if (m_closing) return std::nullopt;
  std::optional<int> best;
  double bestPayout = 0;
  for (int m = 0; m < today.machines(); ++m) {
    if (today.seat() == m || !today.free(m)) continue;
    const double payout = m_estimator.expectedPayout(m_estimator.estimate(today, m));
    // The strict comparison keeps the lowest index when payouts are equal.
    if (!best || payout > bestPayout) {
      best = m;
      bestPayout = payout;
    }
  }
  return best;
}

Session& HallFloor::sit(int machine) {
  if (m_closing) throw std::logic_error("the hall has closed");
  HallDay& today = m_hall.today();
  // The clock does not move while sitting down, so the arrival below is the moment of the first
  // sit; later sits leave it alone.
  today.sit(machine, Day::Data::Kept);
  if (!m_arrival) m_arrival = today.clock();
  return today.session();
}

const SeatTaken& HallFloor::leave() {
  HallDay& today = m_hall.today();
  // Copied before leaving, since leaving empties the hall's seat and the index is still needed for
  // the estimate.
  const std::optional<int> machine = today.seat();
  if (!machine) throw std::logic_error("nobody sits at a machine of the hall");
  SeatTaken taken;
  taken.machine = *machine;
  taken.number = today.number(*machine);
  taken.result = today.leave();
  taken.estimate = m_estimator.estimate(today, *machine);
  m_seats.push_back(taken);
  // The reference points into m_seats, so it holds only until the next sitting is added or the day
  // is changed.
  return m_seats.back();
}

void HallFloor::wait(Tenths tenths) {
  if (m_closing) return;
  HallDay& today = m_hall.today();
  // The sum is formed in 64 bits and capped at closing before it goes on as a Tenths.
  today.wait(std::min<std::int64_t>(kClosing, std::int64_t{today.clock()} + tenths));
}

bool HallFloor::gameFits() {
  HallDay& today = m_hall.today();
  // The seat is tested first because session() throws when nobody sits. A game that would end
  // exactly at closing still fits.
  const bool inBonus = today.seat() && today.session().inBonus();
  return clock() + (inBonus ? kBonusGameTenths : kGameTenths) <= kClosing;
}

double HallFloor::yen() const {
  double yen = 0;
  for (const SeatTaken& seat : m_seats) yen += seat.result.balance;
  return yen;
}

const ClosingResult& HallFloor::close(const HallAdvice* advice) {
  if (m_closing) return *m_closing;
  HallDay& today = m_hall.today();
  // Getting up through the floor records the last sitting in m_seats; today.close() alone would
  // unseat the player and drop the result. The settings can be read only after today.close().
  if (today.seat()) leave();
  today.close();
  ClosingResult result;
  result.settings = today.settings();
  result.seats = m_seats;
  result.yen = yen();
  result.arrival = m_arrival.value_or(kOpening);
  for (const SeatTaken& seat : m_seats) {
    result.games += seat.result.games;
    if (result.settings.at(static_cast<std::size_t>(seat.machine)) >= 4) {
      result.highGames += seat.result.games;
    }
    // Games are added for each sitting, but a machine is scored once. Sittings at A, B and A again
    // give two scores, A then B, with A judged by the estimate of the third sitting.
    const bool scored =
        std::any_of(result.scores.begin(), result.scores.end(),
                    [&](const SeatScore& score) { return score.number == seat.number; });
    if (scored) continue;
    // The last word of the estimate on the machine: when the player last got up from it.
    const auto last = std::find_if(m_seats.rbegin(), m_seats.rend(),
                                   [&](const SeatTaken& s) { return s.machine == seat.machine; });
    SeatScore score;
    score.number = seat.number;
    score.setting = result.settings.at(static_cast<std::size_t>(seat.machine));
    // Equal chances go to the lower setting. A top share of 0.80 at index 5 names setting 6; a top
    // share of 0.60 names nothing, and is no hit even if the setting is right.
    const auto top = std::max_element(last->estimate.begin(), last->estimate.end());
    score.likeliest = static_cast<int>(top - last->estimate.begin()) + 1;
    score.share = *top;
    score.named = score.share >= kNamingShare;
    score.hit = score.named && score.likeliest == score.setting;
    result.scores.push_back(score);
  }
  // The oracle plays the same day again from the player's arrival, on the same streams.
  GuestWorld world(m_machine, today);
  std::unique_ptr<SeatPolicy> seatPolicy = hall::seatPolicy("oracle");
  std::unique_ptr<StopPolicy> stopPolicy = hall::stopPolicy("play-on");
  UniformRandom stream;
  stream.seed(config().seed, 0);
  GuestPlan plan;
  plan.arrival = result.arrival;
  plan.seat = seatPolicy.get();
  plan.stop = stopPolicy.get();
  plan.estimator = &m_estimator;
  plan.stream = &stream;
  // The plan only borrows the settings and the policies, so both replays must finish before
  // `result` is moved into m_closing below.
  plan.settings = &result.settings;
  result.oracle = playGuestDay(world, plan);
  if (advice != nullptr) {
    GuestWorld advised(m_machine, today);
    std::unique_ptr<SeatPolicy> seat = advice->seatPolicy();
    std::unique_ptr<StopPolicy> stop = advice->stopPolicy("advisor");
    UniformRandom own;
    // The advice's replay draws from stream 1 of the same seed and the oracle's from stream 0, so
    // neither shifts the other's draws.
    own.seed(config().seed, 1);
    GuestPlan advicePlan = plan;
    advicePlan.seat = seat.get();
    advicePlan.stop = stop.get();
    advicePlan.stream = &own;
    result.advisor = playGuestDay(advised, advicePlan);
  }
  m_closing = std::move(result);
  return *m_closing;
}

void HallFloor::nextDay() {
  // Returns at once if the day has closed already; otherwise it closes without the advice's
  // replay. The closing result is cleared last, after the hall has moved on, and that is what lets
  // the player sit again.
  close();
  m_hall.next();
  m_seats.clear();
  m_arrival.reset();
  m_closing.reset();
}

}  // namespace pachislot::hall
