// The database of kept days: one SQLite file, days.sqlite, in a folder of its own (the user's
// data folder, or the one `pachislot --data-dir` names), through Qt SQL's QSQLITE driver, in the
// schema of Schema.h. Opening it brings an older version up to this one; it runs in WAL mode with
// full syncs, and every write is one transaction that a crash or a kill either keeps whole or
// never saw. A file that is not a sound database of days is put aside under a new name
// (days.sqlite.damaged-<time>, its -wal and -shm beside it), never written over, and a new one
// started. Every value reaches SQL as a bound value.
//
// Ownership: the store owns its connection and its lock file, both let go by close() or the
// destructor. Threads: one; every call on the thread that made the store. Calls block for the
// disk, and a locked database up to kBusyTimeoutMs. Faults come back as StoreStatus.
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
#include "store/DayReader.h"
#include "store/HallTable.h"
#include "store/PracticeReader.h"
#include "store/Schema.h"
#include "store/StoreStatus.h"

class QSqlDatabase;
class QSqlQuery;

namespace pachislot {

class DayStore final : public DayReader, public PracticeReader {
 public:
  static constexpr int kSchemaVersion = schema::kVersion;
  static constexpr std::int32_t kApplicationId = schema::kApplicationId;
  static constexpr int kBusyTimeoutMs = 500;
  static constexpr const char* kFileName = "days.sqlite";
  static constexpr const char* kLockName = "days.lock";

  // The folder of kept data when none is given: the user's data folder for the program.
  static QString defaultFolder();
  // Why there is no user's data folder to keep the days in (HOME unset or no folder, and no
  // XDG_DATA_HOME: the folder would be at the root), naming where it would be; none when there
  // is one.
  static std::optional<std::string> defaultFolderProblem();

  explicit DayStore(QString folder);
  ~DayStore() override;
  DayStore(const DayStore&) = delete;
  DayStore& operator=(const DayStore&) = delete;

  // Makes the folder and the file when they are missing, takes the folder's lock, checks the file
  // and brings its schema up to date. After a fault the store stays closed, except for a damaged
  // file: it is put aside (setAsidePath) and a new database opened, and the result says Corrupt.
  StoreStatus open();
  bool isOpen() const noexcept override { return m_bOpen; }
  void close();

  const QString& folder() const noexcept { return m_folder; }
  QString filePath() const;
  // Where a damaged file went, empty while none was put aside.
  const QString& setAsidePath() const noexcept { return m_setAside; }
  // The Qt SQL connection's name (tests reach the database through it).
  const QString& connectionName() const noexcept { return m_connection; }

  // DayReader. Days come newest first (by start, then by id); a row holding a value out of its
  // range comes marked damaged (DaySummary::damage), never fails the list.
  StoreStatus listDays(std::vector<DaySummary>& days) const override;
  StoreStatus readDay(std::int64_t dayId, std::optional<DaySummary>& day) const override;
  // Corrupt, naming the record and the value, for a value the record grid cannot hold.
  StoreStatus readBonuses(std::int64_t dayId, std::vector<KeptBonus>& bonuses) const override;
  StoreStatus readSeries(std::int64_t dayId, KeptSeries& series) const override;
  StoreStatus deleteDay(std::int64_t dayId) override;
  // The state a day not ended resumes from; none for an ended day or one stored without it.
  StoreStatus readState(std::int64_t dayId, std::optional<std::string>& state) const;
  // The game log of a day not ended; none for an ended day or one kept without it. Corrupt when
  // its bytes are not a log a day can play.
  StoreStatus readLog(std::int64_t dayId, std::optional<KeptLog>& log) const;

  // Writes, each one transaction. commit stores the day's summary (inserting it when its id is 0
  // or no longer in the file, and setting the id), the records past those already stored, the
  // series, the state and the game log (left as it was when none is given); `summary.endedAt` is
  // not written (endDay does that).
  StoreStatus commit(DaySummary& summary, std::span<const KeptBonus> bonuses,
                     const KeptSeries& series, const std::string& state,
                     const KeptLog* log = nullptr);
  // Marks the day ended (it is no longer offered to resume) and drops its state and its log.
  StoreStatus endDay(std::int64_t dayId, const std::string& endedAt);

  // The record of practice (PracticeTable.h): adds one result (setting its id) and, as the
  // PracticeReader, lists them.
  StoreStatus addPractice(PracticeDay& day);
  StoreStatus listPractice(std::vector<PracticeDay>& days) const override;

  // The halls (HallTable.h): a commit in one transaction, the hall not ended with its sittings,
  // its end, and every closed hall day newest first.
  StoreStatus commitHall(KeptHall& hall, std::span<const KeptSitting> today,
                         const KeptHallDay* closed);
  StoreStatus unendedHall(std::optional<KeptHall>& hall, std::vector<KeptSitting>& sittings) const;
  StoreStatus endHall(std::int64_t hallId, const std::string& endedAt);
  StoreStatus listHallDays(std::vector<KeptHallDay>& days) const;

 private:
  StoreStatus openFile();
  StoreStatus setAsideAndRestart();
  StoreStatus writeDay(DaySummary& summary, std::span<const KeptBonus> bonuses,
                       const KeptSeries& series, const std::string& state, const KeptLog* log);
  QSqlDatabase database() const;
  void closeConnection();

  QString m_folder;
  QString m_connection;
  QString m_setAside;
  std::unique_ptr<QLockFile> m_pLock;
  bool m_bOpen = false;
};

}  // namespace pachislot
