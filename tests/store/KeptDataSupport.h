// Helpers of the tests that read and make databases of kept days: a file's bytes, a connection
// of the test's own beside the store's, and a database as the first version of the schema made
// it, built from tests/store/data/days-v1.sql.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pachislot {

inline QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A connection of the test's own to a database file, beside the store's.
class OwnConnection {
 public:
  explicit OwnConnection(const QString& path) : m_name(QStringLiteral("test-%1").arg(++s_count)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    m_bOpen = db.open();
  }
  ~OwnConnection() {
    {
      QSqlDatabase db = QSqlDatabase::database(m_name, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
  }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;

  bool open() const { return m_bOpen; }
  // Runs statements; the first that fails is returned with its error, empty when all ran.
  QString exec(const QStringList& statements) {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    for (const QString& statement : statements) {
      if (!query.exec(statement))
        return statement + QStringLiteral(": ") + query.lastError().text();
    }
    return {};
  }
  QVariant value(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.exec(sql) || !query.next()) return {};
    return query.value(0);
  }

 private:
  static inline int s_count = 0;
  QString m_name;
  bool m_bOpen = false;
};

// The v1 database of tests/store/data/days-v1.sql, made in `path` statement by statement.
inline void makeVersion1Database(const QString& path) {
  const QByteArray script = readAll(QStringLiteral(PACHISLOT_STORE_TEST_DATA_DIR "/days-v1.sql"));
  ASSERT_FALSE(script.isEmpty());
  QStringList statements;
  QString current;
  for (const QString& line : QString::fromUtf8(script).split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("--"))) continue;
    current += line + QLatin1Char('\n');
    if (line.trimmed().endsWith(QLatin1Char(';'))) {
      statements << current.trimmed().chopped(1);
      current.clear();
    }
  }
  OwnConnection db(path);
  ASSERT_TRUE(db.open());
  ASSERT_EQ(db.exec(statements), QString());
}

}  // namespace pachislot
