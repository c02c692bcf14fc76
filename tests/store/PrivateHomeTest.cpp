// The store's tests never touch the user's folders: the test program runs in a home of its own,
// and the database's default folder lies inside it.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QString>

#include "store/DayStore.h"

namespace pachislot {
namespace {

TEST(PrivateHomeTest, TheTestsRunInAHomeOfTheirOwnAndTheDaysDefaultFolderLiesInIt) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const QString home = QDir::homePath();
  EXPECT_NE(QDir(home).canonicalPath(), QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath());
  EXPECT_TRUE(DayStore::defaultFolder().startsWith(home + QLatin1Char('/')))
      << DayStore::defaultFolder().toStdString() << " is outside " << home.toStdString();
}

}  // namespace
}  // namespace pachislot
