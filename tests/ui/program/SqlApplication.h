// Qt SQL loads its driver through the application object: the tests that read the program's
// database with a connection of their own make one first, once for the test program.
#pragma once

#include <QCoreApplication>

namespace pachislot::programtest {

inline void needApplication() {
  static int argc = 1;
  static char name[] = "ui_program_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() != nullptr ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

}  // namespace pachislot::programtest
