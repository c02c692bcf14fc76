#include "store/Schema.h"

#include <QSqlQuery>
#include <QString>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "store/SqlValues.h"

namespace pachislot::schema {

namespace {

using sql::failure;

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
// commit (NULL for a day kept before). Version 5: the game log of a day not ended, so that it
// resumes reading as one reader of the whole day (none for a day kept before, which resumes
// reading from where it was put back), and which estimate a day's is (NULL for a day kept before:
// its counts'). Version 6: a practice day's quit decision scored (the player's yen, the advisor's
// yen and games on the same day, the games left unplayed and their expected yen) and its guess's
// log score with the estimate's (NULL for a day kept before, or not scored). Version 7: the halls,
// their player's sittings and their closed days (store/HallTable.h); it adds tables only. Steps
// are never changed once released; a change is a new step.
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
    {5,
     {"CREATE TABLE day_log ("
      " day_id INTEGER PRIMARY KEY REFERENCES days(id) ON DELETE CASCADE,"
      " first_draw INTEGER NOT NULL CHECK (first_draw >= 1),"
      " first_game INTEGER NOT NULL CHECK (first_game >= 0),"
      " from_reset INTEGER NOT NULL CHECK (from_reset IN (0, 1)),"
      " draws BLOB NOT NULL,"
      " styles BLOB NOT NULL)",
      "ALTER TABLE days ADD COLUMN estimate_from TEXT"
      " CHECK (estimate_from IN ('counts', 'sequence'))",
      "PRAGMA user_version = 5"}},
    {6,
     {"ALTER TABLE practice ADD COLUMN player_yen REAL",
      "ALTER TABLE practice ADD COLUMN advisor_yen REAL",
      "ALTER TABLE practice ADD COLUMN advisor_games INTEGER",
      "ALTER TABLE practice ADD COLUMN unplayed_games INTEGER",
      "ALTER TABLE practice ADD COLUMN unplayed_yen REAL",
      "ALTER TABLE practice ADD COLUMN log_score REAL",
      "ALTER TABLE practice ADD COLUMN estimate_log_score REAL", "PRAGMA user_version = 6"}},
    {7,
     {"CREATE TABLE halls ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " started_at TEXT NOT NULL,"
      " saved_at TEXT NOT NULL,"
      " ended_at TEXT,"
      " policy TEXT NOT NULL,"
      " seed INTEGER NOT NULL,"
      " machines INTEGER NOT NULL CHECK (machines BETWEEN 1 AND 1000),"
      " first_date TEXT NOT NULL,"
      " day_index INTEGER NOT NULL CHECK (day_index >= 0),"
      " clock INTEGER NOT NULL CHECK (clock >= 0),"
      " closed INTEGER NOT NULL DEFAULT 0 CHECK (closed IN (0, 1)),"
      " counters TEXT NOT NULL)",
      "CREATE TABLE hall_sittings ("
      " hall_id INTEGER NOT NULL REFERENCES halls(id) ON DELETE CASCADE,"
      " day_index INTEGER NOT NULL,"
      " seq INTEGER NOT NULL,"
      " play TEXT NOT NULL,"
      " number INTEGER NOT NULL,"
      " games INTEGER NOT NULL,"
      " balance REAL NOT NULL,"
      " PRIMARY KEY (hall_id, day_index, seq))",
      "CREATE TABLE hall_days ("
      " hall_id INTEGER NOT NULL REFERENCES halls(id) ON DELETE CASCADE,"
      " day_index INTEGER NOT NULL,"
      " date TEXT NOT NULL,"
      " closed_at TEXT NOT NULL,"
      " yen REAL NOT NULL,"
      " games INTEGER NOT NULL,"
      " sittings INTEGER NOT NULL,"
      " settings TEXT NOT NULL,"
      " oracle_yen REAL NOT NULL,"
      " named INTEGER NOT NULL,"
      " hits INTEGER NOT NULL,"
      " high_games INTEGER NOT NULL,"
      " advisor_yen REAL,"
      " advisor_games INTEGER,"
      " advisor_high_games INTEGER,"
      " PRIMARY KEY (hall_id, day_index))",
      "PRAGMA user_version = 7"}},
};
static_assert(kApplicationId == 1347636308, "the mark written by the first step");

}  // namespace

StoreStatus migrate(const QSqlDatabase& db, const std::string& path) {
  QSqlQuery query(db);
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
    return {StoreFault::Corrupt, "not a database of days: " + path};
  }
  if (*version > kVersion) {
    return {StoreFault::TooNew, "schema version " + std::to_string(*version) +
                                    " (this program "
                                    "writes " +
                                    std::to_string(kVersion) + ")"};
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

}  // namespace pachislot::schema
