#include "sim/BatchRun.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "runtime/Random.h"
#include "sim/OptionText.h"
#include "sim/SessionPlayer.h"

namespace pachislot::sim {
namespace {

struct Job {
  std::size_t settingIndex;
  BlockKind kind;
  int block;
};

std::int64_t sessionsFor(std::int64_t games) {
  return (games + kSessionGames - 1) / kSessionGames;
}

// Counted games of session `session` of a run of `games` counted games.
int gameSessionLimit(std::int64_t games, std::int64_t session) {
  const std::int64_t rest = games - session * kSessionGames;
  return static_cast<int>(std::min<std::int64_t>(rest, kSessionGames));
}

}  // namespace

std::uint64_t blockStream(int setting, BlockKind kind, int block) noexcept {
  constexpr int kDayBit = 40;
  constexpr int kSettingShift = 44;
  return static_cast<std::uint64_t>(setting - 1) << kSettingShift |
         (kind == BlockKind::Days ? std::uint64_t{1} << kDayBit : 0) |
         static_cast<std::uint64_t>(block);
}

BlockPlan BlockPlan::forSessions(std::int64_t sessions) {
  BlockPlan plan;
  plan.sessions = sessions;
  plan.blocks = static_cast<int>(std::min<std::int64_t>(sessions, kMaxBlocks));
  return plan;
}

std::int64_t BlockPlan::firstSession(int block) const noexcept {
  return blocks == 0 ? 0 : sessions * block / blocks;
}

BatchRun::BatchRun(const MachineDescription& machine, const SimulateOptions& options,
                   const analysis::AnalysisOutcome* estimate)
    : m_machine(machine),
      m_options(options),
      m_pEstimate(estimate != nullptr && !estimate->error ? estimate : nullptr) {
  if (m_pEstimate != nullptr) {
    analysis::SequenceOutcome made = analysis::SequenceEstimator::create(machine);
    if (made.error) throw std::invalid_argument(*made.error);
    m_sequence.emplace(std::move(*made.estimator));
  }
}

std::int64_t BatchRun::totalGames() const noexcept {
  const auto settings = static_cast<std::int64_t>(m_options.settings.size());
  return settings * (m_options.games + m_options.days * m_options.dayGames);
}

std::vector<SettingResult> BatchRun::run(std::atomic<std::int64_t>* gamesDone) const {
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
    result.daysAsked = m_options.days;
    result.dayGames = m_options.dayGames;
    result.dayPlan = BlockPlan::forSessions(m_options.days);
    result.dayBlockMedalsIn.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    result.dayBlockMedalsOut.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    for (int b = 0; b < result.gamePlan.blocks; ++b) {
      jobs.push_back({i, BlockKind::Games, b});
    }
    for (int b = 0; b < result.dayPlan.blocks; ++b) {
      jobs.push_back({i, BlockKind::Days, b});
    }
  }

  // Per job: its tally, and for day blocks its days without a balance. The days' balances go
  // into their setting's tally as each block ends (counts, which add up in any order), so that
  // only the blocks being played keep balances of their own.
  std::vector<GameTally> tallies(jobs.size());
  std::vector<std::int64_t> daysWithoutBalance(jobs.size(), 0);
  std::vector<CalibrationTally> calibrations(jobs.size());
  std::vector<std::mutex> balanceMutexes(results.size());

  std::atomic<std::size_t> nextJob{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;

  auto playJob = [&](std::size_t j) {
    const Job& job = jobs[j];
    const SettingResult& result = results[job.settingIndex];
    SessionSetup setup;
    setup.setting = result.setting;
    setup.stopRate = m_options.style.stopRate;
    setup.hazushi = m_options.style.hazushi;
    setup.exchangeRate = rateBoxText(m_options.exchangeRate);
    setup.keepDay = job.kind == BlockKind::Days;
    if (setup.keepDay && m_sequence) setup.sequence = &*m_sequence;
    const SessionPlayer player(m_machine, setup);
    const BlockPlan& plan = job.kind == BlockKind::Games ? result.gamePlan : result.dayPlan;
    UniformRandom stream;
    stream.seed(m_options.seed, blockStream(result.setting, job.kind, job.block));
    // Tallied locally: neighbouring jobs' tallies share cache lines.
    GameTally tally;
    BalanceTally balances;
    for (std::int64_t s = plan.firstSession(job.block); s < plan.firstSession(job.block + 1); ++s) {
      if (failed.load(std::memory_order_relaxed)) {
        break;
      }
      const int limit =
          job.kind == BlockKind::Games ? gameSessionLimit(m_options.games, s) : m_options.dayGames;
      const SessionEnd end = player.play(limit, stream, tally);
      if (job.kind == BlockKind::Days) {
        if (end.balance) {
          balances.add(*end.balance);
        } else {
          ++daysWithoutBalance[j];
        }
        if (m_pEstimate != nullptr && end.day) {
          calibrations[j].addDay(result.setting, *end.day, m_pEstimate->figures,
                                 end.sequenceLog ? &*end.sequenceLog : nullptr);
        }
      }
      if (gamesDone != nullptr) {
        gamesDone->fetch_add(end.games, std::memory_order_relaxed);
      }
    }
    tallies[j] = tally;
    if (balances.days() > 0) {
      const std::lock_guard lock(balanceMutexes[job.settingIndex]);
      results[job.settingIndex].dayBalances.add(balances);
    }
  };

  auto worker = [&] {
    for (;;) {
      const std::size_t j = nextJob.fetch_add(1, std::memory_order_relaxed);
      if (j >= jobs.size() || failed.load(std::memory_order_relaxed)) {
        return;
      }
      try {
        playJob(j);
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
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

  const auto threadCount = std::max<std::size_t>(
      1, std::min<std::size_t>(static_cast<std::size_t>(m_options.threads), jobs.size()));
  {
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
    SettingResult& result = results[job.settingIndex];
    const auto b = static_cast<std::size_t>(job.block);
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
