/*
 * Writes halls, their sittings and their closed days to the store's SQLite database and reads them
 * back, on a connection the caller passes in. A commit runs as one transaction around a helper
 * that updates or inserts the hall first, because the sittings and the closed day are stored under
 * its id. The hall read back for resuming is one whose end time is still NULL, so setting that
 * time is what takes it out of that query. Values are bound and read by position, so an SQL column
 * list and the code beside it have to change together.
 */
#include "store/HallTable.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "store/SqlValues.h"

namespace pachislot {

using sql::failure;
using sql::run;
using sql::text;

namespace {

QString q(const std::string& value) {
  return QString::fromStdString(value);
}

// Does the writing for commitHall and relies on the transaction opened there: a fault returns at
// once and leaves the statements already run for the caller to roll back. It may also change
// hall.id, which the caller restores on failure.
StoreStatus writeHall(const QSqlDatabase& db, KeptHall& hall, std::span<const KeptSitting> today,
                      const KeptHallDay* closed) {
  QSqlQuery query(db);
  // Stays false for an id of 0 and for an id whose row is gone; both lead to the insert below,
  // which gives the hall a new id.
  bool known = false;
  if (hall.id != 0) {
    StoreStatus status =
        run(query, "SELECT count(*) FROM halls WHERE id = ?", {static_cast<qlonglong>(hall.id)});
    if (!status.ok()) return status;
    known = query.next() && query.value(0).toLongLong() == 1;
    query.finish();
  }
  // The nine values shared by both statements, in the order of their column lists. started_at is
  // left out because the update must not touch it; the insert binds it in front.
  const std::initializer_list<QVariant> fields = {
      q(hall.savedAt), q(hall.policy),      static_cast<qlonglong>(hall.seed),
      hall.machines,   q(hall.firstDate),   static_cast<qlonglong>(hall.dayIndex),
      hall.clock,      hall.closed ? 1 : 0, q(hall.counters)};
  if (known) {
    // Copied to a vector because an initializer list cannot grow, and the id has to follow as the
    // tenth value, for the WHERE.
    std::vector<QVariant> values(fields);
    values.push_back(static_cast<qlonglong>(hall.id));
    if (!query.prepare(QStringLiteral(
            "UPDATE halls SET saved_at = ?, policy = ?, seed = ?, machines = ?, first_date = ?,"
            " day_index = ?, clock = ?, closed = ?, counters = ? WHERE id = ?"))) {
      return failure(query.lastError());
    }
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec()) return failure(query.lastError());
  } else {
    if (!query.prepare(QStringLiteral(
            "INSERT INTO halls (started_at, saved_at, policy, seed, machines, first_date,"
            " day_index, clock, closed, counters) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
      return failure(query.lastError());
    }
    query.addBindValue(q(hall.startedAt));
    for (const QVariant& value : fields) query.addBindValue(value);
    if (!query.exec()) return failure(query.lastError());
    // Needed before the sittings and the closed day are written, since both bind hall.id.
    hall.id = query.lastInsertId().toLongLong();
  }
  // Today's rows are cleared and written afresh, so a sitting that changed or is no longer in the
  // span leaves nothing behind. With dayIndex 3, the rows of day 3 go and those of days 0 to 2
  // stay; an empty span leaves day 3 with none. The delete goes by hall.dayIndex but the insert by
  // each sitting's own, so the two must agree.
  StoreStatus status =
      run(query, "DELETE FROM hall_sittings WHERE hall_id = ? AND day_index = ?",
          {static_cast<qlonglong>(hall.id), static_cast<qlonglong>(hall.dayIndex)});
  if (!status.ok()) return status;
  for (const KeptSitting& s : today) {
    status = run(query,
                 "INSERT INTO hall_sittings (hall_id, day_index, seq, play, number, games,"
                 " balance) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {static_cast<qlonglong>(hall.id), static_cast<qlonglong>(s.dayIndex), s.seq,
                  q(s.play), s.number, static_cast<qlonglong>(s.games), s.balance});
    if (!status.ok()) return status;
  }
  // Null when no day has closed with this commit. The row takes hall.id, not closed->hallId, as
  // the hall may have been given its id just above. OR REPLACE lets a row that clashes on a unique
  // key give way instead of failing the whole commit.
  if (closed != nullptr) {
    status = run(
        query,
        "INSERT OR REPLACE INTO hall_days (hall_id, day_index, date, closed_at, yen, games,"
        " sittings, settings, oracle_yen, named, hits, high_games, advisor_yen, advisor_games,"
        " advisor_high_games) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {static_cast<qlonglong>(hall.id), static_cast<qlonglong>(closed->dayIndex), q(closed->date),
         q(closed->closedAt), closed->yen, static_cast<qlonglong>(closed->games), closed->sittings,
         q(closed->settings), closed->oracleYen, closed->named, closed->hits,
         static_cast<qlonglong>(closed->highGames), sql::optionalReal(closed->advisorYen),
         sql::optionalInt(closed->advisorGames), sql::optionalInt(closed->advisorHighGames)});
    if (!status.ok()) return status;
  }
  return StoreStatus::done();
}

}  // namespace

StoreStatus commitHall(const QSqlDatabase& db, KeptHall& hall, std::span<const KeptSitting> today,
                       const KeptHallDay* closed) {
  QSqlQuery query(db);
  // IMMEDIATE takes the write lock at the start, so a database locked by another writer fails
  // here, before anything is written, and not between the count and the first write. SQLite does
  // not nest BEGIN, so the caller must not have a transaction open.
  StoreStatus status = run(query, "BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  // An insert that is rolled back leaves no row, so the id it handed out must not stay in the
  // caller's hall.
  const std::int64_t idBefore = hall.id;
  status = writeHall(db, hall, today, closed);
  if (!status.ok()) {
    // The rollback's own result is dropped, so the caller gets the fault that caused it.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    hall.id = idBefore;
    return status;
  }
  status = run(query, "COMMIT");
  if (!status.ok()) {
    // A COMMIT refused because the database is busy leaves the transaction open; without the
    // rollback the next BEGIN on this connection would fail.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    hall.id = idBefore;
  }
  return status;
}

// Fills `hall` last, after its sittings were read without a fault. On a fault it therefore stays
// empty while `sittings` may hold the rows read so far, so go by the status first.
StoreStatus selectUnendedHall(const QSqlDatabase& db, std::optional<KeptHall>& hall,
                              std::vector<KeptSitting>& sittings) {
  hall.reset();
  sittings.clear();
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // Should several halls have no end time, the highest id wins and the others are not reported.
  StoreStatus status = run(query,
                           "SELECT id, started_at, saved_at, policy, seed, machines, first_date,"
                           " day_index, clock, closed, counters FROM halls WHERE ended_at IS NULL"
                           " ORDER BY id DESC LIMIT 1");
  if (!status.ok()) return status;
  // next() returns false both for no row and for a failed read; lastError tells them apart. No row
  // is a success with `hall` left empty.
  if (!query.next())
    return query.lastError().isValid() ? failure(query.lastError()) : StoreStatus::done();
  KeptHall h;
  h.id = query.value(0).toLongLong();
  h.startedAt = text(query.value(1).toString());
  h.savedAt = text(query.value(2).toString());
  h.policy = text(query.value(3).toString());
  h.seed = query.value(4).toLongLong();
  h.machines = query.value(5).toInt();
  h.firstDate = text(query.value(6).toString());
  h.dayIndex = query.value(7).toLongLong();
  h.clock = query.value(8).toInt();
  h.closed = query.value(9).toInt() != 0;
  h.counters = text(query.value(10).toString());
  query.finish();
  // Ordered by day and then by place in the day, so the sittings come in the order they have to be
  // played again.
  status = run(query,
               "SELECT day_index, seq, play, number, games, balance FROM hall_sittings"
               " WHERE hall_id = ? ORDER BY day_index, seq",
               {static_cast<qlonglong>(h.id)});
  if (!status.ok()) return status;
  while (query.next()) {
    KeptSitting s;
    s.dayIndex = query.value(0).toLongLong();
    s.seq = query.value(1).toInt();
    s.play = text(query.value(2).toString());
    s.number = query.value(3).toInt();
    s.games = query.value(4).toLongLong();
    s.balance = query.value(5).toDouble();
    sittings.push_back(std::move(s));
  }
  if (query.lastError().isValid()) return failure(query.lastError());
  hall = std::move(h);
  return StoreStatus::done();
}

// The IS NULL condition keeps the first end time: a second call, or an unknown id, matches no row
// and still succeeds.
StoreStatus endHall(const QSqlDatabase& db, std::int64_t hallId, const std::string& endedAt) {
  QSqlQuery query(db);
  return run(query, "UPDATE halls SET ended_at = ? WHERE id = ? AND ended_at IS NULL",
             {q(endedAt), static_cast<qlonglong>(hallId)});
}

// Sorting is on the closed_at text, so newest first holds as long as the stamps sort as text in
// the order of time; hall and day settle ties. After a fault `days` may hold part of the list.
StoreStatus selectHallDays(const QSqlDatabase& db, std::vector<KeptHallDay>& days) {
  days.clear();
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const StoreStatus status = run(query,
                                 "SELECT hall_id, day_index, date, closed_at, yen, games, sittings,"
                                 " settings, oracle_yen, named, hits, high_games, advisor_yen,"
                                 " advisor_games, advisor_high_games FROM hall_days"
                                 " ORDER BY closed_at DESC, hall_id DESC, day_index DESC");
  if (!status.ok()) return status;
  while (query.next()) {
    KeptHallDay d;
    d.hallId = query.value(0).toLongLong();
    d.dayIndex = query.value(1).toLongLong();
    d.date = text(query.value(2).toString());
    d.closedAt = text(query.value(3).toString());
    d.yen = query.value(4).toDouble();
    d.games = query.value(5).toLongLong();
    d.sittings = query.value(6).toInt();
    d.settings = text(query.value(7).toString());
    d.oracleYen = query.value(8).toDouble();
    d.named = query.value(9).toInt();
    d.hits = query.value(10).toInt();
    d.highGames = query.value(11).toLongLong();
    // A NULL column leaves the optional empty. Converting it directly would give 0, which would
    // look like an advisor's day that came out even.
    if (!query.value(12).isNull()) d.advisorYen = query.value(12).toDouble();
    if (!query.value(13).isNull()) d.advisorGames = query.value(13).toLongLong();
    if (!query.value(14).isNull()) d.advisorHighGames = query.value(14).toLongLong();
    days.push_back(std::move(d));
  }
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

}  // namespace pachislot
