// The desktop program's own command line, read before the application object exists, so that
// --help, --version and a bad command line are answered without a display. --data-dir DIR (or
// --data-dir=DIR) names the folder of the kept days and the remembered windows instead of the
// user's own, as a separate player would have; the last one given counts. --speed sets the pace
// of auto play at start (designed, fast or fastest; the designed pace by default, the last one
// given counts). Qt's own options (the window system, style, display and window options that the
// application object reads and takes out of the command line) are let through for it; any other
// argument is refused with exit code 2 rather than ignored. --hall [POLICY-FILE] starts in the
// hall, the file being the next argument when it is no option.
//
// Ownership: plain values in, a plain value out; nothing is kept. Pure and thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/widgets/AutoSpeed.h"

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
  // The folder --data-dir named, as given; none for the user's own folders.
  std::optional<std::string> dataDir;
  // The pace of auto play the windows start with (--speed); none when not given, and the pace
  // the player last chose is taken (ProgramSettings::startingSpeed).
  std::optional<AutoSpeed> speed = std::nullopt;
  // --hall: start in the hall, its policy read from the file named after it (none: the
  // 通常営業 preset). The file is read by the program, not here.
  bool hall = false;
  std::optional<std::string> hallPolicyFile = std::nullopt;
};

// Reads the arguments that follow the program name, left to right: the first --help, --version
// or bad argument decides.
StartupOutcome readStartupOptions(const std::vector<std::string>& args);

// The usage that --help prints.
std::string startupUsage();

}  // namespace pachislot
