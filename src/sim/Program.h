// The batch simulator as a program: its arguments in, its report out, its exit code back. main()
// hands over the arguments and the standard streams and closes stdout; tests run it in-process.
//
// Exit codes: 0 done, kExitUsage (2) for a bad command line or input file, 1 for a run that could
// not finish (a report that could not be written included). Every message is one line on `err`
// beginning "pachislot-sim: ".
//
// Ownership: the streams are the caller's; `out` is flushed, not closed. Threads: the run uses
// its own worker threads and returns when they have ended.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "machine/MachineDescription.h"

namespace pachislot::sim {

// Plays, solves and reports `machine`.
int runProgram(const MachineDescription& machine, const std::vector<std::string>& args,
               std::FILE* out, std::FILE* err);

}  // namespace pachislot::sim
