// The desktop program's own command line, read before the application object exists, so that
// --help, --version and a bad command line are answered without a display. --speed sets the pace
// of auto play at start (designed, fast or fastest; the designed pace by default). Qt's own options
// (the window system, style, display and window options that the application object reads and takes
// out of the command line) are let through for it; any other argument is refused with exit code
// 2 rather than ignored.
//
// Ownership: plain values in, a plain value out; nothing is kept. Pure and thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/AutoSpeed.h"

namespace pachislot {

struct StartupOutcome {
  // Exit code for a bad command line.
  static constexpr int kExitBadCommandLine = 2;

  // Empty: start the program. Otherwise exit at once with this code: 0 after --help or
  // --version (`text` is the usage or the name and version, for standard output),
  // kExitBadCommandLine for a bad command line (`text` is a one-line message that names the
  // argument, for standard error).
  std::optional<int> exitCode;
  std::string text;
  // The pace of auto play the windows start with (--speed).
  AutoSpeed speed = AutoSpeed::Designed;
};

// Reads the arguments that follow the program name, left to right: the first --help, --version
// or bad argument decides.
StartupOutcome readStartupOptions(const std::vector<std::string>& args);

// The usage that --help prints.
std::string startupUsage();

}  // namespace pachislot
