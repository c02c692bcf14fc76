// The real program killed during auto play: it is started on a private X server with a data
// folder of its own, 自動 is clicked, and once a few bonuses have ended it is killed with SIGKILL,
// as a crash or a power cut would end it. Started again, it asks "前回の続き"; answered with Enter
// (the default, 前回の続きから) it resumes, and closed at once it keeps the day again: every bonus
// record that had ended before the kill is there, and the day's figures and state are exactly the
// last committed ones (the lamps' blinking aside), nothing lost, nothing made up.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "ProgramSupport.h"
#include "SqlApplication.h"

namespace pachislot::programtest {
namespace {

// What the data folder's database holds, read through a connection of the test's own that
// only reads.
struct Kept {
  QStringList days;     // one line a day: every column but the time of its last commit
  QStringList bonuses;  // one line a record, in order
  QString state;        // the state of the day not ended
  QString error;        // why it could not be read
};

Kept readKept(const std::string& folder) {
  needApplication();
  Kept kept;
  const QString name = QStringLiteral("kept-reader");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QString::fromStdString(folder) + QStringLiteral("/days.sqlite"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
      kept.error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      auto lines = [&query, &kept](const char* sql) {
        QStringList out;
        if (!query.exec(QString::fromUtf8(sql))) {
          kept.error = query.lastError().text();
          return out;
        }
        while (query.next()) {
          QStringList fields;
          for (int i = 0; i < query.record().count(); ++i) {
            fields << (query.value(i).isNull() ? QStringLiteral("NULL")
                                               : query.value(i).toString());
          }
          out << fields.join(QLatin1Char('|'));
        }
        return out;
      };
      kept.days = lines(
          "SELECT id, started_at, ended_at, setting, hidden, stop_rate, hazushi, exchange_rate,"
          " games, bigs, regs, net_medals, money_spent, balance FROM days ORDER BY id");
      kept.bonuses = lines(
          "SELECT day_id, seq, gold, tounyu, hamari, s_counter, is_big, games, jacs, medals"
          " FROM bonuses ORDER BY day_id, seq");
      const QStringList states = lines("SELECT state FROM day_state");
      kept.state = states.isEmpty() ? QString() : states.front();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return kept;
}

// A state's lines but the lamps': their 160 ms timer goes on blinking from the kept phase while
// the resumed program runs, as it would have had it never stopped.
QStringList withoutLamps(const QString& state) {
  QStringList lines = state.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) {
    return line.startsWith(QStringLiteral("accounts.blink ")) ||
           line.startsWith(QStringLiteral("accounts.lampLit ")) ||
           line.startsWith(QStringLiteral("accounts.lamp."));
  });
  return lines;
}

// The lines where two states differ, lamps aside, for a readable failure; empty when none.
std::string lineDifferences(const QString& got, const QString& wanted) {
  const QStringList a = withoutLamps(got);
  const QStringList b = withoutLamps(wanted);
  std::string out;
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString x = i < a.size() ? a[i] : QStringLiteral("<none>");
    const QString y = i < b.size() ? b[i] : QStringLiteral("<none>");
    if (x != y) out += "\n  " + x.toStdString() + "  (kept: " + y.toStdString() + ")";
  }
  return out;
}

// Counted bonus records, or -1 while there is no database to read yet.
int keptBonuses(const std::string& folder) {
  const Kept kept = readKept(folder);
  return kept.error.isEmpty() ? static_cast<int>(kept.bonuses.size()) : -1;
}

// The auto-play button 自動, Command2 at (4200, 7560) twips, 735 x 375: its middle in pixels at
// the 96 dpi that Qt takes on Xvfb (15 twips a pixel).
constexpr int kCommand2X = (4200 + 735 / 2) / 15;
constexpr int kCommand2Y = (7560 + 375 / 2) / 15;
constexpr int kBonusesBeforeTheKill = 3;

// The game buttons コイン投入, 抽選 and ドラム停止, Command1(0..2) of the panel at (120, 480)
// twips: each at (840, 2160 + 480 i), 1215 x 375 in the panel; their middles in pixels.
constexpr int kCommand1X = (120 + 840 + 1215 / 2) / 15;
constexpr int command1Y(int i) {
  return (480 + 2160 + 480 * i + 375 / 2) / 15;
}

// Games played by hand, with no stop of auto play, and the main window closed as a window manager
// closes it: the program keeps the day at its end, and the database read afresh holds every game.
// Each round of clicks on the three buttons in turn plays one game whichever button is live (after
// a won replay the coin's click does nothing). The day is drawn afresh each run: a Big begun at the
// first draw leaves no game counted, and a Reg begun early may end (and commit) within the rounds;
// the close must keep every draw after it either way.
TEST_F(ProgramTest, ClosingTheMainWindowKeepsEveryGamePlayedSinceTheLastCommit) {
  WindowFinder finder(m_pDisplay);
  const auto program = start();
  const auto mainWindow = waitForWindow(finder, "メイン", *program);
  ASSERT_TRUE(mainWindow.has_value()) << "no window titled メイン";
  ASSERT_TRUE(waitForWindow(finder, "データ", *program).has_value());
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < 3; ++i) clickAt(m_pDisplay, *mainWindow, kCommand1X, command1Y(i));
  }
  XSync(m_pDisplay, False);
  askToClose(m_pDisplay, *mainWindow);
  const auto status = program->waitForEnd(kEndTimeout);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its main window closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end normally";
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  const Kept kept = readKept(m_data.path());
  ASSERT_TRUE(kept.error.isEmpty()) << kept.error.toStdString();
  ASSERT_EQ(kept.days.size(), 1) << "the day played is kept";
  EXPECT_TRUE(kept.days.front().contains(QStringLiteral("|NULL|"))) << "not ended: resumable";
  const QStringList state = kept.state.split(QLatin1Char('\n'));
  EXPECT_TRUE(state.contains(QStringLiteral("data.draws %1").arg(kRounds)))
      << kept.state.toStdString();
  const auto games = std::find_if(state.begin(), state.end(), [](const QString& line) {
    return line.startsWith(QStringLiteral("accounts.games "));
  });
  ASSERT_NE(games, state.end());
  const QString counted = games->mid(QStringLiteral("accounts.games ").size());
  EXPECT_EQ(kept.days.front().split(QLatin1Char('|')).at(8), counted) << "the day's games";
}

TEST_F(ProgramTest, AKilledDayResumesWithEveryBonusThatHadEndedAndItsLastCommittedFigures) {
  WindowFinder finder(m_pDisplay);
  Kept killed;
  {
    const auto program = start();
    const auto mainWindow = waitForWindow(finder, "メイン", *program);
    ASSERT_TRUE(mainWindow.has_value()) << "no window titled メイン";
    ASSERT_TRUE(waitForWindow(finder, "データ", *program).has_value());
    clickAt(m_pDisplay, *mainWindow, kCommand2X, kCommand2Y);

    const auto deadline = Clock::now() + kWindowsTimeout;
    while (keptBonuses(m_data.path()) < kBonusesBeforeTheKill && Clock::now() < deadline &&
           program->running()) {
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(program->running()) << "the program ended by itself";
    ASSERT_GE(keptBonuses(m_data.path()), kBonusesBeforeTheKill) << "auto play kept no bonuses";
    program->killNow();
    killed = readKept(m_data.path());
  }
  ASSERT_TRUE(killed.error.isEmpty()) << killed.error.toStdString();
  ASSERT_EQ(killed.days.size(), 1) << killed.days.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(killed.days.front().contains(QStringLiteral("|NULL|"))) << "the day is not ended";
  ASSERT_GE(killed.bonuses.size(), kBonusesBeforeTheKill);
  ASSERT_TRUE(killed.state.startsWith(QStringLiteral("pachislot day state 5\n")));

  // Again: the question first, answered with Enter (前回の続きから), then closed at once.
  const auto program = start();
  const auto question = waitForWindow(finder, "前回の続き", *program);
  ASSERT_TRUE(question.has_value()) << "the program did not ask to resume";
  ASSERT_TRUE(waitForFocus(m_pDisplay, *question, *program)) << "the question never took the keys";
  pressKey(m_pDisplay, XK_Return);
  const auto mainWindow = waitForWindow(finder, "メイン", *program);
  ASSERT_TRUE(mainWindow.has_value()) << "no window titled メイン after the question";
  ASSERT_TRUE(waitForWindow(finder, "データ", *program).has_value());
  askToClose(m_pDisplay, *mainWindow);
  const auto status = program->waitForEnd(kEndTimeout);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its main window closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end normally";
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  const Kept resumed = readKept(m_data.path());
  ASSERT_TRUE(resumed.error.isEmpty()) << resumed.error.toStdString();
  EXPECT_EQ(resumed.days, killed.days) << "one day, not ended, with the same figures";
  EXPECT_EQ(resumed.bonuses, killed.bonuses) << "every record that had ended, none more";
  EXPECT_EQ(lineDifferences(resumed.state, killed.state), "")
      << "the resumed day stood exactly where it was kept";
}

}  // namespace
}  // namespace pachislot::programtest
