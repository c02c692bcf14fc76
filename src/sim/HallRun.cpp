/*
 * Plays hall days in blocks on worker threads and sums the results into tallies. The constructor
 * checks the policy and the names, lays out the seat and stop pairs and makes the advice when
 * something needs it; after that the run is only read, and whatever changes is local to a call.
 * playBlock() closes each day, scores the estimator on it, then plays it again for the pairs.
 * runWorkers() hands out block numbers and passes finished tallies to a callback: play() stores
 * them by position, playAll() folds them in block order, so that floating-point sums do not depend
 * on which thread ends first.
 */
#include "sim/HallRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "hall/GuestDay.h"
#include "hall/GuestWorld.h"
#include "hall/Hall.h"
#include "hall/HallDraws.h"
#include "hall/HallStreams.h"
#include "sim/OptionText.h"

namespace pachislot::sim {
namespace {

// Settings count from 1 and the array from 0, hence the shift. A chance of 0.25 for the true
// setting costs about 1.39, a chance of 1 costs nothing.
double lossOf(const hall::SettingChances& chances, int setting) {
  // A chance of 0 for what was drawn would be a fault of the estimate: it scores as the
  // smallest positive double's loss, finite, so that the sum stays a number.
  const double p = chances[static_cast<std::size_t>(setting - 1)];
  return -std::log(std::max(p, std::numeric_limits<double>::min()));
}

// Scores several estimates of the same true setting, each made from different evidence, so that
// the gaps between the loss sums show what the history and the day's counter add.
void calibrate(const hall::HallEstimator& estimator, const hall::HallDay& day, hall::Tenths cut,
               HallCalibrationTally& tally) {
  const hall::CounterView empty{};
  for (int m = 0; m < day.machines(); ++m) {
    const int setting = day.settings()[static_cast<std::size_t>(m)];
    const int number = day.number(m);
    const auto past = day.past(m);
    const hall::MachineCounter& counter = day.day(m).counter();
    const hall::CounterView atCut = counter.at(cut);
    const hall::SettingChances chances = estimator.estimate(m, number, past, day.date(), atCut);
    const hall::SettingChances prior = estimator.prior(m, number, day.date());
    // Bayes' rule by hand: the prior is multiplied by the weights of today's counts and scaled to
    // sum to 1, leaving the past out.
    hall::SettingChances withoutHistory = prior;
    {
      const hall::SettingChances counts = estimator.countsAlone(atCut);
      double sum = 0.0;
      for (std::size_t s = 0; s < 6; ++s) sum += (withoutHistory[s] *= counts[s]);
      // When every product is 0 this divides by 1, since 0 / 0 would give NaN; lossOf() then
      // scores its floor.
      for (double& p : withoutHistory) p /= sum > 0.0 ? sum : 1.0;
    }
    ++tally.cases;
    tally.logLoss += lossOf(chances, setting);
    tally.priorLogLoss += lossOf(prior, setting);
    tally.todayLogLoss += lossOf(estimator.countsAlone(atCut), setting);
    tally.withoutHistoryLogLoss += lossOf(withoutHistory, setting);
    tally.openingLogLoss += lossOf(estimator.estimate(m, number, past, day.date(), empty), setting);
    tally.closingLogLoss +=
        lossOf(estimator.estimate(m, number, past, day.date(), counter.now()), setting);
    for (int s = 1; s <= 6; ++s) {
      const double p = chances[static_cast<std::size_t>(s - 1)];
      // All six chances are binned, not just the true setting's. A chance of 0.37 falls in bin 3;
      // 1.0 would give 10, which the minimum brings back to bin 9.
      const auto bin = static_cast<std::size_t>(std::min(
          HallCalibrationTally::kBins - 1, static_cast<int>(p * HallCalibrationTally::kBins)));
      ++tally.binCases[bin];
      tally.binChance[bin] += p;
      if (s == setting) ++tally.binTrue[bin];
    }
  }
}

}  // namespace

// lastYen is left out, because the last day of one block must not be paired with the first of the
// next. A new sum has to be added here too, or it is lost when blocks are folded.
void HallPairTally::add(const HallPairTally& o) {
  days += o.days;
  yen += o.yen;
  yenSquares += o.yenSquares;
  lagProducts += o.lagProducts;
  lagPairs += o.lagPairs;
  lagFirst += o.lagFirst;
  lagSecond += o.lagSecond;
  games += o.games;
  highDays += o.highDays;
  playedDays += o.playedDays;
  quitDays += o.quitDays;
  sittings += o.sittings;
  diff += o.diff;
  diffSquares += o.diffSquares;
}

void HallCalibrationTally::add(const HallCalibrationTally& o) {
  cases += o.cases;
  logLoss += o.logLoss;
  priorLogLoss += o.priorLogLoss;
  todayLogLoss += o.todayLogLoss;
  withoutHistoryLogLoss += o.withoutHistoryLogLoss;
  openingLogLoss += o.openingLogLoss;
  closingLogLoss += o.closingLogLoss;
  for (std::size_t b = 0; b < binCases.size(); ++b) {
    binCases[b] += o.binCases[b];
    binChance[b] += o.binChance[b];
    binTrue[b] += o.binTrue[b];
  }
}

void HallBlockTally::add(const HallBlockTally& o) {
  days += o.days;
  eventDays += o.eventDays;
  for (std::size_t k = 0; k < settingsDrawn.size(); ++k) {
    for (std::size_t s = 0; s < 6; ++s) settingsDrawn[k][s] += o.settingsDrawn[k][s];
  }
  machineDays += o.machineDays;
  games += o.games;
  sittings += o.sittings;
  // A default-made tally has no pairs, so it grows before taking in one that has. Pairs are
  // matched by position: both sides must follow the same list.
  if (pairs.size() < o.pairs.size()) pairs.resize(o.pairs.size());
  for (std::size_t p = 0; p < o.pairs.size(); ++p) pairs[p].add(o.pairs[p]);
  calibration.add(o.calibration);
}

// The estimator takes m_policy and not the parameter, which has been moved from by then; this
// relies on m_policy being declared before m_estimator.
HallRun::HallRun(const MachineDescription& machine, const HallOptions& options,
                 hall::HallPolicy policy, const std::array<analysis::SettingFigures, 6>& figures)
    : m_machine(machine),
      m_options(options),
      m_policy(std::move(policy)),
      m_estimator(m_policy, figures, options.machines) {
  if (const auto fault = hall::checkPolicy(m_policy, options.machines)) {
    throw std::invalid_argument("the hall's policy: " + fault->text());
  }
  const auto known = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The visitors alone can call for the advice, even when no measured pair does.
  bool needsAdvice = m_policy.visitors.advisorShare > 0.0;
  for (const std::string& seat : m_options.seats) {
    if (!known(hall::seatPolicyNames(), seat)) {
      throw std::invalid_argument("no seat policy " + seat);
    }
    needsAdvice = needsAdvice || hall::seatPolicyNeedsAdvice(seat);
    for (const std::string& stop : m_options.stops) {
      if (!known(hall::stopPolicyNames(), stop)) {
        throw std::invalid_argument("no stopping policy " + stop);
      }
      needsAdvice = needsAdvice || hall::stopPolicyNeedsAdvice(stop);
      // Taken before the push, the size is the index the new pair is about to fill. Seats A, B
      // with stops x, y give Ax, Ay, Bx, By, the order that playBlock() keeps in its seats, stops,
      // yen and tallies.
      if (seat == "random" && stop == "play-on") m_reference = static_cast<int>(m_pairs.size());
      m_pairs.push_back({seat, stop});
    }
  }
  if (needsAdvice) {
    hall::HallAdviceSetup setup;
    setup.style = m_options.style;
    setup.exchangeRate = m_options.exchangeRate;
    setup.seed = m_options.seed;
    setup.threads = m_options.threads;
    Outcome<std::shared_ptr<const hall::HallAdvice>> made =
        hall::HallAdvice::make(machine, m_policy, setup, figures);
    if (!made) throw std::runtime_error("the advice: " + made.fault().message);
    m_advice = std::move(made).value();
    if (m_policy.visitors.advisorShare > 0.0) {
      m_visitorAdvisor = m_advice->visitorAdvisor(m_policy);
    }
  }
}

// Rounds up so that a remainder gets a block: 250 days give 349 / 100 = 3 blocks, the last of 50
// days.
std::int64_t HallRun::blocks() const noexcept {
  return (m_options.days + kHallBlockDays - 1) / kHallBlockDays;
}

// A part's end is the same expression as the next part's start, so the parts meet without gap or
// overlap. Ten blocks in three parts give [0, 3), [3, 6) and [6, 10); with more parts than blocks,
// some are empty.
std::pair<std::int64_t, std::int64_t> HallRun::blocksOfPart(std::int64_t part,
                                                            std::int64_t of) const {
  const std::int64_t b = blocks();
  return {b * (part - 1) / of, b * part / of};
}

HallBlockTally HallRun::playBlock(std::int64_t block, std::atomic<std::int64_t>* daysDone) const {
  const std::int64_t first = block * kHallBlockDays;
  const std::int64_t last = std::min(m_options.days, first + kHallBlockDays);
  hall::HallConfig config;
  config.policy = m_policy;
  config.machines = m_options.machines;
  config.seed = m_options.seed;
  config.firstDate = m_options.firstDate;
  config.style = m_options.style;
  config.exchangeRate = rateBoxText(m_options.exchangeRate);
  hall::Hall hall(m_machine, config, static_cast<std::uint64_t>(first),
                  static_cast<std::uint64_t>(block), m_visitorAdvisor.get());
  // These belong to this call, so threads do not share them, and they serve all days of the block.
  // The advice pointer is null when no policy asked for it.
  std::vector<std::unique_ptr<hall::SeatPolicy>> seats;
  std::vector<std::unique_ptr<hall::StopPolicy>> stops;
  for (const HallPair& pair : m_pairs) {
    seats.push_back(hall::seatPolicy(pair.seat, m_advice.get()));
    stops.push_back(hall::stopPolicy(pair.stop, m_advice.get()));
  }
  HallBlockTally tally;
  tally.pairs.resize(m_pairs.size());
  for (std::int64_t d = first; d < last; ++d) {
    hall::HallDay& day = hall.today();
    // The visitors' day is closed first, as the sums below take its whole counters and the pairs
    // then play in that same day.
    day.close();
    const auto index = static_cast<std::uint64_t>(d);
    ++tally.days;
    tally.eventDays += day.eventDay() ? 1 : 0;
    for (int m = 0; m < day.machines(); ++m) {
      const int setting = day.settings()[static_cast<std::size_t>(m)];
      ++tally.settingsDrawn[day.eventDay() ? 1 : 0][static_cast<std::size_t>(setting - 1)];
      ++tally.machineDays;
      tally.games += day.day(m).counter().games();
      tally.sittings += static_cast<std::int64_t>(day.day(m).sittings().size());
    }
    // The cut has a stream kind of its own, keyed by the day's index in the run, so drawing it
    // does not shift the guest's draws.
    UniformRandom cutStream;
    cutStream.seed(m_options.seed, hall::dayStream(hall::StreamKind::Cut, index));
    const auto cut = static_cast<hall::Tenths>(hall::drawWhole(0, hall::kClosing - 1, cutStream));
    calibrate(m_estimator, day, cut, tally.calibration);

    UniformRandom guestStream;
    guestStream.seed(m_options.seed, hall::dayStream(hall::StreamKind::Guest, index));
    std::vector<double> yen(m_pairs.size(), 0.0);
    for (std::size_t p = 0; p < m_pairs.size(); ++p) {
      hall::GuestWorld world(m_machine, day, m_visitorAdvisor.get());
      UniformRandom own = guestStream;  // every pair draws the same
      hall::GuestPlan plan;
      plan.arrival = m_options.arrival;
      plan.seat = seats[p].get();
      plan.stop = stops[p].get();
      plan.estimator = &m_estimator;
      plan.stream = &own;
      plan.settings = &day.settings();
      const hall::GuestResult result = hall::playGuestDay(world, plan);
      HallPairTally& t = tally.pairs[p];
      // The first day of a block has no day before it. Days of 100, -50 and 30 yen give two pairs:
      // products -5000 - 1500 = -6500, earlier days 100 - 50 = 50, later days -50 + 30 = -20.
      if (t.days > 0) {
        t.lagProducts += t.lastYen * result.yen;
        t.lagFirst += t.lastYen;
        t.lagSecond += result.yen;
        ++t.lagPairs;
      }
      ++t.days;
      t.yen += result.yen;
      t.yenSquares += result.yen * result.yen;
      t.lastYen = result.yen;
      t.games += result.games;
      t.highDays += result.mainSetting >= 4 ? 1 : 0;
      t.playedDays += result.played ? 1 : 0;
      t.quitDays += result.quit ? 1 : 0;
      t.sittings += result.sittings;
      yen[p] = result.yen;
    }
    // This waits until every pair has played, as the reference may stand anywhere in the list.
    // Without a reference the difference sums stay 0.
    if (m_reference >= 0) {
      for (std::size_t p = 0; p < m_pairs.size(); ++p) {
        const double diff = yen[p] - yen[static_cast<std::size_t>(m_reference)];
        tally.pairs[p].diff += diff;
        tally.pairs[p].diffSquares += diff * diff;
      }
    }
    if (daysDone != nullptr) daysDone->fetch_add(1, std::memory_order_relaxed);
    hall.next();
  }
  return tally;
}

// `take` is called on the worker threads, possibly several at once, so it must guard whatever it
// shares between blocks.
template <class Take>
void HallRun::runWorkers(std::int64_t first, std::int64_t last, std::atomic<std::int64_t>* daysDone,
                         Take take) const {
  std::atomic<std::int64_t> next{first};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;
  auto worker = [&] {
    for (;;) {
      // The atomic step gives each block to one worker only. Every worker ends by drawing a number
      // at or past `last`, or by seeing the failure flag.
      const std::int64_t b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= last || failed.load(std::memory_order_relaxed)) return;
      try {
        take(b, playBlock(b, daysDone));
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorMutex);
        // Only the first failure keeps its text. The flag stops new blocks from starting, while
        // those under way run to their end.
        if (!failed.exchange(true)) error = e.what();
      }
    }
  };
  // Eight threads for three blocks start three workers; an empty range still starts one, which
  // returns at once.
  const auto count =
      std::max<std::int64_t>(1, std::min<std::int64_t>(m_options.threads, last - first));
  {
    // Leaving this scope joins the threads, so `failed` and `error` are read below only after all
    // workers have ended.
    std::vector<std::jthread> threads;
    for (std::int64_t t = 0; t < count; ++t) threads.emplace_back(worker);
  }
  if (failed) throw std::runtime_error(error);
}

std::vector<HallBlockTally> HallRun::play(std::int64_t first, std::int64_t last,
                                          std::atomic<std::int64_t>* daysDone) const {
  std::vector<HallBlockTally> tallies(
      static_cast<std::size_t>(std::max<std::int64_t>(0, last - first)));
  // Each block moves into its own slot of a vector already at full size, so no lock is needed.
  runWorkers(first, last, daysDone, [&](std::int64_t b, HallBlockTally tally) {
    tallies[static_cast<std::size_t>(b - first)] = std::move(tally);
  });
  return tallies;
}

HallBlockTally HallRun::playAll(std::atomic<std::int64_t>* daysDone) const {
  // Blocks that end out of order wait in `waiting` until those before them are folded in.
  HallBlockTally folded;
  // Sized up front so that a run of no blocks still has one entry for each pair.
  folded.pairs.resize(m_pairs.size());
  std::map<std::int64_t, HallBlockTally> waiting;
  std::int64_t nextFold = 0;
  std::mutex foldMutex;
  runWorkers(0, blocks(), daysDone, [&](std::int64_t b, HallBlockTally tally) {
    const std::lock_guard lock(foldMutex);
    waiting.emplace(b, std::move(tally));
    // If blocks end in the order 0, 2, 1, block 0 is folded at once, 2 waits, and the arrival of 1
    // folds both 1 and 2.
    for (auto at = waiting.find(nextFold); at != waiting.end(); at = waiting.find(nextFold)) {
      folded.add(at->second);
      waiting.erase(at);
      ++nextFold;
    }
  });
  return folded;
}

}  // namespace pachislot::sim
