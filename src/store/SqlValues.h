// The store's few steps over Qt SQL: a failure told as a StoreStatus (SQLite's result code read
// for the fault), one statement run with its bound values, and the values that may be NULL: an
// optional number, the six settings' posterior in six REAL columns, bytes of a BLOB.
//
// Ownership: none; the query and the database are the caller's. Threads: the caller's
// connection's.
#pragma once

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "record/KeptDay.h"
#include "store/StoreStatus.h"

namespace pachislot::sql {

// The error's fault by SQLite's primary result code, with the database's own words.
StoreStatus failure(const QSqlError& error);
// Runs one statement with its bound values in order.
StoreStatus run(QSqlQuery& query, const char* sql, std::initializer_list<QVariant> values = {});

std::string text(const QString& value);
QVariant optionalInt(const std::optional<std::int64_t>& value);
QVariant optionalReal(const std::optional<double>& value);

// A posterior of the six settings kept as six REAL columns: all six null when there is none.
using KeptPosterior = std::optional<std::array<double, kKeptSettings>>;
void appendPosterior(std::vector<QVariant>& values, const KeptPosterior& posterior);
// The posterior in the six columns from `first` on; none when the first of them is null.
KeptPosterior readPosterior(const QSqlQuery& query, int first);

QByteArray bytes(const std::string& packed);

}  // namespace pachislot::sql
