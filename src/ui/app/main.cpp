// The desktop program: a day at the machine, shown by the main window "メイン" and, opened by
// its start-up, the record window "記録" and the data window "データ". Closing the main window
// ends the program. --help, --version and a bad command line are answered before any window or
// display is opened. The day is kept in the database of days as it is played (DayKeeper); a day
// that was not ended is offered to resume before the windows open. A new day in the same run (one
// whose setting is hidden, for practice) gets windows of its own in the same places (DayHost).
#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "entry/Module1.h"
#include "hall/PolicyFile.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "store/DayStore.h"
#include "ui/app/DayHost.h"
#include "ui/app/PachislotApplication.h"
#include "ui/app/StartupOptions.h"
#include "ui/kept/DayKeeper.h"
#include "ui/play/MainWindow.h"
#include "ui/widgets/ErrorBoundary.h"
#include "ui/widgets/ProgramSettings.h"
#include "ui/widgets/QtWarningSink.h"

int main(int argc, char** argv) {
  const pachislot::StartupOutcome startup =
      pachislot::readStartupOptions({argv + (argc > 0 ? 1 : 0), argv + argc});
  if (startup.exitCode) {
    if (*startup.exitCode == 0) {
      std::cout << startup.text;
    } else {
      std::cerr << "pachislot: " << startup.text << "\n";
    }
    return *startup.exitCode;
  }

  // The hall's policy file is read, and refused with the line and field at fault, before any
  // window or display opens.
  std::optional<pachislot::hall::HallPolicy> hallPolicy;
  if (startup.hall) {
    hallPolicy = pachislot::hall::defaultPolicy();
    if (const auto& file = startup.hallPolicyFile) {
      std::ifstream in(*file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (!in || in.bad()) {
        std::cerr << "pachislot: --hall: '" << *file << "' cannot be read\n";
        return pachislot::StartupOutcome::kExitBadCommandLine;
      }
      const pachislot::Outcome<pachislot::hall::HallPolicy> read =
          pachislot::hall::readPolicy(text.str());
      if (!read) {
        std::cerr << "pachislot: --hall: '" << *file << "' " << read.fault().text() << "\n";
        return pachislot::StartupOutcome::kExitBadCommandLine;
      }
      hallPolicy = read.value();
    }
  }

  pachislot::PachislotApplication app(argc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);

  int exitCode = 0;
  {
    // The kept days and the windows' places: in the folder --data-dir names, else the user's.
    const std::optional<QString> dataDir =
        startup.dataDir ? std::optional<QString>(QString::fromStdString(*startup.dataDir))
                        : std::nullopt;
    // With no home folder the user's folders would be at the root: nothing is kept there (the
    // windows' places in a folder of the run's own), and the player is told where it would be.
    const std::optional<std::string> homeless =
        dataDir ? std::nullopt : pachislot::DayStore::defaultFolderProblem();
    const QTemporaryDir runOnly;
    pachislot::ProgramSettings settings(homeless ? std::optional<QString>(runOnly.path())
                                                 : dataDir);
    pachislot::DayStore store(homeless ? QString()
                                       : dataDir.value_or(pachislot::DayStore::defaultFolder()));
    const pachislot::StoreStatus opened =
        homeless ? pachislot::StoreStatus{pachislot::StoreFault::Failed, *homeless} : store.open();
    pachislot::DayKeeper keeper(&store, &settings, opened);
    // A day that was not ended is offered before any window opens (not in the hall, which
    // leaves it for the next start).
    std::optional<pachislot::DayKeeper::Unended> unended =
        hallPolicy ? std::nullopt : keeper.unendedDay();
    const bool resume =
        unended && pachislot::DayKeeper::askToResume(unended->summary, nullptr, unended->others);
    std::optional<pachislot::DaySummary> previous;
    if (unended && !resume) previous = unended->summary;

    // The day's windows, made anew for each day the player starts (a hidden one), at the pace
    // --speed gives, else the one last chosen, until the player picks another.
    pachislot::DayHost host(pachislot::standardMachine(), keeper, &settings);
    host.setAutoSpeed(settings.startingSpeed(startup.speed));
    if (hallPolicy) {
      host.openHall(*hallPolicy, startup.hallPolicyFile.has_value());
    } else {
      host.open(resume ? std::move(unended) : std::nullopt, previous);  // runs the day's start-up
    }
    pachislot::ErrorBoundary& boundary = pachislot::ErrorBoundary::current();
    exitCode = boundary.ending() ? boundary.exitCode() : pachislot::PachislotApplication::exec();
    keeper.finish();
  }
  pachislot::Module1::setWarningSink(nullptr);
  return exitCode;
}
