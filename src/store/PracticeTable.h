// The record of practice in the database of days (table `practice`, version 3 on): one row per
// hidden day guessed, with what it came to, its true setting, the guess and the estimate then
// (record/Practice.h), and from version 6 its quit decision and guess scored (NULL where not; a
// score that is no finite number is kept as NULL). A row outlives its day: a day taken out of the
// file leaves its row, no longer tied to a day.
//
// Ownership: none; the database is the store's. Threads: the connection's.
#pragma once

#include <QSqlDatabase>
#include <vector>

#include "record/Practice.h"
#include "store/StoreStatus.h"

namespace pachislot {

// Adds one result in one statement and sets its id; a dayId of 0, or of a day no longer in the
// file, keeps it without a day.
StoreStatus insertPractice(const QSqlDatabase& db, PracticeDay& day);
// Every result, newest first. A row whose guess or weights cannot be read makes the list fail as
// Corrupt.
StoreStatus selectPractice(const QSqlDatabase& db, std::vector<PracticeDay>& days);

}  // namespace pachislot
