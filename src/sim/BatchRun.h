// A batch run: the sessions of every chosen setting split into fixed blocks, the blocks played
// on worker threads, and the block tallies gathered in block order.
//
// Every block of a run draws from a random stream of the seed of its own (blockStream): no two
// blocks share one, whatever their setting and kind, so the figures of game blocks, day blocks
// and the settings of one run are independent. Within a block the sessions follow each other on
// its stream. The blocks depend only on the counts asked for, so a seed gives the same figures
// with any number of threads, and a setting's figures are the same alone as beside others. Memory
// stays flat in the number of games and days: one Day per thread at a time, one tally per
// block, and per setting a count of each different daily balance.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/SequenceEstimate.h"
#include "machine/MachineDescription.h"
#include "sim/BalanceTally.h"
#include "sim/Calibration.h"
#include "sim/GameTally.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// Counted games of one session (the last one of a run may be shorter).
inline constexpr int kSessionGames = 30000;
// At most this many blocks per setting and kind; fewer when there are fewer sessions.
inline constexpr int kMaxBlocks = 1024;

// What a block plays: a share of the counted games, of the days of one setting, or of the days
// whose settings are drawn (--prior), each drawn from the block's stream before it is played.
enum class BlockKind { Games, Days, DrawnDays };

// The stream of `block` (0 .. kMaxBlocks - 1) of `kind` at `setting` (1..6): the block in bits
// 0..39, day blocks with bit 40 set, drawn day blocks with bit 41 (and setting 1, as they belong
// to no setting), the setting less one from bit 44 on. Setting 1 keeps the streams its blocks had
// before the settings had streams of their own. All lie below 2^47, far inside the 63 bits of a
// PCG stream number.
std::uint64_t blockStream(int setting, BlockKind kind, int block) noexcept;

// How `units` counted games (or days) are cut into sessions and blocks.
struct BlockPlan {
  std::int64_t sessions = 0;
  int blocks = 0;

  static BlockPlan forSessions(std::int64_t sessions);
  // The first session of `block`; block `blocks` gives `sessions`.
  std::int64_t firstSession(int block) const noexcept;
};

// The figures of one setting.
struct SettingResult {
  int setting = 1;

  std::int64_t gamesAsked = 0;
  BlockPlan gamePlan;
  GameTally games;
  std::vector<std::int64_t> blockMedalsIn;  // per block, for the confidence intervals
  std::vector<std::int64_t> blockMedalsOut;
  std::vector<std::int64_t> blockGames;
  std::vector<std::int64_t> blockBigs;
  std::vector<std::int64_t> blockRegs;

  std::int64_t daysAsked = 0;  // with drawn settings, the days drawn at this one
  int dayGames = 0;
  BlockPlan dayPlan;  // with drawn settings, the plan of all the days, whatever their setting
  GameTally days;
  std::vector<std::int64_t> dayBlockMedalsIn;
  std::vector<std::int64_t> dayBlockMedalsOut;
  BalanceTally dayBalances;  // the days' balances in yen; days with no balance left out
  std::int64_t daysWithoutBalance = 0;
  CalibrationTally calibration;  // every day estimated, when the run estimates
};

// What a block of days played at one setting.
struct DayShare {
  GameTally tally;
  std::int64_t daysWithoutBalance = 0;
  CalibrationTally calibration;
};

// What one block (job) of a run played: a block of games or days at one setting, or a block of
// drawn days with its share of each setting (six shares, in order 1..6).
struct JobOutcome {
  GameTally tally;
  std::int64_t daysWithoutBalance = 0;
  std::optional<CalibrationTally> calibration;  // when the run estimates its days
  std::vector<DayShare> drawn;
};

// What a part of a run played: its blocks' outcomes in order and, per setting of the run (in
// the run's order), the days' balances, which add up in any grouping.
struct PlayedPart {
  std::vector<JobOutcome> jobs;
  std::vector<BalanceTally> balances;
};

class BatchRun {
 public:
  // Plays `machine`, which must outlive the run (as must `estimate`). With `estimate` (the
  // analysis of the run's play style), every day of the run is estimated from its own counts and
  // from its own game log into its setting's calibration tally, with the weights the days are
  // drawn from as the prior (uniform when they are not drawn); a machine whose log the sequence
  // estimate cannot follow raises std::invalid_argument with why, and so do drawn days without
  // the six settings in order 1..6.
  BatchRun(const MachineDescription& machine, const SimulateOptions& options,
           const analysis::AnalysisOutcome* estimate = nullptr);

  // Counted games the whole run plays, days included.
  std::int64_t totalGames() const noexcept;

  // Plays every block. `gamesDone`, when given, grows by the counted games of each session as
  // it ends (for a progress display on another thread). A failure in a worker stops the run and
  // is raised here as std::runtime_error.
  std::vector<SettingResult> run(std::atomic<std::int64_t>* gamesDone = nullptr) const;

  // The blocks of the run, in the order they are gathered, and those of part `part` (1..of) of
  // `of` parts: [first, last).
  std::size_t jobCount() const;
  std::pair<std::size_t, std::size_t> jobsOfPart(std::int64_t part, std::int64_t of) const;
  // Plays blocks [first, last) as run() does.
  PlayedPart play(std::size_t first, std::size_t last,
                  std::atomic<std::int64_t>* gamesDone = nullptr) const;
  // The figures from every block's outcome, in order, and the balances of every setting: what
  // run() gives when the parts are those of one run.
  std::vector<SettingResult> gather(const std::vector<JobOutcome>& jobs,
                                    const std::vector<BalanceTally>& balances) const;

 private:
  struct Job {
    std::size_t settingIndex;
    BlockKind kind;
    int block;
  };
  struct Layout {
    std::vector<SettingResult> results;  // with their plans, before any block is gathered
    std::vector<Job> jobs;
    BlockPlan drawnPlan;
  };
  Layout layout() const;

  const MachineDescription& m_machine;
  SimulateOptions m_options;
  const analysis::AnalysisOutcome* m_pEstimate;
  std::optional<analysis::SequenceEstimator> m_sequence;  // the estimator each day starts with
};

}  // namespace pachislot::sim
