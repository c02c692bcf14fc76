/*
 * Adds practice results to the database and lists them again, newest first. Inserting binds a flat
 * list of values in column order, and listing picks them up by column number, so a new column
 * means changing both statements and the numbers after it. The guess and the weights travel as
 * text and are parsed on reading, where text that does not parse stops the list. Optional figures
 * are kept as NULL and come back as empty optionals.
 */
#include "store/PracticeTable.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cmath>

#include "store/SqlValues.h"

namespace pachislot {

using sql::appendPosterior;
using sql::failure;
using sql::readPosterior;
using sql::run;
using sql::text;

StoreStatus insertPractice(const QSqlDatabase& db, PracticeDay& day) {
  QSqlQuery query(db);
  // A dayId of 0 means no day and is bound as NULL, which matches no id in the subselect, so
  // day_id is stored as NULL.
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
  // Has to add exactly six values, for estimate_1 to estimate_6; one more or fewer would shift the
  // values bound after it.
  appendPosterior(values, day.posterior);
  values.push_back(day.mostLikely ? QVariant(*day.mostLikely)
                                  : QVariant(QMetaType(QMetaType::Int)));
  // An infinite or NaN figure is stored as NULL too, so once read back it cannot be told from one
  // that was never given.
  const auto real = [](const std::optional<double>& value) {
    return value && std::isfinite(*value) ? QVariant(*value)
                                          : QVariant(QMetaType(QMetaType::Double));
  };
  const auto whole = [](const std::optional<std::int64_t>& value) {
    return value ? QVariant(static_cast<qlonglong>(*value))
                 : QVariant(QMetaType(QMetaType::LongLong));
  };
  values.push_back(real(day.playerYen));
  values.push_back(real(day.advisorYen));
  values.push_back(whole(day.advisorGames));
  values.push_back(whole(day.unplayedGames));
  values.push_back(real(day.unplayedYen));
  values.push_back(real(day.logScore));
  values.push_back(real(day.estimateLogScore));
  // The lookup of the day and the insert are one statement, so SQLite runs them as one transaction
  // without an explicit BEGIN, and no other writer can delete the day between them.
  if (!query.prepare(QStringLiteral(
          "INSERT INTO practice (day_id, started_at, answered_at, games, bigs, regs, net_medals,"
          " setting, guess, weights, estimate_1, estimate_2, estimate_3, estimate_4, estimate_5,"
          " estimate_6, most_likely, player_yen, advisor_yen, advisor_games, unplayed_games,"
          " unplayed_yen, log_score, estimate_log_score) VALUES ((SELECT id FROM days WHERE id ="
          " ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
    return failure(query.lastError());
  }
  for (const QVariant& value : values) query.addBindValue(value);
  // A day no longer in the file (taken out meanwhile) finds no id: the result stays without it.
  if (!query.exec()) return failure(query.lastError());
  // Set after the insert has succeeded, so a failed one leaves the caller's id as it was.
  day.id = query.lastInsertId().toLongLong();
  return StoreStatus::done();
}

// Clears `days` first and fills it row by row. When a fault or a damaged row ends the reading, the
// newer rows already read stay in it, so the status has to be checked before the list is used.
StoreStatus selectPractice(const QSqlDatabase& db, std::vector<PracticeDay>& days) {
  days.clear();
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const StoreStatus status =
      run(query,
          "SELECT id, day_id, started_at, answered_at, games, bigs, regs, net_medals, setting,"
          " guess, weights, estimate_1, estimate_2, estimate_3, estimate_4, estimate_5,"
          " estimate_6, most_likely, player_yen, advisor_yen, advisor_games, unplayed_games,"
          " unplayed_yen, log_score, estimate_log_score FROM practice ORDER BY id DESC");
  if (!status.ok()) return status;
  while (query.next()) {
    PracticeDay day;
    day.id = query.value(0).toLongLong();
    // The reverse of the insert: NULL becomes 0, the mark for a result without a day.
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
    // One row whose guess or weights cannot be parsed fails the whole call; the message carries
    // the row's id so that it can be found.
    if (!guess || !weights) {
      return {StoreFault::Corrupt, "practice row " + std::to_string(day.id) + " is damaged"};
    }
    day.guess = *guess;
    day.weights = *weights;
    // Starts at column 11 and covers the six estimates, 11 to 16, which is why most_likely is read
    // from 17.
    day.posterior = readPosterior(query, 11);
    if (!query.value(17).isNull()) day.mostLikely = query.value(17).toInt();
    const auto real = [&query](int column) -> std::optional<double> {
      if (query.value(column).isNull()) return std::nullopt;
      return query.value(column).toDouble();
    };
    const auto whole = [&query](int column) -> std::optional<std::int64_t> {
      if (query.value(column).isNull()) return std::nullopt;
      return query.value(column).toLongLong();
    };
    // The numbers count from 0 with id in front: player_yen, the eighteenth value bound by the
    // insert, is column 18 here.
    day.playerYen = real(18);
    day.advisorYen = real(19);
    day.advisorGames = whole(20);
    day.unplayedGames = whole(21);
    day.unplayedYen = real(22);
    day.logScore = real(23);
    day.estimateLogScore = real(24);
    days.push_back(std::move(day));
  }
  // The loop also ends when fetching a row fails, so without this check a list cut short would
  // pass as complete.
  if (query.lastError().isValid()) return failure(query.lastError());
  return StoreStatus::done();
}

}  // namespace pachislot
