/*
 * Cuts a simulation into numbered jobs, plays them on worker threads and adds the outcomes up per
 * setting. layout() works out the jobs and the empty results from the options alone, and
 * jobCount(), play() and gather() each call it afresh, so a job index means the same block in all
 * three. run() is play() over the whole range followed by gather(); a caller may instead play
 * ranges from jobsOfPart() and gather them once joined in order. While playing, the workers share
 * a job counter, a failure flag and one locked balance tally per setting, whereas each outcome
 * slot is written by one job alone.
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

// Rounds up, so a remainder gets a session of its own: 30000 games make 1 session, 30001 make 2,
// and 0 make none.
std::int64_t sessionsFor(std::int64_t games) {
  return (games + kSessionGames - 1) / kSessionGames;
}

// Counted games of session `session` of a run of `games` counted games.
int gameSessionLimit(std::int64_t games, std::int64_t session) {
  // Sessions count from 0. For 70000 games, sessions 0 and 1 get 30000 each and session 2 the
  // remaining 10000. The minimum is taken in 64 bits, so the cast to int cannot overflow.
  const std::int64_t rest = games - session * kSessionGames;
  return static_cast<int>(std::min<std::int64_t>(rest, kSessionGames));
}

}  // namespace

// The fields must not overlap, or two blocks would play the same random numbers. Day block 5 of
// setting 3 gets 2 << 44 | 1 << 40 | 5. Changing a shift or a bit changes the figures a given seed
// produces.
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
  // Never more blocks than sessions, so no block is empty; with no sessions there are no blocks
  // either.
  plan.blocks = static_cast<int>(std::min<std::int64_t>(sessions, kMaxBlocks));
  return plan;
}

std::int64_t BlockPlan::firstSession(int block) const noexcept {
  // Multiplying before dividing spreads the remainder over the blocks: 2500 sessions in 1024
  // blocks start at 0, 2, 4, 7, so the first three hold 2, 2 and 3. A block ends where the next
  // one starts, which leaves no gap and no overlap. The test for 0 blocks avoids a division by
  // zero.
  return blocks == 0 ? 0 : sessions * block / blocks;
}

// An estimate that carries an error counts as none: the run then plays its days without
// calibrating them.
BatchRun::BatchRun(const MachineDescription& machine, const SimulateOptions& options,
                   const analysis::AnalysisOutcome* estimate)
    : m_machine(machine),
      m_options(options),
      m_pEstimate(estimate != nullptr && !estimate->error ? estimate : nullptr) {
  if (m_options.drawFrom) {
    if (const auto fault = analysis::checkPrior(*m_options.drawFrom)) {
      throw std::invalid_argument("the weights the days are drawn from " + *fault);
    }
    // play() and gather() use the drawn setting less one as the index into the results, which
    // holds only for this exact list.
    if (m_options.settings != std::vector<int>{1, 2, 3, 4, 5, 6}) {
      throw std::invalid_argument("days whose settings are drawn need the six settings in order");
    }
  }
  // The estimator is made once, here, so that a machine it cannot follow is reported before a
  // single game is played and not from a worker.
  if (m_pEstimate != nullptr) {
    analysis::SequenceOutcome made = analysis::SequenceEstimator::create(machine);
    if (made.error) throw std::invalid_argument(*made.error);
    m_sequence.emplace(std::move(*made.estimator));
  }
}

std::int64_t BatchRun::totalGames() const noexcept {
  const auto settings = static_cast<std::int64_t>(m_options.settings.size());
  // Holds for drawn days too, as their plan has six times `days` sessions. Six settings with
  // 1000000 games and 100 days of 8000 games give 6 * 1800000 = 10800000.
  return settings * (m_options.games + m_options.days * m_options.dayGames);
}

// The order of the jobs is a contract between play() and gather(): for each setting its game
// blocks and then its day blocks, and after all settings the blocks of drawn days.
BatchRun::Layout BatchRun::layout() const {
  const bool drawn = m_options.drawFrom.has_value();
  Layout out;
  // As many days as a run with fixed settings would play over all six; how many fall to each
  // setting is left to the draw.
  out.drawnPlan =
      drawn ? BlockPlan::forSessions(kSettingCount * m_options.days) : BlockPlan::forSessions(0);
  out.results.resize(m_options.settings.size());
  for (std::size_t i = 0; i < out.results.size(); ++i) {
    SettingResult& result = out.results[i];
    result.setting = m_options.settings[i];
    result.gamesAsked = m_options.games;
    result.gamePlan = BlockPlan::forSessions(sessionsFor(m_options.games));
    // The vectors get their full size here because gather() writes by block index and does not
    // append.
    result.blockMedalsIn.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockMedalsOut.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockGames.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockBigs.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    result.blockRegs.assign(static_cast<std::size_t>(result.gamePlan.blocks), 0);
    // Starts at 0 for drawn days, since the number at this setting is known only after play;
    // gather() counts it up.
    result.daysAsked = drawn ? 0 : m_options.days;
    result.dayGames = m_options.dayGames;
    // With drawn days each setting has an entry for every drawn block, so the entries of one block
    // stand at the same index in all six results.
    result.dayPlan = drawn ? out.drawnPlan : BlockPlan::forSessions(m_options.days);
    result.dayBlockMedalsIn.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    result.dayBlockMedalsOut.assign(static_cast<std::size_t>(result.dayPlan.blocks), 0);
    for (int b = 0; b < result.gamePlan.blocks; ++b) {
      out.jobs.push_back({i, BlockKind::Games, b});
    }
    for (int b = 0; !drawn && b < result.dayPlan.blocks; ++b) {
      out.jobs.push_back({i, BlockKind::Days, b});
    }
  }
  for (int b = 0; b < out.drawnPlan.blocks; ++b) {
    // The index 0 is only a filler: the outcome of a drawn block is shared out by the setting of
    // each day.
    out.jobs.push_back({0, BlockKind::DrawnDays, b});
  }
  return out;
}

std::size_t BatchRun::jobCount() const {
  return layout().jobs.size();
}

// Parts are numbered from 1 and `of` must not be 0. One part ends where the next begins, so
// together they cover each job once: 10 jobs in 3 parts give [0, 3), [3, 6) and [6, 10).
std::pair<std::size_t, std::size_t> BatchRun::jobsOfPart(std::int64_t part, std::int64_t of) const {
  const auto jobs = static_cast<std::int64_t>(jobCount());
  return {static_cast<std::size_t>(jobs * (part - 1) / of),
          static_cast<std::size_t>(jobs * part / of)};
}

std::vector<SettingResult> BatchRun::run(std::atomic<std::int64_t>* gamesDone) const {
  const PlayedPart played = play(0, jobCount(), gamesDone);
  return gather(played.jobs, played.balances);
}

PlayedPart BatchRun::play(std::size_t first, std::size_t last,
                          std::atomic<std::int64_t>* gamesDone) const {
  const Layout plan = layout();
  const std::vector<Job>& jobs = plan.jobs;
  const std::vector<SettingResult>& results = plan.results;
  const BlockPlan& drawnPlan = plan.drawnPlan;
  // Serves both as the weights for drawing and as the prior of the estimates, so the two cannot
  // differ within a run.
  const analysis::Prior prior = m_options.drawFrom.value_or(analysis::kUniformPrior);
  // `last` is clamped before `first`, so `last - first` below cannot wrap around; a range beyond
  // the end becomes empty.
  last = std::min(last, jobs.size());
  first = std::min(first, last);

  // Per job its outcome. The days' balances go into their setting's tally as each block ends
  // (counts, which add up in any order), so that only the blocks being played keep balances of
  // their own. A block of drawn days keeps them apart by the setting drawn: its share of each.
  PlayedPart part;
  // Sized before the threads start: each job writes to its own slot without a lock, and the vector
  // must not reallocate meanwhile.
  part.jobs.resize(last - first);
  part.balances.resize(results.size());
  std::vector<std::mutex> balanceMutexes(results.size());

  std::atomic<std::size_t> nextJob{first};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;

  auto playJob = [&](std::size_t j) {
    const Job& job = jobs[j];
    const bool drawnDays = job.kind == BlockKind::DrawnDays;
    const int jobSetting = drawnDays ? 1 : results[job.settingIndex].setting;
    // Drawn days need a player at every setting; the others at their job's setting alone.
    std::vector<SessionPlayer> players;
    // For drawn days the players stand at index setting - 1; otherwise the one player stands at
    // index 0. The lookup in the session loop relies on this.
    for (int setting = 1; setting <= kSettingCount; ++setting) {
      if (!drawnDays && setting != jobSetting) continue;
      SessionSetup setup;
      setup.setting = setting;
      setup.stopRate = m_options.style.stopRate;
      setup.hazushi = m_options.style.hazushi;
      setup.exchangeRate = rateBoxText(m_options.exchangeRate);
      setup.keepDay = job.kind != BlockKind::Games;
      if (setup.keepDay && m_sequence) setup.sequence = &*m_sequence;
      players.emplace_back(m_machine, setup);
    }
    const BlockPlan& blockPlan = drawnDays                      ? drawnPlan
                                 : job.kind == BlockKind::Games ? results[job.settingIndex].gamePlan
                                                                : results[job.settingIndex].dayPlan;
    UniformRandom stream;
    // Seeded per block and not per thread, so it does not matter which worker takes the block.
    stream.seed(m_options.seed, blockStream(jobSetting, job.kind, job.block));
    // Tallied locally: neighbouring jobs' tallies share cache lines.
    std::array<DayShare, kSettingCount> shares{};
    std::array<BalanceTally, kSettingCount> balances;
    for (std::int64_t s = blockPlan.firstSession(job.block);
         s < blockPlan.firstSession(job.block + 1); ++s) {
      // Checked before each session so that a long block stops soon after another one fails. The
      // half-played outcome is not returned, because play() throws once the threads have ended.
      if (failed.load(std::memory_order_relaxed)) {
        break;
      }
      // The draw takes its numbers from the same stream as the play, so moving it after play()
      // would change every later figure of the block.
      const int setting = drawnDays ? analysis::drawSetting(prior, stream) : jobSetting;
      const auto at = static_cast<std::size_t>(setting - 1);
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
    // `j` counts from the start of the run, the slots from the start of this part.
    JobOutcome& outcome = part.jobs[j - first];
    if (drawnDays) {
      outcome.drawn.assign(shares.begin(), shares.end());
    } else {
      const auto at = static_cast<std::size_t>(jobSetting - 1);
      outcome.tally = shares[at].tally;
      outcome.daysWithoutBalance = shares[at].daysWithoutBalance;
      if (m_pEstimate != nullptr && job.kind != BlockKind::Games) {
        outcome.calibration = shares[at].calibration;
      }
    }
    for (std::size_t at = 0; at < balances.size(); ++at) {
      if (balances[at].days() == 0) continue;
      // Drawn days belong to the result of their setting: the six stand in order 1..6.
      const std::size_t index = drawnDays ? at : job.settingIndex;
      // One lock per setting, held only while a finished block is merged, so blocks of different
      // settings do not wait for each other.
      const std::lock_guard lock(balanceMutexes[index]);
      part.balances[index].add(balances[at]);
    }
  };

  auto worker = [&] {
    for (;;) {
      // Each worker gets a different index. The counter may run past `last`, which only tells the
      // workers to stop.
      const std::size_t j = nextJob.fetch_add(1, std::memory_order_relaxed);
      if (j >= last || failed.load(std::memory_order_relaxed)) {
        return;
      }
      // An exception leaving a thread's function would end the whole process, so it is kept as
      // text and raised again by play().
      try {
        playJob(j);
      } catch (const std::exception& e) {
        std::lock_guard lock(errorMutex);
        // The exchange lets only the first failure set the message; later ones find the flag
        // already set.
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

  // At least one thread and no more than there are jobs. With an empty range the single worker
  // returns at once.
  const auto threadCount = std::max<std::size_t>(
      1, std::min<std::size_t>(static_cast<std::size_t>(m_options.threads), last - first));
  {
    // The inner scope matters: a jthread joins when destroyed, so every worker has ended before
    // `failed`, `error` and the outcomes are read.
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) {
      threads.emplace_back(worker);
    }
  }
  if (failed) {
    throw std::runtime_error(error);
  }
  return part;
}

// Expects the outcomes of all jobs in layout order and, per setting, the balances of all parts
// already added together. Sizes are checked, but an order mixed up by the caller would go
// unnoticed.
std::vector<SettingResult> BatchRun::gather(const std::vector<JobOutcome>& outcomes,
                                            const std::vector<BalanceTally>& balances) const {
  Layout plan = layout();
  std::vector<SettingResult>& results = plan.results;
  if (outcomes.size() != plan.jobs.size() || balances.size() != results.size()) {
    throw std::invalid_argument("the blocks gathered are not those of the run");
  }
  for (std::size_t i = 0; i < results.size(); ++i) results[i].dayBalances = balances[i];
  // Gather in block order, so the sums do not depend on which thread played what.
  for (std::size_t j = 0; j < plan.jobs.size(); ++j) {
    const Job& job = plan.jobs[j];
    const JobOutcome& outcome = outcomes[j];
    const auto b = static_cast<std::size_t>(job.block);
    if (job.kind == BlockKind::DrawnDays) {
      if (outcome.drawn.size() != results.size()) {
        throw std::invalid_argument("a block of drawn days has no share of every setting");
      }
      for (std::size_t at = 0; at < results.size(); ++at) {
        const DayShare& share = outcome.drawn[at];
        SettingResult& result = results[at];
        // Over all blocks this adds up to the number of days drawn at the setting.
        result.daysAsked += share.tally.sessions;
        result.days.add(share.tally);
        result.calibration.add(share.calibration);
        result.dayBlockMedalsIn[b] = share.tally.medalsIn;
        result.dayBlockMedalsOut[b] = share.tally.medalsOut;
        result.daysWithoutBalance += share.daysWithoutBalance;
      }
      continue;
    }
    SettingResult& result = results[job.settingIndex];
    if (job.kind == BlockKind::Games) {
      result.games.add(outcome.tally);
      result.blockMedalsIn[b] = outcome.tally.medalsIn;
      result.blockMedalsOut[b] = outcome.tally.medalsOut;
      result.blockGames[b] = outcome.tally.games;
      result.blockBigs[b] = outcome.tally.bigCount;
      result.blockRegs[b] = outcome.tally.regCount;
    } else {
      result.days.add(outcome.tally);
      if (outcome.calibration) result.calibration.add(*outcome.calibration);
      result.dayBlockMedalsIn[b] = outcome.tally.medalsIn;
      result.dayBlockMedalsOut[b] = outcome.tally.medalsOut;
      result.daysWithoutBalance += outcome.daysWithoutBalance;
    }
  }
  return results;
}

}  // namespace pachislot::sim
