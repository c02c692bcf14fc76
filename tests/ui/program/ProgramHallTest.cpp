// The real program in the hall, killed during a sitting: started with --hall on a private X
// server with a data folder of its own, Enter sits at the first machine, 自動 plays, and once the
// hall has been kept with some games it is killed with SIGKILL. Started again with --hall, the
// hall is played again from what was kept and, closed at once, keeps itself again: the same hall,
// at the same clock, with every machine's counter as it was committed before the kill.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "ProgramSupport.h"
#include "SqlApplication.h"

namespace pachislot::programtest {
namespace {

struct KeptHallRow {
  QString hall;  // id, ended_at, day_index, clock, closed, counters
  int clock = -1;
  int sittings = 0;
  QString error;
};

KeptHallRow readHall(const std::string& folder) {
  needApplication();
  KeptHallRow kept;
  const QString name = QStringLiteral("hall-reader");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QString::fromStdString(folder) + QStringLiteral("/days.sqlite"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
      kept.error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      if (!query.exec(QStringLiteral("SELECT id, ended_at, day_index, clock, closed, counters,"
                                     " (SELECT count(*) FROM halls) FROM halls"))) {
        kept.error = query.lastError().text();
      } else if (query.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i) {
          fields << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        }
        kept.hall = fields.join(QLatin1Char('|'));
        kept.clock = query.value(3).toInt();
        if (query.value(6).toInt() != 1) kept.error = QStringLiteral("not one hall");
        query.finish();
        if (query.exec(QStringLiteral("SELECT count(*) FROM hall_sittings")) && query.next()) {
          kept.sittings = query.value(0).toInt();
        }
      } else {
        kept.error = QStringLiteral("no hall");
      }
    }
  }
  QSqlDatabase::removeDatabase(name);
  return kept;
}

constexpr int kCommand2X = (4200 + 735 / 2) / 15;
constexpr int kCommand2Y = (7560 + 375 / 2) / 15;
// Kept with the hall's clock this far on (tenths): a few minutes of games and a bonus's commit.
constexpr int kClockBeforeTheKill = 3000;

TEST_F(ProgramTest, AHallKilledDuringASittingResumesWithEveryMachinesCounterAsCommitted) {
  WindowFinder finder(m_pDisplay);
  KeptHallRow killed;
  {
    const auto program = start(DisplayBy::Environment, {"--hall"});
    const auto hall = waitForWindow(finder, "ホール", *program);
    ASSERT_TRUE(hall.has_value()) << "no window titled ホール";
    ASSERT_TRUE(waitForFocus(m_pDisplay, *hall, *program)) << "the hall never took the keys";
    pressKey(m_pDisplay, XK_Return);  // sits at the tile with the keyboard: the first
    const auto mainWindow = waitForWindow(finder, "メイン", *program);
    ASSERT_TRUE(mainWindow.has_value()) << "Enter sat nowhere";
    ASSERT_TRUE(waitForWindow(finder, "データ", *program).has_value());
    clickAt(m_pDisplay, *mainWindow, kCommand2X, kCommand2Y);
    const auto deadline = Clock::now() + kWindowsTimeout;
    while (readHall(m_data.path()).clock < kClockBeforeTheKill && Clock::now() < deadline &&
           program->running()) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(program->running()) << "the program ended by itself";
    program->killNow();
    killed = readHall(m_data.path());
  }
  ASSERT_TRUE(killed.error.isEmpty()) << killed.error.toStdString();
  ASSERT_GE(killed.clock, kClockBeforeTheKill) << "auto play kept no games";
  EXPECT_EQ(killed.sittings, 1);
  EXPECT_TRUE(killed.hall.contains(QStringLiteral("|NULL|"))) << "the hall is not ended";

  const auto program = start(DisplayBy::Environment, {"--hall"});
  const auto hall = waitForWindow(finder, "ホール", *program);
  ASSERT_TRUE(hall.has_value()) << "no window titled ホール after the kill";
  askToClose(m_pDisplay, *hall);
  const auto status = program->waitForEnd(kEndTimeout);
  ASSERT_TRUE(status.has_value()) << "the program still runs after the hall closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end normally";
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  const KeptHallRow resumed = readHall(m_data.path());
  ASSERT_TRUE(resumed.error.isEmpty()) << resumed.error.toStdString();
  EXPECT_EQ(resumed.hall, killed.hall) << "the same hall, clock and every machine's counter";
  EXPECT_EQ(resumed.sittings, 1);
}

}  // namespace
}  // namespace pachislot::programtest
