/*
 * Plays the same simulated days under several stopping policies and sums what each one earns. A
 * bad setup is rejected before any day is played; then the advisor's rule is solved, the policies
 * are gathered and workers take blocks of days. Each day is a loop of look, decision and stretch
 * of games, run once per policy. A worker writes only to the sums of the block it took, so the
 * blocks need no lock and are merged after the threads are joined.
 */
#include "advice/PolicyRun.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "advice/Advice.h"
#include "advice/StoppingPolicy.h"
#include "analysis/SequenceEstimate.h"
#include "analysis/SettingDraw.h"

namespace pachislot::advice {
namespace {

// With at most 10^7 days of 256 machines, day streams end below 2^48 + 2.56·10^9. That is under
// 2^50, where the advisor's paths start by default, so the two never share a stream.
constexpr std::uint64_t kDayStreams = std::uint64_t{1} << 48;
constexpr std::uint64_t kMachinesPerDay = 256;
constexpr std::int64_t kMaxDays = 10'000'000;
constexpr int kMaxBlocks = 1024;

struct Machine {
  std::optional<MachinePlay> play;
  int setting = 1;
  std::optional<analysis::SequenceEstimator> reading;
  std::size_t taken = 0;
};

}  // namespace

// The name is left alone, so a result named beforehand can take in the unnamed tallies of the
// blocks.
void PolicyTally::add(const PolicyTally& other) noexcept {
  days += other.days;
  yen += other.yen;
  yenSquares += other.yenSquares;
  games += other.games;
  quits += other.quits;
  moves += other.moves;
  vsAdvisor += other.vsAdvisor;
  vsAdvisorSquares += other.vsAdvisorSquares;
}

PolicyRunOutcome runPolicies(const MachineDescription& machine, const PolicyRunSetup& setup,
                             const std::array<analysis::SettingFigures, kSettingCount>& figures,
                             std::atomic<std::int64_t>* gamesDone) {
  PolicyRunOutcome outcome;
  if (setup.days < 1 || setup.days > kMaxDays) {
    outcome.error = "days must be 1 to 10^7";
    return outcome;
  }
  // A toDay of -1 means the end of the run, so fromDay is then held against days. Equal bounds
  // pass and give an empty part.
  if (setup.fromDay < 0 || setup.toDay < -1 || setup.toDay > setup.days ||
      setup.fromDay > (setup.toDay < 0 ? setup.days : setup.toDay)) {
    outcome.error = "fromDay and toDay must lie in 0..days, in order";
    return outcome;
  }
  if (setup.dayGames < 1 || setup.dayGames > 32767) {
    outcome.error = "dayGames must be 1 to 32767";
    return outcome;
  }
  if (setup.lookGames < 1 || setup.lookGames > setup.dayGames) {
    outcome.error = "lookGames must be 1 to dayGames";
    return outcome;
  }
  if (auto fault = analysis::checkPrior(setup.prior)) {
    outcome.error = "prior: " + *fault;
    return outcome;
  }
  if (setup.policies.empty() && setup.ownPolicies.empty()) {
    outcome.error = "policies: none given";
    return outcome;
  }
  if (setup.threads < 1) {
    outcome.error = "threads must be 1 or more";
    return outcome;
  }

  // The advisor's rule on paths as long as the day (a whole number of looks within 32767).
  PathsSetup paths;
  paths.style = setup.play.style;
  paths.lookGames = setup.lookGames;
  // Rounds up: 6050 games with looks of 100 make 61 looks, so paths of 6100 games. A day of 32767
  // games would need 328 looks, but the min below allows 327, which gives 32700.
  const int looks = (setup.dayGames + setup.lookGames - 1) / setup.lookGames;
  paths.games = std::min(looks, 32767 / setup.lookGames) * setup.lookGames;
  paths.paths = setup.paths;
  paths.readPaths = setup.readPaths;
  paths.seed = setup.seed;
  paths.threads = setup.threads;
  analysis::StopSetup stop;
  stop.fresh = setup.prior;
  stop.moveGames = setup.moveGames;
  stop.exchangeRate = setup.exchangeRate;
  analysis::StopRuleOutcome made = makeStopRule(machine, paths, stop);
  if (made.error) {
    outcome.error = *made.error;
    return outcome;
  }
  const analysis::StopRule& rule = *made.rule;

  // The policies may keep references to the figures and the rule, so both must outlive the
  // workers.
  PolicyContext context{&figures, &rule, setup.lookGames};
  std::vector<std::shared_ptr<const StoppingPolicy>> policies;
  std::optional<std::size_t> advisorAt;
  for (const std::string& name : setup.policies) {
    std::shared_ptr<const StoppingPolicy> policy = makePolicy(name, context);
    if (!policy) {
      outcome.error = "policies: '" + name + "' is no policy";
      return outcome;
    }
    if (name == "advisor") advisorAt = policies.size();
    policies.push_back(std::move(policy));
  }
  for (const auto& own : setup.ownPolicies) {
    if (!own) {
      outcome.error = "ownPolicies: a policy is missing";
      return outcome;
    }
    policies.push_back(own);
  }
  for (std::size_t p = 0; p < policies.size(); ++p) {
    for (std::size_t q = 0; q < p; ++q) {
      if (policies[q]->name() == policies[p]->name()) {
        outcome.error = "policies: '" + policies[p]->name() + "' is given twice";
        return outcome;
      }
    }
  }
  analysis::SequenceOutcome sequence = analysis::SequenceEstimator::create(machine);
  if (sequence.error) {
    outcome.error = *sequence.error;
    return outcome;
  }
  const analysis::SequenceEstimator fresh = std::move(*sequence.estimator);

  const int blocks = static_cast<int>(std::min<std::int64_t>(setup.days, kMaxBlocks));
  // Integer division leaves no gap between blocks: with 3000 days in 1024 blocks, block 0 holds
  // days 0 and 1, block 1 days 2 to 4.
  const auto firstDay = [&](int block) { return setup.days * block / blocks; };
  std::vector<std::vector<PolicyTally>> tallies(static_cast<std::size_t>(blocks),
                                                std::vector<PolicyTally>(policies.size()));
  std::vector<std::array<std::int64_t, kSettingCount>> firsts(static_cast<std::size_t>(blocks));

  // One day under one policy: its yen, games, whether it stopped early, and its moves.
  struct DayEnd {
    std::int64_t yen = 0;
    std::int64_t games = 0;
    bool quit = false;
    std::int64_t moves = 0;
    int firstSetting = 0;
  };
  const auto playDay = [&](std::int64_t day, const StoppingPolicy& policy) {
    DayEnd end;
    const bool reads = policy.readsPosterior();
    Machine m;
    const auto seat = [&](int j, const Purse& purse) {
      UniformRandom stream;
      stream.seed(setup.seed, kDayStreams + static_cast<std::uint64_t>(day) * kMachinesPerDay +
                                  static_cast<std::uint64_t>(j));
      // The setting is drawn before the machine gets the stream, so it depends on seed, day and
      // machine index but not on the policy.
      m.setting = analysis::drawSetting(setup.prior, stream);
      m.play.emplace(machine, setup.play, m.setting, stream, purse);
      if (reads) m.reading = fresh;
      m.taken = 0;
    };
    seat(0, Purse{});
    end.firstSetting = m.setting;
    int left = setup.dayGames;
    int machineIndex = 0;
    while (left > 0) {
      Look look;
      look.gamesPlayed = m.play->games();
      look.gamesLeft = left;
      look.net = m.play->net();
      look.hamari = m.play->hamari();
      look.held = m.play->purse().medals();
      look.setting = m.setting;
      if (reads) {
        const auto log = m.play->log();
        // The log grows with play, so only draws since the last look are added; adding one twice
        // would double its evidence.
        for (; m.taken < log.size(); ++m.taken) {
          if (const auto fault = m.reading->add(log[m.taken])) {
            throw std::runtime_error("a day's draw cannot be read: " + fault->reason);
          }
        }
        look.posterior = posteriorFrom(setup.prior, {}, m.reading->logLikelihood());
      }
      const Decision decision = policy.decide(look);
      if (decision.choice == analysis::Choice::Quit) {
        end.quit = true;
        break;
      }
      if (decision.choice == analysis::Choice::Move) {
        // A move that would use up the day counts as a quit: at a cost of 100, 100 games left end
        // the day, while 101 leave one game on the next machine. The second test keeps the index
        // within 0..255, since 256 would be the next day's first stream.
        if (left <= setup.moveGames || machineIndex == kMostMoves) {
          end.quit = true;
          break;
        }
        left -= setup.moveGames;
        ++machineIndex;
        ++end.moves;
        seat(machineIndex, m.play->purse());
        continue;
      }
      // At least one game is played per pass, so the loop ends, and never more than the day has
      // left: a look of 100 with 30 left plays 30.
      const int games = std::clamp(decision.nextLook, 1, left);
      m.play->play(games);
      left -= games;
      end.games += games;
    }
    end.yen = static_cast<std::int64_t>(m.play->balance());
    return end;
  };

  std::atomic<int> nextBlock{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::string error;
  const auto worker = [&] {
    for (;;) {
      const int block = nextBlock.fetch_add(1, std::memory_order_relaxed);
      if (block >= blocks || failed.load(std::memory_order_relaxed)) return;
      try {
        auto& tally = tallies[static_cast<std::size_t>(block)];
        std::vector<DayEnd> ends(policies.size());
        // Blocks divide the whole run and are then clipped to the part asked for; one lying
        // outside it plays nothing.
        const std::int64_t from = std::max(firstDay(block), setup.fromDay);
        const std::int64_t to =
            std::min(firstDay(block + 1), setup.toDay < 0 ? setup.days : setup.toDay);
        for (std::int64_t day = from; day < to; ++day) {
          if (failed.load(std::memory_order_relaxed)) return;
          std::int64_t games = 0;
          for (std::size_t p = 0; p < policies.size(); ++p) {
            ends[p] = playDay(day, *policies[p]);
            games += ends[p].games;
          }
          // Machine 0 has the same setting under every policy, so the first policy speaks for all.
          // The setup checks guarantee that there is one.
          ++firsts[static_cast<std::size_t>(block)]
                  [static_cast<std::size_t>(ends[0].firstSetting - 1)];
          for (std::size_t p = 0; p < policies.size(); ++p) {
            PolicyTally& t = tally[p];
            const DayEnd& e = ends[p];
            ++t.days;
            t.yen += e.yen;
            t.yenSquares += e.yen * e.yen;
            t.games += e.games;
            t.quits += e.quit ? 1 : 0;
            t.moves += e.moves;
            if (advisorAt) {
              // The difference is taken day by day, so all policies must have finished the day:
              // -3000 yen against the advisor's 1000 adds -4000 here and 16,000,000 to the
              // squares.
              const std::int64_t diff = e.yen - ends[*advisorAt].yen;
              t.vsAdvisor += diff;
              t.vsAdvisorSquares += diff * diff;
            }
          }
          if (gamesDone != nullptr) gamesDone->fetch_add(games, std::memory_order_relaxed);
        }
      } catch (const std::exception& e) {
        const std::lock_guard lock(errorMutex);
        // Only the first failure keeps its message; the other workers see the flag and stop.
        if (!failed.exchange(true)) error = e.what();
      }
    }
  };
  {
    // The threads join at the closing brace, so the error and the sums are read only after every
    // worker has ended. The caller works too, hence one thread fewer is started.
    std::vector<std::jthread> threads;
    const int count = std::min(setup.threads, blocks);
    for (int t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
  }
  if (failed) throw std::runtime_error(error);

  PolicyRunResult result;
  result.advisorRun = advisorAt.has_value();
  result.advisorFreshValue = rule.freshValue(setup.dayGames, 0);
  result.policies.resize(policies.size());
  for (std::size_t p = 0; p < policies.size(); ++p) result.policies[p].name = policies[p]->name();
  for (int b = 0; b < blocks; ++b) {
    for (std::size_t p = 0; p < policies.size(); ++p) {
      result.policies[p].add(tallies[static_cast<std::size_t>(b)][p]);
    }
    for (std::size_t s = 0; s < result.firstSettings.size(); ++s) {
      result.firstSettings[s] += firsts[static_cast<std::size_t>(b)][s];
    }
  }
  outcome.result = std::move(result);
  return outcome;
}

}  // namespace pachislot::advice
