// The part of a run that `--shard K/N` plays, as the document it prints and `merge` reads back:
// the command line it was run with, which part of how many it is, and the tallies of its blocks
// exactly (every double written so that it reads back to the same bits), so that the parts put
// together give the run's figures to the last bit. A part of a hall run also carries the policy
// it played, so that a merge does not depend on the file it was read from.
//
// Ownership: plain values and functions. Threads: any.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advice/AdviceCalibration.h"
#include "advice/PolicyRun.h"
#include "runtime/Outcome.h"
#include "sim/BatchRun.h"
#include "sim/HallRun.h"
#include "sim/ReportText.h"

namespace pachislot::sim {

inline constexpr const char* kPartKind = "pachislot-sim part";
inline constexpr int kPartVersion = 1;

struct RunPart {
  std::vector<std::string> args;  // the run's command line, --shard included
  std::int64_t part = 1;
  std::int64_t of = 1;
  std::int64_t first = 0;  // its first block (job) in the run's order
  // A hall run's part: its policy's text and its blocks' tallies.
  std::optional<std::string> policy;
  std::vector<HallBlockTally> hall;
  // A run of games and days: its blocks' outcomes and its balances per setting; the first part
  // of an estimating run also the advice's calibration, which plays days of its own.
  std::optional<PlayedPart> played;
  std::optional<advice::AdviceCalibrationTally> adviceCalibration;
  // A run of stopping policies (--policy): the sums of its days (first = its first day).
  std::optional<advice::PolicyRunResult> policies;
};

Json partDocument(const RunPart& part);
// A document of partDocument; a fault says what is wrong with it.
Outcome<RunPart> readPart(std::string_view text);

}  // namespace pachislot::sim
