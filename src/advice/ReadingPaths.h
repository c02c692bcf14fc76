// The stopping rule's kept model, played: days at each of the six settings played from the
// machine's reset by the program's own machine (MachinePlay), each read draw by draw by the
// sequence estimate, with its six log-likelihoods, net medals and lowest net medals noted at every
// look (analysis::ReadingPaths). Path k of setting s plays PCG stream streamBase + s · 2^20 + k of
// the seed, so the paths are the same whoever asks and on any number of threads.
//
// Cost: 6 × paths days of `games` counted games, the first readPaths of each setting read; the
// standard 6 × 256 days of 6000 games take about half a second on one core.
// Ownership: the paths come back shared and are read only from then on. Threads: `threads`
// workers of its own, joined before it returns; blocking.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "advice/MachinePlay.h"
#include "analysis/StopRule.h"
#include "machine/MachineDescription.h"

namespace pachislot::advice {

struct PathsSetup {
  PlayStyle style;
  int games = 6000;     // counted games of every path, a whole number of looks, up to 32767
  int lookGames = 100;  // counted games from one look to the next
  int paths = 256;      // per setting
  int readPaths = 64;   // of them, read by the sequence estimate
  std::uint64_t seed = 1;
  std::uint64_t streamBase = std::uint64_t{1} << 50;
  int threads = 1;
};

struct PathsOutcome {
  std::optional<std::string> error;  // names the bad field
  std::shared_ptr<const analysis::ReadingPaths> paths;
};

PathsOutcome playPaths(const MachineDescription& machine, const PathsSetup& setup);

// The kept paths and the rule solved on them, for `setup` (its style) and `stop` (the hall's
// prior, the move's cost and the exchange rate).
analysis::StopRuleOutcome makeStopRule(const MachineDescription& machine, const PathsSetup& setup,
                                       const analysis::StopSetup& stop);

}  // namespace pachislot::advice
