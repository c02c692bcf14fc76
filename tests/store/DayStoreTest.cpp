// The database of kept days on real files in a temporary folder: made on first use, a commit
// read back whole, records only added to, days ended and deleted, the first schema version
// brought up to date, and every fault a user meets (a second program, a lock, a folder that may
// not be written, a full disk, a damaged file, a later version): said so, nothing kept lost,
// nothing written over a damaged file.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "store/DayStore.h"
#include "store/KeptDataSupport.h"

namespace pachislot {
namespace {

// The id stays 0, which makes commit() add a new row and fill the id in. Negative and positive
// figures are mixed so that a lost sign shows when the row is compared. The fields not set here,
// such as prior and drawnFrom, stay empty.
DaySummary sampleSummary() {
  DaySummary day;
  day.startedAt = "2026-11-01T09:00:00+09:00";
  day.savedAt = "2026-11-01T09:30:00+09:00";
  // Setting 4, not hidden, a stop rate of 80 with 21 hazushi games, and an exchange rate of 7.5.
  day.style = {4, false, {80, 21}, 7.5};
  day.games = 1234;
  day.bigs = 5;
  day.regs = 3;
  day.netMedals = -321;
  day.moneySpent = 12000;
  day.balance = -9300;
  day.estimate = std::array<double, kKeptSettings>{0.1, 0.2, 0.3, 0.25, 0.1, 0.05};
  return day;
}

// Each record depends on its index alone, so a longer list begins with the same records as a
// shorter one. The tests need this: committing sampleBonuses(5) after sampleBonuses(3) is the same
// day with two more records.
std::vector<KeptBonus> sampleBonuses(int count) {
  std::vector<KeptBonus> bonuses;
  for (int i = 0; i < count; ++i) {
    // Even and odd records differ in kind and figures. Record 0 is {0, 30, 100, 0, true, 11, 3,
    // 390} and record 1 is {1000, 23, 101, -256, false, 0, 1, 109}. The second value falls below
    // zero from record 5 on, where it is 30 - 35 = -5.
    bonuses.push_back({1000 * i, 30 - 7 * i, static_cast<std::int16_t>(100 + i), -256 * i,
                       i % 2 == 0, static_cast<std::int16_t>(i % 2 == 0 ? 11 : 0),
                       static_cast<std::int16_t>(i % 2 == 0 ? 3 : 1),
                       static_cast<std::int16_t>(i % 2 == 0 ? 390 + i : 110 - i)});
  }
  return bonuses;
}

// Like the bonuses, a longer series begins with the points of a shorter one. The markers are the
// same whatever the length, so in a short series they can lie beyond the last point; two of them
// share one place and differ only in their flag.
KeptSeries sampleSeries(int points) {
  KeptSeries series;
  // A slow fall with a sawtooth of seven steps on top: the points start -3, 9, 21, reach 69 at
  // index 6 and drop to -24 at index 7.
  for (int i = 0; i < points; ++i) series.points.push_back(-3 * (i + 1) + (i % 7) * 15);
  series.markers = {{10, -30, true}, {10, -30, false}, {250, 400, true}};
  return series;
}

class DayStoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  // A subfolder that the fixture does not create, so a test can see the store make it. Tests that
  // place a file there before opening the store have to create the folder themselves.
  QString folder() const { return m_dir.filePath(QStringLiteral("kept")); }
  QString file() const { return QDir(folder()).filePath(QStringLiteral("days.sqlite")); }

  QTemporaryDir m_dir;
};

TEST_F(DayStoreTest, FirstUseMakesTheFolderAndAnEmptyDatabaseOfThisVersionInWalMode) {
  DayStore store(folder());
  const StoreStatus opened = store.open();
  ASSERT_TRUE(opened.ok()) << opened.detail();
  EXPECT_TRUE(store.isOpen());
  EXPECT_EQ(store.filePath(), file());
  EXPECT_TRUE(QFileInfo::exists(file()));
  // The list starts with one entry in it, so the test also shows that listDays() replaces what it
  // is given and does not append.
  std::vector<DaySummary> days{DaySummary{}};
  ASSERT_TRUE(store.listDays(days).ok());
  EXPECT_TRUE(days.empty());

  // The query runs on the store's own connection because synchronous is a setting of the
  // connection, not of the file; another connection would report its own value.
  QSqlQuery query(QSqlDatabase::database(store.connectionName()));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
  EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), 2);  // FULL
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
  // The user version tells the store which schema a file has, and the application id marks the
  // file as one of its own. SQLite keeps both in the file's header.
  EXPECT_EQ(query.value(0).toInt(), DayStore::kSchemaVersion);
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA application_id")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), DayStore::kApplicationId);
}

TEST_F(DayStoreTest, ACommitReadsBackWholeAndAnotherCommitOnlyAddsTheNewRecords) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  std::vector<KeptBonus> bonuses = sampleBonuses(3);
  const KeptSeries series = sampleSeries(1234);
  // commit() writes the new row's id into the summary it is given. The later commit of the same
  // summary then updates that row instead of adding a day.
  ASSERT_TRUE(store.commit(day, bonuses, series, "state one").ok());
  ASSERT_NE(day.id, 0);

  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0], day);
  std::vector<KeptBonus> read;
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  EXPECT_EQ(read, bonuses);
  KeptSeries readSeries;
  ASSERT_TRUE(store.readSeries(day.id, readSeries).ok());
  EXPECT_EQ(readSeries, series);
  std::optional<std::string> state;
  ASSERT_TRUE(store.readState(day.id, state).ok());
  EXPECT_EQ(state, std::optional<std::string>("state one"));

  // Two more records; the kept ones are not written again (a changed copy in memory stays out).
  const std::int64_t id = day.id;
  // Record 0 is changed in memory after it was stored. The list read back has to equal the
  // unchanged sampleBonuses(5), which shows that records already kept are skipped and the two new
  // ones are added.
  bonuses = sampleBonuses(5);
  bonuses[0].medals = 1;
  day.games = 2000;
  // The optional values had been stored in the first commit. Emptying them checks that an update
  // clears the old values rather than leaving them in the row.
  day.balance.reset();
  day.estimate.reset();
  day.style.play.hazushi.reset();
  day.style.exchangeRate.reset();
  ASSERT_TRUE(store.commit(day, bonuses, sampleSeries(2000), "state two").ok());
  EXPECT_EQ(day.id, id);
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  std::vector<KeptBonus> expected = sampleBonuses(5);
  EXPECT_EQ(read, expected);
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0], day);
  ASSERT_TRUE(store.readState(day.id, state).ok());
  EXPECT_EQ(state, std::optional<std::string>("state two"));
}

// The three days have the same start and save times, so newest first has to follow the order in
// which they were added. They differ in games and in their number of records, which lets the test
// tell them apart.
TEST_F(DayStoreTest, DaysComeNewestFirstAndEndingOrDeletingADayTouchesOnlyIt) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 3; ++i) {
    DaySummary day = sampleSummary();
    day.games = i;
    ASSERT_TRUE(store.commit(day, sampleBonuses(i + 1), sampleSeries(10), "s").ok());
    ids.push_back(day.id);
  }
  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].id, ids[2]);
  EXPECT_EQ(days[2].id, ids[0]);

  ASSERT_TRUE(store.endDay(ids[1], "2026-11-01T23:00:00+09:00").ok());
  std::optional<std::string> state;
  // Reading the state of an ended day succeeds and gives an empty optional. A missing state is an
  // ordinary answer, not a fault.
  ASSERT_TRUE(store.readState(ids[1], state).ok());
  EXPECT_FALSE(state.has_value()) << "an ended day keeps no state to resume from";
  ASSERT_TRUE(store.readState(ids[0], state).ok());
  EXPECT_TRUE(state.has_value());

  ASSERT_TRUE(store.deleteDay(ids[0]).ok());
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1].id, ids[1]);
  EXPECT_EQ(days[1].endedAt, std::optional<std::string>("2026-11-01T23:00:00+09:00"));
  EXPECT_FALSE(days[0].ended());
  std::vector<KeptBonus> read;
  // Reading the records or series of a deleted day is no fault either: the status is ok and the
  // result is empty. The day ids[2] is read afterwards to show that its three records were not
  // taken along.
  ASSERT_TRUE(store.readBonuses(ids[0], read).ok());
  EXPECT_TRUE(read.empty());
  KeptSeries series;
  ASSERT_TRUE(store.readSeries(ids[0], series).ok());
  EXPECT_TRUE(series.points.empty());
  ASSERT_TRUE(store.readBonuses(ids[2], read).ok());
  EXPECT_EQ(read.size(), 3u);
}

TEST_F(DayStoreTest, ADatabaseOfTheFirstVersionIsBroughtUpToDateWithEverythingInIt) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  makeVersion1Database(file());
  {
    // The extra connection lives in its own block so that it is closed before the store opens and
    // upgrades the file.
    OwnConnection db(file());
    EXPECT_EQ(db.value(QStringLiteral("PRAGMA user_version")).toInt(), 1);
  }

  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  QSqlQuery query(QSqlDatabase::database(store.connectionName()));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), DayStore::kSchemaVersion);

  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 2u);
  // The expected row is written out by hand and compared whole, so fields that the first version
  // did not have must come back with their defaults.
  DaySummary ended;
  ended.id = 1;
  ended.startedAt = "2026-10-30T19:02:11+09:00";
  ended.savedAt = "2026-10-30T21:40:05+09:00";
  ended.endedAt = "2026-10-30T21:40:05+09:00";
  ended.style = {6, false, {100, std::nullopt}, 7.0};
  ended.games = 3;
  ended.bigs = 1;
  ended.regs = 1;
  ended.netMedals = 280;
  ended.moneySpent = 1000;
  ended.balance = 2900;
  EXPECT_EQ(days[1], ended);  // no estimate: version 1 kept none
  EXPECT_EQ(days[0].id, 2);
  EXPECT_FALSE(days[0].ended());
  EXPECT_EQ(days[0].style, (KeptPlayStyle{2, false, {80, 20}, 7.0}));
  EXPECT_EQ(days[0].games, 25);
  EXPECT_EQ(days[0].balance, std::optional<std::int64_t>(-1400));

  std::vector<KeptBonus> bonuses;
  ASSERT_TRUE(store.readBonuses(1, bonuses).ok());
  const std::vector<KeptBonus> expected = {{1000, 9, 3, -2032, true, 12, 3, 402},
                                           {0, -3, 0, 0, false, 0, 1, 119}};
  EXPECT_EQ(bonuses, expected);
  KeptSeries series;
  ASSERT_TRUE(store.readSeries(1, series).ok());
  const KeptSeries expectedSeries{1, {-3, -6, -9}, {{3, -9, true}, {3, -9, false}}};
  EXPECT_EQ(series, expectedSeries);
  std::optional<std::string> state;
  ASSERT_TRUE(store.readState(2, state).ok());
  ASSERT_TRUE(state.has_value());
  // rfind() with position 0 can match only at the start, so this checks how the state text begins
  // and lets the rest be as it is.
  EXPECT_EQ(state->rfind("pachislot day state 1\nrecords 0\n", 0), 0u) << *state;

  // The day not ended goes on in the new version, its estimate now kept.
  DaySummary day = days[0];
  // The summary read from the upgraded file is committed again with its id of 2, so the row is
  // updated in place. Its new estimate goes into columns the first version lacked.
  day.games = 50;
  day.estimate = std::array<double, kKeptSettings>{0.5, 0.1, 0.1, 0.1, 0.1, 0.1};
  ASSERT_TRUE(store.commit(day, sampleBonuses(1), sampleSeries(50), "next").ok());
  EXPECT_EQ(day.id, 2);
  ASSERT_TRUE(store.listDays(days).ok());
  EXPECT_EQ(days[0], day);
}

// A dayId of 0 stands for a result tied to no day. The weights are kept as plain numbers, here
// adding up to 100, while the posterior adds up to 1. The most likely setting is 5 because the
// fifth share, 0.4, is the largest.
PracticeDay samplePractice(std::int64_t dayId) {
  PracticeDay day;
  day.dayId = dayId;
  day.startedAt = "2026-11-01T09:00:00+09:00";
  day.answeredAt = "2026-11-01T11:15:00+09:00";
  day.games = 2400;
  day.bigs = 9;
  day.regs = 6;
  day.netMedals = 412;
  day.setting = 5;
  day.guess = SettingGuess::high();
  day.weights = {35, 25, 20, 10, 6, 4};
  day.posterior = std::array<double, kKeptSettings>{0.05, 0.05, 0.1, 0.2, 0.4, 0.2};
  day.mostLikely = 5;
  return day;
}

// A hidden day keeps what its setting was drawn from; its guess goes into the record of practice,
// which marks the day answered and outlives it when the day is taken out of the file.
TEST_F(DayStoreTest, AGuessedHiddenDayIsAnsweredAndItsPracticeRowOutlivesIt) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  day.style.hidden = true;
  day.drawnFrom = std::array<double, kKeptSettings>{35, 25, 20, 10, 6, 4};
  ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(20), "s").ok());
  // The second day is not hidden, so its setting is shown from the start. The hidden one is older
  // and therefore comes second in the list; its setting is shown only after a guess has been
  // recorded.
  DaySummary open = sampleSummary();
  ASSERT_TRUE(store.commit(open, {}, sampleSeries(5), "t").ok());

  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1], day);
  EXPECT_FALSE(days[1].answered);
  EXPECT_FALSE(days[1].settingShown());
  EXPECT_FALSE(days[0].drawnFrom.has_value());
  EXPECT_TRUE(days[0].settingShown());

  // addPractice() fills in the id of the new row, as commit() does for a day. Nothing commits the
  // day again: answered turns true because a practice row now refers to it.
  PracticeDay guessed = samplePractice(day.id);
  ASSERT_TRUE(store.addPractice(guessed).ok());
  EXPECT_NE(guessed.id, 0);
  PracticeDay noEstimate = samplePractice(0);
  noEstimate.posterior.reset();
  noEstimate.mostLikely.reset();
  noEstimate.guess = SettingGuess::of(2);
  ASSERT_TRUE(store.addPractice(noEstimate).ok());
  std::vector<PracticeDay> practice;
  ASSERT_TRUE(store.listPractice(practice).ok());
  ASSERT_EQ(practice.size(), 2u);
  EXPECT_EQ(practice[0], noEstimate);  // newest first
  EXPECT_EQ(practice[1], guessed);
  ASSERT_TRUE(store.listDays(days).ok());
  EXPECT_TRUE(days[1].answered);
  EXPECT_TRUE(days[1].settingShown());
  EXPECT_FALSE(days[0].answered);

  // The day goes; its result stays, no longer tied to a day, and a later result for it too.
  ASSERT_TRUE(store.deleteDay(day.id).ok());
  // This result names a day that is already deleted. It is accepted and kept with dayId 0, so a
  // guess is not lost because its day has gone.
  PracticeDay late = samplePractice(day.id);
  ASSERT_TRUE(store.addPractice(late).ok());
  ASSERT_TRUE(store.listPractice(practice).ok());
  ASSERT_EQ(practice.size(), 3u);
  EXPECT_EQ(practice[0].dayId, 0);
  // Newest first, the last entry is the first guess. It was stored with the day's id, and deleting
  // the day has set that to 0. The entry between them had no day to begin with.
  EXPECT_EQ(practice[2].dayId, 0);
  EXPECT_EQ(practice[2].games, guessed.games);
}

TEST_F(DayStoreTest, APracticeRowOrHiddenDayWhoseWeightsCannotBeReadIsSaidToBeDamaged) {
  {
    // The store is closed at the end of this block, so the edit that follows is made on a file
    // nobody holds and is met by a store opening it afresh.
    DayStore store(folder());
    ASSERT_TRUE(store.open().ok());
    PracticeDay guessed = samplePractice(0);
    ASSERT_TRUE(store.addPractice(guessed).ok());
    DaySummary day = sampleSummary();
    day.style.hidden = true;
    day.drawnFrom = std::array<double, kKeptSettings>{1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(store.commit(day, {}, sampleSeries(1), "s").ok());
  }
  {
    OwnConnection db(file());
    // Both texts should hold six numbers. One has a part that is no number and the other has too
    // few, which covers two ways in which weights can be unreadable.
    ASSERT_EQ(db.exec({QStringLiteral("UPDATE practice SET weights = '1,2,x'"),
                       QStringLiteral("UPDATE days SET drawn_from = '1,1'")}),
              QString());
  }
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  std::vector<PracticeDay> practice;
  const StoreStatus read = store.listPractice(practice);
  // One unreadable practice row fails the whole reading, and the detail names the row. The list of
  // days below takes the other course and still succeeds.
  EXPECT_EQ(read.fault(), StoreFault::Corrupt);
  EXPECT_NE(read.detail().find("practice row 1"), std::string::npos) << read.detail();
  // The day's row is listed, marked damaged: the rest of the list is not lost with it.
  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].damaged());
  EXPECT_NE(days[0].damage.find("drawn_from"), std::string::npos) << days[0].damage;
  // The value that could not be read is left empty, so a caller sees no half-read weights and
  // learns of the trouble from the damage text.
  EXPECT_EQ(days[0].drawnFrom, std::nullopt);
}

// The prior of a day's estimate: the uniform one as an empty text, hall weights as written, none
// for a day kept without one; a damaged one is said so.
TEST_F(DayStoreTest, ADaysPriorIsKeptAsItsTextAndADamagedOneIsSaidToBe) {
  {
    DayStore store(folder());
    ASSERT_TRUE(store.open().ok());
    // An empty optional and an empty text mean different things and must stay apart in the file:
    // the first is a day kept without a prior, the second is the uniform prior.
    for (const std::optional<std::string>& prior :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("1,1,1,1,2,2")}) {
      DaySummary day = sampleSummary();
      day.prior = prior;
      ASSERT_TRUE(store.commit(day, {}, sampleSeries(1), "s").ok());
    }
    std::vector<DaySummary> days;
    ASSERT_TRUE(store.listDays(days).ok());
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].prior, std::optional<std::string>("1,1,1,1,2,2"));
    EXPECT_EQ(days[1].prior, std::optional<std::string>(""));
    EXPECT_EQ(days[2].prior, std::nullopt);
  }
  {
    OwnConnection db(file());
    // The days got the ids 1 to 3 in the order they were committed. Day 3 is the newest and so
    // comes first in the list that is read afterwards.
    ASSERT_EQ(db.exec({QStringLiteral("UPDATE days SET prior = '1,1' WHERE id = 3")}), QString());
  }
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 3u);
  EXPECT_NE(days[0].damage.find("prior"), std::string::npos) << days[0].damage;
  EXPECT_EQ(days[0].prior, std::nullopt);
  EXPECT_FALSE(days[1].damaged());
  EXPECT_FALSE(days[2].damaged());
}

// Which estimate a day keeps: the day read draw by draw, its counts', or not said (a day kept
// before), each read back as written.
TEST_F(DayStoreTest, ADaysEstimateIsKeptWithWhichEstimateItIs) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  using From = std::optional<DaySummary::EstimateFrom>;
  // The last value is an empty optional. It has to come back empty too, not turned into one of the
  // two kinds.
  for (const From from :
       {From(DaySummary::EstimateFrom::Sequence), From(DaySummary::EstimateFrom::Counts), From()}) {
    DaySummary day = sampleSummary();
    day.estimateFrom = from;
    ASSERT_TRUE(store.commit(day, {}, sampleSeries(1), "s").ok());
    std::optional<DaySummary> back;
    ASSERT_TRUE(store.readDay(day.id, back).ok());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->estimateFrom, from);
    EXPECT_EQ(*back, day);
  }
}

// Values no window or machine can hold, written into a kept file by hand: the row comes back
// marked damaged, naming the value, and the other day of the file is read as it was; a record
// that would wrap in the record grid is refused, naming it. (A value its column's CHECK refuses
// fails the file's check at open: the file is put aside as damaged.)
struct HostileRow {
  const char* update;  // SQL run on the file, day 2 being the one damaged
  // Looked for as a part of the message, so it gives just the words that matter and leaves the
  // rest of the wording free.
  const char* named;   // what the damage names
};

TEST_F(DayStoreTest, AKeptRowHoldingAValueOutOfItsRangeIsMarkedDamagedAndTheOthersReadAsThey) {
  // The limits are tried from just outside: 2147483648 is one more than a 32-bit int holds, 32768
  // one more than a 16-bit one, and 101 one above the highest stop rate. SQLite reads 1e999 as
  // infinity. The others are a negative count, a fraction, a text where a number belongs, and a
  // list that is too short.
  const HostileRow cases[] = {
      {"UPDATE days SET games = 1e999 WHERE id = 2", "games"},
      {"UPDATE days SET games = -5 WHERE id = 2", "games -5 is outside"},
      {"UPDATE days SET games = 2147483648 WHERE id = 2", "games 2147483648"},
      {"UPDATE days SET bigs = 32768 WHERE id = 2", "bigs 32768"},
      {"UPDATE days SET regs = 'many' WHERE id = 2", "regs many is no whole number"},
      {"UPDATE days SET stop_rate = 101 WHERE id = 2", "stop_rate 101"},
      {"UPDATE days SET stop_rate = 80.5 WHERE id = 2", "stop_rate 80.5"},
      {"UPDATE days SET hazushi = -1 WHERE id = 2", "hazushi -1"},
      {"UPDATE days SET exchange_rate = -7 WHERE id = 2", "exchange_rate"},
      {"UPDATE days SET estimate_3 = 2.5 WHERE id = 2", "estimate"},
      {"UPDATE days SET balance = 'x' WHERE id = 2", "balance"},
      {"UPDATE days SET drawn_from = '1,1' WHERE id = 2", "drawn_from"},
  };
  for (const HostileRow& c : cases) {
    SCOPED_TRACE(c.update);
    // A new folder for each case, so that the damage done in one does not reach the next.
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept"));
    {
      DayStore store(kept);
      ASSERT_TRUE(store.open().ok());
      for (int i = 0; i < 2; ++i) {
        DaySummary day = sampleSummary();
        ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(3), "s").ok());
      }
    }
    {
      OwnConnection db(QDir(kept).filePath(QStringLiteral("days.sqlite")));
      // The edit goes past the store and its checks, straight into the column. Day 2 is the newer
      // of the two, so it is days[0] when the list is read.
      ASSERT_EQ(db.exec({QString::fromUtf8(c.update)}), QString());
    }
    DayStore store(kept);
    ASSERT_TRUE(store.open().ok());
    std::vector<DaySummary> days;
    ASSERT_TRUE(store.listDays(days).ok());
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].id, 2);
    EXPECT_NE(days[0].damage.find(c.named), std::string::npos) << days[0].damage;
    EXPECT_FALSE(days[1].damaged()) << days[1].damage;
    EXPECT_EQ(days[1].games, 1234);
    std::optional<DaySummary> one;
    ASSERT_TRUE(store.readDay(2, one).ok());
    ASSERT_TRUE(one.has_value());
    // Reading one day has to describe the damage in the same words as reading the list.
    EXPECT_EQ(one->damage, days[0].damage);
  }
}

TEST_F(DayStoreTest, ABonusRecordTheRecordGridCannotHoldIsRefusedNamingItNeverWrapped) {
  // The seq column counts from 0 and the message from 1, so seq 1 is named as record 2. Cut down
  // to 16 bits, 70000 would pass as 4464 and -40000 as 25536; cut down to 32 bits, 4294967296
  // would pass as 0. Such plausible wrong figures are why the range is checked before the value is
  // narrowed.
  const HostileRow cases[] = {
      {"UPDATE bonuses SET hamari = 70000 WHERE seq = 1", "record 2 of day 1: hamari 70000"},
      {"UPDATE bonuses SET hamari = -1 WHERE seq = 0", "record 1 of day 1: hamari -1"},
      {"UPDATE bonuses SET games = 32768 WHERE seq = 1", "games 32768"},
      {"UPDATE bonuses SET jacs = 1e999 WHERE seq = 1", "jacs"},
      {"UPDATE bonuses SET medals = -40000 WHERE seq = 0", "medals -40000"},
      {"UPDATE bonuses SET gold = 4294967296 WHERE seq = 0", "gold 4294967296"},
  };
  for (const HostileRow& c : cases) {
    SCOPED_TRACE(c.update);
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept"));
    {
      DayStore store(kept);
      ASSERT_TRUE(store.open().ok());
      DaySummary day = sampleSummary();
      ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(3), "s").ok());
    }
    {
      OwnConnection db(QDir(kept).filePath(QStringLiteral("days.sqlite")));
      ASSERT_EQ(db.exec({QString::fromUtf8(c.update)}), QString());
    }
    DayStore store(kept);
    ASSERT_TRUE(store.open().ok());
    std::vector<KeptBonus> bonuses;
    const StoreStatus read = store.readBonuses(1, bonuses);
    // Unlike a day's row, which is listed with a mark, a bad record fails the whole reading of
    // that day's records.
    EXPECT_EQ(read.fault(), StoreFault::Corrupt);
    EXPECT_NE(read.detail().find(c.named), std::string::npos) << read.detail();
  }
  // The edges themselves are held.
  QTemporaryDir dir;
  DayStore store(dir.filePath(QStringLiteral("kept")));
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  // The lowest int is written as -2147483647 - 1 because 2147483648 itself does not fit in an int,
  // and the minus sign would be applied only afterwards.
  const std::vector<KeptBonus> edges = {
      {2147483647, -2147483647 - 1, 32767, -2147483647 - 1, true, 32767, 32767, -32768},
      {0, 0, 0, 0, false, 0, 0, 32767}};
  ASSERT_TRUE(store.commit(day, edges, sampleSeries(3), "s").ok());
  std::vector<KeptBonus> back;
  ASSERT_TRUE(store.readBonuses(day.id, back).ok());
  EXPECT_EQ(back, edges);
}

// The user's data folder is there only with a home: HOME unset, or no folder, with no
// XDG_DATA_HOME, is said with where the days would have gone (at the root).
TEST_F(DayStoreTest, NoHomeFolderIsSaidWithWhereTheDaysWouldGo) {
  // The environment belongs to the whole process and is shared with the tests that run later, so
  // the values are saved here and put back at the end. qgetenv() returns an empty array both for
  // an unset and for an empty variable, which is why a separate flag remembers whether
  // XDG_DATA_HOME was there.
  const QByteArray home = qgetenv("HOME");
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  qunsetenv("XDG_DATA_HOME");
  const QString file = m_dir.filePath(QStringLiteral("a-file"));
  writeAll(file, "x");
  const struct {
    const char* what;
    // No value means that HOME is removed, and an empty one that it is set to nothing. The two
    // reach the code under test differently but have to give the same message.
    std::optional<QByteArray> home;
    const char* said;  // empty: no problem
  } cases[] = {
      {"unset", std::nullopt, "HOME is not set"},
      {"empty", QByteArray(), "HOME is not set"},
      {"a file", QFile::encodeName(file), "is no folder"},
      {"a relative path", QByteArray("somewhere"), "is no folder"},
      {"a folder", QFile::encodeName(m_dir.path()), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.home) {
      qputenv("HOME", *c.home);
    } else {
      qunsetenv("HOME");
    }
    const std::optional<std::string> problem = DayStore::defaultFolderProblem();
    if (*c.said == '\0') {
      // GoogleTest evaluates the streamed part only when the expectation fails. That is the case
      // in which the optional has a value, so it is not dereferenced while empty.
      EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find(c.said), std::string::npos) << *problem;
      EXPECT_NE(problem->find("the days would go to"), std::string::npos) << *problem;
    }
  }
  // A data home of its own stands without HOME.
  qunsetenv("HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
  EXPECT_FALSE(DayStore::defaultFolderProblem().has_value());
  qputenv("HOME", home);
  if (hadDataHome) {
    qputenv("XDG_DATA_HOME", dataHome);
  } else {
    qunsetenv("XDG_DATA_HOME");
  }
}

// A file of the second version (the first one brought up by its released step) takes the record
// of practice: its days are there, none of them hidden, and a guess can be kept.
TEST_F(DayStoreTest, ADatabaseOfTheSecondVersionGainsTheRecordOfPractice) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  makeVersion1Database(file());
  {
    OwnConnection db(file());
    // Repeats the second version's schema step by hand on a file of the first: one estimate column
    // for each of the six settings, an estimate for day 2, and the version number last. Day 1
    // keeps empty estimate columns.
    QStringList step2;
    for (int s = 1; s <= kKeptSettings; ++s) {
      step2 << QStringLiteral("ALTER TABLE days ADD COLUMN estimate_%1 REAL").arg(s);
    }
    step2 << QStringLiteral(
                 "UPDATE days SET estimate_1 = 0.5, estimate_2 = 0.1, estimate_3 = 0.1,"
                 " estimate_4 = 0.1, estimate_5 = 0.1, estimate_6 = 0.1 WHERE id = 2")
          << QStringLiteral("PRAGMA user_version = 2");
    ASSERT_EQ(db.exec(step2), QString());
  }
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  QSqlQuery query(QSqlDatabase::database(store.connectionName()));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), DayStore::kSchemaVersion);
  std::vector<DaySummary> days;
  ASSERT_TRUE(store.listDays(days).ok());
  ASSERT_EQ(days.size(), 2u);
  for (const DaySummary& day : days) {
    EXPECT_FALSE(day.style.hidden);
    EXPECT_FALSE(day.drawnFrom.has_value());
    EXPECT_FALSE(day.answered);
    EXPECT_FALSE(day.prior.has_value()) << "kept before the prior was";
  }
  EXPECT_EQ(days[0].estimate,
            (std::optional<std::array<double, kKeptSettings>>({0.5, 0.1, 0.1, 0.1, 0.1, 0.1})));
  std::vector<PracticeDay> practice;
  ASSERT_TRUE(store.listPractice(practice).ok());
  EXPECT_TRUE(practice.empty());
  // Day 2 is the newer of the two days in the file, so it is days[0] in the list read after the
  // guess is added.
  PracticeDay guessed = samplePractice(2);
  ASSERT_TRUE(store.addPractice(guessed).ok());
  ASSERT_TRUE(store.listDays(days).ok());
  EXPECT_TRUE(days[0].answered);
}

TEST_F(DayStoreTest, ASecondProgramOnTheSameFolderIsToldItIsKeptAndTheFirstGoesOn) {
  DayStore first(folder());
  ASSERT_TRUE(first.open().ok());
  DayStore second(folder());
  const StoreStatus status = second.open();
  EXPECT_EQ(status.fault(), StoreFault::Locked);
  // Both stores live in this process, so the holder of the lock that the detail names is the
  // test's own process id.
  EXPECT_NE(status.detail().find(std::to_string(getpid())), std::string::npos) << status.detail();
  EXPECT_FALSE(second.isOpen());
  DaySummary day = sampleSummary();
  // A store that failed to open refuses a commit with a status instead of crashing. The same
  // summary is then kept through the first store, which the second one has not disturbed.
  EXPECT_FALSE(second.commit(day, {}, {}, "x").ok());
  EXPECT_TRUE(first.commit(day, {}, {}, "x").ok());
}

TEST_F(DayStoreTest, TheLockOfAProgramThatWasKilledIsTakenOver) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  // The lock has to belong to another process that is gone by the time the store opens. Taken and
  // dropped in this process, it would not look like what a killed program leaves.
  const pid_t child = fork();
  if (child == 0) {
    QLockFile lock(QDir(folder()).filePath(QStringLiteral("days.lock")));
    // _exit() ends the child without running destructors. The lock object would otherwise remove
    // its file, and the child's copy of the fixture would delete the temporary folder the parent
    // still uses.
    _exit(lock.tryLock(0) ? 0 : 1);  // ends holding the lock: its file stays behind
  }
  int status = 0;
  // Waiting also clears the child from the process table. Until then its id would still exist and
  // the lock could look as if it were held by a running program.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("days.lock"))));

  DayStore store(folder());
  EXPECT_TRUE(store.open().ok());
}

TEST_F(DayStoreTest, ADatabaseLockedByAnotherConnectionFailsTheCommitAndTheNextOneKeepsAll) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  ASSERT_TRUE(store.commit(day, sampleBonuses(1), sampleSeries(5), "one").ok());

  OwnConnection other(file());
  ASSERT_TRUE(other.open());
  // The other connection takes the write lock and writes nothing. Its ROLLBACK releases the lock
  // and leaves the file as it was.
  ASSERT_EQ(other.exec({QStringLiteral("BEGIN IMMEDIATE")}), QString());
  const StoreStatus locked = store.commit(day, sampleBonuses(3), sampleSeries(9), "two");
  EXPECT_EQ(locked.fault(), StoreFault::Locked) << locked.detail();
  ASSERT_EQ(other.exec({QStringLiteral("ROLLBACK")}), QString());

  std::vector<KeptBonus> read;
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  EXPECT_EQ(read.size(), 1u) << "the failed commit left nothing";
  // The failed commit had offered records 2 and 3. This one brings four, so the store has to add
  // the three that are missing, going by what is in the file and not by what was last offered.
  ASSERT_TRUE(store.commit(day, sampleBonuses(4), sampleSeries(12), "three").ok());
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  EXPECT_EQ(read, sampleBonuses(4));
  std::optional<std::string> state;
  ASSERT_TRUE(store.readState(day.id, state).ok());
  EXPECT_EQ(state, std::optional<std::string>("three"));
}

// Takes the right to write from this thread: the files (and the folder too, unless only the
// files are meant) lose their write bits and, for root (whom the bits do not stop), the thread's
// file-system user becomes nobody, which drops root's override of the bits until it is given
// back. The folder's parent is opened to others so that nobody can reach the folder.
class WriteDenied {
 public:
  enum class What { Folder, FilesOnly };
  // The files are changed first, while this thread still has its full rights. Changing the user
  // has to come last, because nobody does not own these files and could not change their modes.
  WriteDenied(const QString& folder, What what) : m_folder(folder) {
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
      chmod(QFile::encodeName(entry.filePath()).constData(), 0444);
    }
    // With FilesOnly the folder is opened to everyone, so new files can still be made in it and
    // the refusal comes from the existing files alone.
    chmod(QFile::encodeName(folder).constData(), what == What::Folder ? 0555 : 0777);
    chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755);
    if (geteuid() == 0) {
      setfsuid(65534);
      m_bRoot = true;
    }
  }
  ~WriteDenied() {
    // The file-system user is given back before the modes are restored, since the chmod calls need
    // the owner's or root's rights. A run without root has not changed the user and skips this.
    if (m_bRoot) setfsuid(0);
    chmod(QFile::encodeName(m_folder).constData(), 0755);
    for (const QFileInfo& entry : QDir(m_folder).entryInfoList(QDir::Files)) {
      chmod(QFile::encodeName(entry.filePath()).constData(), 0644);
    }
  }
  // Not copyable, because a copy's destructor would give the rights back while the original is
  // still meant to hold them.
  WriteDenied(const WriteDenied&) = delete;
  WriteDenied& operator=(const WriteDenied&) = delete;

 private:
  QString m_folder;
  bool m_bRoot = false;
};

TEST_F(DayStoreTest, AFolderOrFileThatMayNotBeWrittenIsSaidSoAndTheFileIsLeftAsItWas) {
  {
    DayStore store(folder());
    ASSERT_TRUE(store.open().ok());
    DaySummary day = sampleSummary();
    ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(5), "kept").ok());
  }
  // Read after the store in the block above has closed, so its whole content is in the file and
  // the bytes can be compared after each attempt.
  const QByteArray before = readAll(file());
  ASSERT_FALSE(before.isEmpty());
  const struct {
    const char* what;
    WriteDenied::What denied;
  } cases[] = {{"the folder", WriteDenied::What::Folder},
               {"the file only", WriteDenied::What::FilesOnly}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Declared before the store and so destroyed after it: the store is gone before the rights
      // return. The file is compared outside the block, when it can be read normally again.
      WriteDenied denied(folder(), c.denied);
      DayStore store(folder());
      const StoreStatus status = store.open();
      EXPECT_EQ(status.fault(), StoreFault::ReadOnly) << status.detail();
      EXPECT_FALSE(store.isOpen());
    }
    EXPECT_EQ(readAll(file()), before);
  }
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  std::vector<KeptBonus> read;
  // After both refusals the store opens as usual and the two records are there, so the failed
  // attempts have left nothing behind that blocks a later start.
  ASSERT_TRUE(store.readBonuses(1, read).ok());
  EXPECT_EQ(read, sampleBonuses(2));
}

// A tmpfs of `size` mounted on the folder for the test's life; only root may, elsewhere the
// test that needs it says so and is skipped.
class SmallDisk {
 public:
  SmallDisk(const QString& folder, const char* size) : m_at(QFile::encodeName(folder)) {
    // A mount needs an existing directory to go on, so the folder is made first, whether or not
    // the mount then succeeds.
    QDir().mkpath(folder);
    const std::string options = std::string("size=") + size;
    m_bMounted =
        geteuid() == 0 && mount("tmpfs", m_at.constData(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the folder tree even if something on it is still open, so
    // that the fixture can remove its temporary folder.
    if (m_bMounted) umount2(m_at.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return m_bMounted; }

 private:
  QByteArray m_at;
  bool m_bMounted = false;
};

TEST_F(DayStoreTest, AFullDatabaseFailsTheCommitWholeAndTheNextOneWithRoomKeepsEverything) {
  DayStore store(folder());
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(100), "small").ok());

  // The database's size limit stands for the disk: SQLite answers both with SQLITE_FULL.
  QSqlQuery query(QSqlDatabase::database(store.connectionName()));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
  const int pages = query.value(0).toInt();
  // max_page_count belongs to the connection, so it is set through the store's own one. Two spare
  // pages are too few for the commit that follows, with its 60000 points.
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2)));
  const StoreStatus full = store.commit(day, sampleBonuses(6), sampleSeries(60000), "big");
  EXPECT_EQ(full.fault(), StoreFault::Full) << full.detail();

  std::vector<KeptBonus> read;
  // The failed commit offered both more records and a longer series. Finding the old ones of each
  // shows that the commit is taken back as a whole and not in part.
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  EXPECT_EQ(read, sampleBonuses(2));
  KeptSeries series;
  ASSERT_TRUE(store.readSeries(day.id, series).ok());
  EXPECT_EQ(series, sampleSeries(100));

  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
  ASSERT_TRUE(store.commit(day, sampleBonuses(7), sampleSeries(60000), "room").ok());
  ASSERT_TRUE(store.readBonuses(day.id, read).ok());
  EXPECT_EQ(read, sampleBonuses(7));
  ASSERT_TRUE(store.readSeries(day.id, series).ok());
  EXPECT_EQ(series, sampleSeries(60000));
}

// A real full disk: a small tmpfs.
TEST_F(DayStoreTest, AFullTmpfsFailsTheCommitAndTheDayIsKeptOnceThereIsRoomAgain) {
  // Declared first in the test, so it is unmounted after the stores below have closed their files
  // on it.
  SmallDisk disk(folder(), "1m");
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the size-limit test stands for it";
  }
  {
    DayStore store(folder());
    ASSERT_TRUE(store.open().ok());
    DaySummary day = sampleSummary();
    ASSERT_TRUE(store.commit(day, sampleBonuses(2), sampleSeries(100), "small").ok());

    // Fill what is left.
    const QString filler = QDir(folder()).filePath(QStringLiteral("filler"));
    {
      QFile fill(filler);
      ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      // Writes blocks until the disk takes no more. The flush is part of the condition because
      // QFile buffers: write() alone could report success for data that has not reached the disk.
      while (fill.write(block) == block.size() && fill.flush()) {
      }
    }
    const StoreStatus full = store.commit(day, sampleBonuses(6), sampleSeries(30000), "big");
    EXPECT_EQ(full.fault(), StoreFault::Full) << full.detail();
    std::vector<KeptBonus> read;
    // Reading still works while the disk is full, and shows the two records from before the failed
    // commit.
    ASSERT_TRUE(store.readBonuses(day.id, read).ok());
    EXPECT_EQ(read, sampleBonuses(2));

    // Removing the filler gives the space back. The same store object then keeps the day without
    // being opened again.
    ASSERT_TRUE(QFile::remove(filler));
    ASSERT_TRUE(store.commit(day, sampleBonuses(6), sampleSeries(30000), "room").ok());
    ASSERT_TRUE(store.readBonuses(day.id, read).ok());
    EXPECT_EQ(read, sampleBonuses(6));
  }
  // A second store reads the file after the first has closed, which shows that the long series is
  // really in the database on the small disk. The day has id 1, the first in a new file.
  DayStore again(folder());
  const StoreStatus reopened = again.open();
  ASSERT_TRUE(reopened.ok()) << reopened.detail();
  KeptSeries series;
  ASSERT_TRUE(again.readSeries(1, series).ok());
  EXPECT_EQ(series, sampleSeries(30000));
}

// Files that are no sound database of days, each made in the folder by `make`.
struct DamagedCase {
  const char* what;
  // Gets both paths because some cases first have a real store build its database in the folder,
  // while the others write the file directly.
  void (*make)(const QString& folder, const QString& file);
};

// The bytes follow a fixed formula, so the file is the same in each run. It starts with the values
// 13 and 151, which is not how an SQLite file begins.
void garbage(const QString&, const QString& file) {
  QByteArray bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  writeAll(file, bytes);
}

// Enough records and points to spread over several pages, which pageOverwritten() needs. The store
// is closed on return, so the callers can change the file as plain bytes.
void keptDays(const QString& folder) {
  DayStore store(folder);
  ASSERT_TRUE(store.open().ok());
  DaySummary day = sampleSummary();
  ASSERT_TRUE(store.commit(day, sampleBonuses(40), sampleSeries(4000), "kept").ok());
}  // the last connection's close folds the log into the file

void headerTornOff(const QString& folder, const QString& file) {
  keptDays(folder);
  QByteArray bytes = readAll(file);
  // An SQLite file starts with a header of 100 bytes. It is replaced by as many zeros, so the size
  // and the pages' places stay the same and only the header is lost.
  bytes.replace(0, 100, QByteArray(100, '\0'));
  writeAll(file, bytes);
}

void pageOverwritten(const QString& folder, const QString& file) {
  keptDays(folder);
  QByteArray bytes = readAll(file);
  ASSERT_GT(bytes.size(), 3 * 4096);
  // Overwrites the bytes from 4096 up to 12287 and leaves the first 4096 alone. The header is
  // still good, so the damage does not show from the start of the file and has to be found by
  // looking further in.
  for (int i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
  writeAll(file, bytes);
}

// A sound SQLite file that has none of the store's tables. It has to be treated like a damaged
// one, because writing days into it would change another program's data.
void someoneElses(const QString&, const QString& file) {
  OwnConnection db(file);
  ASSERT_TRUE(db.open());
  ASSERT_EQ(db.exec({QStringLiteral("CREATE TABLE notes (line TEXT)"),
                     QStringLiteral("INSERT INTO notes VALUES ('mine')")}),
            QString());
}

TEST_F(DayStoreTest, AFileThatIsNoSoundDatabaseIsPutAsideUntouchedAndANewOneStarted) {
  const DamagedCase cases[] = {{"garbage bytes", &garbage},
                               {"the header torn off", &headerTornOff},
                               {"pages overwritten", &pageOverwritten},
                               {"someone else's database", &someoneElses}};
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, without the new database and the set-aside file of
    // the case before.
    QDir(folder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder()));
    c.make(folder(), file());
    const QByteArray damaged = readAll(file());
    // A failed ASSERT inside the case's function returns from that function only. This check stops
    // the test if no file came out of it.
    ASSERT_FALSE(damaged.isEmpty());

    DayStore store(folder());
    const StoreStatus status = store.open();
    // Here a fault does not mean a closed store: open() reports the damage and still leaves a new,
    // empty database in use. A caller has to ask isOpen() as well as look at the status.
    EXPECT_EQ(status.fault(), StoreFault::Corrupt) << status.detail();
    ASSERT_TRUE(store.isOpen()) << "a new database is open in its place";
    ASSERT_FALSE(store.setAsidePath().isEmpty());
    EXPECT_TRUE(QFileInfo(store.setAsidePath())
                    .fileName()
                    .startsWith(QStringLiteral("days.sqlite.damaged-")));
    EXPECT_EQ(readAll(store.setAsidePath()), damaged) << "the damaged file is kept as it was";
    std::vector<DaySummary> days;
    ASSERT_TRUE(store.listDays(days).ok());
    EXPECT_TRUE(days.empty());
    DaySummary day = sampleSummary();
    EXPECT_TRUE(store.commit(day, sampleBonuses(1), sampleSeries(3), "new").ok());
  }
}

TEST_F(DayStoreTest, ASecondDamagedFileIsPutAsideBesideTheFirstUnderItsOwnName) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  QStringList aside;
  for (int i = 0; i < 2; ++i) {
    // In the second turn this overwrites the new database that the first turn's store left behind.
    // The two files are set aside one right after the other, so their names must differ even then.
    garbage(folder(), file());
    DayStore store(folder());
    EXPECT_EQ(store.open().fault(), StoreFault::Corrupt);
    aside << store.setAsidePath();
  }
  EXPECT_NE(aside[0], aside[1]);
  EXPECT_TRUE(QFileInfo::exists(aside[0]));
  EXPECT_TRUE(QFileInfo::exists(aside[1]));
}

TEST_F(DayStoreTest, ADatabaseOfALaterVersionIsReadByNoneAndLeftAsItWas) {
  {
    DayStore store(folder());
    ASSERT_TRUE(store.open().ok());
  }
  {
    OwnConnection db(file());
    // One version above the newest this code knows. The file is sound in every other way, so the
    // version number alone has to cause the refusal.
    ASSERT_EQ(
        db.exec({QStringLiteral("PRAGMA user_version = %1").arg(DayStore::kSchemaVersion + 1)}),
        QString());
  }
  const QByteArray before = readAll(file());
  DayStore store(folder());
  const StoreStatus status = store.open();
  EXPECT_EQ(status.fault(), StoreFault::TooNew) << status.detail();
  // Unlike a damaged file, a later version's file is not moved aside and no new one is started.
  // The store stays closed, and the bytes are the same as before.
  EXPECT_FALSE(store.isOpen());
  EXPECT_EQ(readAll(file()), before);
  EXPECT_TRUE(store.setAsidePath().isEmpty());
}

}  // namespace
}  // namespace pachislot
