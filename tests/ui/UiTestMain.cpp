// The windows' tests run inside the program's own application object (its font and error
// boundary), with the program's warning box installed, on the offscreen platform unless told
// otherwise. They never touch the user's folders: the home and data folders are a temporary
// folder of their own, and Qt's standard paths are in their test mode.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "entry/Module1.h"
#include "support/PrivateHome.h"
#include "ui/app/PachislotApplication.h"
#include "ui/widgets/QtWarningSink.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();  // test discovery needs no display
  }
  QTemporaryDir home;
  if (!home.isValid()) {
    return 1;
  }
  pachislot::testing_support::usePrivateHome(home);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  pachislot::PachislotApplication app(argc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);
  const int result = RUN_ALL_TESTS();
  pachislot::Module1::setWarningSink(nullptr);
  return result;
}
