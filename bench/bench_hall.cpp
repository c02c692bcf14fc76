// A hall day's headless cost: 20 machines played from opening to closing by their visitors
// (items_per_second is counted games a second), the same day with the measured player's 36 pairs
// of seat and stopping policies played as `pachislot-sim hall` plays them (the advice's rules made
// once, before the timing), one hall estimate (a machine's week and today's counter), and a game
// at the desktop hall's seat with the hall caught up after it.
// `--benchmark_filter=Hall`.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/Analysis.h"
#include "hall/GuestDay.h"
#include "hall/GuestWorld.h"
#include "hall/Hall.h"
#include "hall/HallAdvice.h"
#include "hall/HallFloor.h"
#include "machine/StandardMachine.h"
#include "slot/SlotInfCycle.h"

namespace {

using namespace pachislot;

void BM_HallDay(benchmark::State& state) {
  hall::Hall hall(standardMachine(), hall::HallConfig{}, 0, 0);
  std::int64_t games = 0;
  for (auto _ : state) {
    hall.today().close();
    for (int m = 0; m < hall.today().machines(); ++m) {
      games += hall.today().day(m).counter().games();
    }
    hall.next();
  }
  state.SetItemsProcessed(games);
  state.counters["hall_days"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HallDay)->Unit(benchmark::kMillisecond);

void BM_HallDayWithGuests(benchmark::State& state) {
  static const analysis::AnalysisOutcome exact = analysis::analyse(standardMachine(), PlayStyle{});
  const hall::HallConfig config;
  const hall::HallEstimator estimator(config.policy, exact.figures, config.machines);
  const auto advice =
      hall::HallAdvice::make(standardMachine(), config.policy, {}, exact.figures).value();
  hall::Hall hall(standardMachine(), config, 0, 0);
  std::vector<std::unique_ptr<hall::SeatPolicy>> seats;
  std::vector<std::unique_ptr<hall::StopPolicy>> stops;
  for (const std::string& seat : hall::seatPolicyNames()) {
    for (const std::string& stop : hall::stopPolicyNames()) {
      seats.push_back(hall::seatPolicy(seat, advice.get()));
      stops.push_back(hall::stopPolicy(stop, advice.get()));
    }
  }
  UniformRandom guest;
  guest.seed(1, 1);
  for (auto _ : state) {
    hall::HallDay& day = hall.today();
    day.close();
    for (std::size_t p = 0; p < seats.size(); ++p) {
      hall::GuestWorld world(standardMachine(), day);
      UniformRandom own = guest;
      hall::GuestPlan plan;
      plan.seat = seats[p].get();
      plan.stop = stops[p].get();
      plan.estimator = &estimator;
      plan.stream = &own;
      plan.settings = &day.settings();
      benchmark::DoNotOptimize(hall::playGuestDay(world, plan).yen);
    }
    hall.next();
  }
  state.counters["hall_days"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HallDayWithGuests)->Unit(benchmark::kMillisecond);

void BM_HallEstimate(benchmark::State& state) {
  static const analysis::AnalysisOutcome exact = analysis::analyse(standardMachine(), PlayStyle{});
  const hall::HallConfig config;
  const hall::HallEstimator estimator(config.policy, exact.figures, config.machines);
  hall::Hall hall(standardMachine(), config, 0, 0);
  hall.today().close();
  int machine = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimator.estimate(hall.today(), machine));
    machine = (machine + 1) % config.machines;
  }
}
BENCHMARK(BM_HallEstimate)->Unit(benchmark::kMicrosecond);

// The desktop hall's cost of a game at the seat as the window plays it: the lent day's game (a
// day that keeps its data, as the windows show it) and the hall caught up after it, the other
// 19 machines played up to the clock by their visitors; against the same games with no hall.
// A day from 10:00 to closing a game at a time; items_per_second is games a second.
void BM_HallSeatGame(benchmark::State& state) {
  static const analysis::AnalysisOutcome exact = analysis::analyse(standardMachine(), PlayStyle{});
  const bool withHall = state.range(0) != 0;
  std::int64_t games = 0;
  for (auto _ : state) {
    state.PauseTiming();
    hall::HallFloor floor(standardMachine(), hall::HallConfig{}, exact.figures);
    hall::Session& session = floor.sit(0);
    std::unique_ptr<Day> day = session.lend();
    state.ResumeTiming();
    while (floor.gameFits()) {
      day->tarnis().SlotInf1.autoGame(day->tarnis(), [](const SlotInf&) {});
      ++games;
      if (withHall) {
        floor.catchUp();
      } else if (games % 8000 == 0) {
        break;
      }
    }
    state.PauseTiming();
    session.giveBack(std::move(day));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(games);
}
BENCHMARK(BM_HallSeatGame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
