// The store's tests run under a core application (Qt SQL loads its driver through one), with no
// window platform. They never touch the user's folders: the home and data folders are a
// temporary folder of their own, and Qt's standard paths are in their test mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/PrivateHome.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  QTemporaryDir home;
  if (!home.isValid()) {
    return 1;
  }
  pachislot::testing_support::usePrivateHome(home);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pachislot"));
  return RUN_ALL_TESTS();
}
