// window_texts: plays a scripted day as the program runs it (a DayHost over a keeper of a
// temporary folder, the exact analysis on its worker) and prints every window's texts and
// controls' state at four points: a day of the designed mode with its history open, a hidden day
// guessed with the answer and the record of practice open, and that day resumed by a new start
// with its history open. A change that should show nothing new leaves the output byte for byte
// as it was: run it before and after and compare the two with cmp. The texts depend on the
// system's fonts (a caption is cut to its room), so the output is compared on one machine only.
//   window_texts [FOLDER] > before.txt
// With a folder, the day's CSV files at each point are written there as well (day-N-log.csv ...).
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "SettingScript.h"
#include "WindowTexts.h"
#include "entry/Module1.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"
#include "runtime/Random.h"
#include "store/DayStore.h"
#include "support/PrivateHome.h"
#include "ui/app/DayHost.h"
#include "ui/app/PachislotApplication.h"
#include "ui/data/DataWindow.h"
#include "ui/kept/AnswerWindow.h"
#include "ui/kept/DayKeeper.h"
#include "ui/kept/GuessDialog.h"
#include "ui/kept/HiddenDayDialog.h"
#include "ui/kept/HistoryWindow.h"
#include "ui/kept/PracticeWindow.h"
#include "ui/play/MainWindow.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/ProgramSettings.h"
#include "ui/widgets/QtWarningSink.h"

namespace pachislot::uitest {
namespace {

constexpr std::uint64_t kSeed = 20290301;

void require(bool holds, const char* what) {
  if (!holds) throw std::runtime_error(what);
}

class ScriptedDay {
 public:
  explicit ScriptedDay(const QString& folder)
      : m_store(folder), m_opened(m_store.open()), m_settings(folder) {
    require(m_opened.ok(), "the store did not open");
  }
  ~ScriptedDay() { endProgram(); }

  void startProgram() {
    m_pKeeper = std::make_unique<DayKeeper>(&m_store, &m_settings, m_opened);
    std::optional<DayKeeper::Unended> unended = m_pKeeper->unendedDay();
    m_pHost = std::make_unique<DayHost>(standardMachine(), *m_pKeeper, &m_settings);
    m_pHost->drawStream().setSource(&m_draws);
    m_pHost->open(std::move(unended), std::nullopt);
    settle();
  }
  void endProgram() {
    if (m_pKeeper != nullptr) m_pKeeper->finish();
    m_pHost.reset();
    m_pKeeper.reset();
  }

  MainWindow& window() { return m_pHost->window(); }
  SlotPanelWidget& panel() { return *window().panel(); }
  SlotInf& slot() { return window().day().slot(); }

  void settle() {
    require(QTest::qWaitForWindowExposed(&window()), "the main window did not show");
    window().activateWindow();
    require(QTest::qWaitForWindowActive(&window()), "the main window was not active");
    slot().random().seed(kSeed);
    waitForTable();
  }
  void waitForTable() {
    require(QTest::qWaitFor([&] { return !window().dataWindow()->analysisRunning(); }, 120000),
            "the analysis did not end");
    window().dataWindow()->setRedrawInterval(0);
  }
  void key(Qt::Key k, Qt::KeyboardModifiers more = Qt::NoModifier) {
    window().activateWindow();
    require(QTest::qWaitForWindowActive(&window()), "the main window was not active");
    QTest::keyClick(&window(), k, Qt::ControlModifier | more);
  }
  void typeInto(QLineEdit* box, const char* text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromUtf8(text), Qt::NoModifier, 1);
    QTest::keyClick(box, Qt::Key_Return);
  }
  void press(int presses) {
    for (int i = 0; i < presses; ++i) {
      bool pressed = false;
      for (int b = 0; b < 3 && !pressed; ++b) {
        if (panel().command1(b)->isEnabled()) {
          QTest::mouseClick(panel().command1(b), Qt::LeftButton);
          pressed = true;
        }
      }
      require(pressed, "no game button was live");
    }
  }
  void playBonuses(int bonuses) {
    QTest::mouseClick(window().command2(), Qt::LeftButton);
    require(slot().isAuto(), "auto play did not start");
    for (int tick = 0; window().tarnis().scoreGraph().ScoreGrid1.recordCount() < bonuses; ++tick) {
      require(tick < 3000000, "no bonus came");
      slot().Timer1_Timer();
      if (tick % 64 == 0) QCoreApplication::processEvents();
    }
    QTest::mouseClick(window().command2(), Qt::LeftButton);
    require(!slot().isAuto(), "auto play did not stop");
    QCoreApplication::processEvents();
  }
  void openHistory() {
    key(Qt::Key_H);
    HistoryWindow& history = m_pKeeper->historyWindow();
    require(QTest::qWaitForWindowExposed(&history), "the history did not show");
    history.table()->selectRow(0);
  }
  void startHiddenDay(int setting) {
    m_draws.want(setting);
    const int before = m_pHost->daysShown();
    key(Qt::Key_H, Qt::ShiftModifier);
    HiddenDayDialog* dialog = m_pHost->hiddenDayDialog();
    require(dialog != nullptr && QTest::qWaitForWindowExposed(dialog), "no hidden day's dialog");
    QTest::mouseClick(dialog->evenButton(), Qt::LeftButton, {},
                      QPoint(8, dialog->evenButton()->height() / 2));
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    require(QTest::qWaitFor([&] { return m_pHost->daysShown() == before + 1; }, 5000),
            "the hidden day did not start");
    settle();
  }
  void guess(int setting) {
    key(Qt::Key_A, Qt::ShiftModifier);
    GuessDialog* dialog = m_pHost->guessDialog();
    require(dialog != nullptr && QTest::qWaitForWindowExposed(dialog), "no guess dialog");
    QRadioButton* pick = dialog->settingButton(setting);
    QTest::mouseClick(pick, Qt::LeftButton, {}, QPoint(8, pick->height() / 2));
    QTest::mouseClick(dialog->answerButton(), Qt::LeftButton);
    require(
        m_pHost->answerWindow() != nullptr && QTest::qWaitForWindowExposed(m_pHost->answerWindow()),
        "no answer");
  }
  void openPractice() {
    key(Qt::Key_R, Qt::ShiftModifier);
    require(QTest::qWaitForWindowExposed(&m_pKeeper->practiceWindow()), "no record of practice");
  }

  // Every shown window, in the order of their titles and names, walked whole.
  void print(const char* point) {
    window().dataWindow()->setRedrawInterval(0);
    QTest::qWait(300);  // the redraws under way and the queued commits
    QCoreApplication::processEvents();
    std::vector<const QWidget*> windows;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
      if (shown->isVisible()) windows.push_back(shown);
    }
    const auto key = [](const QWidget* w) { return w->windowTitle() + '|' + w->objectName(); };
    std::stable_sort(windows.begin(), windows.end(),
                     [&](const QWidget* a, const QWidget* b) { return key(a) < key(b); });
    std::cout << "== " << point << "\n";
    for (const QWidget* shown : windows) {
      QStringList texts;
      collectTexts(shown, QString(), texts, Walk::Whole);
      maskTimes(texts);
      // An end on the day of its start shows as the clock alone.
      static const QRegularExpression clock(QStringLiteral("(^|[^\\d:])\\d\\d:\\d\\d($|[^\\d:])"));
      for (QString& text : texts) text.replace(clock, QStringLiteral("\\1<clock>\\2"));
      for (const QString& text : texts) std::cout << text.toStdString() << "\n";
    }
    // The day's files as CSV保存… writes them, into the output and, when a folder was given, in
    // it for pachislot-sim to read back.
    ++m_iPoint;
    const QString base = QStringLiteral("day-%1.csv").arg(m_iPoint);
    for (const FileToWrite& file : window().dataWindow()->saver().files(base)) {
      std::cout << "-- " << file.path << "\n" << file.text;
      if (!m_sFiles.isEmpty()) {
        QFile out(m_sFiles + QLatin1Char('/') + QString::fromStdString(file.path));
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "a file could not be made");
        out.write(file.text.data(), static_cast<qint64>(file.text.size()));
      }
    }
  }
  void setFilesFolder(const QString& folder) { m_sFiles = folder; }

 private:
  DayStore m_store;
  StoreStatus m_opened;
  ProgramSettings m_settings;
  SettingScript m_draws;
  std::unique_ptr<DayKeeper> m_pKeeper;
  std::unique_ptr<DayHost> m_pHost;
  int m_iPoint = 0;
  QString m_sFiles;
};

void run(const QString& folder, const QString& files) {
  ScriptedDay day(folder);
  day.setFilesFolder(files);
  day.startProgram();
  day.typeInto(day.panel().text1(2), "85");
  QTest::mouseClick(day.panel().check2(), Qt::LeftButton, {},
                    QPoint(8, day.panel().check2()->height() / 2));
  day.typeInto(day.panel().text1(6), "25");
  day.waitForTable();
  day.playBonuses(3);
  day.press(7);
  day.openHistory();
  day.print("a day of the designed mode, its history open");

  day.startHiddenDay(5);
  day.playBonuses(2);
  day.press(4);
  day.print("a hidden day");
  day.guess(5);
  day.openPractice();
  day.print("the hidden day guessed, its answer and the record of practice open");

  day.endProgram();
  day.startProgram();
  day.openHistory();
  day.print("the guessed day resumed by a new start, its history open");
}

}  // namespace
}  // namespace pachislot::uitest

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  pachislot::testing_support::usePrivateHome(home);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pachislot::PachislotApplication app(argc, argv);
  pachislot::QtWarningSink warnings;
  pachislot::Module1::setWarningSink(&warnings);
  int result = 0;
  try {
    pachislot::uitest::run(home.filePath(QStringLiteral("days")),
                           argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  } catch (const std::exception& error) {
    std::cerr << "window_texts: " << error.what() << "\n";
    result = 1;
  }
  pachislot::Module1::setWarningSink(nullptr);
  return result;
}
