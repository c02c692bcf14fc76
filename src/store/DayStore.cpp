#include "store/DayStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <atomic>
#include <initializer_list>

namespace pachislot {

namespace {

// SQLite's primary result codes that the store tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqlitePerm = 3;
constexpr int kSqliteNotADb = 26;

// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: 16 bytes

// One step of the schema: the statements that bring version `to - 1` to `to`, the last of which
// records the new version.
struct Migration {
  int to;
  std::initializer_list<const char*> statements;
};

// Version 1: the days, their records, series and states. Version 2: the estimate at a day's last
// commit. Version 3: the record of practice, one row per hidden day guessed, which outlives its
// day (a day taken out of the file leaves its practice row, no longer tied to a day), and what a
// hidden day's setting was drawn from. Version 4: the prior of a day's estimate at its last
// commit (NULL for a day kept before). Steps are never changed once released; a change is a new
// step.
const Migration kMigrations[] = {
    {1,
     {"CREATE TABLE days ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " started_at TEXT NOT NULL,"
      " saved_at TEXT NOT NULL,"
      " ended_at TEXT,"
      " setting INTEGER NOT NULL CHECK (setting BETWEEN 1 AND 6),"
      " hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),"
      " stop_rate INTEGER NOT NULL,"
      " hazushi INTEGER,"
      " exchange_rate REAL,"
      " games INTEGER NOT NULL DEFAULT 0,"
      " bigs INTEGER NOT NULL DEFAULT 0,"
      " regs INTEGER NOT NULL DEFAULT 0,"
      " net_medals INTEGER NOT NULL DEFAULT 0,"
      " money_spent INTEGER NOT NULL DEFAULT 0,"
      " balance INTEGER)",
      "CREATE TABLE bonuses ("
      " day_id INTEGER NOT NULL REFERENCES days(id) ON DELETE CASCADE,"
      " seq INTEGER NOT NULL,"
      " gold INTEGER NOT NULL,"
      " tounyu INTEGER NOT NULL,"
      " hamari INTEGER NOT NULL,"
      " s_counter INTEGER NOT NULL,"
      " is_big INTEGER NOT NULL CHECK (is_big IN (0, 1)),"
      " games INTEGER NOT NULL,"
      " jacs INTEGER NOT NULL,"
      " medals INTEGER NOT NULL,"
      " PRIMARY KEY (day_id, seq)) WITHOUT ROWID",
      "CREATE TABLE day_series ("
      " day_id INTEGER PRIMARY KEY REFERENCES days(id) ON DELETE CASCADE,"
      " stride INTEGER NOT NULL CHECK (stride >= 1),"
      " points BLOB NOT NULL,"
      " markers BLOB NOT NULL)",
      "CREATE TABLE day_state ("
      " day_id INTEGER PRIMARY KEY REFERENCES days(id) ON DELETE CASCADE,"
      " state TEXT NOT NULL)",
      "PRAGMA application_id = 1347636308",  // kApplicationId
      "PRAGMA user_version = 1"}},
    {2,
     {"ALTER TABLE days ADD COLUMN estimate_1 REAL", "ALTER TABLE days ADD COLUMN estimate_2 REAL",
      "ALTER TABLE days ADD COLUMN estimate_3 REAL", "ALTER TABLE days ADD COLUMN estimate_4 REAL",
      "ALTER TABLE days ADD COLUMN estimate_5 REAL", "ALTER TABLE days ADD COLUMN estimate_6 REAL",
      "PRAGMA user_version = 2"}},
    {3,
     {"CREATE TABLE practice ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " day_id INTEGER REFERENCES days(id) ON DELETE SET NULL,"
      " started_at TEXT NOT NULL,"
      " answered_at TEXT NOT NULL,"
      " games INTEGER NOT NULL,"
      " bigs INTEGER NOT NULL,"
      " regs INTEGER NOT NULL,"
      " net_medals INTEGER NOT NULL,"
      " setting INTEGER NOT NULL CHECK (setting BETWEEN 1 AND 6),"
      " guess TEXT NOT NULL CHECK (guess IN ('1', '2', '3', '4', '5', '6', 'low', 'high')),"
      " weights TEXT NOT NULL,"
      " estimate_1 REAL, estimate_2 REAL, estimate_3 REAL,"
      " estimate_4 REAL, estimate_5 REAL, estimate_6 REAL,"
      " most_likely INTEGER CHECK (most_likely BETWEEN 1 AND 6))",
      "CREATE INDEX practice_day ON practice (day_id)",
      "ALTER TABLE days ADD COLUMN drawn_from TEXT", "PRAGMA user_version = 3"}},
    {4, {"ALTER TABLE days ADD COLUMN prior TEXT", "PRAGMA user_version = 4"}},
};
static_assert(DayStore::kApplicationId == 1347636308, "the mark written by the first step");

int primaryCode(const QSqlError& error) {
  bool number = false;
  const int code = error.nativeErrorCode().toInt(&number);
  return number ? (code & 0xFF) : -1;
}

std::string text(const QString& value) {
  return value.toStdString();
}

StoreStatus failure(const QSqlError& error) {
  const std::string detail =
      text(error.databaseText().isEmpty() ? error.text() : error.databaseText());
  switch (primaryCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked:
      return {StoreFault::Locked, detail};
    case kSqliteReadOnly:
    case kSqlitePerm:
      return {StoreFault::ReadOnly, detail};
    case kSqliteFull:
      return {StoreFault::Full, detail};
    case kSqliteCorrupt:
    case kSqliteNotADb:
      return {StoreFault::Corrupt, detail};
    case kSqliteCantOpen:
    default:
      return {StoreFault::Failed, detail};
  }
}

// Runs one statement with its bound values in order.
StoreStatus run(QSqlQuery& query, const char* sql, std::initializer_list<QVariant> values = {}) {
  if (!query.prepare(QString::fromUtf8(sql))) return failure(query.lastError());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) return failure(query.lastError());
  return StoreStatus::done();
}

QVariant optionalInt(const std::optional<std::int64_t>& value) {
  return value ? QVariant(static_cast<qlonglong>(*value))
               : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant optionalReal(const std::optional<double>& value) {
  return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// A posterior of the six settings kept as six REAL columns: all six null when there is none.
using KeptPosterior = std::optional<std::array<double, kKeptSettings>>;

void appendPosterior(std::vector<QVariant>& values, const KeptPosterior& posterior) {
  for (std::size_t s = 0; s < kKeptSettings; ++s) {
    values.push_back(
        optionalReal(posterior ? std::optional<double>((*posterior)[s]) : std::nullopt));
  }
}

// The posterior in the six columns from `first` on; none when the first of them is null.
KeptPosterior readPosterior(const QSqlQuery& query, int first) {
  if (query.value(first).isNull()) return std::nullopt;
  std::array<double, kKeptSettings> posterior{};
  for (std::size_t s = 0; s < kKeptSettings; ++s) {
    posterior[s] = query.value(first + static_cast<int>(s)).toDouble();
  }
  return posterior;
}

QByteArray bytes(const std::string& packed) {
  return QByteArray(packed.data(), static_cast<qsizetype>(packed.size()));
}

std::atomic<int> s_connections{0};

}  // namespace

QString DayStore::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

DayStore::DayStore(QString folder)
    : m_folder(std::move(folder)),
      m_connection(QStringLiteral("pachislot-days-%1").arg(++s_connections)) {}

DayStore::~DayStore() {
  close();
}

QString DayStore::filePath() const {
  return QDir(m_folder).filePath(QString::fromUtf8(kFileName));
}

QSqlDatabase DayStore::database() const {
  return QSqlDatabase::database(m_connection, false);
}

void DayStore::closeConnection() {
  if (QSqlDatabase::contains(m_connection)) {
    {
      QSqlDatabase db = database();
      db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
  }
  m_bOpen = false;
}

void DayStore::close() {
  closeConnection();
  m_pLock.reset();
}

StoreStatus DayStore::open() {
  close();
  m_setAside.clear();
  if (m_folder.isEmpty()) return {StoreFault::Failed, "no folder for the kept days"};
  if (!QDir().mkpath(m_folder)) {
    return {StoreFault::ReadOnly, "cannot make the folder " + text(m_folder)};
  }
  m_pLock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QString::fromUtf8(kLockName)));
  // A lock left by a program that was killed names a process that is gone: tryLock takes it.
  m_pLock->setStaleLockTime(0);
  if (!m_pLock->tryLock(0)) {
    const QLockFile::LockError error = m_pLock->error();
    qint64 pid = 0;
    QString host;
    QString app;
    m_pLock->getLockInfo(&pid, &host, &app);
    m_pLock.reset();
    if (error == QLockFile::LockFailedError) {
      return {StoreFault::Locked, "kept by process " + std::to_string(pid) + " on " + text(host)};
    }
    if (error == QLockFile::PermissionError) {
      return {StoreFault::ReadOnly, "cannot write in " + text(m_folder)};
    }
    return {StoreFault::Failed, "cannot lock " + text(m_folder)};
  }

  StoreStatus status = openFile();
  if (status.fault() == StoreFault::Corrupt) {
    const StoreStatus restarted = setAsideAndRestart();
    if (!restarted.ok()) {
      close();
      return restarted;
    }
    return status;  // open again, on a new file; the caller tells the player where the old one went
  }
  if (!status.ok()) close();
  return status;
}

// Opens the file (making it when missing) and brings it to this version. Corrupt when the file
// is no sound database of days.
StoreStatus DayStore::openFile() {
  const QString path = filePath();
  QFileInfo info(path);
  if (info.exists() && info.size() > 0) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {StoreFault::ReadOnly, "cannot read " + text(path)};
    const QByteArray head = file.read(sizeof kSqliteHeader);
    if (head != QByteArray(kSqliteHeader, sizeof kSqliteHeader)) {
      return {StoreFault::Corrupt, "not a database: " + text(path)};
    }
  }

  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) return failure(db.lastError());
  }
  QSqlQuery query(database());
  // A damaged file shows at its first read, or in the check of every page's structure.
  if (!query.exec(QStringLiteral("PRAGMA quick_check"))) return failure(query.lastError());
  if (!query.next() || query.value(0).toString() != QStringLiteral("ok")) {
    return {StoreFault::Corrupt, "the check of " + text(path) + " failed"};
  }
  query.finish();
  const StoreStatus migrated = migrate();
  if (!migrated.ok()) return migrated;
  m_bOpen = true;
  return StoreStatus::done();
}

StoreStatus DayStore::migrate() {
  QSqlQuery query(database());
  auto number = [&query](const char* sql) -> std::optional<qlonglong> {
    if (!query.exec(QString::fromUtf8(sql)) || !query.next()) return std::nullopt;
    const qlonglong value = query.value(0).toLongLong();
    query.finish();  // a statement left open would hold its read transaction
    return value;
  };
  const auto version = number("PRAGMA user_version");
  const auto applicationId = number("PRAGMA application_id");
  const auto tables = number("SELECT count(*) FROM sqlite_master");
  if (!version || !applicationId || !tables) return failure(query.lastError());
  // Someone else's database, or one whose mark was lost: it is not written over.
  if ((*version == 0 && *tables > 0) || (*version > 0 && *applicationId != kApplicationId)) {
    return {StoreFault::Corrupt, "not a database of days: " + text(filePath())};
  }
  if (*version > kSchemaVersion) {
    return {StoreFault::TooNew, "schema version " + std::to_string(*version) +
                                    " (this program "
                                    "writes " +
                                    std::to_string(kSchemaVersion) + ")"};
  }

  // From here on the file is ours to write.
  for (const char* setting :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"}) {
    if (!query.exec(QString::fromUtf8(setting))) return failure(query.lastError());
  }
  bool stepped = false;
  for (const Migration& step : kMigrations) {
    if (step.to <= *version) continue;
    stepped = true;
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return failure(query.lastError());
    for (const char* statement : step.statements) {
      if (!query.exec(QString::fromUtf8(statement))) {
        const StoreStatus failed = failure(query.lastError());
        query.exec(QStringLiteral("ROLLBACK"));
        return failed;
      }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
      const StoreStatus failed = failure(query.lastError());
      query.exec(QStringLiteral("ROLLBACK"));
      return failed;
    }
  }
  if (!stepped) {
    // Nothing to change: make sure the file may be written before the day counts on it, by
    // writing its version (this one) again: a file opened read-only refuses that, not an empty
    // transaction.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return failure(query.lastError());
    const Migration& last = *(std::end(kMigrations) - 1);  // its last statement sets the version
    if (!query.exec(QString::fromUtf8(*(last.statements.end() - 1))) ||
        !query.exec(QStringLiteral("COMMIT"))) {
      const StoreStatus failed = failure(query.lastError());
      query.exec(QStringLiteral("ROLLBACK"));
      return failed;
    }
  }
  return StoreStatus::done();
}

// Puts the damaged file (with its -wal and -shm) aside under a name not taken yet and opens a
// new database in its place.
StoreStatus DayStore::setAsideAndRestart() {
  closeConnection();
  const QString path = filePath();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QStringLiteral(".damaged-") + stamp;
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));
       ++n) {
    aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
  }
  if (QFileInfo::exists(path) && !QFile::rename(path, aside)) {
    return {StoreFault::ReadOnly, "cannot put the damaged " + text(path) + " aside"};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    const QString from = path + QString::fromUtf8(companion);
    if (QFileInfo::exists(from)) QFile::rename(from, aside + QString::fromUtf8(companion));
  }
  m_setAside = aside;
  StoreStatus status = openFile();
  if (!status.ok()) closeConnection();
  return status;
}

StoreStatus DayStore::listDays(std::vector<DaySummary>& days) const {
  days.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  query.setForwardOnly(true);
  const StoreStatus status =
      run(query,
          "SELECT id, started_at, saved_at, ended_at, setting, hidden, stop_rate, hazushi,"
          " exchange_rate, games, bigs, regs, net_medals, money_spent, balance, estimate_1,"
          " estimate_2, estimate_3, estimate_4, estimate_5, estimate_6,"
          " EXISTS (SELECT 1 FROM practice WHERE practice.day_id = days.id), drawn_from, prior"
          " FROM days ORDER BY id DESC");
  if (!status.ok()) return status;
  while (query.next()) {
    DaySummary day;
    day.id = query.value(0).toLongLong();
    day.startedAt = text(query.value(1).toString());
    day.savedAt = text(query.value(2).toString());
    if (!query.value(3).isNull()) day.endedAt = text(query.value(3).toString());
    day.style.setting = query.value(4).toInt();
    day.style.hidden = query.value(5).toInt() != 0;
    day.style.stopRate = query.value(6).toInt();
    if (!query.value(7).isNull()) day.style.hazushi = query.value(7).toInt();
    if (!query.value(8).isNull()) day.style.exchangeRate = query.value(8).toDouble();
    day.games = query.value(9).toLongLong();
    day.bigs = query.value(10).toLongLong();
    day.regs = query.value(11).toLongLong();
    day.netMedals = query.value(12).toLongLong();
    day.moneySpent = query.value(13).toLongLong();
    if (!query.value(14).isNull()) day.balance = query.value(14).toLongLong();
    day.estimate = readPosterior(query, 15);
    day.answered = query.value(21).toInt() != 0;
    if (!query.value(22).isNull()) {
      day.drawnFrom = readWeightsText(text(query.value(22).toString()));
      if (!day.drawnFrom) {
        return {StoreFault::Corrupt,
                "the weights of day " + std::to_string(day.id) + " are damaged"};
      }
    }
    if (!query.value(23).isNull()) {
      day.prior = text(query.value(23).toString());
      if (!day.prior->empty() && !readWeightsText(*day.prior)) {
        return {StoreFault::Corrupt, "the prior of day " + std::to_string(day.id) + " is damaged"};
      }
    }
    days.push_back(std::move(day));
  }
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

StoreStatus DayStore::readBonuses(std::int64_t dayId, std::vector<KeptBonus>& bonuses) const {
  bonuses.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  query.setForwardOnly(true);
  const StoreStatus status =
      run(query,
          "SELECT gold, tounyu, hamari, s_counter, is_big, games, jacs, medals FROM bonuses"
          " WHERE day_id = ? ORDER BY seq",
          {static_cast<qlonglong>(dayId)});
  if (!status.ok()) return status;
  while (query.next()) {
    KeptBonus bonus;
    bonus.gold = query.value(0).toInt();
    bonus.tounyu = query.value(1).toInt();
    bonus.hamari = static_cast<std::int16_t>(query.value(2).toInt());
    bonus.sCounter = query.value(3).toInt();
    bonus.isBig = query.value(4).toInt() != 0;
    bonus.games = static_cast<std::int16_t>(query.value(5).toInt());
    bonus.jacs = static_cast<std::int16_t>(query.value(6).toInt());
    bonus.medals = static_cast<std::int16_t>(query.value(7).toInt());
    bonuses.push_back(bonus);
  }
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

StoreStatus DayStore::readSeries(std::int64_t dayId, KeptSeries& series) const {
  series = KeptSeries{};
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  const StoreStatus status =
      run(query, "SELECT stride, points, markers FROM day_series WHERE day_id = ?",
          {static_cast<qlonglong>(dayId)});
  if (!status.ok()) return status;
  if (!query.next()) return StoreStatus::done();  // a day stored before its first point
  const QByteArray points = query.value(1).toByteArray();
  const QByteArray markers = query.value(2).toByteArray();
  auto unpackedPoints =
      unpackPoints(std::string_view(points.constData(), static_cast<std::size_t>(points.size())));
  auto unpackedMarkers = unpackMarkers(
      std::string_view(markers.constData(), static_cast<std::size_t>(markers.size())));
  const std::int64_t stride = query.value(0).toLongLong();
  if (!unpackedPoints || !unpackedMarkers || stride < 1) {
    return {StoreFault::Corrupt, "the series of day " + std::to_string(dayId) + " is damaged"};
  }
  series.stride = stride;
  series.points = std::move(*unpackedPoints);
  series.markers = std::move(*unpackedMarkers);
  return StoreStatus::done();
}

StoreStatus DayStore::readState(std::int64_t dayId, std::optional<std::string>& state) const {
  state.reset();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  const StoreStatus status =
      run(query, "SELECT state FROM day_state WHERE day_id = ?", {static_cast<qlonglong>(dayId)});
  if (!status.ok()) return status;
  if (query.next()) state = text(query.value(0).toString());
  return StoreStatus::done();
}

StoreStatus DayStore::commit(DaySummary& summary, std::span<const KeptBonus> bonuses,
                             const KeptSeries& series, const std::string& state) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  StoreStatus status = writeDay(summary, bonuses, series, state);
  if (status.fault() != StoreFault::Corrupt) return status;
  // The file went bad under the program: it is kept aside, and the whole day goes into a new one.
  const StoreStatus restarted = setAsideAndRestart();
  if (!restarted.ok()) {
    close();
    return restarted;
  }
  const StoreStatus again = writeDay(summary, bonuses, series, state);
  return again.ok() ? status : again;
}

StoreStatus DayStore::writeDay(DaySummary& summary, std::span<const KeptBonus> bonuses,
                               const KeptSeries& series, const std::string& state) {
  QSqlQuery query(database());
  StoreStatus status = run(query, "BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  const std::int64_t idBefore = summary.id;
  auto rollBack = [&](StoreStatus failed) {
    QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
    summary.id = idBefore;
    return failed;
  };

  const KeptPlayStyle& style = summary.style;
  const std::optional<std::int64_t> hazushi =
      style.hazushi ? std::optional<std::int64_t>(*style.hazushi) : std::nullopt;
  std::vector<QVariant> figures = {QString::fromStdString(summary.savedAt),
                                   style.setting,
                                   style.hidden ? 1 : 0,
                                   style.stopRate,
                                   optionalInt(hazushi),
                                   optionalReal(style.exchangeRate),
                                   static_cast<qlonglong>(summary.games),
                                   static_cast<qlonglong>(summary.bigs),
                                   static_cast<qlonglong>(summary.regs),
                                   static_cast<qlonglong>(summary.netMedals),
                                   static_cast<qlonglong>(summary.moneySpent),
                                   optionalInt(summary.balance)};
  appendPosterior(figures, summary.estimate);
  figures.push_back(summary.drawnFrom
                        ? QVariant(QString::fromStdString(weightsText(*summary.drawnFrom)))
                        : QVariant(QMetaType(QMetaType::QString)));
  figures.push_back(summary.prior ? QVariant(QString::fromStdString(*summary.prior))
                                  : QVariant(QMetaType(QMetaType::QString)));

  bool updated = false;
  if (summary.id != 0) {
    if (!query.prepare(QStringLiteral(
            "UPDATE days SET saved_at = ?, setting = ?, hidden = ?, stop_rate = ?, hazushi = ?,"
            " exchange_rate = ?, games = ?, bigs = ?, regs = ?, net_medals = ?, money_spent = ?,"
            " balance = ?, estimate_1 = ?, estimate_2 = ?, estimate_3 = ?, estimate_4 = ?,"
            " estimate_5 = ?, estimate_6 = ?, drawn_from = ?, prior = ? WHERE id = ?"))) {
      return rollBack(failure(query.lastError()));
    }
    for (const QVariant& value : figures) query.addBindValue(value);
    query.addBindValue(static_cast<qlonglong>(summary.id));
    if (!query.exec()) return rollBack(failure(query.lastError()));
    updated = query.numRowsAffected() == 1;
  }
  if (!updated) {
    if (!query.prepare(QStringLiteral(
            "INSERT INTO days (started_at, saved_at, setting, hidden, stop_rate, hazushi,"
            " exchange_rate, games, bigs, regs, net_medals, money_spent, balance, estimate_1,"
            " estimate_2, estimate_3, estimate_4, estimate_5, estimate_6, drawn_from, prior)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
      return rollBack(failure(query.lastError()));
    }
    query.addBindValue(QString::fromStdString(summary.startedAt));
    for (const QVariant& value : figures) query.addBindValue(value);
    if (!query.exec()) return rollBack(failure(query.lastError()));
    summary.id = query.lastInsertId().toLongLong();
  }
  const auto dayId = static_cast<qlonglong>(summary.id);

  // The records are only ever added to: those already kept are left as they are.
  status = run(query, "SELECT count(*) FROM bonuses WHERE day_id = ?", {dayId});
  if (!status.ok()) return rollBack(status);
  const qlonglong stored = query.next() ? query.value(0).toLongLong() : 0;
  query.finish();
  for (auto seq = static_cast<std::size_t>(stored); seq < bonuses.size(); ++seq) {
    const KeptBonus& bonus = bonuses[seq];
    status = run(query,
                 "INSERT INTO bonuses (day_id, seq, gold, tounyu, hamari, s_counter, is_big,"
                 " games, jacs, medals) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {dayId, static_cast<qlonglong>(seq), bonus.gold, bonus.tounyu, bonus.hamari,
                  bonus.sCounter, bonus.isBig ? 1 : 0, bonus.games, bonus.jacs, bonus.medals});
    if (!status.ok()) return rollBack(status);
  }

  status = run(query,
               "INSERT INTO day_series (day_id, stride, points, markers) VALUES (?, ?, ?, ?)"
               " ON CONFLICT (day_id) DO UPDATE SET stride = excluded.stride,"
               " points = excluded.points, markers = excluded.markers",
               {dayId, static_cast<qlonglong>(series.stride), bytes(packPoints(series.points)),
                bytes(packMarkers(series.markers))});
  if (!status.ok()) return rollBack(status);
  status = run(query,
               "INSERT INTO day_state (day_id, state) VALUES (?, ?)"
               " ON CONFLICT (day_id) DO UPDATE SET state = excluded.state",
               {dayId, QString::fromStdString(state)});
  if (!status.ok()) return rollBack(status);

  status = run(query, "COMMIT");
  if (!status.ok()) return rollBack(status);
  return StoreStatus::done();
}

StoreStatus DayStore::endDay(std::int64_t dayId, const std::string& endedAt) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  StoreStatus status = run(query, "BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  status = run(query, "UPDATE days SET ended_at = ? WHERE id = ? AND ended_at IS NULL",
               {QString::fromStdString(endedAt), static_cast<qlonglong>(dayId)});
  if (status.ok()) {
    status = run(query, "DELETE FROM day_state WHERE day_id = ?", {static_cast<qlonglong>(dayId)});
  }
  if (status.ok()) status = run(query, "COMMIT");
  if (!status.ok()) QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
  return status;
}

StoreStatus DayStore::addPractice(PracticeDay& day) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  std::vector<QVariant> values = {day.dayId != 0 ? QVariant(static_cast<qlonglong>(day.dayId))
                                                 : QVariant(QMetaType(QMetaType::LongLong)),
                                  QString::fromStdString(day.startedAt),
                                  QString::fromStdString(day.answeredAt),
                                  static_cast<qlonglong>(day.games),
                                  static_cast<qlonglong>(day.bigs),
                                  static_cast<qlonglong>(day.regs),
                                  static_cast<qlonglong>(day.netMedals),
                                  day.setting,
                                  QString::fromStdString(day.guess.key()),
                                  QString::fromStdString(weightsText(day.weights))};
  appendPosterior(values, day.posterior);
  values.push_back(day.mostLikely ? QVariant(*day.mostLikely)
                                  : QVariant(QMetaType(QMetaType::Int)));
  if (!query.prepare(QStringLiteral(
          "INSERT INTO practice (day_id, started_at, answered_at, games, bigs, regs, net_medals,"
          " setting, guess, weights, estimate_1, estimate_2, estimate_3, estimate_4, estimate_5,"
          " estimate_6, most_likely) VALUES ((SELECT id FROM days WHERE id = ?), ?, ?, ?, ?, ?, ?,"
          " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
    return failure(query.lastError());
  }
  for (const QVariant& value : values) query.addBindValue(value);
  // A day no longer in the file (taken out meanwhile) finds no id: the result stays without it.
  if (!query.exec()) return failure(query.lastError());
  day.id = query.lastInsertId().toLongLong();
  return StoreStatus::done();
}

StoreStatus DayStore::listPractice(std::vector<PracticeDay>& days) const {
  days.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  query.setForwardOnly(true);
  const StoreStatus status =
      run(query,
          "SELECT id, day_id, started_at, answered_at, games, bigs, regs, net_medals, setting,"
          " guess, weights, estimate_1, estimate_2, estimate_3, estimate_4, estimate_5,"
          " estimate_6, most_likely FROM practice ORDER BY id DESC");
  if (!status.ok()) return status;
  while (query.next()) {
    PracticeDay day;
    day.id = query.value(0).toLongLong();
    day.dayId = query.value(1).isNull() ? 0 : query.value(1).toLongLong();
    day.startedAt = text(query.value(2).toString());
    day.answeredAt = text(query.value(3).toString());
    day.games = query.value(4).toLongLong();
    day.bigs = query.value(5).toLongLong();
    day.regs = query.value(6).toLongLong();
    day.netMedals = query.value(7).toLongLong();
    day.setting = query.value(8).toInt();
    const auto guess = SettingGuess::fromKey(text(query.value(9).toString()));
    const auto weights = readWeightsText(text(query.value(10).toString()));
    if (!guess || !weights) {
      return {StoreFault::Corrupt, "practice row " + std::to_string(day.id) + " is damaged"};
    }
    day.guess = *guess;
    day.weights = *weights;
    day.posterior = readPosterior(query, 11);
    if (!query.value(17).isNull()) day.mostLikely = query.value(17).toInt();
    days.push_back(std::move(day));
  }
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

StoreStatus DayStore::deleteDay(std::int64_t dayId) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  // The records, series and state go with the day (ON DELETE CASCADE).
  return run(query, "DELETE FROM days WHERE id = ?", {static_cast<qlonglong>(dayId)});
}

}  // namespace pachislot
