// The home and data folders of a test program moved into a temporary folder of its own, and Qt's
// standard paths put in their test mode, so that no test touches the user's folders. Called
// before the application object is made.
//
// Ownership: the folder is the caller's and must outlive the tests. Threads: the main thread,
// before any other.
#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace pachislot::testing_support {

inline void usePrivateHome(const QTemporaryDir& home) {
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));
  QStandardPaths::setTestModeEnabled(true);
}

}  // namespace pachislot::testing_support
