/*
 * Turns the options into a flat list of jobs, plays them on worker threads and folds their tallies
 * into one result per setting. Workers take jobs from a shared counter and write to slots that
 * belong to their job or block, so those writes need no lock; only the balance tallies are merged
 * under a mutex per setting. The first failure is recorded, stops the other workers and is thrown
 * again once the threads have joined. Gathering starts after that join.
 */
#include "sim/BatchRun.h"

#include <algorithm>
#include <array>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "analysis/SettingDraw.h"
#include "runtime/Random.h"
#include "sim/OptionText.h"
#include "sim/SessionPlayer.h"

namespace pachislot::sim {
namespace {

// What a block played at one setting.
struct DayShare {
  GameTally tally;
  std::int64_t daysWithoutBalance = 0;
  CalibrationTally calibration;
};

// settingIndex is a place in the options' list of settings, not the setting itself; block counts
// within the plan of its kind.
struct Job {
  std::size_t settingIndex;
  BlockKind kind;
  int block;
};

// Rounds up, so 30001 games take two sessions and 0 games take none.
std::int64_t sessionsFor(std::int64_t games) {
  return (games + kSessionGames - 1) / kSessionGames;
}

// Counted games of session `session` of a run of `games` counted games.
int gameSessionLimit(std::int64_t games, std::int64_t session) {
  // For 70000 games, sessions 0 and 1 get 30000 each and session 2 gets the remaining 10000.
  const std::int64_t rest = games - session * kSessionGames;
  return static_cast<int>(std::min<std::int64_t>(rest, kSessionGames));
}

}  // namespace

// The fields do not overlap, so OR keeps each combination distinct: setting 3, Days, block 5 gives
// 2 * 2^44 + 2^40 + 5.
std::uint64_t blockStream(int setting, BlockKind kind, int block) noexcept {
  constexpr int kDayBit = 40;
  constexpr int kDrawnBit = 41;
  constexpr int kSettingShift = 44;
  return static_cast<std::uint64_t>(setting - 1) << kSettingShift |
         (kind == BlockKind::Days ? std::uint64_t{1} << kDayBit : 0) |
         (kind == BlockKind::DrawnDays ? std::uint64_t{1} << kDrawnBit : 0) |
         static_cast<std::uint64_t>(block);
}

BlockPlan BlockPlan::forSessions(std::int64_t sessions) {
  BlockPlan plan;
  plan.sessions = sessions;
  // Never more blocks than sessions, so each block has at least one session; no sessions give no
  // blocks.
  plan.blocks = static_cast<int>(std::min<std::int64_t>(sessions, kMaxBlocks));
  return plan;
}

// Multiplying before dividing spreads the remainder over the blocks: 2500 sessions in 1024 blocks
// start blocks 1, 2 and 3 at sessions 2, 4 and 7. A block ends where the next one starts, so no
// session is skipped or played twice. The zero check avoids a division by zero.
std::int64_t BlockPlan::firstSession(int block) const noexcept {
  return blocks == 0 ? 0 : sessions * block / blocks;
}

// An estimate that carries an error is dropped here, and the run then plays without calibration.
// The sequence estimator is made once, up front, so that a machine it cannot follow is refused
// before any game is played.
BatchRun::BatchRun(const MachineDescription& machine, const SimulateOptions& options,
                   const analysis::AnalysisOutcome* estimate)
    : m_machine(machine),
      m_options(options),
      m_pEstimate(estimate != nullptr && !estimate->error ? estimate : nullptr) {
  if (m_options.drawFrom) {
    if (const auto fault = analysis::checkPrior(*m_options.drawFrom)) {
      throw std::invalid_argument("the weights the days are drawn from " + *fault);
    }
    // run uses the drawn setting less one as the index into the results, which holds only for this
    // exact list.
    if (m_options.settings != std::vector<int>{1, 2, 3, 4, 5, 6}) {
      throw std::invalid_argument("days whose settings are drawn need the six settings in order");
    }
  }
  if (m_pEstimate != nullptr) {
    analysis::SequenceOutcome made = analysis::SequenceEstimator::create(machine);
    if (made.error) throw std::invalid_argument(*made.error);
    m_sequence.emplace(std::move(*made.estimator));
  }
}

std::int64_t BatchRun::totalGames() const noexcept {
  const auto settings = static_cast<std::int64_t>(m_options.settings.size());
  // Also right for drawn days: they are planned as one pool of days times the number of settings.
  return settings * (m_options.games + m_options.days * m_options.dayGames);
}

std::vector<SettingResult> BatchRun::run(std::atomic<std::int64_t>* gamesDone) const {
  const bool drawn = m_options.drawFrom.has_value();
  const analysis::Prior prior = m_options.drawFrom.value_or(analysis::kUniformPrior);
  // One pool for all settings; how many of its days fall to each setting is known only after the
  // draws.
  const BlockPlan drawnPlan =
      drawn ? BlockPlan::forSessions(kSettingCount * m_options.days) : BlockPlan::forSessions(0);
  std::vector<SettingResult> results(m_options.settings.size());
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < results.size(); ++i) {
    SettingResult& result = results[i];
    result.setting = m_options.settings[i];
    result.gamesAsked = m_options.games;
    result.gamePlan = BlockPlan::forSessions(sessionsFor(m_options.games));
    result.blockMedalsIn.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockMedalsOut.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockGames.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockBigs.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockRegs.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    // Drawn days start at 0 here and are counted up from the tallies while gathering.
    result.daysAsked = drawn ? 0 : m_options.days;
    result.dayGames = m_options.dayGames;
    result.dayPlan = drawn ? drawnPlan : BlockPlan::forSessions(m_options.days);
    result.dayBlockMedalsIn.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    result.dayBlockMedalsOut.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    for (int b = 0; b < result.gamePlan.blocks; ++b) {
      jobs.push_back({i, BlockKind::Games, b});
    }
    for (int b = 0; !drawn && b < result.dayPlan.blocks; ++b) {
      jobs.push_back({i, BlockKind::Days, b});
    }
  }
  for (int b = 0; b < drawnPlan.blocks; ++b) {
    // The setting index 0 is a filler: no step reads it for drawn days.
    jobs.push_back({0, BlockKind::DrawnDays, b});
  }

  // Per job: its tally, and for day blocks its days without a balance. The days' balances go
  // into their setting's tally as each block ends (counts, which add up in any order), so that
  // only the blocks being played keep balances of their own.
  // A block of drawn days keeps them apart by the setting drawn: its share of each setting.
  std::vector<GameTally> tallies(jobs.size());
  std::vector<std::int64_t> daysWithoutBalance(jobs.size(), 0);
  std::vector<CalibrationTally> calibrations(jobs.size());
  std::vector<std::array<DayShare, kSettingCount>> drawnShares(
      static_cast<std::size_t>(drawnPlan.blocks));
  // Blocks of one setting can end on different threads at once, so each result's balance tally has
  // its own lock.
  std::vector<std::mutex> balanceMutexes(results.size());

  std::atomic<std::size_t> nextJob{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;

  auto playJob = [&](std::size_t j) {
    const Job& job = jobs[j];
    const bool drawnDays = job.kind == BlockKind::DrawnDays;
    const int jobSetting = drawnDays ? 1 : results[job.settingIndex].setting;
    // Drawn days need a player at every setting; the others at their job's setting alone.
    std::vector<SessionPlayer> players;
    for (int setting = 1; setting <= kSettingCount; ++setting) {
      if (!drawnDays && setting != jobSetting) continue;
      SessionSetup setup;
      setup.setting = setting;
      setup.stopRate = m_options.style.stopRate;
      setup.hazushi = m_options.style.hazushi;
      setup.exchangeRate = rateBoxText(m_options.exchangeRate);
      setup.keepDay = job.kind != BlockKind::Games;
      // The days share this one estimator through a pointer into the run object, which therefore
      // has to stay in place while workers play.
      if (setup.keepDay && m_sequence) setup.sequence = &*m_sequence;
      players.emplace_back(m_machine, setup);
    }
    const BlockPlan& plan = drawnDays                      ? drawnPlan
                            : job.kind == BlockKind::Games ? results[job.settingIndex].gamePlan
                                                           : results[job.settingIndex].dayPlan;
    UniformRandom stream;
    // Seeding by block rather than by thread makes the figures independent of which worker takes
    // the job.
    stream.seed(m_options.seed, blockStream(jobSetting, job.kind, job.block));
    // Tallied locally: neighbouring jobs' tallies share cache lines.
    std::array<DayShare, kSettingCount> shares{};
    std::array<BalanceTally, kSettingCount> balances;
    for (std::int64_t s = plan.firstSession(job.block); s < plan.firstSession(job.block + 1); ++s) {
      // Leaves a partly filled tally behind, which does no harm because run throws before
      // gathering.
      if (failed.load(std::memory_order_relaxed)) {
        break;
      }
      // The draw takes its bits from the same stream as the play that follows, so moving it would
      // change the figures of a seed.
      const int setting = drawnDays ? analysis::drawSetting(prior, stream) : jobSetting;
      const auto at = static_cast<std::size_t>(setting - 1);
      // A job at one setting has a single player, at index 0; drawn days have one per setting, in
      // order.
      const SessionPlayer& player = players[drawnDays ? at : 0];
      DayShare& share = shares[at];
      const int limit =
          job.kind == BlockKind::Games ? gameSessionLimit(m_options.games, s) : m_options.dayGames;
      const SessionEnd end = player.play(limit, stream, share.tally);
      if (job.kind != BlockKind::Games) {
        if (end.balance) {
          balances[at].add(*end.balance);
        } else {
          ++share.daysWithoutBalance;
        }
        if (m_pEstimate != nullptr && end.day) {
          share.calibration.addDay(setting, *end.day, m_pEstimate->figures,
                                   end.sequenceLog ? &*end.sequenceLog : nullptr, prior);
        }
      }
      if (gamesDone != nullptr) {
        gamesDone->fetch_add(end.games, std::memory_order_relaxed);
      }
    }
    if (drawnDays) {
      // Each drawn block writes only its own element, sized before the threads start, so no lock
      // is needed.
      drawnShares[static_cast<std::size_t>(job.block)] = shares;
    } else {
      const auto at = static_cast<std::size_t>(jobSetting - 1);
      tallies[j] = shares[at].tally;
      daysWithoutBalance[j] = shares[at].daysWithoutBalance;
      calibrations[j] = shares[at].calibration;
    }
    for (std::size_t at = 0; at < balances.size(); ++at) {
      if (balances[at].days() == 0) continue;
      // Drawn days belong to the result of their setting: the six stand in order 1..6.
      const std::size_t index = drawnDays ? at : job.settingIndex;
      const std::lock_guard lock(balanceMutexes[index]);
      results[index].dayBalances.add(balances[at]);
    }
  };

  auto worker = [&] {
    for (;;) {
      // fetch_add hands each index to one worker only; a worker that gets an index past the end is
      // finished.
      const std::size_t j = nextJob.fetch_add(1, std::memory_order_relaxed);
      if (j >= jobs.size() || failed.load(std::memory_order_relaxed)) {
        return;
      }
      try {
        playJob(j);
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
        // exchange returns the earlier value, so only the first failure sets the message, and
        // later ones leave it as it is.
        if (!failed.exchange(true)) {
          error = e.what();
        }
      } catch (...) {
        std::lock_guard lock(errorMutex);
        if (!failed.exchange(true)) {
          error = "unknown failure";
        }
      }
    }
  };

  // Starts no more threads than there are jobs, but at least one even when the job list is empty.
  const auto threadCount = std::max<std::size_t>(
      1, std::min<std::size_t>(static_cast<std::size_t>(m_options.threads), jobs.size()));
  {
    // The jthreads join at the end of this scope, so the code after it can read the tallies and
    // the error without locks.
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) {
      threads.emplace_back(worker);
    }
  }
  if (failed) {
    throw std::runtime_error(error);
  }

  // Gather in block order, so the sums do not depend on which thread played what.
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const Job& job = jobs[j];
    const auto b = static_cast<std::size_t>(job.block);
    if (job.kind == BlockKind::DrawnDays) {
      for (std::size_t at = 0; at < results.size(); ++at) {
        const DayShare& share = drawnShares[b][at];
        SettingResult& result = results[at];
        // Each drawn day was played as one session, so the session count of the share is the
        // number of days drawn at this setting.
        result.daysAsked += share.tally.sessions;
        result.days.add(share.tally);
        result.calibration.add(share.calibration);
        // Indexed by the block of the common pool, so a block that drew no day at this setting
        // leaves 0 here.
        result.dayBlockMedalsIn[b] = share.tally.medalsIn;
        result.dayBlockMedalsOut[b] = share.tally.medalsOut;
        result.daysWithoutBalance += share.daysWithoutBalance;
      }
      continue;
    }
    SettingResult& result = results[job.settingIndex];
    if (job.kind == BlockKind::Games) {
      result.games.add(tallies[j]);
      result.blockMedalsIn[b] = tallies[j].medalsIn;
      result.blockMedalsOut[b] = tallies[j].medalsOut;
      result.blockGames[b] = tallies[j].games;
      result.blockBigs[b] = tallies[j].bigCount;
      result.blockRegs[b] = tallies[j].regCount;
    } else {
      result.days.add(tallies[j]);
      result.calibration.add(calibrations[j]);
      result.dayBlockMedalsIn[b] = tallies[j].medalsIn;
      result.dayBlockMedalsOut[b] = tallies[j].medalsOut;
      result.daysWithoutBalance += daysWithoutBalance[j];
    }
  }
  return results;
}

}  // namespace pachislot::sim
