// The day kept as the windows play it, in a database of a temporary folder: a fresh folder starts
// exactly as the program always did; bonuses and stops of auto play are committed; the question
// "前回の続き" comes only for a day not ended and, answered with a click, resumes the day with
// every box, record and point the windows showed, or ends it and starts a new one; a store that
// fails says so once and play goes on, keeping everything once it can; the windows come back where
// they were; Ctrl+H opens the history with the day being played marked.
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

#include "UiTestSupport.h"
#include "store/DayStore.h"
#include "store/KeptDataSupport.h"
#include "ui/data/CounterPanel.h"
#include "ui/data/DaySaver.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/PosteriorPanel.h"
#include "ui/data/SlumpPanel.h"
#include "ui/kept/DayKeeper.h"
#include "ui/kept/HistoryWindow.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/ProgramSettings.h"

namespace pachislot::uitest {
namespace {

// Everything the three windows show that a day decides, as text.
QStringList shownTexts(MainWindow& window) {
  QStringList texts;
  for (int i = 0; i <= 10; ++i)
    texts << QStringLiteral("Text1(%1)=").arg(i) + window.text1(i)->text();
  texts << QStringLiteral("Text2=") + window.text2()->text();
  texts << QStringLiteral("Combo1=") + window.combo1()->currentText();
  texts << QStringLiteral("Command2=") + window.command2()->text();
  SlotPanelWidget& panel = *window.panel();
  for (int i = 0; i <= 6; ++i) {
    texts << QStringLiteral("panel Text1(%1)=").arg(i) + panel.text1(i)->text();
  }
  for (int i = 0; i < 2; ++i) {
    texts << QStringLiteral("panel Text2(%1)=").arg(i) + panel.text2(i)->text();
    texts << QStringLiteral("Check1(%1)=%2").arg(i).arg(panel.check1(i)->isChecked());
  }
  for (int i = 0; i < 12; ++i)
    texts << QStringLiteral("Check3(%1)=%2").arg(i).arg(panel.check3(i)->isChecked());
  texts << QStringLiteral("Check2=%1").arg(panel.check2()->isChecked());
  texts << QStringLiteral("setting=") + panel.combo1()->currentText();
  for (int i = 0; i < 3; ++i) {
    texts << QStringLiteral("Command1(%1)=%2").arg(i).arg(panel.command1(i)->isEnabled());
  }
  for (int i = 0; i < 2; ++i) {
    texts << QStringLiteral("Option2(%1)=%2").arg(i).arg(panel.option2(i)->isChecked());
  }
  const RecordWindow& records = *window.recordWindow();
  for (int r = 0; r < records.grid()->rowCount() + 1; ++r) {
    QStringList row;
    for (int c = 0; c < 8; ++c) row << records.cellText(r, c);
    texts << QStringLiteral("record %1=").arg(r) + row.join(QLatin1Char(','));
  }
  DataWindow& data = *window.dataWindow();
  texts << QStringLiteral("slump points=%1").arg(data.slumpPanel().slumpSeries()->count());
  texts << QStringLiteral("slump=") + data.slumpPanel().currentLabel()->text();
  for (const DayCounter counter : kDayCounters) {
    texts << QStringLiteral("counter=") + data.counterPanel().value(counter)->text();
  }
  return texts;
}

// What the data window shows of the day read draw by draw: the bars, their words and the
// picture's lines, point by point.
QStringList sequenceShown(MainWindow& window) {
  DataWindow& data = *window.dataWindow();
  QStringList texts;
  for (int s = 1; s <= 6; ++s) {
    texts << QStringLiteral("bar %1=%2")
                 .arg(s)
                 .arg(data.estimatePanel().bar(s)->at(s - 1), 0, 'g', 17);
  }
  texts << QStringLiteral("words=") + data.estimatePanel().label()->text();
  for (int s = 1; s <= 6; ++s) {
    QStringList points;
    for (const QPointF& point : data.posteriorPanel().line(s)->points()) {
      points << QStringLiteral("%1:%2").arg(point.x()).arg(point.y(), 0, 'g', 17);
    }
    texts << QStringLiteral("line %1=").arg(s) + points.join(QLatin1Char(' '));
  }
  return texts;
}

// Ticks the machine's auto play as fast as it goes, letting the event loop run between games,
// until `done` holds.
template <class Done>
void tickUntil(MainWindow& window, Done&& done) {
  for (int tick = 0; !done(); ++tick) {
    ASSERT_LT(tick, 3000000) << "it never came";
    window.tarnis().SlotInf1.Timer1_Timer();
    if (tick % 64 == 0) QCoreApplication::processEvents();
  }
}

bool pressLiveButtonOf(MainWindow& window) {
  for (int i = 0; i < 3; ++i) {
    QPushButton* button = window.panel()->command1(i);
    if (button->isEnabled()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  }
  return false;
}

// Every line where two lists of shown texts differ, for a readable failure.
std::string differences(const QStringList& got, const QStringList& wanted) {
  std::string out;
  for (qsizetype i = 0; i < std::max(got.size(), wanted.size()); ++i) {
    const QString a = i < got.size() ? got[i] : QStringLiteral("<none>");
    const QString b = i < wanted.size() ? wanted[i] : QStringLiteral("<none>");
    if (a != b) out += "\n  shows " + a.toStdString() + ", wanted " + b.toStdString();
  }
  return out;
}

class DayKeeperTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("days"));
    m_pStore = std::make_unique<DayStore>(m_folder);
    m_opened = m_pStore->open();
    m_pSettings = std::make_unique<ProgramSettings>(m_folder);
  }
  void TearDown() override {
    for (auto& keeper : m_keepers) keeper->release();
    m_windows.clear();
    m_keepers.clear();
  }

  // A main window kept by a keeper of its own, as the program starts one; `answer` clicks a
  // button of the question when one comes. The window is shown and its machine plays `seed`.
  MainWindow& startProgram(const QString& answer = QString(), int* asked = nullptr) {
    return startProgramOn(*m_pStore, m_opened, answer, asked);
  }
  MainWindow& startProgramOn(DayStore& store, const StoreStatus& opened,
                             const QString& answer = QString(), int* asked = nullptr) {
    auto keeper = std::make_unique<DayKeeper>(&store, m_pSettings.get(), opened);
    std::optional<DayKeeper::Unended> unended = keeper->unendedDay();
    bool resume = false;
    if (unended) {
      BoxAnswerer box(answer);
      resume = DayKeeper::askToResume(unended->summary, nullptr, unended->others);
      if (asked != nullptr) *asked = box.shown;
    }
    std::optional<DaySummary> previous;
    if (unended && !resume) previous = unended->summary;
    auto made =
        std::make_unique<MainWindow>(std::make_unique<Day>(standardMachine()), &quickAnalysisRows);
    keeper->keep(*made, resume ? std::move(unended) : std::nullopt, previous);
    made->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
    made->tarnis().SlotInf1.random().seed(kSeed);
    m_windows.push_back(std::move(made));
    m_keepers.push_back(std::move(keeper));
    return *m_windows.back();
  }
  DayKeeper& keeper() { return *m_keepers.back(); }

  // Auto play, started and stopped by its button, until `bonuses` records have ended and at least
  // `games` more games were counted. The machine is ticked here as fast as it goes, with the
  // event loop let run between games (the commits after bonuses run there).
  static void playBonuses(MainWindow& window, int bonuses, int games = 0) {
    typeWhole(window.text2(), QStringLiteral("30000"));
    QTest::mouseClick(window.command2(), Qt::LeftButton);
    ASSERT_TRUE(window.tarnis().SlotInf1.isAuto());
    const int until = window.tarnis().games() + games;
    for (int tick = 0; window.tarnis().scoreGraph().ScoreGrid1.recordCount() < bonuses ||
                       window.tarnis().games() < until;
         ++tick) {
      ASSERT_LT(tick, 3000000) << "no bonus came";
      window.tarnis().SlotInf1.Timer1_Timer();
      if (tick % 64 == 0) QCoreApplication::processEvents();
    }
    QTest::mouseClick(window.command2(), Qt::LeftButton);
    ASSERT_FALSE(window.tarnis().SlotInf1.isAuto());
    QCoreApplication::processEvents();  // the commit after the stop
  }

  std::vector<DaySummary> keptDays() {
    std::vector<DaySummary> days;
    EXPECT_TRUE(m_pStore->listDays(days).ok());
    return days;
  }

  static constexpr std::uint64_t kSeed = 20261220;

  RecordingBoundary boundary;
  QTemporaryDir m_dir;
  QString m_folder;
  std::unique_ptr<DayStore> m_pStore;
  StoreStatus m_opened;
  std::unique_ptr<ProgramSettings> m_pSettings;
  std::vector<std::unique_ptr<MainWindow>> m_windows;
  std::vector<std::unique_ptr<DayKeeper>> m_keepers;
};

TEST_F(DayKeeperTest, AFreshFolderStartsAsTheProgramAlwaysDidAndKeepsNothingUnplayed) {
  ASSERT_TRUE(m_opened.ok());
  int asked = 0;
  MainWindow& window = startProgram(QString(), &asked);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(window.text1(0)->text(), QStringLiteral("100000"));
  EXPECT_EQ(window.text1(1)->text(), QStringLiteral("0"));
  for (int i = 2; i <= 10; ++i) EXPECT_TRUE(window.text1(i)->text().isEmpty()) << i;
  EXPECT_EQ(window.text2()->text(), QStringLiteral("6000"));
  EXPECT_EQ(window.combo1()->currentText(), QStringLiteral("7"));
  EXPECT_EQ(window.command2()->text(), QStringLiteral("自動"));
  EXPECT_EQ(keeper().notice(), nullptr) << "nothing to tell";
  EXPECT_TRUE(keeper().commitNow().ok());
  EXPECT_TRUE(keptDays().empty()) << "a day with nothing played is not kept";
  keeper().finish();
  EXPECT_TRUE(keptDays().empty());
}

TEST_F(DayKeeperTest, EveryFinishedBonusAndStopOfAutoPlayIsCommitted) {
  MainWindow& window = startProgram();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.dataWindow()->analysisRunning(); }, 10000));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pressLiveButtonOf(window));
  EXPECT_TRUE(keptDays().empty()) << "a game by hand is kept at the next commit point";
  playBonuses(window, 2);
  const std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 1u);
  const Tarnis& tarnis = window.tarnis();
  EXPECT_EQ(days[0].games, tarnis.games());
  EXPECT_EQ(days[0].bigs, tarnis.bigCount());
  EXPECT_EQ(days[0].regs, tarnis.regCount());
  EXPECT_EQ(days[0].moneySpent, tarnis.startMoney() - tarnis.money());
  EXPECT_EQ(days[0].netMedals, window.dayData().counts().netMedals());
  EXPECT_EQ(days[0].style, (KeptPlayStyle{1, false, {100, std::nullopt}, 7.0}));
  EXPECT_FALSE(days[0].ended());
  // The estimate the data window leads with, of the day as it stands: the day read draw by draw.
  ASSERT_TRUE(window.dataWindow()->leadsWithSequence());
  const auto estimate = window.dataWindow()->leadingEstimate();
  ASSERT_TRUE(estimate.has_value());
  ASSERT_TRUE(days[0].estimate.has_value());
  EXPECT_EQ(*days[0].estimate, *estimate);
  EXPECT_NE(*days[0].estimate, *window.dataWindow()->estimate()) << "not the counts'";
  EXPECT_EQ(days[0].estimateFrom, DaySummary::EstimateFrom::Sequence);
  std::vector<KeptBonus> records;
  ASSERT_TRUE(m_pStore->readBonuses(days[0].id, records).ok());
  EXPECT_EQ(static_cast<int>(records.size()), tarnis.scoreGraph().ScoreGrid1.recordCount());
  EXPECT_EQ(keeper().dayId(), days[0].id);
}

TEST_F(DayKeeperTest, ABonusIsCommittedWhileAutoPlayGoesOnAndItsStopCommitsTheGamesSince) {
  MainWindow& window = startProgram();
  typeWhole(window.text2(), QStringLiteral("30000"));
  QTest::mouseClick(window.command2(), Qt::LeftButton);
  const ScoreGrid& grid = window.tarnis().scoreGraph().ScoreGrid1;
  tickUntil(window, [&] { return grid.recordCount() >= 1; });
  QCoreApplication::processEvents();
  ASSERT_TRUE(window.tarnis().SlotInf1.isAuto());
  std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 1u) << "kept at the bonus's end, auto play going on";
  std::vector<KeptBonus> records;
  ASSERT_TRUE(m_pStore->readBonuses(days[0].id, records).ok());
  EXPECT_EQ(records.size(), 1u);

  // Games after the last bonus, with none begun: only the stop of auto play keeps them.
  const int from = window.tarnis().games();
  tickUntil(window, [&] {
    return window.tarnis().games() >= from + 5 && !window.tarnis().SlotInf1.isBonus &&
           window.tarnis().openScore() == nullptr;
  });
  const int records1 = grid.recordCount();
  QTest::mouseClick(window.command2(), Qt::LeftButton);
  QCoreApplication::processEvents();
  days = keptDays();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].games, window.tarnis().games());
  ASSERT_TRUE(m_pStore->readBonuses(days[0].id, records).ok());
  EXPECT_EQ(static_cast<int>(records.size()), records1);
}

TEST_F(DayKeeperTest, AResumedDayShowsWhatTheWindowsShowedAndPlaysOnAsTheFirst) {
  MainWindow& first = startProgram();
  typeWhole(first.text2(), QStringLiteral("4000"));
  first.combo1()->lineEdit()->setFocus();
  typeKeys(first.combo1()->lineEdit(), QStringLiteral("5.5"));
  playBonuses(first, 3);
  // A few games by hand after the stop: kept when the program ends.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(pressLiveButtonOf(first));
  keeper().finish();
  first.dataWindow()->setRedrawInterval(0);  // draws what is pending
  const QStringList before = shownTexts(first);
  const DayState kept = [&] {
    DayState state;
    state.slot = first.tarnis().SlotInf1.state();
    state.accounts = first.tarnis().state();
    state.data = first.dayData().state();
    return state;
  }();

  int asked = 0;
  MainWindow& second = startProgram(DayKeeper::resumeButtonText(), &asked);
  EXPECT_EQ(asked, 1);
  second.dataWindow()->setRedrawInterval(0);
  EXPECT_EQ(differences(shownTexts(second), before), "");
  EXPECT_EQ(second.tarnis().SlotInf1.state(), kept.slot);
  // The lamps' 160 ms tick runs on its own once the window shows, and a loaded machine may let
  // it tick while the second window opens: the rest of the accounts are compared whole.
  TarnisState resumed = second.tarnis().state();
  resumed.blink = kept.accounts.blink;
  resumed.lampLit = kept.accounts.lampLit;
  resumed.lamps = kept.accounts.lamps;
  EXPECT_EQ(resumed, kept.accounts);
  EXPECT_EQ(second.dayData().state(), kept.data);
  EXPECT_EQ(second.tarnis().autoGames(), first.tarnis().autoGames());
  EXPECT_EQ(keeper().dayId(), keptDays().at(0).id);
  EXPECT_EQ(keptDays().size(), 1u);

  // Both draw the same numbers from here: they play on alike, game by game.
  first.dataWindow()->setRedrawInterval(0);
  second.dataWindow()->setRedrawInterval(0);
  first.tarnis().SlotInf1.random().seed(77);
  second.tarnis().SlotInf1.random().seed(77);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(pressLiveButtonOf(first));
    ASSERT_TRUE(pressLiveButtonOf(second));
  }
  EXPECT_EQ(differences(shownTexts(second), shownTexts(first)), "");
}

// The day's game log is kept with it: after "前回の続きから" the bars, their words and the picture
// are those of the uninterrupted day, which reads the same log from its first draw, and they
// stay so as both play on; the log saved is the whole day's from its first draw.
TEST_F(DayKeeperTest, AResumedDayReadsOnAsOneReaderOfTheWholeDaysLog) {
  MainWindow& first = startProgram();
  playBonuses(first, 4, 1500);
  keeper().finish();
  first.dataWindow()->setRedrawInterval(0);
  const QStringList before = sequenceShown(first);
  ASSERT_TRUE(first.dataWindow()->sequence().has_value());
  const analysis::SequenceEstimator whole = first.dataWindow()->sequence()->estimator();
  ASSERT_GT(whole.draws(), 1500);

  MainWindow& second = startProgram(DayKeeper::resumeButtonText());
  second.dataWindow()->setRedrawInterval(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sequenceShown(second) == before; }, 5000))
      << differences(sequenceShown(second), before);
  ASSERT_TRUE(second.dataWindow()->sequence().has_value());
  const analysis::SequenceEstimator& resumed = second.dataWindow()->sequence()->estimator();
  EXPECT_EQ(resumed.draws(), whole.draws());
  EXPECT_EQ(resumed.fromDraw(), std::optional<std::int64_t>(1));
  EXPECT_EQ(resumed.logLikelihood(), whole.logLikelihood());
  EXPECT_FALSE(
      second.dataWindow()->estimatePanel().label()->text().contains(QStringLiteral("続きから")))
      << second.dataWindow()->estimatePanel().label()->text().toStdString();
  EXPECT_EQ(second.dayData().logFirstDraw(), 1);
  EXPECT_TRUE(second.dayData().logFromReset());
  // The picture's last point stands at the day's games, where the slump graph has them.
  EXPECT_EQ(second.dataWindow()->posteriorPanel().line(1)->points().back().x(),
            static_cast<double>(second.tarnis().games()));

  first.tarnis().SlotInf1.random().seed(91);
  second.tarnis().SlotInf1.random().seed(91);
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(pressLiveButtonOf(first));
    ASSERT_TRUE(pressLiveButtonOf(second));
  }
  first.dataWindow()->setRedrawInterval(0);
  second.dataWindow()->setRedrawInterval(0);
  EXPECT_EQ(differences(sequenceShown(second), sequenceShown(first)), "");
  EXPECT_EQ(second.dayData().log().size(), first.dayData().log().size());
  EXPECT_TRUE(std::equal(second.dayData().log().begin(), second.dayData().log().end(),
                         first.dayData().log().begin(), first.dayData().log().end()));
}

// A day kept by an earlier version (its state without the log) still resumes: read from the draw
// after its first clearing, the words say so, and the picture's games stand where the slump
// graph has them (from the game the day was put back at).
TEST_F(DayKeeperTest, ADayKeptWithoutItsLogResumesReadingFromMidDayAndSaysSo) {
  MainWindow& first = startProgram();
  playBonuses(first, 2, 800);
  keeper().finish();
  const std::int64_t dayId = keptDays().at(0).id;
  const std::int64_t gamesThen = first.tarnis().games();
  {
    QSqlQuery query(QSqlDatabase::database(m_pStore->connectionName()));
    ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM day_log WHERE day_id = %1").arg(dayId)));
  }
  MainWindow& second = startProgram(DayKeeper::resumeButtonText());
  second.dataWindow()->setRedrawInterval(0);
  EXPECT_FALSE(second.dayData().logFromReset());
  EXPECT_EQ(second.dayData().logFirstGame(), gamesThen);
  second.tarnis().SlotInf1.random().seed(5);
  playBonuses(second, second.tarnis().scoreGraph().ScoreGrid1.recordCount() + 2, 300);
  second.dataWindow()->setRedrawInterval(0);
  ASSERT_TRUE(second.dataWindow()->sequence()->estimator().fromDraw().has_value())
      << "two bonuses since the resume: one of them cleared the counter";
  const QString words = second.dataWindow()->estimatePanel().label()->text();
  EXPECT_TRUE(words.contains(QStringLiteral("続きから再開した日: その日の")))
      << words.toStdString();
  EXPECT_FALSE(words.contains(QStringLiteral("記録がいっぱい")))
      << "the log holds every draw since the resume: " << words.toStdString();
  const QList<QPointF> line = second.dataWindow()->posteriorPanel().line(1)->points();
  ASSERT_FALSE(line.isEmpty());
  EXPECT_EQ(line.front().x(), static_cast<double>(gamesThen));
  EXPECT_EQ(line.back().x(), static_cast<double>(second.tarnis().games()));
}

TEST_F(DayKeeperTest, ANewDayEndsTheOneNotEndedAndStartsAsTheProgramAlwaysDid) {
  MainWindow& first = startProgram();
  playBonuses(first, 1);
  keeper().finish();
  const std::int64_t oldDay = keptDays().at(0).id;

  int asked = 0;
  MainWindow& second = startProgram(DayKeeper::newDayButtonText(), &asked);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(second.text1(0)->text(), QStringLiteral("100000"));
  EXPECT_TRUE(second.text1(2)->text().isEmpty());
  EXPECT_EQ(second.recordWindow()->grid()->rowCount(), 1) << "the designed empty row only";
  std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].ended()) << "the old day is ended and stays in the history";
  EXPECT_EQ(days[0].endedAt, std::optional<std::string>(days[0].savedAt));

  playBonuses(second, 1);
  days = keptDays();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_NE(days[0].id, oldDay);
  EXPECT_FALSE(days[0].ended());

  // No question once no day is left not ended but the one being played, which a third start
  // offers.
  keeper().finish();
  asked = 0;
  startProgram(DayKeeper::resumeButtonText(), &asked);
  EXPECT_EQ(asked, 1);
}

// The player's choice of prior in the data window, by keys: ホール配分 with weights typed, or 一様.
void choosePrior(MainWindow& window, const QString& weights) {
  DataWindow& data = *window.dataWindow();
  data.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&data));
  QComboBox* list = data.estimatePanel().priorList();
  list->setFocus();
  QTest::keyClick(list, weights.isEmpty() ? Qt::Key_Up : Qt::Key_Down);
  if (!weights.isEmpty()) {
    QLineEdit* box = data.estimatePanel().weightsBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isEnabled(); }));
    typeKeys(box, weights, 1);
    QTest::keyClick(box, Qt::Key_Return);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return data.priorText() == weights; }))
      << data.priorText().toStdString();
}

// The prior last chosen is the next start's; a resumed day comes back with the prior its estimate
// was kept with, whatever was chosen after its last commit.
TEST_F(DayKeeperTest, TheChosenPriorIsTheNextStartsAndAResumedDayKeepsItsOwn) {
  MainWindow& first = startProgram();
  EXPECT_EQ(first.dataWindow()->priorText(), QString()) << "uniform at a first start";
  choosePrior(first, QStringLiteral("1,1,1,1,2,2"));
  playBonuses(first, 1);  // committed with this prior
  ASSERT_EQ(keptDays().at(0).prior, std::optional<std::string>("1,1,1,1,2,2"));
  choosePrior(first, QStringLiteral("0,0,0,0,1,1"));  // chosen, then the program is killed

  int asked = 0;
  MainWindow& resumed = startProgram(DayKeeper::resumeButtonText(), &asked);
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(resumed.dataWindow()->priorText(), QStringLiteral("1,1,1,1,2,2"));
  EXPECT_EQ(resumed.dataWindow()->estimatePanel().priorList()->currentIndex(), 1);
  EXPECT_EQ(resumed.dataWindow()->estimatePanel().weightsBox()->text(),
            QStringLiteral("1,1,1,1,2,2"));
  keeper().finish();

  MainWindow& fresh = startProgram(DayKeeper::newDayButtonText(), &asked);
  EXPECT_EQ(fresh.dataWindow()->priorText(), QStringLiteral("0,0,0,0,1,1")) << "the last chosen";
  choosePrior(fresh, QString());
  keeper().finish();
  MainWindow& again = startProgram(DayKeeper::newDayButtonText(), &asked);
  EXPECT_EQ(again.dataWindow()->priorText(), QString()) << "一様 chosen last";
  EXPECT_EQ(again.dataWindow()->estimatePanel().priorList()->currentIndex(), 0);
}

TEST_F(DayKeeperTest, ADayNotEndedInADatabaseOfTheFirstVersionResumes) {
  m_pStore->close();
  QFile::remove(m_pStore->filePath());
  makeVersion1Database(m_pStore->filePath());
  m_opened = m_pStore->open();
  ASSERT_TRUE(m_opened.ok()) << m_opened.detail();

  int asked = 0;
  MainWindow& window = startProgram(DayKeeper::resumeButtonText(), &asked);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window.text1(0)->text(), QStringLiteral("98000"));
  EXPECT_EQ(window.text1(2)->text(), QStringLiteral("25"));
  EXPECT_EQ(window.text1(10)->text(), QStringLiteral("-1400"));
  EXPECT_EQ(window.panel()->text1(2)->text(), QStringLiteral("80"));
  EXPECT_TRUE(window.panel()->check2()->isChecked());
  EXPECT_EQ(window.panel()->combo1()->currentText(), QStringLiteral("2"));
  EXPECT_EQ(window.dayData().counts().games, 25);
  EXPECT_EQ(window.dayData().series().size(), 25u);
  EXPECT_EQ(keeper().dayId(), 2);

  playBonuses(window, 1);
  const std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].id, 2);
  EXPECT_EQ(days[0].games, window.tarnis().games());
}

// Two days not ended (two programs on one folder, one after the other): the last is offered and
// the question names the other, which is left as it is; "新しい日" ends only the day offered, and
// the next start offers the other. No day not ended is ended unasked.
TEST_F(DayKeeperTest, OfTwoDaysNotEndedTheLastIsOfferedTheOtherNamedAndOfferedInItsTurn) {
  MainWindow& first = startProgram();
  playBonuses(first, 1);
  keeper().finish();
  const std::int64_t older = keptDays().at(0).id;
  // A second day not ended beside it, as a second program on the folder could leave.
  DaySummary other = keptDays().at(0);
  other.id = 0;
  other.startedAt = "2099-01-01T10:00:00+09:00";
  std::optional<std::string> state;
  ASSERT_TRUE(m_pStore->readState(older, state).ok());
  std::vector<KeptBonus> records;
  ASSERT_TRUE(m_pStore->readBonuses(older, records).ok());
  KeptSeries series;
  ASSERT_TRUE(m_pStore->readSeries(older, series).ok());
  ASSERT_TRUE(m_pStore->commit(other, records, series, *state).ok());

  {
    DayKeeper keeper2(m_pStore.get(), m_pSettings.get(), m_opened);
    const auto offered = keeper2.unendedDay();
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->summary.id, other.id);
    ASSERT_EQ(offered->others.size(), 1u);
    EXPECT_EQ(offered->others[0].id, older);
    std::vector<DaySummary> days = keptDays();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_FALSE(days[0].ended());
    EXPECT_FALSE(days[1].ended()) << "the other is not ended unasked";
    BoxAnswerer box(DayKeeper::newDayButtonText());
    EXPECT_FALSE(DayKeeper::askToResume(offered->summary, nullptr, offered->others));
    EXPECT_EQ(box.shown, 1);
    EXPECT_TRUE(box.text.contains(QStringLiteral("ほかにも終わっていない日が1日あります")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(HistoryWindow::startText(offered->others[0])))
        << box.text.toStdString();
  }
  // The player chose a new day over the one offered: only that one is ended.
  MainWindow& second = startProgram(DayKeeper::newDayButtonText());
  (void)second;
  std::vector<DaySummary> days = keptDays();
  const auto find = [&days](std::int64_t id) {
    return *std::find_if(days.begin(), days.end(),
                         [id](const DaySummary& day) { return day.id == id; });
  };
  EXPECT_TRUE(find(other.id).ended());
  EXPECT_FALSE(find(older).ended());
  keeper().finish();
  keeper().release();

  // The next start offers the other.
  DayKeeper keeper3(m_pStore.get(), m_pSettings.get(), m_opened);
  const auto next = keeper3.unendedDay();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->summary.id, older);
}

TEST_F(DayKeeperTest, ADatabaseOfALaterVersionIsToldAndNeverWritten) {
  m_pStore->close();
  {
    DayStore later(m_folder);
    ASSERT_TRUE(later.open().ok());
  }
  {
    OwnConnection db(m_pStore->filePath());
    ASSERT_EQ(db.exec({QStringLiteral("PRAGMA user_version = 9")}), QString());
  }
  const QByteArray before = readAll(m_pStore->filePath());
  m_opened = m_pStore->open();
  ASSERT_EQ(m_opened.fault(), StoreFault::TooNew);
  MainWindow& window = startProgram();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  EXPECT_TRUE(keeper().notice()->text().contains(QStringLiteral("新しい版")))
      << keeper().notice()->text().toStdString();
  playBonuses(window, 1);
  EXPECT_EQ(keeper().commitNow().fault(), StoreFault::TooNew);
  EXPECT_EQ(readAll(m_pStore->filePath()), before);
}

TEST_F(DayKeeperTest, ADayWhoseStateCannotBeReadIsEndedAndTheNewDayIsTold) {
  MainWindow& first = startProgram();
  playBonuses(first, 1);
  keeper().finish();
  {
    QSqlQuery query(QSqlDatabase::database(m_pStore->connectionName()));
    ASSERT_TRUE(
        query.exec(QStringLiteral("UPDATE day_state SET state = 'pachislot day state 1\n"
                                  "records 1\nslot.credits 99'")));
  }
  int asked = 0;
  MainWindow& second = startProgram(DayKeeper::resumeButtonText(), &asked);
  EXPECT_EQ(asked, 0) << "nothing to resume";
  EXPECT_EQ(second.text1(0)->text(), QStringLiteral("100000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  EXPECT_TRUE(keeper().notice()->isVisible());
  EXPECT_TRUE(keeper().notice()->text().contains(QStringLiteral("続きから打てません")))
      << keeper().notice()->text().toStdString();
  const std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].ended());
}

// A kept state that reads but holds a value the machine can never stand at (a credit above 50,
// a seventh setting, a fourth phase) is not offered: the day is ended, the player is told which
// value it was, and a new day starts as the program always did.
TEST_F(DayKeeperTest, AStateThatReadsButIsOutOfRangeIsNotOfferedAndTheValueIsNamed) {
  const struct {
    const char* line;  // the start of the kept line replaced
    const char* value;
  } cases[] = {{"slot.credits ", "60"},          {"slot.level ", "6"},
               {"slot.daiMode ", "3"},           {"accounts.shown.3 ", "nan"},
               {"accounts.shown.0 ", "1e999"},   {"accounts.rateText ", "-inf"},
               {"accounts.games ", "2147483647"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MainWindow& first = startProgram(DayKeeper::newDayButtonText());
    playBonuses(first, 1);  // committed, then the program is killed
    const std::int64_t dayId = keeper().dayId();
    std::optional<std::string> state;
    ASSERT_TRUE(m_pStore->readState(dayId, state).ok());
    ASSERT_TRUE(state.has_value());
    QStringList lines = QString::fromStdString(*state).split(QLatin1Char('\n'));
    const QString prefix = QString::fromUtf8(c.line);
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.startsWith(prefix); });
    ASSERT_NE(at, lines.end());
    *at = prefix + QString::fromUtf8(c.value);
    {
      QSqlQuery query(QSqlDatabase::database(m_pStore->connectionName()));
      ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE day_state SET state = ? WHERE day_id = ?")));
      query.addBindValue(lines.join(QLatin1Char('\n')));
      query.addBindValue(static_cast<qlonglong>(dayId));
      ASSERT_TRUE(query.exec());
    }
    DayState read;  // with its records, kept beside it
    ASSERT_TRUE(m_pStore->readBonuses(dayId, read.records).ok());
    const auto unread = readDayStateText(lines.join(QLatin1Char('\n')).toStdString(), read);
    ASSERT_FALSE(unread.has_value()) << "the state still reads: " << *unread;

    int asked = 0;
    MainWindow& second = startProgram(DayKeeper::resumeButtonText(), &asked);
    EXPECT_EQ(asked, 0) << "nothing to resume";
    EXPECT_EQ(second.text1(0)->text(), QStringLiteral("100000"));
    EXPECT_TRUE(second.text1(2)->text().isEmpty());
    EXPECT_EQ(second.tarnis().SlotInf1.Credits(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keeper().notice()->isVisible(); }, 2000));
    EXPECT_TRUE(keeper().notice()->text().contains(prefix + QString::fromUtf8(c.value)))
        << keeper().notice()->text().toStdString();
    const std::vector<DaySummary> days = keptDays();
    ASSERT_FALSE(days.empty());
    const auto kept = std::find_if(days.begin(), days.end(),
                                   [&](const DaySummary& day) { return day.id == dayId; });
    ASSERT_NE(kept, days.end());
    EXPECT_TRUE(kept->ended()) << "no longer offered";
    keeper().finish();
  }
}

TEST_F(DayKeeperTest, AFullDiskIsSaidOnceWhilePlayGoesOnAndTheDayIsKeptOnceThereIsRoom) {
  MainWindow& window = startProgram();
  playBonuses(window, 1);
  ASSERT_EQ(keptDays().size(), 1u);
  // The file packed tight and held at its size, as a full disk holds it: a day that has grown by
  // two pages of its series cannot be written.
  QSqlQuery query(QSqlDatabase::database(m_pStore->connectionName()));
  ASSERT_TRUE(query.exec(QStringLiteral("VACUUM")));
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(query.value(0).toInt())));

  playBonuses(window, 3, 2100);
  EXPECT_EQ(keeper().status().fault(), StoreFault::Full);
  ASSERT_NE(keeper().notice(), nullptr);
  EXPECT_TRUE(keeper().notice()->isVisible());
  EXPECT_FALSE(keeper().notice()->isModal()) << "play goes on under it";
  EXPECT_TRUE(keeper().notice()->text().contains(QStringLiteral("ディスクがいっぱい")))
      << keeper().notice()->text().toStdString();
  EXPECT_TRUE(keeper().notice()->text().contains(m_pStore->filePath()));
  keeper().notice()->hide();
  playBonuses(window, 4);
  EXPECT_FALSE(keeper().notice()->isVisible()) << "the same fault is not told again";

  ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
  ASSERT_TRUE(keeper().commitNow().ok());
  std::vector<KeptBonus> records;
  ASSERT_TRUE(m_pStore->readBonuses(keptDays().at(0).id, records).ok());
  EXPECT_EQ(static_cast<int>(records.size()),
            window.tarnis().scoreGraph().ScoreGrid1.recordCount());
  EXPECT_EQ(keptDays().at(0).games, window.tarnis().games());
}

TEST_F(DayKeeperTest, AFolderKeptByAnotherProgramIsSaidAndTheDayIsKeptWhenItIsFree) {
  // m_pStore stands for a first program that has the folder; this one cannot take it.
  DayStore second(m_folder);
  const StoreStatus opened = second.open();
  ASSERT_EQ(opened.fault(), StoreFault::Locked);
  MainWindow& window = startProgramOn(second, opened);
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  EXPECT_TRUE(keeper().notice()->text().contains(QStringLiteral("別の pachislot")))
      << keeper().notice()->text().toStdString();
  keeper().notice()->hide();
  playBonuses(window, 2);
  EXPECT_EQ(keeper().status().fault(), StoreFault::Locked);
  EXPECT_FALSE(keeper().notice()->isVisible()) << "told once";
  EXPECT_TRUE(keptDays().empty());

  m_pStore->close();  // the first program ends
  ASSERT_TRUE(keeper().commitNow().ok());
  std::vector<DaySummary> days;
  ASSERT_TRUE(second.listDays(days).ok());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].games, window.tarnis().games());
  std::vector<KeptBonus> records;
  ASSERT_TRUE(second.readBonuses(days[0].id, records).ok());
  EXPECT_EQ(static_cast<int>(records.size()),
            window.tarnis().scoreGraph().ScoreGrid1.recordCount());
  keeper().release();
}

// Closing the main window with play the store could not take asks first: やめる keeps the window
// and the day; CSV保存… writes the day's files and closes (a cancelled choice of name closes
// nothing); 保存せずに閉じる closes. With the day kept, or nothing played, nothing is asked.
TEST_F(DayKeeperTest, ClosingWithPlayThatCouldNotBeKeptAsksFirst) {
  DayStore second(m_folder);  // m_pStore holds the folder, as a first program would
  const StoreStatus opened = second.open();
  ASSERT_EQ(opened.fault(), StoreFault::Locked);
  MainWindow& window = startProgramOn(second, opened);
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  keeper().notice()->hide();
  playBonuses(window, 1);
  ASSERT_TRUE(keeper().keeping().playUnkept());
  {
    BoxAnswerer box(QStringLiteral("やめる"));
    window.close();
    EXPECT_EQ(box.shown, 1);
    EXPECT_TRUE(box.text.contains(QStringLiteral("保存できていません"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QString::number(window.tarnis().games())));
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(boundary.endedWith, -1) << "the program goes on";

  const QString chosen = m_dir.filePath(QStringLiteral("kept-by-hand"));
  window.dataWindow()->saver().setPathChooser([] { return QString(); });
  {
    BoxAnswerer box(DayKeeper::saveCsvButtonText());
    window.close();
    EXPECT_EQ(box.shown, 1);
  }
  EXPECT_TRUE(window.isVisible()) << "no name chosen: nothing saved, nothing closed";
  window.dataWindow()->saver().setPathChooser([chosen] { return chosen; });
  {
    BoxAnswerer box(DayKeeper::saveCsvButtonText());
    window.close();
    EXPECT_EQ(box.shown, 1);
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(boundary.endedWith, 0);
  EXPECT_TRUE(QFile::exists(DaySaver::bonusesPath(chosen)));
  EXPECT_TRUE(QFile::exists(DaySaver::seriesPath(chosen)));
  keeper().release();
}

// With no home folder the program keeps nothing (its store has no folder): the notice says so,
// where the days would have gone and how to name a folder, play goes on, and closing asks.
TEST_F(DayKeeperTest, WithNoHomeFolderNothingIsKeptAndThePlayerIsToldWhereAndHow) {
  DayStore nowhere{QString()};
  const StoreStatus opened{StoreFault::Failed,
                           "HOME is not set: the days would go to /.local/share/pachislot"};
  MainWindow& window = startProgramOn(nowhere, opened);
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  const QString told = keeper().notice()->text();
  EXPECT_TRUE(told.contains(QStringLiteral("ホームフォルダがないため"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("--data-dir"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("/.local/share/pachislot"))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("次の区切り"))) << "no save is promised";
  keeper().notice()->hide();
  playBonuses(window, 1);
  EXPECT_FALSE(nowhere.isOpen());
  EXPECT_FALSE(keeper().notice()->isVisible()) << "told once";
  {
    BoxAnswerer box(DayKeeper::closeAnywayButtonText());
    window.close();
    EXPECT_EQ(box.shown, 1) << "the day is not kept: closing asks";
  }
  keeper().release();
}

TEST_F(DayKeeperTest, ClosingWithTheDayKeptAsksNothing) {
  MainWindow& kept = startProgram();
  playBonuses(kept, 1);
  BoxAnswerer box(QStringLiteral("やめる"));
  kept.close();
  EXPECT_EQ(box.shown, 0) << "the day is kept";
  EXPECT_FALSE(kept.isVisible());
  EXPECT_EQ(boundary.endedWith, 0);
  keeper().release();
}

TEST_F(DayKeeperTest, ClosingWithNothingPlayedAsksNothingThoughTheStoreCannotBeWritten) {
  DayStore second(m_folder);
  const StoreStatus opened = second.open();
  ASSERT_EQ(opened.fault(), StoreFault::Locked);
  MainWindow& window = startProgramOn(second, opened);
  BoxAnswerer box(QStringLiteral("やめる"));
  window.close();
  EXPECT_EQ(box.shown, 0) << "nothing played";
  EXPECT_FALSE(window.isVisible());
  keeper().release();
}

TEST_F(DayKeeperTest, ClosingWithPlayThatCouldNotBeKeptClosesWhenTheAnswerSaysSo) {
  DayStore second(m_folder);
  const StoreStatus opened = second.open();
  ASSERT_EQ(opened.fault(), StoreFault::Locked);
  MainWindow& window = startProgramOn(second, opened);
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  keeper().notice()->hide();
  playBonuses(window, 1);
  {
    BoxAnswerer box(DayKeeper::closeAnywayButtonText());
    window.close();
    EXPECT_EQ(box.shown, 1);
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(boundary.endedWith, 0);
  keeper().release();
}

TEST_F(DayKeeperTest, ADamagedFileFoundAtStartUpIsToldWithTheNameItWasPutAsideUnder) {
  m_pStore->close();
  QFile file(m_pStore->filePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray(3000, 'z'));
  file.close();
  m_opened = m_pStore->open();
  ASSERT_EQ(m_opened.fault(), StoreFault::Corrupt);
  MainWindow& window = startProgram();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keeper().notice() != nullptr; }, 2000));
  EXPECT_TRUE(keeper().notice()->text().contains(m_pStore->setAsidePath()))
      << keeper().notice()->text().toStdString();
  playBonuses(window, 1);
  EXPECT_EQ(keptDays().size(), 1u) << "kept in the new file";
}

TEST_F(DayKeeperTest, CtrlHOpensTheHistoryWithTheDayBeingPlayedMarkedAsItStands) {
  MainWindow& window = startProgram();
  playBonuses(window, 1);
  // Games by hand since the last commit: the history shows them too.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(pressLiveButtonOf(window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
  HistoryWindow& history = keeper().historyWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
  ASSERT_EQ(history.rowCount(), 1);
  EXPECT_EQ(history.cellText(0, HistoryWindow::kEnd), QStringLiteral("打ち中"));
  EXPECT_EQ(history.cellText(0, HistoryWindow::kGames), QString::number(window.tarnis().games()));
}

TEST_F(DayKeeperTest, TheDataWindowsHistoryButtonOpensTheHistoryAndIsThereOnlyWhenDaysAreKept) {
  // A main window no keeper keeps (as the window tests and benchmarks make one): no button.
  MainWindow bare(std::make_unique<Day>(standardMachine()), &quickAnalysisRows);
  bare.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bare.dataWindow()));
  EXPECT_FALSE(bare.dataWindow()->historyButton()->isVisible());

  MainWindow& window = startProgram();
  DataWindow& data = *window.dataWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&data));
  ASSERT_TRUE(data.historyButton()->isVisible());
  EXPECT_EQ(data.historyButton()->text(), QStringLiteral("履歴…"));
  QTest::mouseClick(data.historyButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&keeper().historyWindow()));
  EXPECT_EQ(keeper().historyWindow().windowTitle(), QStringLiteral("履歴"));
}

TEST_F(DayKeeperTest, TheWindowsComeBackWhereTheyWereLeft) {
  MainWindow& first = startProgram();
  const QPoint mainAt = first.pos() + QPoint(13, 11);
  first.move(mainAt);
  first.recordWindow()->move(QPoint(40, 30));
  QTest::qWait(20);
  const QPoint recordAt = first.recordWindow()->pos();
  keeper().finish();

  MainWindow& second = startProgram();
  EXPECT_EQ(second.pos(), first.pos());
  EXPECT_EQ(second.recordWindow()->pos(), recordAt);
  EXPECT_EQ(second.recordWindow()->size(), first.recordWindow()->size());
}

TEST_F(DayKeeperTest, ThePaceLastChosenIsTheNextStartsUnlessTheCommandLineGivesOne) {
  // A first start has none kept: the designed pace.
  EXPECT_EQ(m_pSettings->startingSpeed(std::nullopt), AutoSpeed::Designed);
  MainWindow& first = startProgram();
  first.speedBox()->setFocus();
  QTest::keyClick(first.speedBox(), Qt::Key_Down);
  QTest::keyClick(first.speedBox(), Qt::Key_Down);
  ASSERT_EQ(first.autoSpeed(), AutoSpeed::Fastest);
  keeper().finish();

  ProgramSettings reread(m_folder);
  EXPECT_EQ(reread.startingSpeed(std::nullopt), AutoSpeed::Fastest);
  EXPECT_EQ(reread.startingSpeed(AutoSpeed::Fast), AutoSpeed::Fast);
  EXPECT_EQ(reread.startingSpeed(AutoSpeed::Designed), AutoSpeed::Designed);
}

}  // namespace
}  // namespace pachislot::uitest
