/*
 * Carries values and errors across the border between Qt SQL and the store. A statement goes
 * through run, which prepares, binds and executes it, and a failure of any of these steps comes
 * back through failure as a StoreStatus. The other functions make the values to bind or read them
 * back, with an absent optional becoming NULL. Nothing here keeps state between calls.
 */
#include "store/SqlValues.h"

namespace pachislot::sql {

namespace {

// SQLite's primary result codes that the store tells apart.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqlitePerm = 3;
constexpr int kSqliteNotADb = 26;

// SQLite puts an extended code's detail above the low byte, so the mask leaves the primary code:
// 517 & 0xFF is 5, busy. A code that is no number gives -1, which failure reports as Failed.
int primaryCode(const QSqlError& error) {
  bool number = false;
  const int code = error.nativeErrorCode().toInt(&number);
  return number ? (code & 0xFF) : -1;
}

}  // namespace

std::string text(const QString& value) {
  return value.toStdString();
}

StoreStatus failure(const QSqlError& error) {
  const std::string detail =
      text(error.databaseText().isEmpty() ? error.text() : error.databaseText());
  switch (primaryCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked:
      return {StoreFault::Locked, detail};
    case kSqliteReadOnly:
    case kSqlitePerm:
      return {StoreFault::ReadOnly, detail};
    case kSqliteFull:
      return {StoreFault::Full, detail};
    case kSqliteCorrupt:
    case kSqliteNotADb:
      return {StoreFault::Corrupt, detail};
    case kSqliteCantOpen:
    default:
      return {StoreFault::Failed, detail};
  }
}

// Values bind by position, so their order must match the placeholders in sql. On success the query
// stays open for the caller to read its rows.
StoreStatus run(QSqlQuery& query, const char* sql, std::initializer_list<QVariant> values) {
  if (!query.prepare(QString::fromUtf8(sql))) return failure(query.lastError());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) return failure(query.lastError());
  return StoreStatus::done();
}

QVariant optionalInt(const std::optional<std::int64_t>& value) {
  return value ? QVariant(static_cast<qlonglong>(*value))
               : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant optionalReal(const std::optional<double>& value) {
  return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// Adds kKeptSettings values even without a posterior, so the values after it keep their positions.
void appendPosterior(std::vector<QVariant>& values, const KeptPosterior& posterior) {
  for (std::size_t s = 0; s < kKeptSettings; ++s) {
    values.push_back(
        optionalReal(posterior ? std::optional<double>((*posterior)[s]) : std::nullopt));
  }
}

// Only the first column decides whether there is a posterior; a NULL in a later one would read as
// 0.0.
KeptPosterior readPosterior(const QSqlQuery& query, int first) {
  if (query.value(first).isNull()) return std::nullopt;
  std::array<double, kKeptSettings> posterior{};
  for (std::size_t s = 0; s < kKeptSettings; ++s) {
    posterior[s] = query.value(first + static_cast<int>(s)).toDouble();
  }
  return posterior;
}

// The size is passed explicitly, so zero bytes inside the packed data do not end it early.
QByteArray bytes(const std::string& packed) {
  return QByteArray(packed.data(), static_cast<qsizetype>(packed.size()));
}

}  // namespace pachislot::sql
