// The database of kept days: one SQLite file, days.sqlite, in a folder of its own (the user's
// data folder, or the one `pachislot --data-dir` names), through Qt SQL's QSQLITE driver.
//
// The file is made on first use and carries its schema version (PRAGMA user_version) and the
// program's mark (PRAGMA application_id); opening it brings an older version up to this one, step
// by step, each step in one transaction. It runs in WAL mode with full syncs: every commit is one
// transaction that a crash or a kill of the program either keeps whole or never saw.
//
// Tables (version 4): `days` (one row a day: its times, play style, figures and its estimate,
// with its prior, at the last commit), `bonuses` (a day's records in order, seq 0, 1, ...),
// `day_series` (its net-medals series and bonus markers, packed as KeptDay.h says), `day_state`
// (the text of the state a day not ended resumes from) and `practice` (one row per hidden day
// guessed, with what it came to, its true setting, the guess and the estimate then:
// record/Practice.h). Version 1 had no estimate, version 2 no practice, version 3 no prior. A later
// table goes in as one more step of kMigrations.
//
// Faults (StoreStatus): a folder another running program keeps (its lock file) or a database
// another connection has locked, a folder or file that may not be written, a full disk, a file
// that is no database of days or a damaged one, and a database of a later version. open() puts a
// file that is not a sound database of days aside under a new name (days.sqlite.damaged-<time>,
// its -wal and -shm beside it) and starts a new one; nothing is ever written over it. A write
// that fails changes nothing that was kept; a commit that finds the file damaged puts it aside
// the same way and writes the day into a new one. Every value reaches SQL as a bound value.
//
// Ownership: the store owns its connection and its lock file, both let go by close() or the
// destructor. Threads: one; every call on the thread that made the store. Calls block for the
// disk, and a locked database up to kBusyTimeoutMs.
#pragma once

#include <QLockFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record/KeptDay.h"
#include "record/Practice.h"
#include "store/StoreStatus.h"

class QSqlDatabase;
class QSqlQuery;

namespace pachislot {

class DayStore {
 public:
  static constexpr int kSchemaVersion = 4;
  static constexpr std::int32_t kApplicationId = 0x50534C54;  // "PSLT"
  static constexpr int kBusyTimeoutMs = 500;
  static constexpr const char* kFileName = "days.sqlite";
  static constexpr const char* kLockName = "days.lock";

  // The folder of kept data when none is given: the user's data folder for the program.
  static QString defaultFolder();

  explicit DayStore(QString folder);
  ~DayStore();
  DayStore(const DayStore&) = delete;
  DayStore& operator=(const DayStore&) = delete;

  // Makes the folder and the file when they are missing, takes the folder's lock, checks the file
  // and brings its schema up to date. After a fault the store stays closed, except for a damaged
  // file: it is put aside (setAsidePath) and a new database opened, and the result says Corrupt.
  StoreStatus open();
  bool isOpen() const noexcept { return m_bOpen; }
  void close();

  const QString& folder() const noexcept { return m_folder; }
  QString filePath() const;
  // Where a damaged file went, empty while none was put aside.
  const QString& setAsidePath() const noexcept { return m_setAside; }
  // The Qt SQL connection's name (tests reach the database through it).
  const QString& connectionName() const noexcept { return m_connection; }

  // Reads. Days come newest first (by start, then by id).
  StoreStatus listDays(std::vector<DaySummary>& days) const;
  StoreStatus readBonuses(std::int64_t dayId, std::vector<KeptBonus>& bonuses) const;
  StoreStatus readSeries(std::int64_t dayId, KeptSeries& series) const;
  // The state a day not ended resumes from; none for an ended day or one stored without it.
  StoreStatus readState(std::int64_t dayId, std::optional<std::string>& state) const;

  // Writes, each one transaction. commit stores the day's summary (inserting it when its id is 0
  // or no longer in the file, and setting the id), the records past those already stored, the
  // series and the state; `summary.endedAt` is not written (endDay does that).
  StoreStatus commit(DaySummary& summary, std::span<const KeptBonus> bonuses,
                     const KeptSeries& series, const std::string& state);
  // Marks the day ended (it is no longer offered to resume) and drops its state.
  StoreStatus endDay(std::int64_t dayId, const std::string& endedAt);
  // Takes the day, its records, series and state out of the file; its practice result stays,
  // no longer tied to a day.
  StoreStatus deleteDay(std::int64_t dayId);

  // The record of practice: adds one result in one statement (setting its id; a dayId of 0, or
  // of a day no longer in the file, keeps it without a day), and lists them newest first. A row
  // whose guess or weights cannot be read makes the list fail as Corrupt.
  StoreStatus addPractice(PracticeDay& day);
  StoreStatus listPractice(std::vector<PracticeDay>& days) const;

 private:
  StoreStatus openFile();
  StoreStatus migrate();
  StoreStatus setAsideAndRestart();
  StoreStatus writeDay(DaySummary& summary, std::span<const KeptBonus> bonuses,
                       const KeptSeries& series, const std::string& state);
  QSqlDatabase database() const;
  void closeConnection();

  QString m_folder;
  QString m_connection;
  QString m_setAside;
  std::unique_ptr<QLockFile> m_pLock;
  bool m_bOpen = false;
};

}  // namespace pachislot
