// The desktop program: the main window "メイン" and, opened by its start-up, the record window
// "記録". Closing the main window ends the program.
#include "entry/Module1.h"
#include "ui/ErrorBoundary.h"
#include "ui/MainWindow.h"
#include "ui/PachislotApplication.h"
#include "ui/QtWarningSink.h"

int main(int argc, char** argv) {
  pachislot::PachislotApplication app(argc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);

  int exitCode = 0;
  {
    pachislot::MainWindow window;
    window.show();  // Form_Load runs first
    pachislot::ErrorBoundary& boundary = pachislot::ErrorBoundary::current();
    exitCode = boundary.ending() ? boundary.exitCode() : pachislot::PachislotApplication::exec();
  }
  pachislot::Module1::setWarningSink(nullptr);
  return exitCode;
}
