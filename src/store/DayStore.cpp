/*
 * Keeps played days in one SQLite file inside a folder guarded by a lock file. Opening takes the
 * lock, checks the file, has the schema migrated and only then marks the store open; until that
 * point the reads and writes return Failed. A day is written whole in one transaction, and a file
 * found corrupt while opening or committing is renamed aside and replaced by a new one, with
 * Corrupt still returned so that the caller can tell the player. Readers check stored values
 * against fixed ranges before narrowing them, and either mark the row damaged or refuse it. The
 * methods share one named Qt connection, so each query must be gone before that connection is
 * removed.
 */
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
#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "store/PracticeTable.h"
#include "store/Schema.h"
#include "store/SqlValues.h"

namespace pachislot {

namespace {

using sql::appendPosterior;
using sql::bytes;
using sql::failure;
using sql::optionalInt;
using sql::optionalReal;
using sql::readPosterior;
using sql::run;
using sql::text;

// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: 16 bytes

// Numbers the connections of this process. Qt registers connections by name for the whole process,
// so two stores sharing a name would take each other's connection away; the first store gets
// pachislot-days-1, the next pachislot-days-2. Atomic because stores may be made on different
// threads.
std::atomic<int> s_connections{0};

}  // namespace

QString DayStore::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Says why the default folder would be a poor place for the days, or nothing when it will do. An
// absolute XDG_DATA_HOME settles the matter before HOME is looked at; a relative one does not
// count. Otherwise HOME must be set, absolute and an existing folder.
std::optional<std::string> DayStore::defaultFolderProblem() {
  const QString where = defaultFolder();
  if (where.isEmpty()) return std::string("there is no user's data folder");
  const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (!dataHome.isEmpty() && QFileInfo(dataHome).isAbsolute()) return std::nullopt;
  const QString home = qEnvironmentVariable("HOME");
  if (home.isEmpty()) return "HOME is not set: the days would go to " + text(where);
  const QFileInfo info(home);
  if (!info.isAbsolute() || !info.isDir()) {
    return "HOME (" + text(home) + ") is no folder: the days would go to " + text(where);
  }
  return std::nullopt;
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

// Looks the connection up by name at each use instead of holding a handle as a member, since a
// held copy would still be in use when closeConnection() removes the connection. The false keeps
// the lookup from opening a closed database by itself.
QSqlDatabase DayStore::database() const {
  return QSqlDatabase::database(m_connection, false);
}

// Closes and unregisters the connection but keeps the lock, so setAsideAndRestart() can change
// files while other programs stay shut out. Does nothing harmful when there is no connection.
void DayStore::closeConnection() {
  if (QSqlDatabase::contains(m_connection)) {
    {
      // The handle lives in its own block because removeDatabase() requires that no QSqlDatabase
      // copy or query of the connection is left; otherwise Qt warns and the queries stop working.
      QSqlDatabase db = database();
      db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
  }
  m_bOpen = false;
}

// The connection goes before the lock: released the other way round, another program could take
// the folder while this one still has the database open.
void DayStore::close() {
  closeConnection();
  m_pLock.reset();
}

// Starts from a closed store, so it can be called again after a failure. The result alone does not
// say whether the store is open: Corrupt comes back both when a new file has replaced the damaged
// one (open) and when the new one is found corrupt too (closed). isOpen() tells them apart.
StoreStatus DayStore::open() {
  close();
  m_setAside.clear();
  if (m_folder.isEmpty()) return {StoreFault::Failed, "no folder for the kept days"};
  if (!QDir().mkpath(m_folder)) {
    return {StoreFault::ReadOnly, "cannot make the folder " + text(m_folder)};
  }
  // A stale time of zero switches off expiry by age, so a session that runs for hours does not
  // lose its lock to a second program merely because the lock file is old.
  m_pLock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QString::fromUtf8(kLockName)));
  // A lock left by a program that was killed names a process that is gone: tryLock takes it.
  m_pLock->setStaleLockTime(0);
  // A wait of zero makes the attempt return at once, so start-up does not hang behind another
  // running program.
  if (!m_pLock->tryLock(0)) {
    // The error and the holder's details are read from the lock object, so they are fetched before
    // it is reset. If the details cannot be read, the process number stays 0 and the host empty.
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

  // Only Corrupt leads to a new file. Other faults, such as a file that cannot be read, leave the
  // file where it is, since its days may be sound and readable at a later start.
  StoreStatus status = openFile();
  if (status.fault() == StoreFault::Corrupt) {
    const StoreStatus restarted = setAsideAndRestart();
    if (!restarted.ok()) {
      close();
      return restarted;
    }
    return status;  // open again, on a new file; the caller tells the player where the old one went
  }
  // A failed openFile() can leave the connection registered; closing here removes it and gives the
  // lock back, so another attempt or another program finds the folder free.
  if (!status.ok()) close();
  return status;
}

// Opens the file (making it when missing) and brings it to this version. Corrupt when the file
// is no sound database of days.
StoreStatus DayStore::openFile() {
  const QString path = filePath();
  QFileInfo info(path);
  // A missing or empty file skips the header check, because SQLite makes a new database of either.
  // A file shorter than 16 bytes gives a short read, which does not match the header and so counts
  // as Corrupt.
  if (info.exists() && info.size() > 0) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {StoreFault::ReadOnly, "cannot read " + text(path)};
    // sizeof counts the closing NUL, so 15 letters and the NUL are compared, 16 bytes in all; the
    // QByteArray is given its length for the same reason, as it would otherwise stop before the
    // NUL.
    const QByteArray head = file.read(sizeof kSqliteHeader);
    if (head != QByteArray(kSqliteHeader, sizeof kSqliteHeader)) {
      return {StoreFault::Corrupt, "not a database: " + text(path)};
    }
  }

  {
    // The handle is confined to this block so that it does not outlive the set-up; later steps ask
    // database() for their own. The busy timeout must be set before open(), which is when Qt reads
    // the connect options.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) return failure(db.lastError());
  }
  QSqlQuery query(database());
  // A damaged file shows at its first read, or in the check of every page's structure.
  if (!query.exec(QStringLiteral("PRAGMA quick_check"))) return failure(query.lastError());
  // quick_check gives a single row reading "ok" for a sound file, and otherwise rows describing
  // the faults, so the first row is enough to decide.
  if (!query.next() || query.value(0).toString() != QStringLiteral("ok")) {
    return {StoreFault::Corrupt, "the check of " + text(path) + " failed"};
  }
  // Ends the check's statement before the migration uses the same connection, so that no half-read
  // select is still active on the file while the schema may change.
  query.finish();
  const StoreStatus migrated = schema::migrate(database(), text(filePath()));
  if (!migrated.ok()) return migrated;
  // Set last, after the check and the migration, so that no reader or writer gets through to a
  // file that is only partly brought up.
  m_bOpen = true;
  return StoreStatus::done();
}

// Puts the damaged file (with its -wal and -shm) aside under a name not taken yet and opens a
// new database in its place.
StoreStatus DayStore::setAsideAndRestart() {
  // The connection must be closed before the files are renamed: an open one would go on using the
  // renamed file, and some systems refuse to rename a file in use.
  closeConnection();
  const QString path = filePath();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = path + QStringLiteral(".damaged-") + stamp;
  // Tries the stamp alone, then the stamp with -2, then -3 and so on, so two files put aside
  // within the same second get different names. A leftover -wal under a name also rules it out, as
  // SQLite would take it for part of the file moved there.
  for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal"));
       ++n) {
    aside = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
  }
  // The main file moves first; if that fails, nothing has been moved and the damaged database
  // still stands whole with its companions.
  if (QFileInfo::exists(path) && !QFile::rename(path, aside)) {
    return {StoreFault::ReadOnly, "cannot put the damaged " + text(path) + " aside"};
  }
  // The -wal can hold commits not yet in the main file, so it goes along under the matching name.
  // Left behind, it would lie beside the new database, where SQLite looks for a log to replay.
  for (const char* companion : {"-wal", "-shm"}) {
    const QString from = path + QString::fromUtf8(companion);
    if (QFileInfo::exists(from)) QFile::rename(from, aside + QString::fromUtf8(companion));
  }
  m_setAside = aside;
  StoreStatus status = openFile();
  // Only the connection is dropped here; the lock is left to the callers, open() and commit(),
  // which both call close() when this fails.
  if (!status.ok()) closeConnection();
  return status;
}

namespace {

// The order of these columns is a contract with readSummary(), which reads them by number: 4 to 14
// are the figures, 15 to 20 the estimate, 21 whether a practice result is tied to the day, 22 to
// 24 the weights, prior and kind of estimate. The text stops after the table name so that callers
// can add their WHERE or ORDER BY.
constexpr const char* kSummaryColumns =
    "SELECT id, started_at, saved_at, ended_at, setting, hidden, stop_rate, hazushi,"
    " exchange_rate, games, bigs, regs, net_medals, money_spent, balance, estimate_1,"
    " estimate_2, estimate_3, estimate_4, estimate_5, estimate_6,"
    " EXISTS (SELECT 1 FROM practice WHERE practice.day_id = days.id), drawn_from, prior,"
    " estimate_from FROM days";

// Whether `value` is an integer in low..high; its words when it is not.
std::optional<std::string> outside(const char* name, const QVariant& value, std::int64_t low,
                                   std::int64_t high) {
  // The type is checked before the number because SQLite can store another type than the column
  // declares, and toLongLong() would quietly round or zero it. A setting of 3.5 gives "setting 3.5
  // is no whole number"; a stop_rate of 150 gives "stop_rate 150 is outside 0..100".
  const int type = value.metaType().id();
  if (type != QMetaType::LongLong && type != QMetaType::Int) {
    return std::string(name) + " " + (value.isNull() ? "NULL" : text(value.toString())) +
           " is no whole number";
  }
  const qlonglong number = value.toLongLong();
  if (number < low || number > high) {
    return std::string(name) + " " + std::to_string(number) + " is outside " + std::to_string(low) +
           ".." + std::to_string(high);
  }
  return std::nullopt;
}

// The row under `query` (of kSummaryColumns) as a summary; a value out of what the windows and
// the machine can hold leaves the row marked damaged, the rest of it read as it was.
DaySummary readSummary(const QSqlQuery& query) {
  // Never fails: damage is recorded in day.damage and the reading goes on, so one bad row cannot
  // hide the rest of the list. Only the first fault found is kept, hence the test for an empty
  // damage before each assignment.
  DaySummary day;
  day.id = query.value(0).toLongLong();
  day.startedAt = text(query.value(1).toString());
  day.savedAt = text(query.value(2).toString());
  if (!query.value(3).isNull()) day.endedAt = text(query.value(3).toString());
  constexpr std::int64_t kInt16 = std::numeric_limits<std::int16_t>::max();
  constexpr std::int64_t kInt32 = std::numeric_limits<std::int32_t>::max();
  const struct {
    const char* name;
    int column;
    std::int64_t low, high;
  } ranges[] = {
      {"setting", 4, 1, 6},
      {"hidden", 5, 0, 1},
      {"stop_rate", 6, 0, 100},
      {"games", 9, 0, kInt32},
      {"bigs", 10, 0, kInt16},
      {"regs", 11, 0, kInt16},
      {"net_medals", 12, -(std::int64_t{1} << 40), std::int64_t{1} << 40},
      {"money_spent", 13, -(std::int64_t{1} << 40), std::int64_t{1} << 40},
  };
  // These columns must hold a number, unlike hazushi, exchange_rate and balance below, where NULL
  // is a valid "not set" and is tested first. The medal and money limits are 2 to the 40th,
  // 1,099,511,627,776, either way.
  for (const auto& r : ranges) {
    if (const auto wrong = outside(r.name, query.value(r.column), r.low, r.high)) {
      if (day.damage.empty()) day.damage = *wrong;
    }
  }
  // Clamped even when already marked damaged, so that code using the setting as 1 to 6 stays in
  // range: a stored 9 is shown as 6, with the damage saying it was 9.
  day.style.setting = std::clamp(query.value(4).toInt(), 1, 6);
  day.style.hidden = query.value(5).toInt() != 0;
  day.style.play.stopRate = query.value(6).toInt();
  if (!query.value(7).isNull()) {
    if (const auto wrong = outside("hazushi", query.value(7), 0, kInt16)) {
      if (day.damage.empty()) day.damage = *wrong;
    }
    day.style.play.hazushi = query.value(7).toInt();
  }
  if (!query.value(8).isNull()) {
    // A rate that is not finite, not above zero or over a million is left unset rather than passed
    // on, so later arithmetic does not meet it.
    const double rate = query.value(8).toDouble();
    if (!std::isfinite(rate) || rate <= 0.0 || rate > 1e6) {
      if (day.damage.empty())
        day.damage = "exchange_rate " + text(query.value(8).toString()) + " is no positive rate";
    } else {
      day.style.exchangeRate = rate;
    }
  }
  day.games = query.value(9).toLongLong();
  day.bigs = query.value(10).toLongLong();
  day.regs = query.value(11).toLongLong();
  day.netMedals = query.value(12).toLongLong();
  day.moneySpent = query.value(13).toLongLong();
  if (!query.value(14).isNull()) {
    if (const auto wrong =
            outside("balance", query.value(14), -(std::int64_t{1} << 40), std::int64_t{1} << 40)) {
      if (day.damage.empty()) day.damage = *wrong;
    }
    day.balance = query.value(14).toLongLong();
  }
  day.estimate = readPosterior(query, 15);
  if (day.estimate) {
    // One chance outside 0 to 1 discards the whole estimate, as the others mean little without it.
    // The loop must be left right after the reset, which destroys the array it is walking.
    for (const double chance : *day.estimate) {
      if (!std::isfinite(chance) || chance < 0.0 || chance > 1.0) {
        if (day.damage.empty()) day.damage = "the estimate holds " + std::to_string(chance);
        day.estimate.reset();
        break;
      }
    }
  }
  // The answer is not stored in the day's row but derived from a practice result tied to it.
  // DayKeeping::settingHidden() relies on this: a resumed hidden day with such a result is no
  // longer treated as hidden.
  day.answered = query.value(21).toInt() != 0;
  if (!query.value(22).isNull()) {
    day.drawnFrom = readWeightsText(text(query.value(22).toString()));
    if (!day.drawnFrom && day.damage.empty()) day.damage = "the weights drawn_from are damaged";
  }
  // Three cases are kept apart: NULL leaves the prior unset, an empty text is kept as it is
  // without parsing, and any other text must parse as weights or it is dropped and the row marked
  // damaged.
  if (!query.value(23).isNull()) {
    day.prior = text(query.value(23).toString());
    if (!day.prior->empty() && !readWeightsText(*day.prior)) {
      if (day.damage.empty()) day.damage = "the prior is damaged";
      day.prior.reset();
    }
  }
  if (!query.value(24).isNull()) {
    const QString from = query.value(24).toString();
    if (from == QStringLiteral("sequence")) {
      day.estimateFrom = DaySummary::EstimateFrom::Sequence;
    } else if (from == QStringLiteral("counts")) {
      day.estimateFrom = DaySummary::EstimateFrom::Counts;
    } else if (day.damage.empty()) {
      day.damage = "estimate_from " + text(from) + " is no estimate";
    }
  }
  return day;
}

}  // namespace

StoreStatus DayStore::listDays(std::vector<DaySummary>& days) const {
  days.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  query.setForwardOnly(true);
  // The joined text is a temporary that lives until the end of this statement, so the pointer from
  // c_str() is valid for the whole call to run().
  const StoreStatus status =
      run(query, (std::string(kSummaryColumns) + " ORDER BY id DESC").c_str());
  if (!status.ok()) return status;
  while (query.next()) days.push_back(readSummary(query));
  // next() returns false both at the end of the rows and on a read failure, so the error is
  // checked after the loop; without it a list cut short would pass for a complete one.
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

// Reads the one row by its key instead of going through the whole list as the default in DayReader
// does. A day that is not there is no fault: the status is done and `day` stays empty.
StoreStatus DayStore::readDay(std::int64_t dayId, std::optional<DaySummary>& day) const {
  day.reset();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  query.setForwardOnly(true);
  const StoreStatus status = run(query, (std::string(kSummaryColumns) + " WHERE id = ?").c_str(),
                                 {static_cast<qlonglong>(dayId)});
  if (!status.ok()) return status;
  if (query.next()) day = readSummary(query);
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

// Unlike readSummary(), refuses the day at the first bad value. Records read before it stay in
// `bonuses`, so the caller must go by the status, not by whether the list is empty.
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
  constexpr std::int64_t kInt16 = std::numeric_limits<std::int16_t>::max();
  constexpr std::int64_t kInt32 = std::numeric_limits<std::int32_t>::max();
  while (query.next()) {
    // Each value within what the record grid holds: a wrapped or cut value would show another
    // day than the one played.
    const struct {
      // The entries stand in the order of the SELECT, since the loop below uses one index for
      // both. The lower limits written as minus the maximum minus one are the types' true
      // minimums, such as -32768 for medals.
      const char* name;
      std::int64_t low, high;
    } ranges[] = {{"gold", -kInt32 - 1, kInt32},
                  {"tounyu", -kInt32 - 1, kInt32},
                  {"hamari", 0, kInt16},
                  {"s_counter", -kInt32 - 1, kInt32},
                  {"is_big", 0, 1},
                  {"games", 0, kInt16},
                  {"jacs", 0, kInt16},
                  {"medals", -kInt16 - 1, kInt16}};
    for (int c = 0; c < 8; ++c) {
      if (const auto wrong =
              outside(ranges[c].name, query.value(c), ranges[c].low, ranges[c].high)) {
        // The record is counted from 1 by those already read: with two read, a bad third gives
        // "record 3 of day 12: is_big 2 is outside 0..1".
        return {StoreFault::Corrupt, "record " + std::to_string(bonuses.size() + 1) + " of day " +
                                         std::to_string(dayId) + ": " + *wrong};
      }
    }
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
  // These byte arrays are named variables because the string views given to the unpackers only
  // point into them and must not outlive them.
  const QByteArray points = query.value(1).toByteArray();
  const QByteArray markers = query.value(2).toByteArray();
  auto unpackedPoints =
      unpackPoints(std::string_view(points.constData(), static_cast<std::size_t>(points.size())));
  auto unpackedMarkers = unpackMarkers(
      std::string_view(markers.constData(), static_cast<std::size_t>(markers.size())));
  const std::int64_t stride = query.value(0).toLongLong();
  // All three parts are checked before `series` is touched, so a damaged row leaves it empty
  // rather than half filled. The stride must be at least 1.
  if (!unpackedPoints || !unpackedMarkers || stride < 1) {
    return {StoreFault::Corrupt, "the series of day " + std::to_string(dayId) + " is damaged"};
  }
  series.stride = stride;
  series.points = std::move(*unpackedPoints);
  series.markers = std::move(*unpackedMarkers);
  return StoreStatus::done();
}

// Hands the text back without parsing it. None with a good status means there is no state row, as
// for a day that endDay() has ended.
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

StoreStatus DayStore::readLog(std::int64_t dayId, std::optional<KeptLog>& log) const {
  log.reset();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  const StoreStatus status =
      run(query,
          "SELECT first_draw, first_game, from_reset, draws, styles FROM day_log"
          " WHERE day_id = ?",
          {static_cast<qlonglong>(dayId)});
  if (!status.ok()) return status;
  if (!query.next()) return StoreStatus::done();
  const QByteArray draws = query.value(3).toByteArray();
  const QByteArray styles = query.value(4).toByteArray();
  auto unpackedDraws =
      unpackDraws(std::string_view(draws.constData(), static_cast<std::size_t>(draws.size())));
  std::optional<std::vector<StyleMark>> unpackedStyles;
  // The styles are unpacked against the number of draws, so they can only be read once the draws
  // have been; when the draws fail, the styles stay unset and the check below reports the log as
  // damaged.
  if (unpackedDraws) {
    unpackedStyles =
        unpackStyles(std::string_view(styles.constData(), static_cast<std::size_t>(styles.size())),
                     unpackedDraws->size());
  }
  const auto firstDraw = outside("first_draw", query.value(0), 1, std::int64_t{1} << 40);
  const auto firstGame = outside("first_game", query.value(1), 0, std::int64_t{1} << 40);
  if (!unpackedDraws || !unpackedStyles || firstDraw || firstGame) {
    return {StoreFault::Corrupt, "the game log of day " + std::to_string(dayId) + " is damaged"};
  }
  log = KeptLog{std::move(*unpackedDraws), std::move(*unpackedStyles), query.value(0).toLongLong(),
                query.value(1).toLongLong(), query.value(2).toInt() != 0};
  return StoreStatus::done();
}

StoreStatus DayStore::commit(DaySummary& summary, std::span<const KeptBonus> bonuses,
                             const KeptSeries& series, const std::string& state,
                             const KeptLog* log) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  // writeDay() has returned, and its query is destroyed, before the connection may be removed
  // below. Faults other than Corrupt go straight back, with the file left in place.
  StoreStatus status = writeDay(summary, bonuses, series, state, log);
  if (status.fault() != StoreFault::Corrupt) return status;
  // The file went bad under the program: it is kept aside, and the whole day goes into a new one.
  const StoreStatus restarted = setAsideAndRestart();
  if (!restarted.ok()) {
    close();
    return restarted;
  }
  // The new file has no row for the old id, so the update matches nothing, the day is inserted
  // under a new id and every record is written again. When that works, the first Corrupt status is
  // still returned: the day is kept, but the caller has to learn that the earlier file was put
  // aside.
  const StoreStatus again = writeDay(summary, bonuses, series, state, log);
  return again.ok() ? status : again;
}

// Writes the day's row, records, series, state and log as one transaction, so a reader finds
// either the previous commit or this one. `bonuses` must be all the day's records from the first,
// not just the new ones. On success summary.id holds the row's key.
StoreStatus DayStore::writeDay(DaySummary& summary, std::span<const KeptBonus> bonuses,
                               const KeptSeries& series, const std::string& state,
                               const KeptLog* log) {
  QSqlQuery query(database());
  // IMMEDIATE takes the write lock at the start, so a busy database is met before anything is
  // written, and no other connection can add records between the count and the inserts below.
  StoreStatus status = run(query, "BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  const std::int64_t idBefore = summary.id;
  // The status is passed by value, so it is made from the query's error before ROLLBACK runs. The
  // id is put back because an insert may have set it to a row that the rollback removes: a new day
  // given id 7 returns to 0, and the next commit inserts it again.
  auto rollBack = [&](StoreStatus failed) {
    QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
    summary.id = idBefore;
    return failed;
  };

  const KeptPlayStyle& style = summary.style;
  const std::optional<std::int64_t> hazushi =
      style.play.hazushi ? std::optional<std::int64_t>(*style.play.hazushi) : std::nullopt;
  // The order must match the column lists of both statements below: 12 figures, six estimate
  // columns, then drawn_from, prior and estimate_from, 21 values. The update adds the id after
  // them and the insert puts started_at before them, 22 placeholders each.
  std::vector<QVariant> figures = {QString::fromStdString(summary.savedAt),
                                   style.setting,
                                   style.hidden ? 1 : 0,
                                   style.play.stopRate,
                                   optionalInt(hazushi),
                                   optionalReal(style.exchangeRate),
                                   static_cast<qlonglong>(summary.games),
                                   static_cast<qlonglong>(summary.bigs),
                                   static_cast<qlonglong>(summary.regs),
                                   static_cast<qlonglong>(summary.netMedals),
                                   static_cast<qlonglong>(summary.moneySpent),
                                   optionalInt(summary.balance)};
  appendPosterior(figures, summary.estimate);
  // A null QVariant of the string type is bound as NULL, which readSummary() reads back as "not
  // set", distinct from an empty text.
  figures.push_back(summary.drawnFrom
                        ? QVariant(QString::fromStdString(weightsText(*summary.drawnFrom)))
                        : QVariant(QMetaType(QMetaType::QString)));
  figures.push_back(summary.prior ? QVariant(QString::fromStdString(*summary.prior))
                                  : QVariant(QMetaType(QMetaType::QString)));
  figures.push_back(!summary.estimateFrom ? QVariant(QMetaType(QMetaType::QString))
                    : *summary.estimateFrom == DaySummary::EstimateFrom::Sequence
                        ? QVariant(QStringLiteral("sequence"))
                        : QVariant(QStringLiteral("counts")));

  bool updated = false;
  // An id of 0 means the day was never kept. The update leaves started_at and ended_at alone: the
  // start is fixed by the insert, and the end is set by endDay().
  if (summary.id != 0) {
    if (!query.prepare(QStringLiteral(
            "UPDATE days SET saved_at = ?, setting = ?, hidden = ?, stop_rate = ?, hazushi = ?,"
            " exchange_rate = ?, games = ?, bigs = ?, regs = ?, net_medals = ?, money_spent = ?,"
            " balance = ?, estimate_1 = ?, estimate_2 = ?, estimate_3 = ?, estimate_4 = ?,"
            " estimate_5 = ?, estimate_6 = ?, drawn_from = ?, prior = ?, estimate_from = ?"
            " WHERE id = ?"))) {
      return rollBack(failure(query.lastError()));
    }
    for (const QVariant& value : figures) query.addBindValue(value);
    query.addBindValue(static_cast<qlonglong>(summary.id));
    if (!query.exec()) return rollBack(failure(query.lastError()));
    // SQLite counts matched rows even when their values do not change, so anything but 1 means the
    // row is gone, for example deleted from the history while the day is played. The day is then
    // inserted anew below.
    updated = query.numRowsAffected() == 1;
  }
  if (!updated) {
    if (!query.prepare(QStringLiteral(
            "INSERT INTO days (started_at, saved_at, setting, hidden, stop_rate, hazushi,"
            " exchange_rate, games, bigs, regs, net_medals, money_spent, balance, estimate_1,"
            " estimate_2, estimate_3, estimate_4, estimate_5, estimate_6, drawn_from, prior,"
            " estimate_from)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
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
  // Starts at the number of rows stored, which works because seq runs from 0 without gaps: with 5
  // stored and 7 given, rows 5 and 6 are added. With nothing new the loop does not run.
  for (auto seq = static_cast<std::size_t>(stored); seq < bonuses.size(); ++seq) {
    const KeptBonus& bonus = bonuses[seq];
    status = run(query,
                 "INSERT INTO bonuses (day_id, seq, gold, tounyu, hamari, s_counter, is_big,"
                 " games, jacs, medals) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {dayId, static_cast<qlonglong>(seq), bonus.gold, bonus.tounyu, bonus.hamari,
                  bonus.sCounter, bonus.isBig ? 1 : 0, bonus.games, bonus.jacs, bonus.medals});
    if (!status.ok()) return rollBack(status);
  }

  // Series, state and log have one row per day, replaced in place on conflict, so the same
  // statement serves the first commit and the later ones.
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
  // A null log writes nothing and leaves a log row already there as it was.
  if (log != nullptr) {
    status =
        run(query,
            "INSERT INTO day_log (day_id, first_draw, first_game, from_reset, draws, styles)"
            " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (day_id) DO UPDATE SET"
            " first_draw = excluded.first_draw, first_game = excluded.first_game,"
            " from_reset = excluded.from_reset, draws = excluded.draws,"
            " styles = excluded.styles",
            {dayId, static_cast<qlonglong>(log->firstDraw), static_cast<qlonglong>(log->firstGame),
             log->fromReset ? 1 : 0, bytes(packDraws(log->draws)), bytes(packStyles(log->styles))});
    if (!status.ok()) return rollBack(status);
  }

  status = run(query, "COMMIT");
  // A COMMIT refused because the database is busy leaves the transaction open, so it has to be
  // rolled back or the next BEGIN on this connection would fail.
  if (!status.ok()) return rollBack(status);
  return StoreStatus::done();
}

// Marks the end and drops the state and log in one transaction, so no ended day keeps a state to
// resume from; the row, records and series stay for the history. The condition on ended_at
// preserves the first end: a second call changes no time and still succeeds.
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
  if (status.ok()) {
    status = run(query, "DELETE FROM day_log WHERE day_id = ?", {static_cast<qlonglong>(dayId)});
  }
  if (status.ok()) status = run(query, "COMMIT");
  // Runs after a failure at any step, through a separate query so that `status` keeps the fault
  // that caused it.
  if (!status.ok()) QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
  return status;
}

// Practice results and hall days are handled by free functions given this connection; the methods
// here add the check that the store is open.
StoreStatus DayStore::addPractice(PracticeDay& day) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  return insertPractice(database(), day);
}

StoreStatus DayStore::listPractice(std::vector<PracticeDay>& days) const {
  // Cleared before the open check, so a closed store gives an empty list and not the caller's old
  // one.
  days.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  return selectPractice(database(), days);
}

StoreStatus DayStore::commitHall(KeptHall& hall, std::span<const KeptSitting> today,
                                 const KeptHallDay* closed) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  // The namespace is spelled out because inside the class the plain name finds this member, which
  // hides the free function of the same name; endHall() below does the same.
  return pachislot::commitHall(database(), hall, today, closed);
}

StoreStatus DayStore::unendedHall(std::optional<KeptHall>& hall,
                                  std::vector<KeptSitting>& sittings) const {
  hall.reset();
  sittings.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  return selectUnendedHall(database(), hall, sittings);
}

StoreStatus DayStore::endHall(std::int64_t hallId, const std::string& endedAt) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  return pachislot::endHall(database(), hallId, endedAt);
}

StoreStatus DayStore::listHallDays(std::vector<KeptHallDay>& days) const {
  days.clear();
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  return selectHallDays(database(), days);
}

// One statement is a transaction of its own, so none is begun here. The cascade depends on foreign
// key enforcement, which SQLite switches per connection. An id that is not there deletes nothing
// and still succeeds.
StoreStatus DayStore::deleteDay(std::int64_t dayId) {
  if (!m_bOpen) return {StoreFault::Failed, "the database is not open"};
  QSqlQuery query(database());
  // The records, series and state go with the day (ON DELETE CASCADE).
  return run(query, "DELETE FROM days WHERE id = ?", {static_cast<qlonglong>(dayId)});
}

}  // namespace pachislot
