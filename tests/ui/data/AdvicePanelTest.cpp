// The data window's panel 判断: what it shows is what the headless advice makes of the day as the
// windows show it; the games left and the move's cost typed key by key, and the priors picked by
// name, are what the advice is asked for; auto play never waits for a making, and in auto play a
// making begins at most once a second.
#include <QBarSet>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "DataWindowTestSupport.h"
#include "advice/Advice.h"
#include "advice/SeenDay.h"
#include "analysis/PriorPresets.h"
#include "machine/PlayStyle.h"
#include "support/HeldAdviceRunner.h"
#include "ui/data/AdvicePanel.h"
#include "ui/data/EstimatePanel.h"
#include "ui/play/SlotPanelWidget.h"
#include "ui/widgets/EditableComboBox.h"

namespace pachislot::uitest {
namespace {

constexpr int kContinuations = 200;  // a making in some tenths of a second

class AdvicePanelTest : public DataWindowTest {
 protected:
  void SetUp() override {
    DataWindowTest::SetUp();
    data().setAdviceContinuations(kContinuations);
    data().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&data()));
  }

  AdvicePanel& advice() { return data().advicePanel(); }

  // A click on the tab 判断, as the player looks at it (the window at its designed size, where
  // it has a tab).
  void openPanel() {
    data().resize(DataWindow::kWidth, DataWindow::kHeight);
    data().activateWindow();  // the player's keys go to it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&data()));
    QTabWidget* tabs = data().tabs();
    const int index = tabs->indexOf(&advice());
    ASSERT_GE(index, 0);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return advice().isVisible(); }));
  }

  bool waitForAdvice(int timeoutMs = 60000) {
    return QTest::qWaitFor(
        [&] {
          return advice().state() == advice::AdviceState::Shown && !data().dayAdvice()->computing();
        },
        timeoutMs);
  }

  void playByHand(int games) {
    while (tarnis().games() < games) ASSERT_TRUE(pressLiveButton());
    // A game's last press ends on its stop: the next game begins with a coin.
    while (slot().daiMode() != 0) ASSERT_TRUE(pressLiveButton());
  }

  // What the windows show of the player's choices, as the advice should be asked for it.
  advice::AdviceAsk askShown() {
    advice::AdviceAsk ask;
    ask.play.style.stopRate = playedStopRate(panel().text1(2)->text().toInt());
    if (panel().check2()->isChecked()) ask.play.style.hazushi = panel().text1(6)->text().toInt();
    ask.play.exchangeRate = window->combo1()->currentText().toStdString();
    ask.exchangeRate = window->combo1()->currentText().toDouble();
    ask.gamesLeft = advice().gamesLeftBox()->value();
    ask.moveGames = advice().moveGamesBox()->value();
    ask.continuations = kContinuations;
    return ask;
  }
};

TEST_F(AdvicePanelTest, ThePanelShowsWhatTheHeadlessAdviceMakesOfTheDayAsItStands) {
  playByHand(40);
  openPanel();
  ASSERT_TRUE(waitForAdvice()) << advice().stateLabel()->text().toStdString();
  const advice::AdviceAsk ask = askShown();
  EXPECT_EQ(data().dayAdvice()->ask(), ask);

  // The same day made headless: its draws read afresh, its purse as the main window shows it.
  analysis::SequenceEstimator reading =
      *analysis::SequenceEstimator::create(standardMachine()).estimator;
  for (const DrawRecord& draw : day().log()) ASSERT_FALSE(reading.add(draw));
  const advice::SeenDay seen = advice::seeDay(window->day(), reading);
  const auto kept = advice::makeKeptRule(standardMachine(), ask);
  advice::AdviceRequest request;
  request.setup = ask.play;
  request.prior = ask.prior;
  request.gamesLeft = ask.gamesLeft;
  request.continuations = ask.continuations;
  request.seed = ask.seed;
  const advice::AdviceOutcome made =
      advice::advise(standardMachine(), seen, request, kept->figures, kept->rule.get());
  ASSERT_FALSE(made.error) << *made.error;
  EXPECT_EQ(made.figures.gamesSeen, 40);
  const auto texts = AdvicePanel::figureTexts(made.figures);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(advice().figureLabels()[i]->objectName().toStdString());
    EXPECT_EQ(advice().figureLabels()[i]->text(), texts[i]);
  }
  EXPECT_EQ(advice().words()->text(), QString::fromStdString(made.figures.words));
  EXPECT_TRUE(advice().stateLabel()->text().isEmpty());

  // A game more by hand is made at once.
  const int starts = data().adviceWorker().starts();
  playByHand(41);
  ASSERT_TRUE(QTest::qWaitFor([&] { return data().adviceWorker().starts() > starts; }));
  ASSERT_TRUE(waitForAdvice());
}

TEST_F(AdvicePanelTest, TheGamesLeftAndTheMovesCostTypedKeyByKeyAreWhatTheAdviceIsAskedFor) {
  std::vector<AdviceChoices> told;
  data().setAdviceChoicesListener([&](const AdviceChoices& c) { told.push_back(c); });
  openPanel();
  ASSERT_TRUE(waitForAdvice());
  const advice::DayAdvice& made = *data().dayAdvice();
  EXPECT_EQ(made.ask().gamesLeft, 3000) << "the box's default";
  EXPECT_EQ(made.ask().moveGames, 100);

  typeKeys(advice().gamesLeftBox(), QStringLiteral("1500"), 5);
  QTest::keyClick(advice().gamesLeftBox(), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.ask().gamesLeft == 1500; }));
  typeKeys(advice().moveGamesBox(), QStringLiteral("250"), 5);
  QTest::keyClick(advice().moveGamesBox(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.ask().moveGames == 250; }));
  EXPECT_EQ(made.ask().gamesLeft, 1500);

  // Hours left times games an hour: 2.5 × 700, then 2.5 × 800.
  QRadioButton* hours = advice().hoursChoice();
  QTest::mouseClick(hours, Qt::LeftButton, {}, QPoint(8, hours->height() / 2));
  ASSERT_TRUE(hours->isChecked());
  EXPECT_FALSE(advice().gamesLeftBox()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.ask().gamesLeft == 2800; })) << "4 hours";
  typeKeys(advice().hoursBox(), QStringLiteral("2.5"), 5);
  QTest::keyClick(advice().hoursBox(), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.ask().gamesLeft == 1750; }))
      << made.ask().gamesLeft;
  typeKeys(advice().gamesPerHourBox(), QStringLiteral("800"), 5);
  QTest::keyClick(advice().gamesPerHourBox(), Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.ask().gamesLeft == 2000; }))
      << made.ask().gamesLeft;
  ASSERT_TRUE(waitForAdvice());
  EXPECT_EQ(made.ask().gamesLeft, 2000);

  // Each change was told once, as it stands.
  ASSERT_EQ(told.size(), 5u);
  EXPECT_EQ(told[0].gamesLeft, 1500);
  EXPECT_EQ(told[1].moveGames, 250);
  EXPECT_TRUE(told[2].byHours);
  EXPECT_EQ(told[3].hours, 2.5);
  EXPECT_EQ(told.back(), (AdviceChoices{true, 1500, 2.5, 800, 250}));
  EXPECT_EQ(advice().choices(), told.back());
}

TEST_F(AdvicePanelTest, APresetPickedByNameIsThePriorOfTheEstimateAndTheAdviceWithItsNumbersShown) {
  playByHand(20);
  openPanel();
  ASSERT_TRUE(waitForAdvice());
  EstimatePanel& estimate = data().estimatePanel();
  QComboBox* list = estimate.priorList();
  struct Case {
    int downs;  // from the list's first entry
    const char* name;
    const char* numbers;
    const analysis::Prior* weights;
  } cases[] = {
      {2, "通常営業", "55,25,12,5.5,1.5,1", &analysis::kPriorPresets[1].weights},
      {3, "イベント日", "30,20,15,15,10,10", &analysis::kPriorPresets[2].weights},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&data()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data().priorText() == QString::fromUtf8(c.numbers); }))
        << data().priorText().toStdString();
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.name));
    EXPECT_EQ(estimate.weightsBox()->text(), QString::fromUtf8(c.numbers));
    EXPECT_FALSE(estimate.weightsBox()->isEnabled());
    EXPECT_TRUE(list->itemData(list->currentIndex(), Qt::ToolTipRole)
                    .toString()
                    .contains(QString::fromUtf8(c.numbers)));
    // The estimate's bars and the advice both from the preset.
    const auto posterior = data().sequence()->posterior(*c.weights);
    for (int s = 1; s <= 6; ++s) {
      EXPECT_DOUBLE_EQ(estimate.bar(s)->at(s - 1), posterior[static_cast<std::size_t>(s - 1)]);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return data().dayAdvice()->ask().prior == *c.weights; }));
    ASSERT_TRUE(waitForAdvice());
  }
  // A kept preset's weights come back as the preset.
  ASSERT_TRUE(data().setPriorText(QStringLiteral("55,25,12,5.5,1.5,1")));
  EXPECT_EQ(list->currentText(), QStringLiteral("通常営業"));
  ASSERT_TRUE(data().setPriorText(QStringLiteral("1,1,1,1,2,2")));
  EXPECT_EQ(list->currentText(), QStringLiteral("ホール配分"));
  EXPECT_TRUE(estimate.weightsBox()->isEnabled());
}

TEST_F(AdvicePanelTest, AutoPlayGoesOnToItsLimitWhileAMakingIsHeldAndTheLatestDayIsMadeAfter) {
  testing_support::HeldAdviceRunner held;
  data().setAdviceRunner(held);
  openPanel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 1; }));
  ASSERT_TRUE(held.held());
  EXPECT_EQ(advice().state(), advice::AdviceState::Computing);
  EXPECT_EQ(advice().stateLabel()->text(), QStringLiteral("計算中…"));

  window->setAutoSpeed(AutoSpeed::Fastest);
  typeWhole(window->text2(), QStringLiteral("500"));
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !slot().isAuto(); }, 60000));
  EXPECT_EQ(tarnis().games(), 500);
  EXPECT_EQ(held.started, 1) << "a second making began before the first was done";

  // The making held is shown, and the day as auto play left it is made next.
  ASSERT_TRUE(held.finish());
  // Within its second, as the day came from auto play.
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 2; }));
  EXPECT_EQ(advice().state(), advice::AdviceState::Shown) << "the figures stay while it is made";
  ASSERT_TRUE(held.finish());
  // On a loaded machine the panel's second may come round while the latest was held and ask
  // for one more making of the day as it stands: each such is made in turn.
  for (int more = 0; more < 3 && held.held(); ++more) {
    EXPECT_EQ(advice().state(), advice::AdviceState::Shown);
    ASSERT_TRUE(held.finish());
  }
  EXPECT_EQ(advice().state(), advice::AdviceState::Shown);
  EXPECT_FALSE(held.held());
  EXPECT_FALSE(advice().words()->text().isEmpty());
  EXPECT_TRUE(advice().figureLabels()[6]->text().contains(QStringLiteral("円")));
}

// Only while auto play runs: every making after the first is an auto one, a second at least after
// the one before. Three of them take two seconds and more (a little less for the polls' lag).
TEST_F(AdvicePanelTest, InAutoPlayAMakingBeginsAtMostOnceASecond) {
  openPanel();
  ASSERT_TRUE(waitForAdvice());
  const int first = data().adviceWorker().starts();
  typeWhole(window->text2(), QStringLiteral("32767"));
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  ASSERT_TRUE(slot().isAuto());
  ASSERT_TRUE(QTest::qWaitFor([&] { return data().adviceWorker().starts() >= first + 1; }, 30000));
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return data().adviceWorker().starts() >= first + 4; }, 60000));
  const qint64 elapsed = clock.elapsed();
  ASSERT_TRUE(slot().isAuto()) << "auto play stopped";
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_GE(elapsed, 2800) << "three makings within " << elapsed << " ms";
}

TEST_F(AdvicePanelTest, APanelNotLookedAtMakesNoAdvice) {
  playByHand(10);
  // The window as it starts: its first side tab.
  ASSERT_FALSE(advice().isVisible());
  // The panels moved between the arrangements' tabs (each page shows a moment as the tabs are
  // emptied): the panel is not looked at for that.
  for (const QSize size : {data().minimumSize(), QSize(DataWindow::kWidth, DataWindow::kHeight),
                           data().minimumSize()}) {
    data().resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data().size() == size; }));
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(data().adviceWorker().starts(), 0);
  EXPECT_EQ(advice().state(), advice::AdviceState::Off);
  openPanel();
  ASSERT_TRUE(waitForAdvice());
  EXPECT_GE(data().adviceWorker().starts(), 1);
}

}  // namespace
}  // namespace pachislot::uitest
