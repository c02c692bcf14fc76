// The day saved as CSV files from the data window's CSV保存… button: the name typed into the save
// dialog (which speaks Japanese), the files it gives (each with a byte-order mark and a header
// row), the question that names the files already there and only those, a full disk or a refused
// file that changes no old file and names every file that failed, both on a real full tmpfs where
// the machine lets the test mount one and through a file layer that fails on demand.
#include <sys/mount.h>

#include <QBarSet>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "DataWindowTestSupport.h"
#include "support/FailingFileLayer.h"
#include "ui/app/PachislotApplication.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/SlumpPanel.h"

namespace pachislot::uitest {
namespace {

using testing_support::FailingFileLayer;

// A file that cannot be opened reads as "(missing)", not as empty bytes, so a comparison with the
// expected text fails with a telling message and an absent file cannot pass for an empty one.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("(missing)");
  return file.readAll();
}

// A failed ASSERT returns only from this helper: the test is marked failed, but its body goes on.
// The bytes reach the disk when the QFile closes at the end of the scope.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// The UTF-8 byte-order mark. It is joined to a header with + and not written in one literal with
// it, because a hex escape takes in every hex digit that follows: "\xBFdraw" would be read as the
// escape \xBFd and then "raw".
const QByteArray kBom("\xEF\xBB\xBF");

// Each test starts from one Big record in the record grid and two settled games in the day. The
// two are separate sources: the bonuses file comes from the grid, the series and the summary's
// counts from the day. That is why the summary counts no Big although the bonuses file holds one.
class DaySaverTest : public StandaloneDataWindowTest {
 protected:
  void SetUp() override {
    StandaloneDataWindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    window->saver().setStartFolder(dir.path());  // the dialog opens here; names are typed bare
    // The numbers all differ, so two columns swapped in the bonuses file would show in the
    // expected row.
    auto score = std::make_unique<Score>();
    score->isBig = true;
    score->Gold = 2000;
    score->Tounyu = 250;
    score->Hamari = 84;
    score->sCounter = 512;
    score->setInGames(27);
    score->inJacs = 3;
    score->Medals = 371;
    // The grid takes ownership here and score is null afterwards, so every field has to be set
    // before this line.
    tarnis.scoreGraph().ScoreGrid1.append(std::move(score));
    // The arguments are running totals of medals in and out, not those of one game: 3 in and 0 out
    // stand at -3, then 6 in and 2 out at -4.
    day.settledGame(counted(3, 0));
    day.settledGame(counted(6, 2));
  }

  // Clicks CSV保存… and waits for every answer to be used.
  void clickSave(ModalAnswers& answers) {
    // Answers have to be queued in `answers` before this call, since the click is what brings up
    // the dialogs they are meant for.
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    // This also checks that each queued answer met its dialog: one left unused for 5 seconds fails
    // the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.allAnswered(); }, 5000));
    // A box can still come after the last queued answer, such as the failure box after はい, so the
    // event loop runs a little longer before the caller reads seen().
    QTest::qWait(30);
  }

  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  // The fixture is built anew for each test, so the folder starts empty and is removed afterwards.
  // The tests that count the files in it rely on that.
  QTemporaryDir dir;
};

TEST_F(DaySaverTest, TheFilesHoldTheRecordsTheSeriesTheSummaryAndTheLogEachWithAByteOrderMark) {
  // The log takes its role names from the machine: role 4 of the draw set below is written as
  // "bell".
  window->setMachine(standardMachine());
  // The totals go from 6 in and 2 out to 9 in and 10 out, which agrees with the draw below: 3 bet
  // and 8 paid. The two games of SetUp were given no draw of their own here, and the log shows
  // them as "none,0,0".
  SettledGame bell = counted(9, 10);
  bell.draw = {DrawKind::Ordinary, 4, 3, 8};
  day.settledGame(bell);
  const QString chosen = path("今日.csv");
  // The chooser takes the place of the save dialog, so no file dialog is seen. It holds `chosen`
  // by reference, which therefore has to live until the last save that uses it.
  window->saver().setPathChooser([&] { return chosen; });
  ModalAnswers answers;
  clickSave(answers);
  EXPECT_TRUE(answers.seen().empty());  // nothing was there: no question

  // The typed name is only a stem: its .csv is dropped and the suffix of each file added, so
  // 今日.csv gives 今日-bonuses.csv. A name typed without .csv works too, as "hidden" gives
  // hidden-summary.csv in the next test.
  EXPECT_EQ(DaySaver::bonusesPath(chosen), path("今日-bonuses.csv"));
  EXPECT_EQ(
      readBytes(path("今日-bonuses.csv")),
      kBom + QStringLiteral("投資,投入,ゲーム数,子役ｶｳﾝﾀ,絵柄,Big内ｹﾞｰﾑ数,JACｹﾞｰﾑ数,獲得枚数\n"
                            "2000,250,84,512,Big,27,3,371\n")
                 .toUtf8());
  // Net medals are the total out less the total in after each game: 0-3=-3, 2-6=-4, 10-9=1.
  EXPECT_EQ(readBytes(path("今日-series.csv")), kBom + "game,net_medals\n1,-3\n2,-4\n3,1\n");
  // The row reads: 3 games, six counts at 0, a stop rate of 100, no hazushi, setting 1 and no
  // prior. A value that is not set leaves its column empty but keeps its comma, so the columns
  // stay in place.
  EXPECT_EQ(readBytes(path("今日-summary.csv")),
            kBom +
                "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,hazushi,"
                "setting,prior\n"
                "3,0,0,0,0,0,0,100,,1,\n");
  // The game log: each draw, its role by the machine's names.
  EXPECT_EQ(DaySaver::logPath(chosen), path("今日-log.csv"));
  EXPECT_EQ(readBytes(path("今日-log.csv")), kBom +
                                                 "draw,kind,role,bet,paid\n"
                                                 "1,ordinary,none,0,0\n"
                                                 "2,ordinary,none,0,0\n"
                                                 "3,ordinary,bell,3,8\n");
  // Exactly the four files: neither 今日.csv itself nor any other file beside them.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// A day whose setting is hidden tells it in no file: the summary's setting is empty.
TEST_F(DaySaverTest, AHiddenDaysSummaryLeavesTheSettingOut) {
  // The index counts from 0, so entry 5 is setting 6, as the second summary below shows.
  tarnis.SlotInf1.selectCombo1(5);
  window->saver().setCounterHidden(true);
  window->saver().setPathChooser([&] { return path("hidden"); });
  ModalAnswers answers;
  clickSave(answers);
  EXPECT_TRUE(readBytes(path("hidden-summary.csv")).endsWith("\n2,0,0,0,0,0,0,100,,,\n"))
      << readBytes(path("hidden-summary.csv")).toStdString();
  // The same day saved with the counter shown gives 6 in the setting column. This proves that the
  // empty column above comes from the hiding and not from a setting that was never there. The new
  // name keeps the replace question away.
  window->saver().setCounterHidden(false);
  window->saver().setPathChooser([&] { return path("shown"); });
  clickSave(answers);
  EXPECT_TRUE(readBytes(path("shown-summary.csv")).endsWith("\n2,0,0,0,0,0,0,100,,6,\n"));
}

TEST_F(DaySaverTest, TheSummaryHoldsThePlayStyleAndTheSettingTheMachinePlays) {
  // The window listens to the machine's boxes while they change and is taken out again before the
  // save. The values come back in the row below: 85 under stop_rate, 18 under hazushi and entry 5
  // as setting 6.
  tarnis.SlotInf1.setPlayStyleListener(window.get());
  tarnis.SlotInf1.selectCombo1(5);
  tarnis.SlotInf1.Text1(2).setText("85");
  tarnis.SlotInf1.Text1(6).setText("18");
  tarnis.SlotInf1.setCheck2(true);
  tarnis.SlotInf1.setPlayStyleListener(nullptr);
  window->saver().setPathChooser([&] { return path("day"); });
  {
    // The block ends this ModalAnswers before the second one is made, so the two never exist side
    // by side.
    ModalAnswers answers;
    clickSave(answers);
  }
  EXPECT_EQ(readBytes(path("day-summary.csv")),
            kBom +
                "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,hazushi,"
                "setting,prior\n"
                "2,0,0,0,0,0,0,85,18,6,\n");

  // A rate above 100 plays as 100, and the estimate reads it so: the summary says 100.
  tarnis.SlotInf1.setPlayStyleListener(window.get());
  tarnis.SlotInf1.Text1(2).setText("150");
  tarnis.SlotInf1.setPlayStyleListener(nullptr);
  ModalAnswers again;
  // The files of the first save are there under the same name, so the replace question comes.
  // Without はい the old row with 85 would stay.
  again.click(QMessageBox::Yes);
  clickSave(again);
  EXPECT_TRUE(readBytes(path("day-summary.csv")).endsWith("\n2,0,0,0,0,0,0,100,18,6,\n"));
}

// ---- The save dialog and the question, as the player answers them ---------------------------

TEST_F(DaySaverTest, TheSaveDialogSpeaksJapaneseAndTakesTheTypedName) {
  // Without the translation the button texts checked below could not match, so the test stops here
  // with the reason. The cast is unchecked: the test program has to run on a PachislotApplication.
  ASSERT_TRUE(static_cast<PachislotApplication*>(QApplication::instance())->toolkitInJapanese())
      << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
  ModalAnswers answers;
  // A bare name lands in the start folder that SetUp gave the saver.
  answers.typeFileName(QStringLiteral("typed.csv"));
  clickSave(answers);
  ASSERT_EQ(answers.seen().size(), 1u);
  const ModalAnswers::Seen& dialog = answers.seen()[0];
  EXPECT_EQ(dialog.kind, QStringLiteral("file"));
  EXPECT_EQ(dialog.title, DaySaver::dialogTitle());
  EXPECT_EQ(dialog.text, DaySaver::proposedName());
  EXPECT_TRUE(dialog.buttons.contains(QStringLiteral("保存(&S)")) ||
              dialog.buttons.contains(QStringLiteral("保存")))
      << dialog.buttons.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(dialog.buttons.contains(QStringLiteral("キャンセル")))
      << dialog.buttons.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(QFile::exists(path("typed-bonuses.csv")));
  EXPECT_TRUE(QFile::exists(path("typed-summary.csv")));
  EXPECT_FALSE(QFile::exists(path("typed.csv")));  // the typed name itself is never written
}

// A file dialog would ask by itself before taking the name of an existing file. Here that question
// would be about a file the save leaves alone, so the dialog has to be the only thing seen.
TEST_F(DaySaverTest, AnExistingTypedNameIsNotAskedAboutForItIsNotWritten) {
  writeBytes(path("yesterday.csv"), "kept\n");
  ModalAnswers answers;
  answers.typeFileName(QStringLiteral("yesterday.csv"));
  clickSave(answers);
  ASSERT_EQ(answers.seen().size(), 1u) << answers.seen().back().title.toStdString() << ": "
                                       << answers.seen().back().text.toStdString();
  EXPECT_EQ(readBytes(path("yesterday.csv")), "kept\n");
  EXPECT_TRUE(QFile::exists(path("yesterday-series.csv")))
      << QDir(dir.path()).entryList(QDir::Files).join(QStringLiteral(" ")).toStdString();
}

TEST_F(DaySaverTest, TheQuestionNamesTheFilesThatWouldBeReplacedAndNoOthers) {
  writeBytes(path("day-bonuses.csv"), "old bonuses\n");
  writeBytes(path("day-series.csv"), "old series\n");
  // The order of the cases matters: いいえ leaves the folder as it was, so はい starts from the same
  // two old files. The other way round, the old texts would be gone before the case that checks
  // them.
  struct Case {
    const char* what;
    QMessageBox::StandardButton answer;
    bool replaced;
  } cases[] = {{"いいえ keeps them", QMessageBox::No, false},
               {"はい replaces them", QMessageBox::Yes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModalAnswers answers;
    answers.typeFileName(QStringLiteral("day.csv"));
    answers.click(c.answer);
    clickSave(answers);
    ASSERT_EQ(answers.seen().size(), 2u);
    // The first thing seen is the file dialog, the second the question.
    const ModalAnswers::Seen& question = answers.seen()[1];
    EXPECT_EQ(question.kind, QStringLiteral("box"));
    EXPECT_TRUE(question.text.contains(path("day-bonuses.csv")));
    EXPECT_TRUE(question.text.contains(path("day-series.csv")));
    // The bare name is looked for here, not the full path, so the summary may not be mentioned in
    // any form.
    EXPECT_FALSE(question.text.contains(QStringLiteral("day-summary.csv")));
    EXPECT_FALSE(question.text.contains(path("day.csv")));
    EXPECT_TRUE(question.buttons.contains(QStringLiteral("はい(&Y)")) ||
                question.buttons.contains(QStringLiteral("はい")))
        << question.buttons.join(QStringLiteral(" | ")).toStdString();
    // いいえ refuses the whole save, not just the replacing: the summary, which had no old file, is
    // not written either.
    EXPECT_EQ(QFile::exists(path("day-summary.csv")), c.replaced);
    if (c.replaced) {
      EXPECT_TRUE(readBytes(path("day-series.csv")).startsWith(kBom + "game,net_medals\n"));
    } else {
      EXPECT_EQ(readBytes(path("day-bonuses.csv")), "old bonuses\n");
      EXPECT_EQ(readBytes(path("day-series.csv")), "old series\n");
    }
  }
}

TEST_F(DaySaverTest, ACancelledDialogWritesNothingAndAsksNothing) {
  ModalAnswers answers;
  // A null name stands for a cancelled dialog.
  answers.typeFileName(QString());
  clickSave(answers);
  EXPECT_EQ(answers.seen().size(), 1u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// ---- Failures --------------------------------------------------------------------------------

TEST_F(DaySaverTest, AFolderThatIsNotThereNamesEveryFileAndTheDayGoesOn) {
  window->saver().setPathChooser([] { return QStringLiteral("/no/such/folder/day.csv"); });
  ModalAnswers answers;
  clickSave(answers);
  ASSERT_EQ(answers.seen().size(), 1u);
  const ModalAnswers::Seen& box = answers.seen()[0];
  EXPECT_EQ(box.title, QStringLiteral("保存できません"));
  for (const char* file : {"day-bonuses.csv", "day-series.csv", "day-summary.csv"}) {
    EXPECT_TRUE(box.text.contains(QStringLiteral("/no/such/folder/") + QString::fromUtf8(file) +
                                  QStringLiteral(": 書き込めません (フォルダがありません)")))
        << box.text.toStdString();
  }
  // The failed save takes nothing from the day: both games of SetUp are still there, and a third
  // is settled and drawn. The graph then holds 4 points, one more than the games.
  EXPECT_EQ(day.series().size(), 2u);
  day.settledGame(counted(9, 2));
  EXPECT_EQ(window->slumpPanel().slumpSeries()->count(), 4);
  EXPECT_FALSE(boundary.ending());
}

TEST_F(DaySaverTest, AWriteThatMeetsAFullDiskChangesNoOldFileAndNamesTheFile) {
  writeBytes(path("day-bonuses.csv"), "old bonuses\n");
  writeBytes(path("day-series.csv"), "old series\n");
  FailingFileLayer layer;
  // Only the series meets the error. ENOSPC is the system's error for a device with no space left,
  // which the box has to put into words as ディスクに空きがありません.
  layer.failNext(FailingFileLayer::Call::Write, "day-series.csv", ENOSPC, 5);
  window->saver().setFileLayer(&layer);
  window->saver().setPathChooser([&] { return path("day.csv"); });
  ModalAnswers answers;
  answers.click(QMessageBox::Yes);
  clickSave(answers);
  // The saver holds a plain pointer to a local object. It is cleared before the first ASSERT,
  // because a failed one leaves the test at once and the saver would be left pointing at a layer
  // that is gone.
  window->saver().setFileLayer(nullptr);
  // First the question about the two old files, then the failure box.
  ASSERT_EQ(answers.seen().size(), 2u);
  const ModalAnswers::Seen& box = answers.seen()[1];
  EXPECT_EQ(box.title, QStringLiteral("保存できません"));
  EXPECT_TRUE(box.text.contains(path("day-series.csv") +
                                QStringLiteral(": 書き込めません (ディスクに空きがありません)")))
      << box.text.toStdString();
  EXPECT_FALSE(box.text.contains(path("day-bonuses.csv")));
  // The bonuses met no error of their own, yet they keep their old text, and the summary is not
  // created: the files are replaced as a set or not at all.
  EXPECT_EQ(readBytes(path("day-bonuses.csv")), "old bonuses\n");
  EXPECT_EQ(readBytes(path("day-series.csv")), "old series\n");
  EXPECT_FALSE(QFile::exists(path("day-summary.csv")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no helper left behind
}

// A save into a read-only place: each file is named once, as not written, and nothing is said of
// helper files, which were never made.
TEST_F(DaySaverTest, AReadOnlyFolderNamesEachFileOnceAndNoHelperFile) {
  QTemporaryDir mountPoint;
  ASSERT_TRUE(mountPoint.isValid());
  const QByteArray where = QFile::encodeName(mountPoint.path());
  // MS_RDONLY makes the system itself refuse each write. Where the mount is not allowed the test
  // is skipped, not failed.
  if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY, "size=64k") !=
      0) {
    GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno)
                 << "; mounting needs root or CAP_SYS_ADMIN): the read-only folder is tested "
                    "only through a layer in the file-set writer's tests";
  }
  // Unmounts on every way out, a failed ASSERT included. Locals are destroyed in reverse order, so
  // this runs before mountPoint removes its folder. MNT_DETACH lets the unmount go through even if
  // something still uses the place.
  struct Unmount {
    QByteArray where;
    ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
  } unmount{where};
  const QString chosen = mountPoint.filePath(QStringLiteral("day.csv"));
  window->saver().setPathChooser([&] { return chosen; });
  ModalAnswers answers;
  clickSave(answers);
  ASSERT_EQ(answers.seen().size(), 1u);
  const ModalAnswers::Seen& box = answers.seen()[0];
  EXPECT_EQ(box.title, QStringLiteral("保存できません"));
  const QStringList lines = box.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList files = {DaySaver::bonusesPath(chosen), DaySaver::seriesPath(chosen),
                             DaySaver::summaryPath(chosen), DaySaver::logPath(chosen)};
  // One heading line and one line for each of the four files, 5 in all, which is why file i is
  // compared with line i + 1.
  ASSERT_EQ(lines.size(), 1 + files.size()) << box.text.toStdString();
  for (int i = 0; i < files.size(); ++i) {
    EXPECT_EQ(lines[i + 1], files[i] + QStringLiteral(": 書き込めません (読み取り専用の場所です)"));
  }
  EXPECT_FALSE(box.text.contains(QStringLiteral("消せません"))) << box.text.toStdString();
}

TEST_F(DaySaverTest, OnARealFullDiskNoSavedFileIsEmptied) {
  QTemporaryDir mountPoint;
  ASSERT_TRUE(mountPoint.isValid());
  const QByteArray where = QFile::encodeName(mountPoint.path());
  // The disk is a real one of 64 KiB, writable this time, so that the system itself runs out of
  // space.
  if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno)
                 << "; mounting needs root or CAP_SYS_ADMIN): the full disk is tested only "
                    "through the failing layer";
  }
  struct Unmount {
    QByteArray where;
    ~Unmount() { ::umount2(where.constData(), MNT_DETACH); }
  } unmount{where};
  const QString chosen = mountPoint.filePath(QStringLiteral("day.csv"));
  window->saver().setPathChooser([&] { return chosen; });
  {
    ModalAnswers answers;
    clickSave(answers);
    // This first save has to succeed without a word, because its files are the old ones that the
    // failing save must leave alone.
    ASSERT_TRUE(answers.seen().empty());
  }
  const QByteArray bonuses = readBytes(DaySaver::bonusesPath(chosen));
  const QByteArray series = readBytes(DaySaver::seriesPath(chosen));
  ASSERT_TRUE(bonuses.startsWith(kBom));
  // A day long enough that its series no longer fits beside a disk filled to the last pages.
  for (int g = 3; g <= 3000; ++g) day.settledGame(counted(3 * g, 2 * g));
  {
    PosixFileLayer disk;
    // With pages of 4 KiB the disk has 16. The four small files of the first save take one each
    // and these 48 KiB take the other 12, so no page is left for new copies.
    std::string filler(48 * 1024, 'x');
    ASSERT_EQ(
        disk.writeNew(
            QFile::encodeName(mountPoint.filePath(QStringLiteral("filler"))).toStdString(), filler),
        0);
  }
  ModalAnswers answers;
  answers.click(QMessageBox::Yes);
  // The series now has a row for each of 3000 games, down to "3000,-3000", about 30 KB. That would
  // not fit even in the 16 KiB the filler leaves of the whole disk.
  clickSave(answers);
  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_TRUE(answers.seen()[1].text.contains(
      DaySaver::seriesPath(chosen) +
      QStringLiteral(": 書き込めません (ディスクに空きがありません)")))
      << answers.seen()[1].text.toStdString();
  // Byte for byte the files of the first save. A writer that opened the old files and wrote over
  // them would have emptied them before it met the full disk.
  EXPECT_EQ(readBytes(DaySaver::bonusesPath(chosen)), bonuses);
  EXPECT_EQ(readBytes(DaySaver::seriesPath(chosen)), series);
}

// ---- The files read back -------------------------------------------------------------------

// The program with the machine's own exact analysis, played at a skill-stop rate of 85 with the
// hazushi box ticked at 18 games and a hall's weights chosen: the summary it saves, given to
// `pachislot-sim estimate --input`, gives the posterior the window shows.
class SavedDayTest : public DataWindowTest {
 protected:
  // An empty function puts nothing in the place of the window's own analysis. The exact one then
  // runs, which is why the test waits up to two minutes for it.
  DataWindow::AnalysisFunction analysis() override { return {}; }
};

TEST_F(SavedDayTest, TheSimulatorReadsTheSavedSummaryAndGivesTheWindowsPosterior) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  typeKeys(panel().text1(2), QStringLiteral("85"));
  QTest::keyClick(panel().text1(2), Qt::Key_Return);
  QTest::mouseClick(panel().check2(), Qt::LeftButton);
  typeKeys(panel().text1(6), QStringLiteral("18"));
  QTest::keyClick(panel().text1(6), Qt::Key_Return);
  ASSERT_TRUE(data().setPriorText(QStringLiteral("4,2,2,1,1,1")));
  typeWhole(window->text2(), QStringLiteral("600"));
  // Seeded before auto play starts, so each run plays the same day.
  slot().random().seed(5);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !slot().isAuto(); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !data().analysisRunning(); }, 120000));
  data().setRedrawInterval(0);
  day().autoStopped();  // one more drawing, the day as it stands
  // A day without a Big would leave the Big columns at 0 and the comparison would say little about
  // them.
  ASSERT_GT(day().counts().bigGames, 0);

  const QString chosen = dir.filePath(QStringLiteral("day.csv"));
  data().saver().setPathChooser([&] { return chosen; });
  ModalAnswers answers;
  QTest::mouseClick(data().saveButton(), Qt::LeftButton);
  QTest::qWait(50);
  ASSERT_TRUE(answers.seen().empty()) << answers.seen()[0].text.toStdString();
  const QByteArray summary = readBytes(DaySaver::summaryPath(chosen));
  ASSERT_TRUE(summary.startsWith(
      kBom + "games,big,reg,big_games,big_bells,jac_ins,bonus_in_draws,stop_rate,"));
  // Stop rate 85, hazushi 18, setting 1, then the weights. These hold commas themselves, so they
  // stand in quotes as one field.
  EXPECT_TRUE(summary.contains(",85,18,1,\"4,2,2,1,1,1\"\n")) << summary.toStdString();

  QProcess sim;
  sim.start(QStringLiteral(PACHISLOT_SIM_PROGRAM),
            {QStringLiteral("estimate"), QStringLiteral("--json"), QStringLiteral("--input"),
             DaySaver::summaryPath(chosen)});
  // This is false also when the program could not be started, so the start needs no check of its
  // own.
  ASSERT_TRUE(sim.waitForFinished(120000));
  ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
  // Output that is not JSON gives an empty object, and the size check on the estimates below then
  // fails.
  const QJsonObject report = QJsonDocument::fromJson(sim.readAllStandardOutput()).object();
  const QJsonArray estimates = report.value(QStringLiteral("estimates")).toArray();
  ASSERT_EQ(estimates.size(), 1);
  const QJsonObject row = estimates[0].toObject();
  EXPECT_EQ(row.value(QStringLiteral("stop_rate")).toInt(), 85);
  EXPECT_EQ(row.value(QStringLiteral("hazushi")).toInt(), 18);
  EXPECT_EQ(row.value(QStringLiteral("games")).toInteger(), day().counts().games);
  const QJsonArray posterior = row.value(QStringLiteral("posterior")).toArray();
  ASSERT_EQ(posterior.size(), 6);
  for (int s = 0; s < 6; ++s) {
    // The window's bar and the simulator's figure, to 4 decimals (they are one computation).
    const double shown = data().estimatePanel().countsPosterior()[static_cast<std::size_t>(s)];
    EXPECT_EQ(QString::number(shown, 'f', 4), QString::number(posterior[s].toDouble(), 'f', 4))
        << "setting " << s + 1;
    EXPECT_NEAR(shown, posterior[s].toDouble(), 1e-12);
  }
}

}  // namespace
}  // namespace pachislot::uitest
