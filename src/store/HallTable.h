// The halls kept in the database of days (tables `halls`, `hall_sittings`, `hall_days`, version 7
// on): a hall is its policy (the policy file's text), seed, island size and first date, the day
// it stands at with its clock and every machine's counter at the last commit; each sitting of
// the player's as the hall plays it again (hall/SittingPlay.h, kept as its text, with what it
// came to); and each closed day with its result. A hall not ended is resumed by playing its
// sittings again. Plain values here: the store does not read what it keeps.
//
// Ownership: none; the database is the store's. Threads: the connection's.
#pragma once

#include <QSqlDatabase>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/StoreStatus.h"

namespace pachislot {

struct KeptHall {
  std::int64_t id = 0;  // 0 until first kept
  std::string startedAt;
  std::string savedAt;
  std::string policy;  // the policy file's text
  std::int64_t seed = 0;
  int machines = 20;
  std::string firstDate;      // "YYYY-MM-DD"
  std::int64_t dayIndex = 0;  // today's, from 0
  std::int32_t clock = 0;     // tenths of a second since opening, at the last commit
  bool closed = false;        // today has closed
  std::string counters;       // every machine's counter at the last commit, one text
};

struct KeptSitting {
  std::int64_t dayIndex = 0;
  int seq = 0;       // in the day, from 0
  std::string play;  // the sitting as it plays again
  int number = 0;    // the machine as the hall numbers it
  std::int64_t games = 0;
  double balance = 0;  // yen
};

struct KeptHallDay {
  std::int64_t hallId = 0;
  std::int64_t dayIndex = 0;
  std::string date;  // the hall's date of the day
  std::string closedAt;
  double yen = 0;
  std::int64_t games = 0;
  int sittings = 0;
  std::string settings;  // every machine's, revealed at closing: "1,3,1,..."
  double oracleYen = 0;
  int named = 0;               // machines played whose setting the estimate named
  int hits = 0;                // of them, named right
  std::int64_t highGames = 0;  // the player's games at a setting of 4 to 6
  // The advice's day on the same streams, when it was played: yen, games, games at 4 to 6.
  std::optional<double> advisorYen;
  std::optional<std::int64_t> advisorGames;
  std::optional<std::int64_t> advisorHighGames;
};

// Writes the hall (inserting it when its id is 0 or no longer there, and setting the id), today's
// sittings in place of those kept for today, and a day that has closed, in one transaction.
StoreStatus commitHall(const QSqlDatabase& db, KeptHall& hall, std::span<const KeptSitting> today,
                       const KeptHallDay* closed);
// The hall not ended (the newest), with every sitting kept of it in order; none when every hall
// has ended.
StoreStatus selectUnendedHall(const QSqlDatabase& db, std::optional<KeptHall>& hall,
                              std::vector<KeptSitting>& sittings);
StoreStatus endHall(const QSqlDatabase& db, std::int64_t hallId, const std::string& endedAt);
// Every closed hall day, newest first.
StoreStatus selectHallDays(const QSqlDatabase& db, std::vector<KeptHallDay>& days);

}  // namespace pachislot
