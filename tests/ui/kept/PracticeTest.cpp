// Practice at reading the setting, as the program runs it (a DayHost over a keeper of a temporary
// folder): 設定を伏せて打つ starts a new day in new windows where the old ones stood, everything
// from its start-up, the setting drawn from the chosen weights and played by the machine; in it
// every part HiddenDayList names is kept back in its window (the setting, counter, state and flag
// boxes show nothing and take no click, key or Tab, a bonus drawn shows only once lined up, and
// the estimate and its picture when the player chose so), and no text any window shows tells the
// setting, the counter, the state or a flag held; the guess shows the true setting beside the
// estimate and brings everything back; the result is kept, and a hidden day closed or killed
// comes back hidden.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <set>
#include <span>

#include "SettingScript.h"
#include "UiTestSupport.h"
#include "WindowTexts.h"
#include "advice/MachinePlay.h"
#include "analysis/AdviceWords.h"
#include "analysis/Analysis.h"
#include "analysis/LeadWords.h"
#include "store/DayStore.h"
#include "store/KeptDataSupport.h"
#include "store/PracticeReader.h"
#include "support/ScriptedRandomSource.h"
#include "ui/app/DayHost.h"
#include "ui/data/AdvicePanel.h"
#include "ui/data/AnalysisPanel.h"
#include "ui/data/DataWindow.h"
#include "ui/data/EstimatePanel.h"
#include "ui/data/PosteriorPanel.h"
#include "ui/kept/AnswerWindow.h"
#include "ui/kept/DayKeeper.h"
#include "ui/kept/GuessDialog.h"
#include "ui/kept/HiddenDayDialog.h"
#include "ui/kept/HistoryWindow.h"
#include "ui/kept/PracticeWindow.h"
#include "ui/play/RecordWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/HiddenDayList.h"
#include "ui/widgets/ProgramSettings.h"

namespace pachislot::uitest {
namespace {

// A click where a check or radio button takes it: on its box, not the middle of a wide row.
void click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

std::string differences(const QStringList& a, const QStringList& b) {
  const std::set<QString> left(a.begin(), a.end());
  const std::set<QString> right(b.begin(), b.end());
  std::string out;
  for (const QString& text : left) {
    if (right.count(text) == 0) out += "\n  only in the first: " + text.toStdString();
  }
  for (const QString& text : right) {
    if (left.count(text) == 0) out += "\n  only in the second: " + text.toStdString();
  }
  return out;
}

// The widget at a path of object names down from a shown window ("Tarnis/SlotInf1/Combo1");
// null when there is none.
QWidget* widgetAt(const char* path) {
  const QStringList names = QString::fromUtf8(path).split(QLatin1Char('/'));
  QWidget* at = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->objectName() == names.front()) at = window;
  }
  for (qsizetype i = 1; i < names.size() && at != nullptr; ++i) {
    at = at->findChild<QWidget*>(names[i]);
  }
  return at;
}

// The values of a CSV file's line (no field of these is quoted), by the header's names.
QString csvField(const std::string& text, int line, const char* name) {
  const QStringList lines =
      QString::fromStdString(text).remove(QChar(0xFEFF)).split(QLatin1Char('\n'));
  const QStringList header = lines.front().split(QLatin1Char(','));
  const qsizetype column = header.indexOf(QString::fromUtf8(name));
  if (column < 0 || line >= lines.size()) return QStringLiteral("<none>");
  return lines[line].split(QLatin1Char(',')).value(column, QStringLiteral("<none>"));
}

class PracticeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.filePath(QStringLiteral("days"));
    m_pStore = std::make_unique<DayStore>(m_folder);
    m_opened = m_pStore->open();
    ASSERT_TRUE(m_opened.ok());
    m_pSettings = std::make_unique<ProgramSettings>(m_folder);
  }
  void TearDown() override {
    m_pHost.reset();
    m_pKeeper.reset();
  }

  // The program's start: a day not ended is resumed (or, with `resume` false, ended).
  void startProgram(bool resume = true) {
    m_pKeeper = std::make_unique<DayKeeper>(m_pStore.get(), m_pSettings.get(), m_opened);
    std::optional<DayKeeper::Unended> unended = m_pKeeper->unendedDay();
    std::optional<DaySummary> previous;
    if (unended && !resume) previous = unended->summary;
    m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, m_pSettings.get(),
                                        &quickAnalysisRows);
    m_pHost->drawStream().setSource(&m_draws);
    m_pHost->open(resume ? std::move(unended) : std::nullopt, previous);
    settle();
  }
  // The program's end by closing its main window (the keeper commits once more), or by a kill
  // (nothing more is written: the last commit stands).
  void endProgram(bool closed) {
    if (closed) m_pKeeper->finish();
    m_pHost.reset();
    m_pKeeper.reset();
  }

  MainWindow& window() { return m_pHost->window(); }
  SlotPanelWidget& panel() { return *window().panel(); }
  SlotInf& slot() { return window().day().slot(); }

  // The main window shown and active, its machine on a fixed stream.
  // The new day's window active and (unless told not to) its machine on the tests' stream.
  void settle(bool seed = true) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    if (seed) slot().random().seed(kSeed);
  }

  // Ctrl and `more` with `k` on the main window, made active first as the player's click would.
  void key(Qt::Key k, Qt::KeyboardModifiers more = Qt::NoModifier) {
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), k, Qt::ControlModifier | more);
  }

  // 設定を伏せて打つ by its key, the even draw falling on `setting`, the estimate kept back or
  // not (a click on its box when it stands otherwise; as it stands when not said), 打ち始める
  // clicked; back once the new day's windows are up.
  void startHiddenDay(int setting, std::optional<bool> hidesEstimate = std::nullopt,
                      bool seed = true) {
    m_draws.want(setting);
    const int before = m_pHost->daysShown();
    key(Qt::Key_H, Qt::ShiftModifier);
    HiddenDayDialog* dialog = m_pHost->hiddenDayDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    if (hidesEstimate && dialog->hideEstimateBox()->isChecked() != *hidesEstimate) {
      click(dialog->hideEstimateBox());
      ASSERT_EQ(dialog->hideEstimateBox()->isChecked(), *hidesEstimate);
    }
    click(dialog->evenButton());
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pHost->daysShown() == before + 1; }, 5000));
    settle(seed);
  }

  // 答え合わせ by its key, the guess picked and answered by clicks.
  void guess(QRadioButton* (*pick)(GuessDialog&)) {
    key(Qt::Key_A, Qt::ShiftModifier);
    GuessDialog* dialog = m_pHost->guessDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    click(pick(*dialog));
    QTest::mouseClick(dialog->answerButton(), Qt::LeftButton);
    ASSERT_NE(m_pHost->answerWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->answerWindow()));
  }

  // Presses the live game button by a click, `presses` times.
  void press(int presses) {
    for (int i = 0; i < presses; ++i) {
      bool pressed = false;
      for (int b = 0; b < 3 && !pressed; ++b) {
        if (panel().command1(b)->isEnabled()) {
          QTest::mouseClick(panel().command1(b), Qt::LeftButton);
          pressed = true;
        }
      }
      ASSERT_TRUE(pressed);
    }
  }

  // Auto play by its button until `bonuses` records have ended, the machine ticked as fast as it
  // goes with the event loop let run between games.
  void playBonuses(int bonuses) {
    QTest::mouseClick(window().command2(), Qt::LeftButton);
    ASSERT_TRUE(slot().isAuto());
    for (int tick = 0; window().tarnis().scoreGraph().ScoreGrid1.recordCount() < bonuses; ++tick) {
      ASSERT_LT(tick, 3000000) << "no bonus came";
      slot().Timer1_Timer();
      if (tick % 64 == 0) QCoreApplication::processEvents();
    }
    QTest::mouseClick(window().command2(), Qt::LeftButton);
    ASSERT_FALSE(slot().isAuto());
    QCoreApplication::processEvents();  // the commit after the stop
  }

  // One game by clicks, its draw falling on `count` and its stop on `percent`.
  void scriptedGame(int count, int percent) {
    testing_support::ScriptedRandomSource script(slot());
    slot().random().setSource(&script);
    if (slot().daiMode() == 0) press(1);
    script.count(count);
    press(1);
    script.percent(percent);
    press(1);
    slot().random().setSource(nullptr);
  }

  // The skill-stop rate typed key by key into its box and finished with Return.
  void typeStopRate(const char* rate) {
    typeKeys(panel().text1(2), QString::fromUtf8(rate), 1);
    QTest::keyClick(panel().text1(2), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return slot().stopRate() == QString::fromUtf8(rate).toInt(); }, 2000));
  }

  void waitForTable() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().dataWindow()->analysisRunning(); }, 5000));
    window().dataWindow()->setRedrawInterval(0);
  }

  std::vector<DaySummary> keptDays() {
    std::vector<DaySummary> days;
    EXPECT_TRUE(m_pStore->listDays(days).ok());
    return days;
  }
  std::vector<PracticeDay> keptPractice() {
    std::vector<PracticeDay> days;
    EXPECT_TRUE(m_pStore->listPractice(days).ok());
    return days;
  }

  // One part of HiddenDayList as the windows show it now: kept back, or shown as the day stands.
  // The day holds a flag and its last game drew a bonus and missed it; it has a bonus record,
  // and the history is open with its row picked.
  void expectPart(const KeptPart& part, bool kept) {
    SCOPED_TRACE(part.where[0] != nullptr ? part.where[0] : "a part no window has yet");
    for (const char* path : part.where) {
      if (path != nullptr) {
        ASSERT_NE(widgetAt(path), nullptr) << path;
      }
    }
    DataWindow& data = *window().dataWindow();
    HistoryWindow& history = m_pKeeper->historyWindow();
    switch (part.what) {
      case Kept::SettingBox: {
        auto* box = qobject_cast<QComboBox*>(widgetAt(part.where[0]));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isEnabled(), !kept);
        EXPECT_EQ(widgetAt(part.where[1])->isEnabled(), !kept);
        EXPECT_EQ(box->currentText(), kept ? QString() : QString::number(slot().level() + 1));
        break;
      }
      case Kept::CounterBox: {
        auto* box = qobject_cast<QLineEdit*>(widgetAt(part.where[0]));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isEnabled(), !kept);
        EXPECT_EQ(widgetAt(part.where[1])->isEnabled(), !kept);
        EXPECT_EQ(box->text(), kept ? QString() : QString::number(slot().s_Counter()));
        if (kept) {
          EXPECT_EQ(box->toolTip(), QString());
        }
        break;
      }
      case Kept::StateButtons:
        EXPECT_EQ(widgetAt(part.where[0])->isEnabled(), !kept);
        ASSERT_NE(slot().Option2Selected(), -1);
        for (int i = 0; i < 2; ++i) {
          EXPECT_EQ(panel().option2(i)->isChecked(), !kept && slot().Option2Selected() == i) << i;
        }
        break;
      case Kept::FlagBoxes:
        EXPECT_EQ(widgetAt(part.where[0])->isEnabled(), !kept);
        ASSERT_TRUE(slot().BigFlg()) << "the day holds a flag";
        for (int i = 0; i < 2; ++i) {
          EXPECT_EQ(panel().check1(i)->isChecked(), !kept && slot().Check1(i)) << i;
        }
        break;
      case Kept::BonusDraws: {
        ASSERT_NE(slot().nowGain(), nullptr);
        ASSERT_EQ(slot().nowGain()->Attrib, kAttribBig) << "the last game drew a BIG";
        for (int i = 1; i < panel().option1Count(); ++i) {
          const QString caption = panel().option1(i)->text();
          if (caption.startsWith(QStringLiteral("BIG")) ||
              caption.startsWith(QStringLiteral("REG"))) {
            EXPECT_EQ(panel().option1(i)->isChecked(), !kept && slot().nowGain()->m_pOption == i)
                << caption.toStdString();
          }
        }
        EXPECT_EQ(panel().option1(0)->isChecked(), kept);
        EXPECT_EQ(qobject_cast<QLineEdit*>(widgetAt(part.where[1]))->text(),
                  kept ? QStringLiteral("None") : QStringLiteral("ハズシ"));
        // The game log has the draw as it was shown, and the data window reads every draw of it
        // over the flags held unseen.
        EXPECT_EQ(window().dayData().log().back().role, kept ? 0 : slot().nowGain()->m_pOption);
        EXPECT_EQ(data.sequence()->estimator().bonusDraws(), analysis::BonusDraws::Concealed);
        EXPECT_FALSE(data.sequence()->stopped());
        EXPECT_EQ(data.sequence()->taken(), window().dayData().log().size());
        break;
      }
      case Kept::RecordCounter: {
        const ScoreGrid& grid = window().tarnis().scoreGraph().ScoreGrid1;
        ASSERT_GE(grid.recordCount(), 1);
        for (int r = 1; r <= grid.recordCount(); ++r) {
          EXPECT_EQ(window().recordWindow()->cellText(r, ScoreGrid::kCounterCol),
                    kept ? QString()
                         : QString::fromStdString(grid.TextMatrix(r, ScoreGrid::kCounterCol)));
        }
        break;
      }
      case Kept::SavedFiles:
        for (const FileToWrite& file : data.saver().files(QStringLiteral("day.csv"))) {
          const QString path = QString::fromStdString(file.path);
          if (path.endsWith(QStringLiteral("-summary.csv"))) {
            EXPECT_EQ(csvField(file.text, 1, "setting"),
                      kept ? QString() : QString::number(slot().level() + 1));
          }
          if (path.endsWith(QStringLiteral("-log.csv"))) {
            // The log of draws shown so, with the style each stop needs to be read.
            EXPECT_TRUE(QString::fromStdString(file.text).contains(QStringLiteral(",concealed\n")));
          }
          if (path.endsWith(QStringLiteral("-bonuses.csv"))) {
            const QString counter = csvField(file.text, 1, "子役ｶｳﾝﾀ");
            EXPECT_EQ(counter.isEmpty(), kept) << counter.toStdString();
          }
        }
        break;
      case Kept::HistoryDay:
        ASSERT_GE(history.rowCount(), 1);
        EXPECT_EQ(history.cellText(0, HistoryWindow::kSetting),
                  kept ? QStringLiteral("?") : QStringLiteral("%1 (伏)").arg(slot().level() + 1));
        ASSERT_GE(history.records()->rowCount(), 1);
        for (int r = 0; r < history.records()->rowCount(); ++r) {
          EXPECT_EQ(history.records()->item(r, ScoreGrid::kCounterCol)->text().isEmpty(), kept);
        }
        break;
      case Kept::EstimateBars: {
        const auto posterior = data.sequence()->posterior();
        double shown = 0.0;
        for (int s = 1; s <= 6; ++s) {
          const double bar = data.estimatePanel().bar(s)->at(s - 1);
          EXPECT_EQ(bar, kept ? 0.0 : posterior[static_cast<std::size_t>(s - 1)]) << s;
          shown += bar;
        }
        EXPECT_NEAR(shown, kept ? 0.0 : 1.0, 1e-9);
        break;
      }
      case Kept::EstimateWords: {
        const QLabel* words = data.estimatePanel().label();
        EXPECT_EQ(words, widgetAt(part.where[0]));
        EXPECT_EQ(words->text() == EstimatePanel::keptWords(), kept) << words->text().toStdString();
        EXPECT_EQ(words->text().contains(QStringLiteral("から: ")), !kept);
        EXPECT_EQ(words->toolTip(), words->text());
        break;
      }
      case Kept::EstimateCounts: {
        const QLabel* counts = data.estimatePanel().countsLabel();
        EXPECT_EQ(counts, widgetAt(part.where[0]));
        const QString keptText = QStringLiteral("回数だけから: ") + EstimatePanel::keptWords();
        EXPECT_EQ(counts->text() == keptText, kept) << counts->text().toStdString();
        EXPECT_EQ(counts->toolTip() == keptText, kept);
        EXPECT_EQ(counts->text().contains(QStringLiteral("設定")), !kept);
        break;
      }
      case Kept::PosteriorPicture:
        for (int s = 1; s <= 6; ++s) {
          EXPECT_EQ(data.posteriorPanel().line(s)->count() == 0, kept) << s;
        }
        EXPECT_EQ(data.posteriorPanel().caption()->text(),
                  kept ? PosteriorPanel::keptCaption()
                       : PosteriorPanel::captionText(analysis::kUniformPrior));
        break;
      case Kept::HistoryEstimate:
        EXPECT_EQ(history.cellText(0, HistoryWindow::kEstimate).isEmpty(), kept);
        break;
      case Kept::AdvisorPanel: {
        AdvicePanel& advice = data.advicePanel();
        EXPECT_EQ(advice.words(), widgetAt(part.where[0]));
        EXPECT_EQ(advice.figureLabels()[6], widgetAt(part.where[1]));
        // Few and short continuations: a day read over its hidden flags reads theirs so too, at
        // some microseconds a draw.
        advice.setChoices(AdviceChoices{false, 300, 4.0, 700, 100});
        data.setAdviceContinuations(50);
        // Looked at, as the player would: on its tab.
        if (data.tabs()->indexOf(&advice) < 0) data.resize(DataWindow::kWidth, DataWindow::kHeight);
        ASSERT_GE(data.tabs()->indexOf(&advice), 0);
        data.tabs()->setCurrentWidget(&advice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return advice.isVisible(); }));
        if (kept) {
          EXPECT_EQ(advice.words()->text(), EstimatePanel::keptWords());
          for (const QLabel* figure : advice.figureLabels()) EXPECT_TRUE(figure->text().isEmpty());
          EXPECT_EQ(data.adviceWorker().starts(), 0) << "advice made on a day that keeps it back";
          EXPECT_EQ(advice.state(), advice::AdviceState::Off);
        } else {
          ASSERT_TRUE(QTest::qWaitFor(
              [&] {
                return advice.state() == advice::AdviceState::Shown &&
                       !data.dayAdvice()->computing();
              },
              60000))
              << advice.stateLabel()->text().toStdString();
          EXPECT_NE(advice.words()->text(), EstimatePanel::keptWords());
          EXPECT_FALSE(advice.words()->text().isEmpty());
          for (const QLabel* figure : advice.figureLabels()) EXPECT_FALSE(figure->text().isEmpty());
        }
        break;
      }
    }
  }

  // The history opened by its key (which commits the day first), its newest row picked.
  void openHistory() {
    key(Qt::Key_H);
    HistoryWindow& history = m_pKeeper->historyWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.rowCount() > 0; }, 2000));
    history.table()->selectRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.selectedDay() == m_pKeeper->dayId(); }, 2000));
  }

  // The four concealed controls show nothing and are shut to the player.
  void expectConcealed() {
    EXPECT_TRUE(window().settingHidden());
    EXPECT_EQ(panel().combo1()->currentIndex(), -1);
    EXPECT_EQ(panel().combo1()->currentText(), QString());
    EXPECT_FALSE(panel().combo1()->isEnabled());
    EXPECT_EQ(panel().text1(4)->text(), QString());
    EXPECT_FALSE(panel().text1(4)->isEnabled());
    for (int i = 0; i < 2; ++i) {
      EXPECT_FALSE(panel().check1(i)->isChecked()) << i;
      EXPECT_FALSE(panel().check1(i)->isEnabled()) << i;
      EXPECT_FALSE(panel().option2(i)->isChecked()) << i;
      EXPECT_FALSE(panel().option2(i)->isEnabled()) << i;
    }
    for (int r = 1; r <= window().recordWindow()->grid()->rowCount(); ++r) {
      EXPECT_EQ(window().recordWindow()->cellText(r, ScoreGrid::kCounterCol), QString()) << r;
    }
  }
  // ... and show the machine as it stands once the setting is shown again.
  void expectShown() {
    EXPECT_FALSE(window().settingHidden());
    EXPECT_EQ(panel().combo1()->currentIndex(), slot().Combo1ListIndex());
    EXPECT_EQ(panel().combo1()->currentText(), QString::number(slot().level() + 1));
    EXPECT_TRUE(panel().combo1()->isEnabled());
    EXPECT_EQ(panel().text1(4)->text(), QString::fromStdString(slot().Text1Shown(4)));
    EXPECT_TRUE(panel().text1(4)->isEnabled());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(panel().check1(i)->isChecked(), slot().Check1(i)) << i;
      EXPECT_TRUE(panel().check1(i)->isEnabled()) << i;
      EXPECT_EQ(panel().option2(i)->isChecked(), slot().Option2Selected() == i) << i;
      EXPECT_TRUE(panel().option2(i)->isEnabled()) << i;
    }
    const ScoreGrid& grid = window().tarnis().scoreGraph().ScoreGrid1;
    for (int r = 1; r <= grid.recordCount(); ++r) {
      EXPECT_EQ(window().recordWindow()->cellText(r, ScoreGrid::kCounterCol),
                QString::fromStdString(grid.TextMatrix(r, ScoreGrid::kCounterCol)))
          << r;
    }
  }

  static constexpr std::uint64_t kSeed = 20261220;

  RecordingBoundary boundary;
  QTemporaryDir m_dir;
  QString m_folder;
  std::unique_ptr<DayStore> m_pStore;
  StoreStatus m_opened;
  std::unique_ptr<ProgramSettings> m_pSettings;
  std::unique_ptr<DayKeeper> m_pKeeper;
  std::unique_ptr<DayHost> m_pHost;
  SettingScript m_draws;
};

QRadioButton* pickSetting2(GuessDialog& d) {
  return d.settingButton(2);
}
QRadioButton* pickHigh(GuessDialog& d) {
  return d.highButton();
}

// The designed start: the setting on the panel, chosen there; the practice is the button's.
TEST_F(PracticeTest, TheProgramStartsWithTheSettingShownAndPracticeOnlyOnTheButton) {
  startProgram();
  EXPECT_FALSE(window().settingHidden());
  EXPECT_EQ(panel().combo1()->currentText(), QStringLiteral("1"));
  EXPECT_TRUE(panel().combo1()->isEnabled());
  EXPECT_TRUE(window().practiceButton()->isVisible());
  EXPECT_EQ(window().practiceButton()->text(), QStringLiteral("練習"));
  EXPECT_FALSE(window().guessAction()->isEnabled()) << "nothing to guess";
  EXPECT_EQ(m_pHost->hiddenDayDialog(), nullptr);
}

// The button's menu, by real clicks: the choice of weights (typed key by key), and a new day
// from its start-up in new windows where the old ones were; the day before ends and is kept.
// The pace the host is given is the first window's; a hidden day's new window keeps the pace the
// player chose in the speed box of the window it replaces.
TEST_F(PracticeTest, ANewDaysWindowKeepsThePaceOfTheOneItReplaces) {
  m_pSettings->setAutoSpeed(AutoSpeed::Fast);
  m_pKeeper = std::make_unique<DayKeeper>(m_pStore.get(), m_pSettings.get(), m_opened);
  m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, m_pSettings.get(),
                                      &quickAnalysisRows);
  m_pHost->drawStream().setSource(&m_draws);
  m_pHost->setAutoSpeed(AutoSpeed::Fast);
  m_pHost->open(std::nullopt, std::nullopt);
  settle();
  EXPECT_EQ(window().autoSpeed(), AutoSpeed::Fast);
  emit window().speedBox()->activated(2);  // the player picks 最速
  ASSERT_EQ(window().autoSpeed(), AutoSpeed::Fastest);
  startHiddenDay(4);
  EXPECT_EQ(m_pHost->daysShown(), 2);
  EXPECT_EQ(window().autoSpeed(), AutoSpeed::Fastest);
  EXPECT_EQ(window().speedBox()->currentIndex(), 2);
}

TEST_F(PracticeTest, TheMenuStartsAHiddenDayFromStartUpInNewWindowsWhereTheOldOnesWere) {
  startProgram();
  press(30);
  const int gamesBefore = window().tarnis().games();
  ASSERT_GT(gamesBefore, 0);
  // Places that fit the offscreen screen, where the program puts windows back.
  window().move(40, 30);
  window().recordWindow()->move(60, 40);
  const QPoint mainAt = window().pos();
  const QPoint recordAt = window().recordWindow()->pos();
  const int before = m_pHost->daysShown();

  // The menu opens in a loop of its own: its item is clicked once it is up.
  QPushButton* button = window().practiceButton();
  QTimer::singleShot(100, [button] {
    QMenu* menu = button->menu();
    ASSERT_TRUE(menu->isVisible());
    QAction* item = menu->actions().front();
    ASSERT_EQ(item->text(), QStringLiteral("設定を伏せて打つ…"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  });
  QTest::mouseClick(button, Qt::LeftButton);
  HiddenDayDialog* dialog = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = m_pHost->hiddenDayDialog()) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_FALSE(dialog->warning()->isVisible()) << "the day played was not hidden";
  EXPECT_TRUE(dialog->evenButton()->isChecked()) << "the even draw at first";
  EXPECT_FALSE(dialog->weightBox(1)->isEnabled());
  click(dialog->hallButton());
  ASSERT_TRUE(dialog->weightBox(1)->isEnabled());
  const std::array<const char*, 6> typed = {"0", "0", "0", "0", "1", "3"};
  for (int s = 1; s <= 6; ++s) {
    QLineEdit* edit = dialog->weightBox(s)->findChild<QLineEdit*>();
    typeKeys(edit, QString::fromUtf8(typed.at(static_cast<std::size_t>(s - 1))), 1);
  }
  EXPECT_EQ(dialog->chanceLabel(5)->text(), QStringLiteral("25.0%"));
  EXPECT_EQ(dialog->chanceLabel(6)->text(), QStringLiteral("75.0%"));
  EXPECT_EQ(dialog->chanceLabel(1)->text(), QStringLiteral("0.0%"));
  // The value 7/12 of the stream (the middle of an even draw's fourth sixth) falls on setting 6
  // of 0,0,0,0,1,3, whose share of the sum is 1/4..1.
  m_draws.want(4);
  QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_pHost->daysShown() == before + 1; }, 5000));
  settle();

  EXPECT_EQ(slot().level(), 5);
  EXPECT_TRUE(window().settingHidden());
  EXPECT_EQ(window().text1(0)->text(), QStringLiteral("100000"));
  EXPECT_EQ(window().text1(1)->text(), QStringLiteral("0"));
  EXPECT_EQ(window().text1(2)->text(), QString());
  EXPECT_EQ(window().tarnis().games(), 0);
  EXPECT_EQ(window().tarnis().money(), Tarnis::kStartMoney);
  EXPECT_EQ(window().tarnis().scoreGraph().ScoreGrid1.recordCount(), 0);
  EXPECT_EQ(window().recordWindow()->grid()->rowCount(), 1) << "the grid's designed empty row";
  EXPECT_EQ(window().dayData().counts(), DayCounts{});
  EXPECT_EQ(slot().s_Counter(), 0);
  EXPECT_EQ(slot().Credits(), 0);
  EXPECT_EQ(window().pos(), mainAt);
  EXPECT_EQ(window().recordWindow()->pos(), recordAt);
  EXPECT_TRUE(window().recordWindow()->isVisible());
  EXPECT_TRUE(window().dataWindow()->isVisible());

  // The weights are remembered for the next time; the day before is ended and kept.
  EXPECT_TRUE(m_pSettings->drawsFromHall());
  EXPECT_EQ(m_pSettings->hallWeights(), (analysis::Prior{0, 0, 0, 0, 1, 3}));
  std::vector<DaySummary> days = keptDays();
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].ended());
  EXPECT_FALSE(days[0].style.hidden);
  EXPECT_EQ(days[0].games, gamesBefore);

  // The hidden day is kept hidden, with what it was drawn from, from its first commit.
  press(6);
  ASSERT_TRUE(m_pKeeper->commitNow().ok());
  days = keptDays();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_TRUE(days[0].style.hidden);
  EXPECT_EQ(days[0].style.setting, 6);
  EXPECT_EQ(days[0].drawnFrom, (std::optional<std::array<double, 6>>({0, 0, 0, 0, 1, 3})));
  EXPECT_FALSE(days[0].ended());
}

// A new hidden day starts from its start-up but for the player's own style: the skill-stop rate
// and hazushi typed and ticked in the day before are the new day's, in its boxes, in its machine
// and in the table its data window makes; and so on to the day after.
TEST_F(PracticeTest, ANewHiddenDayKeepsTheSkillStopRateAndHazushiThePlayerHad) {
  startProgram();
  typeKeys(panel().text1(2), QStringLiteral("85"), 1);
  QTest::keyClick(panel().text1(2), Qt::Key_Return);
  click(panel().check2());
  typeKeys(panel().text1(6), QStringLiteral("25"), 1);
  QTest::keyClick(panel().text1(6), Qt::Key_Return);
  ASSERT_EQ(slot().playStyle(), (PlayStyle{85, 25}));
  for (const int setting : {4, 2}) {
    SCOPED_TRACE(setting);
    startHiddenDay(setting);
    EXPECT_EQ(slot().playStyle(), (PlayStyle{85, 25}));
    EXPECT_EQ(panel().text1(2)->text(), QStringLiteral("85"));
    EXPECT_EQ(panel().text1(6)->text(), QStringLiteral("25"));
    EXPECT_TRUE(panel().check2()->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().dataWindow()->analysisRunning(); }, 5000));
    EXPECT_EQ(window().dataWindow()->analysisPanel().label()->text(),
              QStringLiteral("目押し率 85 %　ハズシ 25 G"));
    expectConcealed();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().dataWindow()->adviceWorker().starts(), 0)
        << "advice made on a new day's windows, its panel not looked at";
    EXPECT_EQ(window().tarnis().games(), 0) << "the rest from start-up";
    EXPECT_EQ(window().text2()->text(), QStringLiteral("6000"));
  }
}

// CSV保存… in a hidden day's data window, clicked as the player does: the summary leaves the
// setting out and the records leave the small-role counter out; once guessed, the day is in the
// open and its files say both.
TEST_F(PracticeTest, AHiddenDaysSavedFilesTellNeitherTheSettingNorTheCounter) {
  startProgram();
  startHiddenDay(6);
  waitForTable();
  playBonuses(1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataWindow& data = *window().dataWindow();
  // A file's rows as fields, the header row first.
  const auto rows = [](const QString& path) {
    QFile file(path);
    std::vector<QStringList> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      out.push_back(line.split(QLatin1Char(',')));
    }
    return out;
  };
  const auto save = [&](const QString& name) {
    const QString chosen = dir.filePath(name);
    data.saver().setPathChooser([chosen] { return chosen; });
    QTest::mouseClick(data.saveButton(), Qt::LeftButton);
    return chosen;
  };
  const ScoreGrid& grid = window().tarnis().scoreGraph().ScoreGrid1;
  ASSERT_GE(grid.recordCount(), 1);
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "guessed");
    if (!hidden) guess(&pickHigh);
    const QString chosen = save(hidden ? QStringLiteral("hidden") : QStringLiteral("open"));
    const auto summary = rows(DaySaver::summaryPath(chosen));
    ASSERT_EQ(summary.size(), 2u);
    const qsizetype setting = summary[0].indexOf(QStringLiteral("setting"));
    ASSERT_GE(setting, 0);
    EXPECT_EQ(summary[1].at(setting), hidden ? QString() : QStringLiteral("6"));
    const auto bonuses = rows(DaySaver::bonusesPath(chosen));
    ASSERT_EQ(bonuses.size(), static_cast<std::size_t>(grid.recordCount()) + 1);
    for (int r = 1; r <= grid.recordCount(); ++r) {
      const QString counter = bonuses[static_cast<std::size_t>(r)].at(ScoreGrid::kCounterCol);
      EXPECT_EQ(counter, hidden
                             ? QString()
                             : QString::fromStdString(grid.TextMatrix(r, ScoreGrid::kCounterCol)))
          << r;
    }
  }
}

// In a hidden day the four controls show nothing, whatever the machine does, and take no click,
// no key and no place in the Tab chain; the machine keeps its setting.
TEST_F(PracticeTest, TheFourHiddenControlsShowNothingAndTakeNoMouseKeyOrTab) {
  startProgram();
  startHiddenDay(5);
  expectConcealed();
  ASSERT_EQ(slot().level(), 4);

  // The machine plays on: its counter moves, its state is chosen, a Big flag is held.
  press(3);
  ASSERT_NE(slot().s_Counter(), 0);
  slot().setBigFlg(true);
  expectConcealed();

  // Clicks.
  QTest::mouseClick(panel().combo1(), Qt::LeftButton);
  EXPECT_FALSE(panel().combo1()->view()->isVisible()) << "no list opens";
  QTest::mouseClick(panel().check1(0), Qt::LeftButton);
  QTest::mouseClick(panel().check1(1), Qt::LeftButton);
  QTest::mouseClick(panel().option2(0), Qt::LeftButton);
  QTest::mouseClick(panel().option2(1), Qt::LeftButton);
  QTest::mouseClick(panel().text1(4), Qt::LeftButton);
  // Keys sent straight at them.
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_6, Qt::Key_Home, Qt::Key_End}) {
    QTest::keyClick(panel().combo1(), key);
  }
  QTest::keyClick(panel().check1(0), Qt::Key_Space);
  QTest::keyClick(panel().check1(1), Qt::Key_Space);
  QTest::keyClick(panel().option2(0), Qt::Key_Space);
  QWheelEvent wheel(QPointF(10, 10), panel().combo1()->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(panel().combo1(), &wheel);
  expectConcealed();
  EXPECT_EQ(slot().level(), 4);
  EXPECT_EQ(slot().Combo1ListIndex(), 4);
  EXPECT_TRUE(slot().BigFlg());
  EXPECT_FALSE(slot().RegFlg());

  // Tab from the live button round the window: none of the four is reached.
  panel().focusLiveCommand();
  QWidget* start = QApplication::focusWidget();
  ASSERT_NE(start, nullptr);
  std::set<QWidget*> reached;
  for (int step = 0; step < 100; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == start) break;
    reached.insert(QApplication::focusWidget());
  }
  EXPECT_EQ(QApplication::focusWidget(), start);
  const std::set<QWidget*> worked = {
      window().combo1(),   window().text2(),          window().command2(),
      window().speedBox(), window().practiceButton(), panel().text1(2),
      panel().check2(),    panel().text1(6),          window().hallButton()};
  EXPECT_EQ(reached, worked);
}

// The drawn setting is the one the machine plays: its setting index, the bet multiplier the
// counter falls by, and the column of the odds the draw looks up (a count just under the setting's
// Big range draws the Big, the first count above it does not).
TEST_F(PracticeTest, TheDrawnSettingIsTheOneTheMachinePlays) {
  startProgram();
  const MachineDescription& machine = standardMachine();
  for (int setting = 1; setting <= 6; ++setting) {
    SCOPED_TRACE(setting);
    startHiddenDay(setting);
    ASSERT_EQ(slot().level(), setting - 1);
    EXPECT_EQ(slot().Combo1ListIndex(), setting - 1);
    expectConcealed();

    // The first game of a day, twice: the Big's last count of this setting, then in a day of
    // its own the first count past it (the Reg's first).
    for (const int past : {0, 1}) {
      if (past == 1) startHiddenDay(setting);
      testing_support::ScriptedRandomSource script(slot());
      slot().random().setSource(&script);
      const Gain* big = slot().gainTop();
      ASSERT_EQ(big->Attrib, kAttribBig) << "the Big is first in the lottery";
      ASSERT_EQ(big->m_pNext->Attrib, kAttribReg) << "the Reg right after it";
      press(1);  // the coin: the counter falls by the bet times this setting's multiplier
      EXPECT_EQ(slot().s_Counter(),
                -3 * static_cast<int>(machine.decValues[static_cast<std::size_t>(setting - 1)]));
      const int bound = big->count(slot().nowMode, setting - 1);
      script.count(bound - 1 + past);
      press(1);
      EXPECT_EQ(slot().nowGain(), past == 0 ? big : big->m_pNext.get()) << "count " << bound;
      if (setting > 1) {
        EXPECT_LE(big->count(slot().nowMode, 0), bound - 1) << "setting 1's range ends before";
      }
      slot().random().setSource(nullptr);
    }
  }
}

// The guess by its dialog: the answer shows the true setting beside the guess and the estimate,
// the boxes come back showing the machine, and the result is kept; the day plays on in the open.
TEST_F(PracticeTest, TheGuessShowsTheTrueSettingAndBringsThePanelBack) {
  startProgram();
  startHiddenDay(3);
  waitForTable();
  playBonuses(2);
  expectConcealed();
  EXPECT_TRUE(window().guessAction()->isEnabled());
  // The answer gives the estimate the data window leads with: the day read draw by draw.
  const auto estimate = window().dataWindow()->leadingEstimate();
  ASSERT_TRUE(estimate.has_value());
  ASSERT_TRUE(window().dataWindow()->sequence().has_value());
  EXPECT_EQ(estimate, window().dataWindow()->sequence()->posterior());
  EXPECT_NE(estimate, window().dataWindow()->estimate()) << "the two estimates tell apart";
  const DayCounts counts = window().dayData().counts();

  guess(&pickSetting2);
  AnswerWindow& answer = *m_pHost->answerWindow();
  EXPECT_EQ(answer.verdict()->text(), QStringLiteral("はずれ"));
  EXPECT_EQ(answer.trueSetting()->text(), QStringLiteral("本当の設定: 設定3"));
  EXPECT_EQ(answer.guess()->text(), QStringLiteral("あなたの予想: 設定2 (はずれ)"));
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(
        answer.posterior()->item(0, s)->text(),
        QStringLiteral("%1%").arg(100.0 * (*estimate)[static_cast<std::size_t>(s)], 0, 'f', 1));
  }
  EXPECT_TRUE(answer.posterior()->horizontalHeaderItem(2)->text().endsWith(QStringLiteral("◎")));
  EXPECT_TRUE(answer.figures()->text().contains(QStringLiteral("%1ゲーム").arg(counts.games)))
      << answer.figures()->text().toStdString();
  // The estimate in the words its bars had.
  EXPECT_TRUE(answer.estimate()->text().startsWith(
      QStringLiteral("推定: ") + QString::fromStdString(analysis::leadWords(*estimate))))
      << answer.estimate()->text().toStdString();

  expectShown();
  EXPECT_EQ(panel().combo1()->currentText(), QStringLiteral("3"));
  EXPECT_FALSE(window().guessAction()->isEnabled());
  EXPECT_FALSE(m_pKeeper->settingHidden());

  const std::vector<PracticeDay> kept = keptPractice();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].setting, 3);
  EXPECT_EQ(kept[0].guess, SettingGuess::of(2));
  EXPECT_EQ(kept[0].games, counts.games);
  EXPECT_EQ(kept[0].bigs, counts.bigs);
  EXPECT_EQ(kept[0].regs, counts.regs);
  EXPECT_EQ(kept[0].netMedals, counts.netMedals());
  EXPECT_EQ(kept[0].posterior, estimate);
  EXPECT_EQ(kept[0].mostLikely, mostLikelySetting(*estimate));
  EXPECT_EQ(kept[0].weights, analysis::kUniformPrior);
  EXPECT_EQ(kept[0].dayId, m_pKeeper->dayId());
  EXPECT_EQ(kept[0].startedAt, m_pKeeper->summary().startedAt);

  // The day goes on in the open: the setting box works again.
  QComboBox* setting = panel().combo1();
  setting->setFocus();
  QTest::keyClick(setting, Qt::Key_Down);
  EXPECT_EQ(slot().level(), 3);
  key(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_FALSE(m_pHost->guessDialog()->isVisible()) << "no second guess of the day";

  // The practice window shows the day, with the hit rates.
  key(Qt::Key_R, Qt::ShiftModifier);
  PracticeWindow& practice = m_pKeeper->practiceWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&practice));
  ASSERT_EQ(practice.table()->rowCount(), 1);
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kSetting)->text(), QStringLiteral("3"));
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kGuess)->text(), QStringLiteral("設定2"));
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kHit)->text(), QStringLiteral("×"));
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kDrawnFrom)->text(), QStringLiteral("均等"));
  EXPECT_TRUE(practice.totals()->text().contains(QStringLiteral("あなたの的中 0/1 (0.0%)")))
      << practice.totals()->text().toStdString();
}

// The estimate kept is the one the player saw: its bars from the prior chosen in the data window
// (ホール配分 typed key by key), not the uniform one's.
TEST_F(PracticeTest, TheAnswerAndTheRecordKeepTheEstimateFromThePriorThePlayerChose) {
  startProgram();
  startHiddenDay(5);
  waitForTable();
  DataWindow& data = *window().dataWindow();
  data.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&data));
  QComboBox* list = data.estimatePanel().priorList();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // ホール配分
  QLineEdit* weights = data.estimatePanel().weightsBox();
  ASSERT_TRUE(QTest::qWaitFor([&] { return weights->isEnabled(); }));
  typeKeys(weights, QStringLiteral("10,10,10,10,1,1"), 1);
  QTest::keyClick(weights, Qt::Key_Return);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return data.priorText() == QStringLiteral("10,10,10,10,1,1"); }));
  playBonuses(1);
  data.setRedrawInterval(0);  // the drawing due now
  std::array<double, 6> bars{};
  for (int s = 1; s <= 6; ++s) {
    bars[static_cast<std::size_t>(s - 1)] = data.estimatePanel().bar(s)->at(s - 1);
  }
  const auto uniform = data.sequence()->posterior();
  ASSERT_GT(std::abs(bars[0] - uniform[0]), 0.01) << "the two priors tell apart";

  guess(&pickSetting2);
  AnswerWindow& answer = *m_pHost->answerWindow();
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(answer.posterior()->item(0, s)->text(),
              QStringLiteral("%1%").arg(100.0 * bars[static_cast<std::size_t>(s)], 0, 'f', 1));
  }
  EXPECT_TRUE(answer.estimate()->text().startsWith(
      QStringLiteral("推定: ") + QString::fromStdString(analysis::leadWords(bars))))
      << answer.estimate()->text().toStdString();
  const std::vector<PracticeDay> kept = keptPractice();
  ASSERT_EQ(kept.size(), 1u);
  ASSERT_TRUE(kept[0].posterior.has_value());
  for (std::size_t s = 0; s < 6; ++s) EXPECT_DOUBLE_EQ((*kept[0].posterior)[s], bars[s]) << s;
}

// The quit decision scored at the answer: the player's yen as the main window shows it; the
// advisor on the same day from its start (kept as the day started: played from it, the machine
// draws the day's own draws) up to its stop or the player's games, where it made the player's yen;
// the unplayed games of the panel 判断 at the
// true setting's exact figures; the guess's log score from the posterior shown. The answer and
// the record show them, and the record's averages are theirs.
TEST_F(PracticeTest, TheAnswerScoresTheQuitDecisionOnTheDaysOwnStreamAndTheRecordAveragesIt) {
  startProgram();
  startHiddenDay(6, std::nullopt, /*seed=*/false);  // the day's own stream, drawn at its start
  waitForTable();
  EditableComboBox* rate = window().combo1();
  typeKeys(rate->lineEdit(), QStringLiteral("5"), 1);
  QTest::keyClick(rate->lineEdit(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window().tarnis().Combo1.textRef() == "5"; }));
  DataWindow& data = *window().dataWindow();
  ASSERT_TRUE(data.setPriorText(QStringLiteral("30,20,15,15,10,10")));
  data.advicePanel().setChoices(AdviceChoices{false, 1200, 4.0, 700, 100});
  playBonuses(1);
  const double balance = *window().tarnis().balance();
  const std::int64_t games = window().tarnis().games();
  ASSERT_TRUE(data.leadingEstimate());

  // The start kept for the replay is the day's: played from it on its stream, the machine draws
  // the day's own draws.
  ASSERT_TRUE(m_pHost->hiddenStart());
  const DayHost::HiddenStart start = *m_pHost->hiddenStart();
  advice::MachinePlay again(standardMachine(), start.state, start.stream);
  again.play(static_cast<int>(games));
  const std::span<const DrawRecord> drawn = window().day().data()->log();
  ASSERT_LE(again.log().size(), drawn.size());
  ASSERT_GT(again.log().size(), 0u);
  for (std::size_t d = 0; d < again.log().size(); ++d) {
    // The day's log holds its draws as shown, its bonus draws kept back.
    const DrawRecord& played = again.log()[d];
    ASSERT_TRUE(played.kind == drawn[d].kind && played.bet == drawn[d].bet &&
                played.paid == drawn[d].paid)
        << "draw " << d;
  }

  guess(&pickHigh);
  EXPECT_FALSE(m_pHost->hiddenStart()) << "the day goes on in the open";
  const std::vector<PracticeDay> kept = keptPractice();
  ASSERT_EQ(kept.size(), 1u);
  const PracticeDay& day = kept[0];
  ASSERT_TRUE(day.playerYen && day.advisorYen && day.advisorGames && day.unplayedYen);
  EXPECT_EQ(*day.playerYen, balance);
  EXPECT_LE(*day.advisorGames, games);
  if (*day.advisorGames == games) {
    EXPECT_EQ(*day.advisorYen, balance) << "the same games on the same stream";
  } else {
    EXPECT_EQ(*day.advisorGames % 100, 0) << "it stops only at a look";
  }
  EXPECT_EQ(day.unplayedGames, std::optional<std::int64_t>(1200));
  PlayStyle style;  // full skill stop, as typed at start-up
  const auto& figures = analysis::analyse(standardMachine(), style).figures;
  EXPECT_NEAR(*day.unplayedYen, figures[5].medalsPerGame * 1200 * 100 / 5.0, 1e-6);
  ASSERT_TRUE(day.logScore && day.estimateLogScore);
  // From the posterior kept with the guess, the one the answer shows.
  ASSERT_TRUE(day.posterior);
  const auto& kept6 = *day.posterior;
  EXPECT_NEAR(*day.logScore, std::log(kept6[3] + kept6[4] + kept6[5]), 1e-12);

  AnswerWindow& answer = *m_pHost->answerWindow();
  EXPECT_EQ(answer.quitDecision()->text(), AnswerWindow::quitText(day));
  EXPECT_TRUE(
      answer.quitDecision()->text().contains(QString::fromStdString(analysis::yenText(balance))))
      << answer.quitDecision()->text().toStdString();
  EXPECT_EQ(answer.guessScore()->text(), AnswerWindow::scoreText(day));
  EXPECT_TRUE(answer.guessScore()->text().contains(QString::number(*day.logScore, 'f', 2)));

  m_pHost->showPracticeRecord();
  PracticeWindow& record = m_pKeeper->practiceWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return record.isVisible(); }));
  EXPECT_EQ(record.scores()->text(),
            PracticeWindow::scoresText(practiceTotals(std::span<const PracticeDay>(kept))));
  EXPECT_TRUE(record.scores()->text().contains(QString::fromStdString(analysis::yenText(balance))));
}

// A day too short to tell anything (no game: the estimate flat at 1/6 a setting) guessed right:
// the player's guess is a hit, the estimate's is none, in the answer and in the record.
TEST_F(PracticeTest, AFlatEstimateIsNoHitInTheAnswerOrTheRecord) {
  startProgram();
  startHiddenDay(1);
  waitForTable();
  guess([](GuessDialog& d) { return d.settingButton(1); });
  AnswerWindow& answer = *m_pHost->answerWindow();
  EXPECT_EQ(answer.verdict()->text(), QStringLiteral("当たり"));
  const QString said = answer.estimate()->text();
  EXPECT_TRUE(said.contains(QStringLiteral("どの設定も同じ16.7 %"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("答えなし"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("当たり"))) << said.toStdString();

  key(Qt::Key_R, Qt::ShiftModifier);
  PracticeWindow& practice = m_pKeeper->practiceWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&practice));
  ASSERT_EQ(practice.table()->rowCount(), 1);
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kHit)->text(), QStringLiteral("○"));
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kMostLikely)->text(),
            QStringLiteral("言えない"));
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kEstimateHit)->text(),
            QStringLiteral("答えず"));
  EXPECT_TRUE(
      practice.totals()->text().contains(QStringLiteral("推定の的中 0/1 (0.0%) (答えた日 0)")))
      << practice.totals()->text().toStdString();
  EXPECT_TRUE(practice.totals()->text().contains(QStringLiteral("あなたの的中 1/1 (100.0%)")));
}

// The window reads the record of practice only through its reader: a record it cannot give is
// said above the results that still wait to be written, which are shown all the same.
TEST(PracticeWindowTest, ARecordTheReaderCannotGiveIsSaidAndTheWaitingResultsStillShow) {
  class DamagedRecord final : public PracticeReader {
   public:
    bool isOpen() const noexcept override { return true; }
    StoreStatus listPractice(std::vector<PracticeDay>& days) const override {
      days.clear();
      return {StoreFault::Corrupt, "practice row 3 is damaged"};
    }
  } damaged;
  PracticeDay waiting;
  waiting.startedAt = "2026-11-02T10:00:00+09:00";
  waiting.games = 1234;
  waiting.setting = 2;
  waiting.guess = SettingGuess::of(2);
  PracticeWindow practice(&damaged);
  practice.setPending({waiting});
  practice.reload();
  ASSERT_EQ(practice.table()->rowCount(), 1);
  EXPECT_EQ(practice.table()->item(0, PracticeWindow::kGames)->text(), QStringLiteral("1234"));
  EXPECT_EQ(practice.problem()->text(),
            QStringLiteral("練習の記録を読めません: practice row 3 is damaged\n"
                           "まだ保存できていない日が 1 日あります。"));
}

// The weights a day was drawn from read as the player types them into the data window and as
// `--prior` takes them.
TEST(PracticeWindowTest, TheWeightsADayWasDrawnFromAreWrittenAsThePriorTakesThem) {
  PracticeDay day;
  day.weights = {0, 0, 0, 0, 1, 0};
  EXPECT_EQ(PracticeWindow::cellText(day, PracticeWindow::kDrawnFrom),
            QStringLiteral("0,0,0,0,1,0"));
  day.weights = {35, 25, 20, 10, 6, 4.5};
  EXPECT_EQ(PracticeWindow::cellText(day, PracticeWindow::kDrawnFrom),
            QStringLiteral("35,25,20,10,6,4.5"));
  day.weights = {2, 2, 2, 2, 2, 2};
  EXPECT_EQ(PracticeWindow::cellText(day, PracticeWindow::kDrawnFrom), QStringLiteral("均等"));
}

// Escape closes every window and dialog beside the day's own three, as the player expects: the
// history, the record of practice, the answer, the guess and the choice of a hidden day; the day
// goes on.
TEST_F(PracticeTest, EscapeClosesTheHistoryThePracticeRecordAndThePracticesDialogs) {
  startProgram();
  press(6);
  const auto escapeCloses = [](QWidget& window, QWidget* focused) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (focused != nullptr) focused->setFocus();
    QTest::keyClick(focused != nullptr ? focused : &window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }))
        << window.windowTitle().toStdString();
  };
  key(Qt::Key_H);
  HistoryWindow& history = m_pKeeper->historyWindow();
  escapeCloses(history, history.table());
  key(Qt::Key_R, Qt::ShiftModifier);
  PracticeWindow& practice = m_pKeeper->practiceWindow();
  escapeCloses(practice, practice.table());
  key(Qt::Key_H, Qt::ShiftModifier);
  escapeCloses(*m_pHost->hiddenDayDialog(), nullptr);
  EXPECT_EQ(m_pHost->daysShown(), 1);
  startHiddenDay(2);
  key(Qt::Key_A, Qt::ShiftModifier);
  escapeCloses(*m_pHost->guessDialog(), nullptr);
  expectConcealed();
  guess(&pickSetting2);
  escapeCloses(*m_pHost->answerWindow(), nullptr);
  EXPECT_TRUE(window().isVisible());
  EXPECT_EQ(boundary.endedWith, -1) << "the program goes on";
}

// The answer's words wrap into more lines the narrower it is (an estimate of 100 %, a long line
// of what the day came to): at any width the window allows, it is tall enough for all of them,
// and the table covers none.
TEST(AnswerWindowTest, ItsTableCoversNoLineHoweverTheWordsWrap) {
  PracticeDay day;
  day.setting = 6;
  day.guess = SettingGuess::of(6);
  day.posterior = std::array<double, kKeptSettings>{0, 0, 0, 0, 1e-12, 1.0 - 1e-12};
  day.mostLikely = 6;
  AnswerWindow answer;
  answer.showResult(day, QStringLiteral("この日: 6000ゲーム　BIG 35回 (1/171.4)　REG 17回 (1/352.9)"
                                        "　差枚 +5651枚　収支 +80400円"));
  answer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&answer));
  const QList<QWidget*> inOrder = {answer.verdict(),  answer.trueSetting(), answer.guess(),
                                   answer.estimate(), answer.posterior(),   answer.figures()};
  for (const int width : {560, 480, answer.minimumWidth()}) {
    SCOPED_TRACE(width);
    answer.resize(width, answer.minimumHeight());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return answer.width() == std::max(width, answer.minimumWidth()); }));
    const auto laidOut = [&] {
      for (qsizetype i = 0; i + 1 < inOrder.size(); ++i) {
        if (inOrder[i]->geometry().bottom() >= inOrder[i + 1]->geometry().top()) return false;
      }
      return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(laidOut)) << "a line under another";
    for (QLabel* label : {answer.estimate(), answer.figures(), answer.guess()}) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width()))
          << label->text().toStdString();
    }
    EXPECT_TRUE(answer.estimate()->text().contains(QStringLiteral("当たり")));
  }
  // No cell of the table is cut short at the least width.
  for (int s = 0; s < kKeptSettings; ++s) {
    const QTableWidgetItem* item = answer.posterior()->item(0, s);
    const QFontMetrics metrics(item->font());
    EXPECT_GE(answer.posterior()->columnWidth(s), metrics.horizontalAdvance(item->text())) << s;
  }
}

// The whole list of what a hidden day keeps back, walked part by part: on a day that keeps its
// estimate back too, with a flag held from a BIG drawn and missed and a bonus record behind it,
// every part is kept in its window; after the answer every part shows the day as it stands (a
// BIG drawn and missed in the open is in the role list and says ハズシ).
TEST_F(PracticeTest, EveryPartTheHiddenDayListKeepsIsKeptInItsWindowUntilTheAnswer) {
  startProgram();
  startHiddenDay(3, true);
  ASSERT_EQ(window().concealment(), (Concealment{true, true}));
  waitForTable();
  typeStopRate("10");
  playBonuses(1);
  scriptedGame(testing_support::kCountBig, 95);
  ASSERT_TRUE(slot().BigFlg());
  openHistory();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window().dataWindow()->analysisRunning(); }, 5000));
  for (const KeptPart& part : kHiddenDayList) expectPart(part, true);

  guess(&pickSetting2);
  scriptedGame(testing_support::kCountBig, 95);
  openHistory();
  for (const KeptPart& part : kHiddenDayList) expectPart(part, false);
}

// What a hidden day keeps back leaks nowhere: three hidden days that show the very same games but
// for the setting (1 and 6), the counter, the state and the flag held (the count 60 is a REG at
// setting 1 and a BIG at setting 6, drawn and missed; the third day draws nothing there; the
// other counts fall on one role, or none, at both settings and in both states) show the very same
// texts in every window, their estimates and the history's included; so do they when the
// estimate is kept back.
TEST_F(PracticeTest, NoTextOfAnyWindowTellsTheSettingCounterStateOrAFlagOfAHiddenDay) {
  using namespace testing_support;
  const std::vector<std::pair<int, int>> games = {
      {kCountBell, 5},  {kCountNone, 95}, {kCountBell, 95}, {kCountReplay, 50},
      {kCountNone, 95}, {130, 3},         {kCountNone, 90}};
  struct HiddenDay {
    int setting;
    int first;  // the first game's count
  };
  std::vector<std::unique_ptr<QTemporaryDir>> folders;
  for (const bool hidesEstimate : {false, true}) {
    SCOPED_TRACE(hidesEstimate ? "the estimate kept back" : "the estimate shown");
    std::vector<QStringList> seen;
    std::vector<SlotState> truth;
    for (const HiddenDay day : {HiddenDay{1, 60}, HiddenDay{6, 60}, HiddenDay{1, kCountNone}}) {
      const int setting = day.setting;
      SCOPED_TRACE(setting);
      if (m_pHost != nullptr) endProgram(true);
      folders.push_back(std::make_unique<QTemporaryDir>());
      const QString folder = folders.back()->filePath(QStringLiteral("days"));
      m_pStore = std::make_unique<DayStore>(folder);
      m_opened = m_pStore->open();
      m_pSettings = std::make_unique<ProgramSettings>(folder);
      startProgram();
      startHiddenDay(setting, hidesEstimate);
      waitForTable();
      typeStopRate("10");
      scriptedGame(day.first, 95);
      for (const auto& [count, percent] : games) scriptedGame(count, percent);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !window().dataWindow()->analysisRunning(); }, 5000));
      ASSERT_EQ(window().dataWindow()->sequence()->estimator().draws(),
                static_cast<std::int64_t>(games.size() + 1));
      openHistory();
      expectConcealed();
      truth.push_back(slot().state());
      seen.push_back(everyText());
    }
    // The two days differ where the player cannot see.
    EXPECT_TRUE(truth[0].regFlg && !truth[0].bigFlg);
    EXPECT_TRUE(truth[1].bigFlg && !truth[1].regFlg);
    EXPECT_TRUE(!truth[2].bigFlg && !truth[2].regFlg);
    EXPECT_NE(truth[0].counter, truth[1].counter);
    EXPECT_EQ(differences(seen[0], seen[1]), "");
    EXPECT_EQ(differences(seen[0], seen[2]), "");
    // And what they show is there to compare: the role list, the symbol, the estimate.
    EXPECT_EQ(seen[0].filter(QStringLiteral("Text1(1) text=None")).size(), 1)
        << seen[0].join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        seen[0].filter(QStringLiteral("EstimateText text=") + EstimatePanel::keptWords()).size(),
        hidesEstimate ? 1 : 0);
  }
}

// The choice in the dialog, by clicks and keys: unticked at first; ticked, the day keeps its
// estimate, its words, its counts' row and the picture back, though it reads the day all along,
// and the answer shows what it kept with a word that it was kept; the choice is kept for the next
// hidden day, and for a hidden day that comes back after the program ends.
TEST_F(PracticeTest, TheChoiceToKeepTheEstimateBackIsKeptAndTheAnswerShowsWhatItKept) {
  startProgram();
  key(Qt::Key_H, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->hiddenDayDialog()));
  EXPECT_FALSE(m_pHost->hiddenDayDialog()->hideEstimateBox()->isChecked()) << "shown at first";
  QTest::mouseClick(m_pHost->hiddenDayDialog()->cancelButton(), Qt::LeftButton);
  startHiddenDay(5, true);
  EXPECT_TRUE(m_pSettings->hidesEstimate());
  waitForTable();
  press(45);
  DataWindow& data = *window().dataWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return data.sequence()->estimator().draws() >= 15; }, 2000));
  EXPECT_EQ(data.estimatePanel().label()->text(), EstimatePanel::keptWords());
  EXPECT_EQ(data.estimatePanel().countsLabel()->text(),
            QStringLiteral("回数だけから: ") + EstimatePanel::keptWords());
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(data.estimatePanel().bar(s)->at(s - 1), 0.0);
    EXPECT_EQ(data.posteriorPanel().line(s)->count(), 0);
  }
  const auto estimate = data.leadingEstimate();
  ASSERT_TRUE(estimate);

  guess(&pickHigh);
  AnswerWindow& answer = *m_pHost->answerWindow();
  EXPECT_TRUE(answer.hiddenNote()->isVisible());
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(
        answer.posterior()->item(0, s)->text(),
        QStringLiteral("%1%").arg(100.0 * (*estimate)[static_cast<std::size_t>(s)], 0, 'f', 1));
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return data.estimatePanel().label()->text() != EstimatePanel::keptWords(); }, 2000));
  EXPECT_TRUE(data.estimatePanel().label()->text().contains(QStringLiteral("から: ")));
  EXPECT_NEAR(data.estimatePanel().bar(1)->at(0), (*estimate)[0], 1e-12);
  EXPECT_GT(data.posteriorPanel().line(1)->count(), 0);

  // The next hidden day's dialog has the box ticked; Space on it unticks it.
  m_draws.want(2);
  key(Qt::Key_H, Qt::ShiftModifier);
  HiddenDayDialog* dialog = m_pHost->hiddenDayDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  EXPECT_TRUE(dialog->hideEstimateBox()->isChecked()) << "the choice is kept";
  dialog->hideEstimateBox()->setFocus();
  QTest::keyClick(dialog->hideEstimateBox(), Qt::Key_Space);
  ASSERT_FALSE(dialog->hideEstimateBox()->isChecked());
  const int days = m_pHost->daysShown();
  QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_pHost->daysShown() == days + 1; }, 5000));
  settle();
  EXPECT_FALSE(m_pSettings->hidesEstimate());
  EXPECT_EQ(window().concealment(), (Concealment{true, false}));
  waitForTable();
  press(9);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return window().dataWindow()->estimatePanel().label()->text().contains(
            QStringLiteral("から: "));
      },
      2000));
  expectConcealed();

  // A hidden day that keeps its estimate back comes back so.
  startHiddenDay(6, true);
  press(9);
  ASSERT_TRUE(m_pKeeper->commitNow().ok());
  endProgram(true);
  startProgram();
  expectConcealed();
  EXPECT_EQ(window().concealment(), (Concealment{true, true}));
  waitForTable();
  press(3);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window().dataWindow()->sequence()->estimator().draws() > 0; }, 2000));
  EXPECT_EQ(window().dataWindow()->estimatePanel().label()->text(), EstimatePanel::keptWords());
}

// Cancelling either dialog leaves the day as it was.
TEST_F(PracticeTest, CancellingADialogLeavesTheDayAsItWas) {
  startProgram();
  press(9);
  const int games = window().tarnis().games();
  key(Qt::Key_H, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->hiddenDayDialog()));
  QTest::mouseClick(m_pHost->hiddenDayDialog()->cancelButton(), Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(m_pHost->daysShown(), 1);
  EXPECT_EQ(window().tarnis().games(), games);
  EXPECT_FALSE(window().settingHidden());

  startHiddenDay(6);
  key(Qt::Key_A, Qt::ShiftModifier);
  GuessDialog* guess = m_pHost->guessDialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(guess));
  EXPECT_FALSE(guess->answerButton()->isEnabled()) << "no guess picked yet";
  click(guess->highButton());
  QTest::mouseClick(guess->cancelButton(), Qt::LeftButton);
  expectConcealed();
  EXPECT_TRUE(keptPractice().empty());

  // Another hidden day over one not guessed says what it loses.
  key(Qt::Key_H, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost->hiddenDayDialog()));
  EXPECT_TRUE(m_pHost->hiddenDayDialog()->warning()->isVisible());
  QTest::mouseClick(m_pHost->hiddenDayDialog()->cancelButton(), Qt::LeftButton);
}

// No text of any window tells the hidden setting: two hidden days that stand exactly alike but
// for their setting (put back from one played day) show the very same texts in every window, the
// history's included; and they show the hidden day's "?" there.
TEST_F(PracticeTest, NoTextOfAnyWindowTellsTheHiddenSetting) {
  startProgram();
  startHiddenDay(2);
  waitForTable();
  playBonuses(3);
  press(7);  // a game under way, the counter and the state moved
  const DayState played = window().day().state();

  std::vector<QStringList> seen;
  std::vector<std::unique_ptr<QTemporaryDir>> folders;
  for (const int setting : {1, 6}) {
    SCOPED_TRACE(setting);
    // A fresh folder each time, so that the history holds this day alone.
    endProgram(true);
    folders.push_back(std::make_unique<QTemporaryDir>());
    const QString folder = folders.back()->filePath(QStringLiteral("days"));
    m_pStore = std::make_unique<DayStore>(folder);
    m_opened = m_pStore->open();
    m_pSettings = std::make_unique<ProgramSettings>(folder);
    startProgram();
    startHiddenDay(setting);
    DayState state = played;
    state.slot.level = static_cast<std::int16_t>(setting - 1);
    state.slot.combo1 = setting - 1;
    window().day().restore(state);
    panel().showFromMachine();
    ASSERT_EQ(slot().level(), setting - 1);
    waitForTable();
    window().dataWindow()->setRedrawInterval(0);
    key(Qt::Key_H);  // commits and opens the history
    HistoryWindow& history = m_pKeeper->historyWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    history.table()->selectRow(0);
    QCoreApplication::processEvents();
    expectConcealed();
    ASSERT_EQ(history.rowCount(), 1);
    EXPECT_EQ(history.cellText(0, HistoryWindow::kSetting), QStringLiteral("?"));
    for (int r = 0; r < history.records()->rowCount(); ++r) {
      EXPECT_EQ(history.records()->item(r, ScoreGrid::kCounterCol)->text(), QString());
    }
    seen.push_back(everyText());
    // What the windows show is there to compare: the games, the records, the estimate.
    EXPECT_TRUE(
        seen.back()
            .filter(QStringLiteral("Text1(2) text=") + QString::number(played.accounts.games))
            .size() == 1)
        << seen.back().join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(seen.back().filter(QStringLiteral("cell(2,")).size(), 8);
  }
  EXPECT_EQ(differences(seen[0], seen[1]), "");
}

// A hidden day ended by a close, or by a kill after its last commit, comes back hidden, with its
// setting and what it was drawn from, and can be guessed; one already guessed comes back open.
TEST_F(PracticeTest, AHiddenDayClosedOrKilledComesBackHiddenAndCanBeGuessed) {
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "killed");
    startProgram();
    startHiddenDay(5);
    press(12);
    ASSERT_TRUE(m_pKeeper->commitNow().ok());  // as at a bonus's end
    const int games = window().tarnis().games();
    endProgram(closed);

    startProgram();  // 前回の続きから
    expectConcealed();
    EXPECT_EQ(slot().level(), 4);
    EXPECT_EQ(window().tarnis().games(), games);
    EXPECT_TRUE(window().guessAction()->isEnabled());
    waitForTable();
    guess(&pickHigh);
    EXPECT_EQ(m_pHost->answerWindow()->verdict()->text(), QStringLiteral("当たり"));
    expectShown();
    const std::vector<PracticeDay> kept = keptPractice();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept[0].setting, 5);
    EXPECT_EQ(kept[0].games, games);
    EXPECT_EQ(kept[0].weights, analysis::kUniformPrior);
    endProgram(closed);

    startProgram();  // guessed: it comes back in the open
    expectShown();
    EXPECT_EQ(panel().combo1()->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(window().guessAction()->isEnabled());
    endProgram(true);
  }
}

// A hidden day resumed reads on from its kept log as the day did before the close: the bonus
// draws concealed, from the day's first draw, the same six sums to the last bit (no Reg flag
// taken at even weight at a first clearing).
TEST_F(PracticeTest, AHiddenDayResumedReadsOnFromItsWholeLogExactly) {
  startProgram();
  startHiddenDay(6);
  press(1500);
  ASSERT_TRUE(m_pKeeper->commitNow().ok());
  ASSERT_TRUE(window().dataWindow()->sequence().has_value());
  const analysis::SequenceEstimator before = window().dataWindow()->sequence()->estimator();
  ASSERT_EQ(before.bonusDraws(), analysis::BonusDraws::Concealed);
  ASSERT_GT(window().tarnis().bigCount() + window().tarnis().regCount(), 0)
      << "the day saw a bonus";
  endProgram(true);

  startProgram();  // 前回の続きから
  expectConcealed();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return window().dataWindow()->sequence().has_value() &&
               window().dataWindow()->sequence()->estimator().draws() == before.draws();
      },
      5000));
  const analysis::SequenceEstimator& after = window().dataWindow()->sequence()->estimator();
  EXPECT_EQ(after.bonusDraws(), analysis::BonusDraws::Concealed);
  EXPECT_EQ(after.fromDraw(), std::optional<std::int64_t>(1));
  EXPECT_EQ(after.logLikelihood(), before.logLikelihood());
  EXPECT_EQ(after.countedGames(), before.countedGames());
  endProgram(true);
}

// A hidden day not resumed ("新しい日") is ended unguessed: its setting is no secret any more, and
// the new day is one of the designed mode.
TEST_F(PracticeTest, AHiddenDayNotResumedEndsAndShowsItsSettingInTheHistory) {
  startProgram();
  startHiddenDay(4);
  press(6);
  ASSERT_TRUE(m_pKeeper->commitNow().ok());
  key(Qt::Key_H);
  HistoryWindow* history = &m_pKeeper->historyWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
  EXPECT_EQ(history->cellText(0, HistoryWindow::kSetting), QStringLiteral("?"));
  endProgram(true);

  startProgram(false);
  EXPECT_FALSE(window().settingHidden());
  EXPECT_EQ(slot().level(), 0);
  key(Qt::Key_H);
  history = &m_pKeeper->historyWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
  ASSERT_GE(history->rowCount(), 1);
  EXPECT_EQ(history->cellText(0, HistoryWindow::kSetting), QStringLiteral("4 (伏)"));
}

// The guess and the choice of a new hidden day shut the windows to the player, who cannot press
// 停止 behind them: at every pace, auto play is held while either is open and goes on after it.
TEST_F(PracticeTest, TheGuessAndTheHiddenDaysChoiceHoldPlayAtEveryPace) {
  startProgram();
  startHiddenDay(3);
  // One pass of the event loop at a time: at a fast pace auto play's runs keep QTest::qWaitFor's
  // passes going to the end of the day.
  const auto playUntil = [](const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
      if (waited.elapsed() > 5000) return false;
      QCoreApplication::processEvents();
    }
    return true;
  };
  typeWhole(window().text2(), QStringLiteral("32767"));
  for (const AutoSpeed speed : kAutoSpeeds) {
    SCOPED_TRACE(static_cast<int>(speed));
    window().setAutoSpeed(speed);
    for (const bool guessing : {true, false}) {
      SCOPED_TRACE(guessing ? "the guess" : "the new day's choice");
      QTest::mouseClick(window().command2(), Qt::LeftButton);
      ASSERT_TRUE(slot().isAuto());
      const int started = window().tarnis().games();
      ASSERT_TRUE(playUntil([&] { return window().tarnis().games() >= started + 3; }));
      key(guessing ? Qt::Key_A : Qt::Key_H, Qt::ShiftModifier);
      QDialog* dialog = guessing ? static_cast<QDialog*>(m_pHost->guessDialog())
                                 : static_cast<QDialog*>(m_pHost->hiddenDayDialog());
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->isVisible());
      const int games = window().tarnis().games();
      const std::int64_t held = panel().runner().heldTicks();
      EXPECT_TRUE(playUntil([&] { return panel().runner().heldTicks() >= held + 20; }))
          << "the timer ticked without being held";
      EXPECT_EQ(window().tarnis().games(), games);
      EXPECT_TRUE(slot().isAuto());
      QTest::keyClick(dialog, Qt::Key_Escape);
      ASSERT_FALSE(dialog->isVisible());
      EXPECT_TRUE(playUntil([&] { return window().tarnis().games() > games; }))
          << "auto play goes on after the dialog";
      QTest::mouseClick(window().command2(), Qt::LeftButton);
      ASSERT_FALSE(slot().isAuto());
    }
  }
  expectConcealed();
  EXPECT_TRUE(keptPractice().empty()) << "neither dialog was answered";
}

// A guess the store cannot take waits in memory, shows in the practice window, and is written
// with the next commit that succeeds, tied to its day.
TEST_F(PracticeTest, AGuessTheStoreCannotTakeWaitsAndIsWrittenWithTheNextCommit) {
  // m_pStore stands for a first program that has the folder; this one cannot take it.
  DayStore second(m_folder);
  ASSERT_EQ(second.open().fault(), StoreFault::Locked);
  m_pKeeper = std::make_unique<DayKeeper>(&second, m_pSettings.get(), second.open());
  m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, m_pSettings.get(),
                                      &quickAnalysisRows);
  m_pHost->drawStream().setSource(&m_draws);
  m_pHost->open(std::nullopt, std::nullopt);
  settle();
  startHiddenDay(1);
  waitForTable();
  press(15);
  guess(&pickSetting2);
  ASSERT_EQ(m_pKeeper->pendingPractice().size(), 1u);
  key(Qt::Key_R, Qt::ShiftModifier);
  PracticeWindow& practice = m_pKeeper->practiceWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&practice));
  ASSERT_EQ(practice.table()->rowCount(), 1);
  EXPECT_TRUE(practice.problem()->text().contains(QStringLiteral("まだ保存できていない日")));

  m_pStore->close();  // the first program ends
  ASSERT_TRUE(m_pKeeper->commitNow().ok());
  EXPECT_TRUE(m_pKeeper->pendingPractice().empty());
  std::vector<PracticeDay> kept;
  ASSERT_TRUE(second.listPractice(kept).ok());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].setting, 1);
  EXPECT_EQ(kept[0].dayId, m_pKeeper->dayId());
  EXPECT_NE(kept[0].dayId, 0);
  m_pHost.reset();
  m_pKeeper.reset();
}

}  // namespace
}  // namespace pachislot::uitest
