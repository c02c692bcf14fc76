/*
 * Checks the command line in one left-to-right pass before Qt sees it. Each turn of the loop
 * handles one argument and moves the index past any value that belongs to it, so that the value is
 * not read as an option. Help, version and the first bad argument return at once with an exit
 * code; a pass that reaches the end leaves the code empty. What is not one of the program's own
 * options is looked up in a table of Qt's, which decides only whether it may pass and whether a
 * value follows.
 */
#include "ui/app/StartupOptions.h"

#include <algorithm>
#include <string_view>

#include "ProgramVersion.h"

namespace pachislot {
namespace {

// An option of Qt's application object, written with one dash or two. A value follows as the
// next argument, or for the few that Qt also reads that way, after '=' in the same argument.
struct QtOption {
  std::string_view name;
  bool takesValue;
  bool joinedValue;  // "-style=Fusion" as well as "-style Fusion"
};

// The options that Qt 6's application objects take out of the command line.
constexpr QtOption kQtOptions[] = {
    // Every window system.
    {"platform", true, false},
    {"platformpluginpath", true, false},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"session", true, false},
    {"qmljsdebugger", true, true},
    {"reverse", false, false},
    {"testability", false, false},
    // Widgets.
    {"style", true, true},
    {"stylesheet", true, true},
    {"widgetcount", false, false},
    // X11.
    {"display", true, false},
    {"geometry", true, false},
    {"title", true, false},
    {"icon", true, false},
    {"name", true, false},
    {"visual", true, false},
    {"nograb", false, false},
    {"dograb", false, false},
};

// Matches the whole name, with the dashes and any '=' part already taken off by the caller; a
// shortened "plat" gives null.
const QtOption* findQtOption(std::string_view name) {
  const auto* found = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                   [name](const QtOption& option) { return option.name == name; });
  return found == std::end(kQtOptions) ? nullptr : found;
}

// Builds a fresh outcome, so options read before the bad argument are dropped. The message has no
// prefix or line end, as main adds both.
StartupOutcome badCommandLine(std::string message) {
  return {StartupOutcome::kExitBadCommandLine, std::move(message), std::nullopt};
}

}  // namespace

// `args` must not hold the program's own name, which would be refused as an unexpected argument.
StartupOutcome readStartupOptions(const std::vector<std::string>& args) {
  constexpr std::string_view kDataDir = "--data-dir";
  StartupOutcome start;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      return {0, startupUsage(), std::nullopt};
    }
    if (arg == "-v" || arg == "--version") {
      return {0, std::string("pachislot ") + kProgramVersion + "\n", std::nullopt};
    }
    // The '=' is part of the test so that a longer name such as --data-dirs does not match and is
    // refused further down.
    if (arg == kDataDir || arg.starts_with(std::string(kDataDir) + "=")) {
      std::string folder;
      if (arg == kDataDir) {
        if (i + 1 == args.size()) {
          return badCommandLine("option '" + arg + "' needs a folder");
        }
        // The next argument is the folder whatever it looks like: `--data-dir --speed` names a
        // folder called --speed.
        folder = args[++i];
      } else {
        folder = arg.substr(kDataDir.size() + 1);
      }
      if (folder.empty()) {
        return badCommandLine("option '" + std::string(kDataDir) + "' needs a folder, not ''");
      }
      start.dataDir = std::move(folder);
      continue;
    }
    if (arg == "--speed" || arg.starts_with("--speed=")) {
      std::string value;
      if (arg == "--speed") {
        if (i + 1 == args.size()) {
          return badCommandLine("option '--speed' needs a value: designed, fast or fastest");
        }
        value = args[++i];
      } else {
        value = arg.substr(std::string_view("--speed=").size());
      }
      const std::optional<AutoSpeed> speed = autoSpeedNamed(value);
      if (!speed) {
        return badCommandLine("option '--speed': '" + value + "' is not designed, fast or fastest");
      }
      start.speed = *speed;
      continue;
    }
    if (arg == "--hall") {
      start.hall = true;
      // The policy file, when the next argument is no option.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        start.hallPolicyFile = args[++i];
      }
      continue;
    }
    // The joined form can name a file that begins with a dash, which the separate form above
    // leaves to be read as an option.
    if (arg.starts_with("--hall=")) {
      std::string file = arg.substr(std::string_view("--hall=").size());
      if (file.empty()) return badCommandLine("option '--hall=' needs a policy file, not ''");
      start.hall = true;
      start.hallPolicyFile = std::move(file);
      continue;
    }
    // A lone "-" and an empty argument are refused here too, so the lines below can count on a
    // dash and at least one more character.
    if (arg.size() < 2 || arg[0] != '-') {
      return badCommandLine("unexpected argument '" + arg + "': the program takes no file");
    }
    std::string_view name(arg);
    // One dash or two come to the same: "-style" and "--style" both leave "style". A bare "--"
    // leaves an empty name, which the table does not hold.
    name.remove_prefix(name.compare(0, 2, "--") == 0 ? 2 : 1);
    const std::size_t equals = name.find('=');
    const QtOption* option = findQtOption(name.substr(0, equals));
    // In "style=Fusion" the '=' is at 5, so "style" is looked up and its joined value passes;
    // "-platform=xcb" is refused because its row allows no joined value.
    if (option == nullptr || (equals != std::string_view::npos && !option->joinedValue)) {
      return badCommandLine("unknown option '" + arg + "' (pachislot --help lists the options)");
    }
    // A joined value is already inside this argument, so only the separate form has a following
    // one to step over.
    if (option->takesValue && equals == std::string_view::npos) {
      if (i + 1 == args.size()) {
        return badCommandLine("option '" + arg + "' needs a value");
      }
      ++i;  // the value is Qt's to read, whatever it looks like
    }
  }
  return start;
}

// The text ends with its own line end because main prints it unchanged.
std::string startupUsage() {
  return "Usage: pachislot [--help | --version] [--data-dir DIR] [--speed SPEED]\n"
         "                [--hall [POLICY-FILE]] [Qt option]...\n"
         "Plays the pachislot machine: the main window \"メイン\" and the record window "
         "\"記録\".\n"
         "\n"
         "  -h, --help        Print this help and exit\n"
         "  -v, --version     Print the program's name and version and exit\n"
         "  --data-dir DIR    Keep the days and the windows' places in DIR (made when missing)\n"
         "                    instead of the user's data and settings folders\n"
         "  --speed SPEED     Pace of auto play at start: designed (the default, a phase a\n"
         "                    millisecond), fast (高速: games in a run each frame) or fastest\n"
         "                    (最速: the windows shown again only now and then)\n"
         "  --hall [FILE]     Start in the hall (ホール): an island of machines to choose\n"
         "                    from, set by the hall's policy FILE (schema\n"
         "                    pachislot-hall-policy), the 通常営業 preset without one\n"
         "\n"
         "Qt's own options are read by the window toolkit, for example:\n"
         "  -platform NAME            window system plugin (xcb, wayland, offscreen)\n"
         "  -display HOST:N           X display to open (X11 only)\n"
         "  -style NAME               widget style (Fusion, Windows)\n"
         "  -qwindowgeometry WxH+X+Y  size and place of the first window\n"
         "\n"
         "Exit codes: 0 closed normally, 1 an error ended the game, 2 bad command line.\n";
}

}  // namespace pachislot
