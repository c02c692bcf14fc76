// The windows' tests run inside the program's own application object (its font and error
// boundary), with the program's warning box installed, on the offscreen platform unless told
// otherwise.
#include <gtest/gtest.h>

#include "entry/Module1.h"
#include "ui/PachislotApplication.h"
#include "ui/QtWarningSink.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();  // test discovery needs no display
  }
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
