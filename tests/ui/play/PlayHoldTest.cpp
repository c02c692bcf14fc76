// Play held behind every box the player must answer first, at every pace: the prior's refusal,
// the save dialog, its question and its failure, and the history's question and its failure each
// open by the player's keys or clicks while auto play runs; while one is open the auto-play timer
// goes on ticking and no game moves, and once it is closed auto play goes on.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "store/DayStore.h"
#include "ui/data/DataWindow.h"
#include "ui/data/EstimatePanel.h"
#include "ui/kept/HistoryWindow.h"
#include "ui/widgets/PlayHold.h"

namespace pachislot::uitest {
namespace {

// Watches for the boxes that open while it lives. Each one is left open until the panel's timer
// has ticked `ticks` times behind it, then closed by Escape as the player would; what the day
// stood at when it opened and when it was closed is kept. A box behind which the timer does not
// tick (play not held) is closed after a few seconds, so that the test fails rather than hangs.
class BoxWatch {
 public:
  struct Opening {
    QString title;
    int gamesAtOpen = -1;
    int gamesAtClose = -1;
    std::int64_t heldTicks = 0;  // ticks the panel let go by while the box was open
    bool heldAtClose = false;    // PlayHold::held() then
    bool autoAtClose = false;
  };

  BoxWatch(MainWindow& window, std::int64_t ticks) : m_window(window), m_iTicks(ticks) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
  }
  const std::vector<Opening>& openings() const { return m_openings; }

 private:
  void look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    const std::int64_t held = m_window.panel()->runner().heldTicks();
    if (modal != m_pOpen) {
      m_pOpen = modal;
      m_openings.push_back({modal->windowTitle(), m_window.tarnis().games(), -1, 0, false, false});
      m_iHeldAtOpen = held;
      m_since.start();
      return;
    }
    if (held - m_iHeldAtOpen < m_iTicks && m_since.elapsed() < 4000) return;
    Opening& opening = m_openings.back();
    opening.gamesAtClose = m_window.tarnis().games();
    opening.heldTicks = held - m_iHeldAtOpen;
    opening.heldAtClose = PlayHold::held();
    opening.autoAtClose = m_window.tarnis().SlotInf1.isAuto();
    m_pOpen = nullptr;
    QTest::keyClick(modal, Qt::Key_Escape);
  }

  MainWindow& m_window;
  std::int64_t m_iTicks;
  QTimer m_timer;
  QWidget* m_pOpen = nullptr;
  std::int64_t m_iHeldAtOpen = 0;
  QElapsedTimer m_since;
  std::vector<Opening> m_openings;
};

class PlayHoldTest : public MainWindowTest, public testing::WithParamInterface<AutoSpeed> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->setAutoSpeed(GetParam());
    // The longest limit: a fast pace plays some thousands of games a frame.
    typeWhole(window->text2(), QStringLiteral("32767"));
  }

  // Lets the event loop run, one pass at a time, until `done` holds (false after 5 s without).
  // QTest::qWaitFor would not do at a fast pace: its passes run as long as events come, and
  // auto play's runs come all the time, to the end of the day.
  static bool playUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
      if (waited.elapsed() > 5000) return false;
      QCoreApplication::processEvents();
    }
    return true;
  }

  // Auto play by its button, with a few games played.
  void startAutoPlay() {
    QTest::mouseClick(window->command2(), Qt::LeftButton);
    ASSERT_TRUE(slot().isAuto());
    const int before = tarnis().games();
    ASSERT_TRUE(playUntil([&] { return tarnis().games() >= before + 3; }));
    ASSERT_TRUE(slot().isAuto()) << "the limit is far off";
  }

  // What the box held: the timer ticked behind it, no game moved, auto play went on.
  void expectHeld(const BoxWatch& watch, const QString& title) {
    ASSERT_EQ(watch.openings().size(), 1u) << title.toStdString();
    const BoxWatch::Opening& box = watch.openings().front();
    EXPECT_EQ(box.title, title);
    EXPECT_GE(box.heldTicks, kTicks) << "the timer ticked without being held";
    EXPECT_TRUE(box.heldAtClose);
    EXPECT_EQ(box.gamesAtClose, box.gamesAtOpen);
    EXPECT_TRUE(box.autoAtClose);
    EXPECT_FALSE(PlayHold::held()) << "the box is closed";
    ASSERT_TRUE(slot().isAuto());
    const int games = tarnis().games();
    EXPECT_TRUE(playUntil([&] { return tarnis().games() > games; }))
        << "auto play goes on after the box";
    // At 最速 one pass may play the day out to its limit, which ends auto play by itself; a
    // click then would start it again.
    if (slot().isAuto()) QTest::mouseClick(window->command2(), Qt::LeftButton);
    EXPECT_FALSE(slot().isAuto());
  }

  static constexpr std::int64_t kTicks = 20;
};

// The prior's weights typed key by key, then Return while auto play runs: the refusal holds play.
TEST_P(PlayHoldTest, ThePriorsRefusalHoldsPlayAsTheEntryWarningDoes) {
  // The player turns to the data window.
  DataWindow& data = *window->dataWindow();
  data.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&data));
  EstimatePanel& estimate = data.estimatePanel();
  QComboBox* list = estimate.priorList();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // ホール配分
  ASSERT_EQ(list->currentIndex(), 1);
  QLineEdit* weights = estimate.weightsBox();
  ASSERT_TRUE(QTest::qWaitFor([&] { return weights->isEnabled(); }));
  typeKeys(weights, QStringLiteral("0,0,0,0,0,0"), 1);
  ASSERT_EQ(weights->text(), QStringLiteral("0,0,0,0,0,0"));
  startAutoPlay();
  ASSERT_EQ(weights->text(), QStringLiteral("0,0,0,0,0,0")) << "the edit is not finished yet";
  BoxWatch watch(*window, kTicks);
  QTest::keyClick(weights, Qt::Key_Return);
  expectHeld(watch, QStringLiteral("事前分布"));
  EXPECT_EQ(weights->text(), QStringLiteral("1,1,1,1,1,1")) << "the weights in use again";
}

// CSV保存… clicked while auto play runs: the save dialog, the question about the files there and
// the word that the save failed each hold play.
TEST_P(PlayHoldTest, TheSaveDialogItsQuestionAndItsFailureHoldPlay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DataWindow& data = *window->dataWindow();
  data.setRedrawInterval(0);
  data.saver().setStartFolder(dir.path());
  struct Case {
    const char* what;
    std::function<QString()> chooser;  // none: the save dialog
    QString title;
  };
  const QString there = dir.filePath(QStringLiteral("there.csv"));
  {
    QFile old(DaySaver::summaryPath(there));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  }
  const Case cases[] = {
      {"the save dialog", {}, DaySaver::dialogTitle()},
      {"the question about the files there", [&] { return there; }, QStringLiteral("CSV保存")},
      {"a folder that is not there", [] { return QStringLiteral("/no/such/folder/day.csv"); },
       QStringLiteral("保存できません")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data.saver().setPathChooser(c.chooser);
    startAutoPlay();
    BoxWatch watch(*window, kTicks);
    QTest::mouseClick(data.saveButton(), Qt::LeftButton);
    expectHeld(watch, c.title);
  }
  EXPECT_EQ(QFile(DaySaver::summaryPath(there)).size(), 0) << "Escape answered いいえ";
}

// The history window open beside the day: 削除… and its question while auto play runs.
TEST_P(PlayHoldTest, TheHistorysQuestionHoldsPlay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  DayStore store(dir.path());
  ASSERT_TRUE(store.open().ok());
  DaySummary kept;
  kept.startedAt = "2026-10-30T19:02:00+09:00";
  kept.savedAt = "2026-10-30T21:40:00+09:00";
  kept.games = 300;
  ASSERT_TRUE(store.commit(kept, {}, KeptSeries{}, "s").ok());
  ASSERT_TRUE(store.endDay(kept.id, kept.savedAt).ok());
  HistoryWindow history(&store);
  history.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
  ASSERT_EQ(history.rowCount(), 1);
  history.table()->selectRow(0);
  ASSERT_TRUE(history.deleteButton()->isEnabled());
  startAutoPlay();
  BoxWatch watch(*window, kTicks);
  QTest::mouseClick(history.deleteButton(), Qt::LeftButton);
  expectHeld(watch, QStringLiteral("日を消す"));
  EXPECT_EQ(history.rowCount(), 1) << "Escape answered やめる";
}

INSTANTIATE_TEST_SUITE_P(Paces, PlayHoldTest,
                         ::testing::Values(AutoSpeed::Designed, AutoSpeed::Fast,
                                           AutoSpeed::Fastest),
                         [](const ::testing::TestParamInfo<AutoSpeed>& param) {
                           switch (param.param) {
                             case AutoSpeed::Designed:
                               return std::string("Designed");
                             case AutoSpeed::Fast:
                               return std::string("Fast");
                             case AutoSpeed::Fastest:
                               break;
                           }
                           return std::string("Fastest");
                         });

}  // namespace
}  // namespace pachislot::uitest
