// Stopping policies measured on the same days: every day of the run is played once under each
// policy, on the same random streams. A day's first machine is drawn from the hall's prior and
// played on stream s0 of the day; a policy that stops leaves the rest of that stream unplayed,
// and the j-th move of any policy sits at the day's machine j, whose setting is drawn from the
// prior and whose games are played on a stream of its own, the same for every policy that gets
// there. The purse goes along: money and medals (the credit into the tray) from one machine to the
// next. A day's yen is the main window's balance at its end (nothing played: 0).
//
// Streams: machine j (0..255) of day d plays PCG stream 2^48 + 256 d + j of the seed, drawing its
// setting as its first value; the advisor's kept paths play streams of their own (PathsSetup).
// The days are split into blocks (at most 1024) taken by the workers through an atomic index;
// each block's sums are whole numbers of yen and games, so the totals are the same for any number
// of threads.
//
// Ownership: the description must outlive the run. Threads: `threads` workers of its own, joined
// before run() returns; a failure in one stops the run and is raised as std::runtime_error.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/MachinePlay.h"
#include "advice/ReadingPaths.h"
#include "advice/StoppingPolicy.h"
#include "analysis/Analysis.h"
#include "analysis/SettingEstimate.h"
#include "machine/MachineDescription.h"

namespace pachislot::advice {

inline constexpr int kMostMoves = 255;  // moves a day may make

struct PolicyRunSetup {
  std::int64_t days = 1000;  // 1..10^7
  int dayGames = 6000;       // counted games a day offers, 1..32767
  analysis::Prior prior = analysis::kUniformPrior;
  PlaySetup play;
  double exchangeRate = 7.0;  // the number of play.exchangeRate
  int moveGames = 100;        // what a move costs, in counted games of the day
  int lookGames = 100;        // counted games between two looks of ev and the advisor
  std::vector<std::string> policies{"play-on",    "ev",      "behind-1000",
                                    "hamari-800", "advisor", "oracle"};
  // Policies of the caller's own, played after the named ones (their names must differ from
  // theirs); each must be safe to decide on several threads at once.
  std::vector<std::shared_ptr<const StoppingPolicy>> ownPolicies;
  std::uint64_t seed = 1;
  int threads = 1;
  int paths = 256;  // the advisor's kept paths per setting (PathsSetup)
  int readPaths = 64;
  // Only the days [fromDay, toDay) of the run (a part of it, `--shard`; toDay -1: to its end),
  // each on its own streams as in the whole run, so that the parts' sums add up to the run's.
  std::int64_t fromDay = 0;
  std::int64_t toDay = -1;
};

// One policy's sums over the days, in whole yen and games.
struct PolicyTally {
  std::string name;
  std::int64_t days = 0;
  std::int64_t yen = 0;         // summed
  std::int64_t yenSquares = 0;  // of each day's yen, summed
  std::int64_t games = 0;       // counted games played
  std::int64_t quits = 0;       // days stopped before their games ran out (not played included)
  std::int64_t moves = 0;
  // This policy's yen less the advisor's, day by day (when the advisor is among the policies).
  std::int64_t vsAdvisor = 0;
  std::int64_t vsAdvisorSquares = 0;

  void add(const PolicyTally& other) noexcept;
};

struct PolicyRunResult {
  std::vector<PolicyTally> policies;  // in the order asked
  bool advisorRun = false;
  std::array<std::int64_t, kSettingCount> firstSettings{};  // days by their first machine's setting
  double advisorFreshValue = 0.0;  // the rule's value of a fresh machine for a whole day
};

struct PolicyRunOutcome {
  std::optional<std::string> error;  // names the bad field
  std::optional<PolicyRunResult> result;
};

// `figures` are the six settings' at the style played (for ev). `gamesDone`, when given, grows by
// each day's counted games under every policy as it ends.
PolicyRunOutcome runPolicies(const MachineDescription& machine, const PolicyRunSetup& setup,
                             const std::array<analysis::SettingFigures, kSettingCount>& figures,
                             std::atomic<std::int64_t>* gamesDone = nullptr);

}  // namespace pachislot::advice
