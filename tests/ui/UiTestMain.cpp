// The windows' tests run inside the program's own application object (its font and error
// boundary), with the program's warning box installed, on the offscreen platform unless told
// otherwise. They never touch the user's folders: the home and data folders are a temporary
// folder of their own, and Qt's standard paths are in their test mode.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "entry/Module1.h"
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
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));
  QStandardPaths::setTestModeEnabled(true);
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
