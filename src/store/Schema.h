// The schema of the database of days, version by version: the steps that bring a file from any
// earlier version to this one, each in one transaction, and the file's marks (PRAGMA user_version
// and application_id).
//
// Tables (version 5): `days` (one row a day: its times, play style, figures and its estimate,
// with its prior, at the last commit), `bonuses` (a day's records in order, seq 0, 1, ...),
// `day_series` (its net-medals series and bonus markers, packed as KeptDay.h says), `day_state`
// (the text of the state a day not ended resumes from), `day_log` (that day's game log, packed
// likewise, with the draw and the games it starts at) and `practice` (one row per hidden day
// guessed: PracticeTable.h). Version 1 had no estimate, version 2 no practice, version 3 no prior,
// version 4 no log.
// A later table goes in as one more step of kMigrations.
//
// Ownership: none. Threads: the connection's.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <string>

#include "store/StoreStatus.h"

namespace pachislot::schema {

inline constexpr int kVersion = 7;
inline constexpr std::int32_t kApplicationId = 0x50534C54;  // "PSLT"

// Brings the open database to kVersion and sets WAL mode, full syncs and foreign keys. Corrupt
// for a file that is no database of days (`path` names it in the words), TooNew for a later
// version (left as it is); a file that cannot be written fails here, before a day counts on it.
StoreStatus migrate(const QSqlDatabase& db, const std::string& path);

}  // namespace pachislot::schema
