/*
 * Tests the advice against simulated days whose outcome is known. Each day draws a setting from
 * the prior, is played to a random cut and handed to advise, then is played to its end so that the
 * yen and games made can be set beside those foretold. Days are grouped into blocks with a tally
 * each, worker threads take blocks from a shared counter, and the tallies are merged once the
 * threads have joined. The tally's own methods turn the sums and counts into a z value, a
 * coverage, medians and shares.
 */
#include "advice/AdviceCalibration.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "advice/Advice.h"
#include "analysis/PosteriorFigures.h"
#include "analysis/SequenceEstimate.h"
#include "analysis/SettingDraw.h"

namespace pachislot::advice {
namespace {

// Keeps the random streams apart: at most 10^6 days start at 2^51 and so end well below 2^52,
// where the continuations begin, each day owning 2^20 of them. Raising a limit means checking
// these ranges again.
constexpr std::uint64_t kDayStreams = std::uint64_t{1} << 51;
constexpr std::uint64_t kContinuationStreams = std::uint64_t{1} << 52;
constexpr std::uint64_t kContinuationsPerDay = std::uint64_t{1} << 20;
constexpr std::int64_t kMaxDays = 1'000'000;
// Blocks depend on the number of days, not on the threads, which keeps the order of the sums
// fixed.
constexpr int kMaxBlocks = 1024;

}  // namespace

double AdviceCalibrationTally::insideShare(const std::vector<double>& foretold, double made) {
  double below = 0.0;
  double equal = 0.0;
  for (const double y : foretold) {
    if (y < made) below += 1.0;
    if (y == made) equal += 1.0;
  }
  const double all = static_cast<double>(foretold.size()) + 1.0;
  const double from = below / all;
  const double to = (below + equal + 1.0) / all;
  const double inside = std::min(to, 0.9) - std::max(from, 0.1);
  return inside > 0.0 ? inside / (to - from) : 0.0;
}

namespace {

// The counts of the games that came (-1, none within the rest, left out).
std::int64_t countCame(const std::map<int, std::int64_t>& counts) {
  std::int64_t n = 0;
  for (const auto& [games, count] : counts) n += games >= 0 ? count : 0;
  return n;
}

// The value of rank r (1-based) among the games that came.
std::optional<int> atRank(const std::map<int, std::int64_t>& counts, std::int64_t rank) {
  // Relies on the map's ascending keys. With 3 counted twice and 7 once, rank 2 gives 3 and rank 3
  // gives 7; a rank past the total gives none.
  std::int64_t seen = 0;
  for (const auto& [games, count] : counts) {
    if (games < 0) continue;
    seen += count;
    if (seen >= rank) return games;
  }
  return std::nullopt;
}

}  // namespace

// The counts add exactly, but the sums of doubles can depend on the order of merging.
void AdviceCalibrationTally::add(const AdviceCalibrationTally& other) {
  days += other.days;
  madeLessForetold += other.madeLessForetold;
  variance += other.variance;
  inside80 += other.inside80;
  for (const auto& [games, count] : other.foretoldGames) foretoldGames[games] += count;
  for (const auto& [games, count] : other.madeGames) madeGames[games] += count;
}

// Divides the summed differences by the root of their summed variances; without any variance there
// is no z.
std::optional<double> AdviceCalibrationTally::meanZ() const {
  if (days == 0 || !(variance > 0.0)) return std::nullopt;
  return madeLessForetold / std::sqrt(variance);
}

std::optional<double> AdviceCalibrationTally::interval80Coverage() const {
  if (days == 0) return std::nullopt;
  return inside80 / static_cast<double>(days);
}

// Takes the lower middle for an even number: rank 2 of 4, rank 3 of 5.
std::optional<int> AdviceCalibrationTally::medianOf(const std::map<int, std::int64_t>& counts) {
  const std::int64_t n = countCame(counts);
  if (n == 0) return std::nullopt;
  return atRank(counts, (n + 1) / 2);
}

// Unlike the median, the total here includes the -1 entries.
std::optional<double> AdviceCalibrationTally::reachedShareOf(
    const std::map<int, std::int64_t>& counts) {
  std::int64_t all = 0;
  for (const auto& [games, count] : counts) all += count;
  if (all == 0) return std::nullopt;
  return static_cast<double>(countCame(counts)) / static_cast<double>(all);
}

std::pair<std::optional<int>, std::optional<int>> AdviceCalibrationTally::madeMedianInterval()
    const {
  const std::int64_t n = countCame(madeGames);
  if (n == 0) return {std::nullopt, std::nullopt};
  // For n = 100, half is 9.8 and the ranks are 40 and 61. For n = 1 they come out as -1 and 3, so
  // both are clamped to the only rank there is.
  const double half = 0.98 * std::sqrt(static_cast<double>(n));
  const auto low = static_cast<std::int64_t>(std::floor(n / 2.0 - half));
  const auto high = static_cast<std::int64_t>(std::ceil(n / 2.0 + 1.0 + half));
  return {atRank(madeGames, std::max<std::int64_t>(low, 1)),
          atRank(madeGames, std::min<std::int64_t>(high, n))};
}

// Faults in the setup return as an error; a failure while days are running is thrown after all
// workers have ended.
AdviceCalibrationOutcome calibrateAdvice(
    const MachineDescription& machine, const AdviceCalibrationSetup& setup,
    const std::array<analysis::SettingFigures, kSettingCount>& figures,
    std::atomic<std::int64_t>* gamesDone) {
  AdviceCalibrationOutcome outcome;
  if (setup.days < 1 || setup.days > kMaxDays) {
    outcome.error = "days must be 1 to 10^6";
    return outcome;
  }
  if (setup.dayGames < 2 || setup.dayGames > 32767) {
    outcome.error = "dayGames must be 2 to 32767";
    return outcome;
  }
  if (setup.continuations < 2 ||
      static_cast<std::uint64_t>(setup.continuations) >= kContinuationsPerDay) {
    outcome.error = "continuations must be 2 to 2^20 - 1";
    return outcome;
  }
  if (auto fault = analysis::checkPrior(setup.prior)) {
    outcome.error = "prior: " + *fault;
    return outcome;
  }
  analysis::SequenceOutcome sequence = analysis::SequenceEstimator::create(machine);
  if (sequence.error) {
    outcome.error = *sequence.error;
    return outcome;
  }
  // Built once and only read from then on; every day copies it, so the threads share no changing
  // estimator.
  const analysis::SequenceEstimator fresh = std::move(*sequence.estimator);

  const int blocks = static_cast<int>(std::min<std::int64_t>(setup.days, kMaxBlocks));
  // Splits the days evenly without gaps or overlap: 2500 days in 1024 blocks start at 0, 2, 4, 7
  // and so on, and the end of the last block is the number of days.
  const auto firstDay = [&](int block) { return setup.days * block / blocks; };
  std::vector<AdviceCalibrationTally> tallies(static_cast<std::size_t>(blocks));

  const auto oneDay = [&](std::int64_t day, AdviceCalibrationTally& tally) {
    UniformRandom stream;
    stream.seed(setup.seed, kDayStreams + static_cast<std::uint64_t>(day));
    const int setting = analysis::drawSetting(setup.prior, stream);
    // Scales 24 random bits to a cut of 1 to dayGames - 1, leaving at least one game on either
    // side: bits of 2^23 with dayGames 3001 give 1501. The product is formed in 64 bits before the
    // shift, as it would not fit in 32.
    const int cut = 1 + static_cast<int>(static_cast<std::uint64_t>(stream.nextBits()) *
                                             static_cast<std::uint64_t>(setup.dayGames - 1) >>
                                         24);
    MachinePlay play(machine, setup.play, setting, stream);
    play.play(cut);
    analysis::SequenceEstimator reading = fresh;
    for (const DrawRecord& draw : play.log()) {
      if (const auto fault = reading.add(draw)) {
        throw std::runtime_error("a day's draw cannot be read: " + fault->reason);
      }
    }
    // Must be taken before play goes on, since the advice may know only the games up to the cut.
    const SeenDay seen = seeDay(play.day(), reading);
    AdviceRequest request;
    request.setup = setup.play;
    request.prior = setup.prior;
    request.gamesLeft = setup.dayGames - cut;
    request.continuations = setup.continuations;
    request.seed = setup.seed;
    request.streamBase =
        kContinuationStreams + static_cast<std::uint64_t>(day) * kContinuationsPerDay;
    // No stopping rule is passed because the tally uses only the simulated figures.
    const AdviceOutcome foretold = advise(machine, seen, request, figures, nullptr);
    if (foretold.error) throw std::runtime_error("the advice failed: " + *foretold.error);
    const AdviceFigures& f = foretold.figures;

    // The rest of the day as it was played, read on.
    const double before = play.balance();
    // The log runs on from the day's first part, so this index marks where the unread draws begin.
    const std::size_t from = play.log().size();
    play.play(request.gamesLeft);
    const double made = play.balance() - before;
    int madeGames = analysis::namesSetting(f.posterior) ? 0 : -1;
    const std::int64_t counted0 = reading.countedGames();
    const auto log = play.log();
    for (std::size_t i = from; i < log.size() && madeGames < 0; ++i) {
      const std::int64_t counted = reading.countedGames();
      if (const auto fault = reading.add(log[i])) {
        throw std::runtime_error("a day's draw cannot be read: " + fault->reason);
      }
      if (reading.countedGames() == counted) continue;
      // Passes no evidence, just as the request left its own at zero, so foretold and made games
      // are judged by the same posterior.
      if (analysis::namesSetting(posteriorFrom(setup.prior, {}, reading.logLikelihood()))) {
        madeGames = static_cast<int>(reading.countedGames() - counted0);
      }
    }

    ++tally.days;
    tally.madeLessForetold += made - f.yen.mean;
    // The made value varies by sd squared and the mean of K continuations by sd squared / K, and
    // the difference carries both: sd 1000 with K = 200 adds 1,005,000.
    tally.variance += f.yen.sd * f.yen.sd * (1.0 + 1.0 / f.continuations);
    tally.inside80 += AdviceCalibrationTally::insideShare(f.yenOutcomes, made);
    // A day that names its setting at the cut already needs no games, foretold or made alike.
    if (madeGames != 0) {
      // One day adds many foretold entries but a single made one, so the two maps compare by share
      // or median, not by count.
      for (const int g : f.nameGames) ++tally.foretoldGames[g];
      ++tally.madeGames[madeGames];
    }
    if (gamesDone != nullptr) {
      // With dayGames 3000, a cut at 1000 and 200 continuations, this adds 3000 + 2000 * 200 =
      // 403,000.
      gamesDone->fetch_add(static_cast<std::int64_t>(setup.dayGames) +
                               static_cast<std::int64_t>(request.gamesLeft) * f.continuations,
                           std::memory_order_relaxed);
    }
  };

  std::atomic<int> nextBlock{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;
  const auto worker = [&] {
    for (;;) {
      // Each fetch hands out a different block, so no two threads write the same tally.
      const int block = nextBlock.fetch_add(1, std::memory_order_relaxed);
      if (block >= blocks || failed.load(std::memory_order_relaxed)) return;
      try {
        for (std::int64_t day = firstDay(block); day < firstDay(block + 1); ++day) {
          if (failed.load(std::memory_order_relaxed)) return;
          oneDay(day, tallies[static_cast<std::size_t>(block)]);
        }
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorMutex);
        // Only the first failure sets the text; the flag makes the other workers stop before their
        // next day.
        if (!failed.exchange(true)) error = e.what();
      }
    }
  };
  {
    // The inner scope joins the threads at its end, so the error and tallies below are read when
    // nobody writes them.
    std::vector<std::jthread> threads;
    const int count = std::min(std::max(setup.threads, 1), blocks);
    // Starts at 1 because the calling thread works too; a thread count of 0 or less means it works
    // alone.
    for (int t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
  }
  if (failed) throw std::runtime_error(error);
  // Merging in block order gives the same sums for any number of threads.
  for (const AdviceCalibrationTally& tally : tallies) outcome.tally.add(tally);
  return outcome;
}

}  // namespace pachislot::advice
