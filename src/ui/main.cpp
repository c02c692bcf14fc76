// The desktop program: a day at the machine, shown by the main window "メイン" and, opened by
// its start-up, the record window "記録" and the data window "データ". Closing the main window
// ends the program. --help, --version and a bad command line are
// answered before any window or display is opened.
#include <iostream>
#include <memory>

#include "entry/Module1.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "ui/ErrorBoundary.h"
#include "ui/MainWindow.h"
#include "ui/PachislotApplication.h"
#include "ui/QtWarningSink.h"
#include "ui/StartupOptions.h"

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

  pachislot::PachislotApplication app(argc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);

  int exitCode = 0;
  {
    pachislot::MainWindow window(std::make_unique<pachislot::Day>(pachislot::standardMachine()));
    window.show();  // the day's start-up (Form_Load) runs first
    pachislot::ErrorBoundary& boundary = pachislot::ErrorBoundary::current();
    exitCode = boundary.ending() ? boundary.exitCode() : pachislot::PachislotApplication::exec();
  }
  pachislot::Module1::setWarningSink(nullptr);
  return exitCode;
}
