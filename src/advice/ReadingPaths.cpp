/*
 * Simulates many days at each setting and notes, at every look, the net medals, the lowest net so
 * far and, for the first paths of a setting, the log-likelihoods. playPaths checks the setup,
 * sizes the arrays once and lets workers take one path at a time through an atomic index. Each
 * path writes only to its own slots, so the arrays need no lock. makeStopRule hands the finished
 * paths to the stopping rule.
 */
#include "advice/ReadingPaths.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/SequenceEstimate.h"

namespace pachislot::advice {
namespace {

// The distance between the first streams of two settings. Paths are limited to fewer than this, so
// a setting's last path cannot run into the next setting's streams.
constexpr std::uint64_t kSettingStride = std::uint64_t{1} << 20;

}  // namespace

PathsOutcome playPaths(const MachineDescription& machine, const PathsSetup& setup) {
  PathsOutcome outcome;
  if (setup.lookGames < 1 || setup.lookGames > 32767) {
    outcome.error = "lookGames must be 1 to 32767";
    return outcome;
  }
  if (setup.games < setup.lookGames || setup.games > 32767 || setup.games % setup.lookGames != 0) {
    outcome.error = "games must be a whole number of looks, up to 32767";
    return outcome;
  }
  if (setup.paths < 1 || setup.paths >= static_cast<int>(kSettingStride)) {
    outcome.error = "paths must be 1 to 2^20 - 1";
    return outcome;
  }
  if (setup.readPaths < 1 || setup.readPaths > setup.paths) {
    outcome.error = "readPaths must be 1 to paths";
    return outcome;
  }
  if (setup.threads < 1) {
    outcome.error = "threads must be 1 or more";
    return outcome;
  }
  analysis::SequenceOutcome made = analysis::SequenceEstimator::create(machine);
  if (made.error) {
    outcome.error = *made.error;
    return outcome;
  }
  const analysis::SequenceEstimator fresh = std::move(*made.estimator);

  auto paths = std::make_shared<analysis::ReadingPaths>();
  paths->lookGames = setup.lookGames;
  paths->looks = setup.games / setup.lookGames;
  paths->paths = setup.paths;
  paths->readPaths = setup.readPaths;
  const auto looks = static_cast<std::size_t>(paths->looks);
  const auto perSetting = static_cast<std::size_t>(setup.paths);
  const auto read = static_cast<std::size_t>(setup.readPaths);
  paths->net.assign(kSettingCount * perSetting * looks, 0);
  paths->lowest.assign(kSettingCount * perSetting * looks, 0);
  paths->logLikelihood.assign(kSettingCount * read * looks, {});

  // The paths note medals taken from the draws, not yen, so no amount stored here is converted at
  // this rate.
  const PlaySetup play{setup.style, "7"};
  const std::size_t jobs = kSettingCount * perSetting;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;
  const auto playOne = [&](std::size_t job) {
    const std::size_t s = job / perSetting;
    const std::size_t k = job % perSetting;
    UniformRandom stream;
    stream.seed(setup.seed, setup.streamBase + s * kSettingStride + k);
    MachinePlay machinePlay(machine, play, static_cast<int>(s) + 1, stream);
    analysis::SequenceEstimator reading = fresh;
    const bool reads = k < read;
    std::size_t taken = 0;
    std::int64_t net = 0;
    std::int64_t lowest = 0;
    for (std::size_t t = 0; t < looks; ++t) {
      machinePlay.play(setup.lookGames);
      const auto log = machinePlay.log();
      for (; taken < log.size(); ++taken) {
        const DrawRecord& draw = log[taken];
        net += draw.paid - draw.bet;
        // Updated at every draw, so a dip between two looks is kept even if the net has recovered
        // by the next one. It starts at 0 and is never positive.
        lowest = std::min(lowest, net);
        if (reads) {
          if (const auto fault = reading.add(draw)) {
            throw std::runtime_error("a path's draw cannot be read: " + fault->reason);
          }
        }
      }
      // Slots run by setting, then path, then look. With 256 paths and 60 looks, setting index 2,
      // path 5 starts at (2 · 256 + 5) · 60 = 31020. The log-likelihoods use the same order but
      // with readPaths per setting, so their index differs.
      const std::size_t at = (s * perSetting + k) * looks + t;
      paths->net[at] = static_cast<std::int32_t>(net);
      paths->lowest[at] = static_cast<std::int32_t>(lowest);
      if (reads) paths->logLikelihood[(s * read + k) * looks + t] = reading.logLikelihood();
    }
  };
  const auto worker = [&] {
    for (;;) {
      const std::size_t job = next.fetch_add(1, std::memory_order_relaxed);
      if (job >= jobs || failed.load(std::memory_order_relaxed)) return;
      try {
        playOne(job);
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorMutex);
        // The first error wins; later ones are dropped, and workers take no further path once the
        // flag is set.
        if (!failed.exchange(true)) error = e.what();
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(setup.threads), jobs);
    for (std::size_t t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
  }
  if (failed) throw std::runtime_error(error);
  outcome.paths = std::move(paths);
  return outcome;
}

// A setup error from the paths is passed on in the rule's own outcome type, so callers check one
// error field.
analysis::StopRuleOutcome makeStopRule(const MachineDescription& machine, const PathsSetup& setup,
                                       const analysis::StopSetup& stop) {
  PathsOutcome played = playPaths(machine, setup);
  if (played.error) {
    analysis::StopRuleOutcome outcome;
    outcome.error = *played.error;
    return outcome;
  }
  return analysis::StopRule::make(std::move(played.paths), stop);
}

}  // namespace pachislot::advice
