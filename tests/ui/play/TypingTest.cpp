// What the player types, key by key, into the boxes of the main window and the machine's panel:
// the number boxes are checked when the edit is finished, the exchange-rate box shows the rate
// the balance uses and keeps its list in step, and no game runs behind the entry warning.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "ui/widgets/EditableComboBox.h"

namespace pachislot::uitest {
namespace {

class TypingTest : public MainWindowTest {
 protected:
  // The fields that the number boxes set: the skill-stop rate, the hazushi games, the limit.
  const std::function<int()> stopRate = [this] { return static_cast<int>(slot().stopRate()); };
  const std::function<int()> hazushi = [this] { return static_cast<int>(slot().hazushiGames()); };
  const std::function<int()> limit = [this] { return static_cast<int>(tarnis().autoGames()); };

  // The balance the box must show at a whole-number rate, worked out from the accounts.
  QString balanceAtRate(std::int64_t rate) {
    const std::int64_t medals = tarnis().pals() + slot().Credits();
    return QString::number(medals / rate * 100 + tarnis().money() - tarnis().startMoney());
  }

  void playByHand(int games) {
    while (tarnis().games() < games) {
      ASSERT_TRUE(pressLiveButton());
    }
  }

  void startAutoPlay(int games) {
    QTest::mouseClick(window->command2(), Qt::LeftButton);
    ASSERT_TRUE(slot().isAuto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tarnis().games() >= games; }, 10000));
  }

  void stopAutoPlay() {
    if (slot().isAuto()) {
      QTest::mouseClick(window->command2(), Qt::LeftButton);
    }
    ASSERT_FALSE(slot().isAuto());
  }
};

// ---- The exchange rate ------------------------------------------------------------------------

TEST_F(TypingTest, TheExchangeRateBoxShowsTheRateTheBalanceUses) {
  playByHand(3);
  ASSERT_GT(tarnis().pals() + slot().Credits(), 10);  // enough medals for the rates to differ
  EditableComboBox* combo = window->combo1();
  // "10" picked from the list by the keyboard, then the text selected and "1" typed over it.
  combo->setFocus();
  for (int step = 0; step < 6 && combo->listIndex() != 5; ++step) {
    QTest::keyClick(combo, Qt::Key_Down);
  }
  ASSERT_EQ(combo->currentText(), QStringLiteral("10"));
  typeKeys(combo, QStringLiteral("1"));
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(tarnis().Combo1.text(), "1");
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(1));

  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(tarnis().Combo1.text(), "1");
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(1));

  // Auto play values the medals at the same rate; stopping it recomputes the balance.
  startAutoPlay(tarnis().games() + 20);
  stopAutoPlay();
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(tarnis().Combo1.text(), "1");
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(1));

  // Typed key by key, the balance follows the rate the box shows at every key.
  typeKeys(combo, QStringLiteral("8"));
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(8));
  QTest::keyClick(combo, Qt::Key_0);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("80"));
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(80));
}

TEST_F(TypingTest, TheExchangeRateListKeepsItsCurrentEntryInStepWithTheText) {
  EditableComboBox* combo = window->combo1();
  EXPECT_EQ(combo->listIndex(), 2);  // "7" after start-up
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentText(), QStringLiteral("8"));
  EXPECT_EQ(tarnis().Combo1.text(), "8");

  // A typed text that is in the list makes its entry current; one that is not has none.
  const struct {
    const char* typed;
    int current;
  } cases[] = {{"12", -1}, {"6", 1}, {"", -1}, {"10", 5}, {"1", -1}, {"5", 0}};
  for (const auto& c : cases) {
    typeKeys(combo, QString::fromUtf8(c.typed));
    if (c.typed[0] == '\0') {
      QTest::keyClick(combo, Qt::Key_Delete);
    }
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromUtf8(c.typed)) << c.typed;
    EXPECT_EQ(tarnis().Combo1.text(), c.typed) << c.typed;
    EXPECT_EQ(combo->listIndex(), c.current) << c.typed;
  }
  QTest::keyClick(combo, Qt::Key_Down);  // from "5"
  EXPECT_EQ(combo->currentText(), QStringLiteral("6"));
  EXPECT_EQ(tarnis().Combo1.text(), "6");

  // The list opens with the entry of the text highlighted.
  typeKeys(combo, QStringLiteral("9"));
  combo->showPopup();
  EXPECT_EQ(combo->view()->currentIndex().data().toString(), QStringLiteral("9"));
  combo->hidePopup();
  // A text that is no entry highlights none; Down then picks the first entry.
  typeKeys(combo, QStringLiteral("7.5"));
  combo->showPopup();
  auto* list = qobject_cast<QListView*>(combo->view());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isRowHidden(list->currentIndex().row()));
  combo->hidePopup();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(tarnis().Combo1.text(), "5");
  EXPECT_EQ(combo->listIndex(), 0);
  // Up from the first entry goes nowhere; from a text that is no entry neither.
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("5"));
  EXPECT_EQ(combo->listIndex(), 0);
  typeKeys(combo, QStringLiteral("4"));
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("4"));
  EXPECT_EQ(tarnis().Combo1.text(), "4");
  EXPECT_EQ(combo->listIndex(), -1);

  // A text the game puts into the box moves the current entry as well.
  tarnis().Combo1.setText("10");
  EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("10"));
  EXPECT_EQ(combo->listIndex(), 5);
}

TEST_F(TypingTest, ABalanceThatIsNoFiniteNumberShowsDashes) {
  playByHand(1);
  typeKeys(window->combo1(), QStringLiteral("1e-310"));
  EXPECT_EQ(tarnis().Combo1.text(), "1e-310");
  EXPECT_EQ(window->text1(10)->text(), QStringLiteral("---"));
  typeKeys(window->combo1(), QStringLiteral("7"));
  EXPECT_EQ(window->text1(10)->text(), balanceAtRate(7));
}

// Undo in the exchange-rate box goes back through the texts typed, whether or not they are
// entries of the list, with the selection as it was; the balance follows every step.
TEST_F(TypingTest, UndoInTheExchangeRateBoxRestoresEarlierTextsAndTheBalanceFollows) {
  playByHand(3);
  EditableComboBox* combo = window->combo1();
  QLineEdit* edit = combo->lineEdit();
  const auto expectRate = [&](const char* text, std::int64_t rate) {
    EXPECT_EQ(edit->text(), QString::fromUtf8(text));
    EXPECT_EQ(tarnis().Combo1.text(), text);
    EXPECT_EQ(window->text1(10)->text(), balanceAtRate(rate));
  };
  combo->setFocus();
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_6);
  {
    SCOPED_TRACE("7, then 6 typed");
    expectRate("76", 76);
  }
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  {
    SCOPED_TRACE("undone once");
    expectRate("7", 7);
  }
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  {
    SCOPED_TRACE("nothing more to undo");
    expectRate("7", 7);
  }
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  {
    SCOPED_TRACE("redone");
    expectRate("76", 76);
  }

  // Over the selection: "12", which is no entry, then "8", which is one; undo brings "12" back
  // selected, so the next key replaces it.
  typeKeys(combo, QStringLiteral("12"));
  typeKeys(combo, QStringLiteral("8"));
  {
    SCOPED_TRACE("8 typed over 12");
    expectRate("8", 8);
  }
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  {
    SCOPED_TRACE("8 undone");
    expectRate("12", 12);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
  }
  QTest::keyClick(edit, Qt::Key_5);
  {
    SCOPED_TRACE("5 typed over the selection");
    expectRate("5", 5);
  }
}

// ---- Numbers typed key by key -----------------------------------------------------------------

TEST_F(TypingTest, ANumberTypedKeyByKeyIsCheckedWholeWhenTheEditIsFinished) {
  const struct {
    QLineEdit* box;
    std::function<int()> field;
    const char* typed;
    Qt::Key finish;
    const char* shown;
    int value;  // the field afterwards; -1 for the value it had
  } cases[] = {
      {panel().text1(2), stopRate, "12.6", Qt::Key_Return, "13", 13},
      {panel().text1(2), stopRate, "1e3", Qt::Key_Tab, "100", 100},  // above 100 plays as 100
      {panel().text1(2), stopRate, "-50", Qt::Key_Enter, "50", 50},
      {panel().text1(2), stopRate, "abc", Qt::Key_Return, "50", -1},
      {panel().text1(2), stopRate, "0", Qt::Key_Tab, "50", -1},
      {panel().text1(6), hazushi, "7.5", Qt::Key_Tab, "8", 8},
      {panel().text1(6), hazushi, "21", Qt::Key_Return, "21", 21},
      {window->text2(), limit, "12.5", Qt::Key_Return, "12", 12},
      {window->text2(), limit, "13.5", Qt::Key_Tab, "14", 14},
      {window->text2(), limit, "250", Qt::Key_Return, "250", 250},
  };
  MessageBoxCloser closer;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + c.box->objectName().toStdString());
    const int before = c.field();
    typeKeys(c.box, QString::fromUtf8(c.typed));
    // Until the edit is finished the box shows the keys and the field keeps its value.
    EXPECT_EQ(c.box->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(c.field(), before);
    QTest::keyClick(c.box, c.finish);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(c.field(), c.value < 0 ? before : c.value);
  }
  EXPECT_EQ(slot().Text1(2).text(), "50");
  EXPECT_EQ(slot().Text1(6).text(), "21");
  EXPECT_EQ(tarnis().Text2.text(), "250");
  EXPECT_EQ(closer.seen().shown, 0);
}

TEST_F(TypingTest, AnOverflowTypedKeyByKeyLeavesTheFieldAsItWasBeforeTheTyping) {
  MessageBoxCloser closer;
  const struct {
    QLineEdit* box;
    std::function<int()> field;
    const char* typed;
    int value;
  } cases[] = {
      {panel().text1(6), hazushi, "40000", 20},
      {panel().text1(2), stopRate, "-32768", 100},
      {window->text2(), limit, "40000", 6000},
  };
  int warnings = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + c.box->objectName().toStdString());
    // The event loop runs between the keys, as it does for a player.
    typeKeys(c.box, QString::fromUtf8(c.typed), 2);
    EXPECT_EQ(closer.seen().shown, warnings);
    QTest::keyClick(c.box, Qt::Key_Return);
    ++warnings;
    EXPECT_EQ(closer.seen().shown, warnings);
    EXPECT_EQ(closer.seen().title, QStringLiteral("オーバーフロー"));
    EXPECT_EQ(closer.seen().text, QStringLiteral("-32,768 ～ 32,767 の範囲内でなければなりません"));
    // The warning emptied the box; the finished edit shows the value the field kept.
    EXPECT_EQ(c.box->text(), QString::number(c.value));
    EXPECT_EQ(c.field(), c.value);
  }
}

// After a finished edit a box shows the value the game goes by. The entry check leaves a field
// as it was for an empty box, a 0 or a text the warning emptied; the box then shows that value
// again, not "" or "0".
TEST_F(TypingTest, AFinishedEditThatLeavesTheFieldAsItWasShowsItsValue) {
  MessageBoxCloser closer;
  const struct {
    QLineEdit* box;
    std::function<int()> field;
    std::function<std::string()> gameText;  // the text of the game's own box
    const char* typed;                      // empty: the text deleted
    Qt::Key finish;                         // Qt::Key_unknown: a press of a game button
    int value;
  } cases[] = {
      {window->text2(), limit, [this] { return tarnis().Text2.text(); }, "20000", Qt::Key_Return,
       20000},
      {window->text2(), limit, [this] { return tarnis().Text2.text(); }, "", Qt::Key_Tab, 20000},
      {window->text2(), limit, [this] { return tarnis().Text2.text(); }, "0", Qt::Key_Return,
       20000},
      {window->text2(), limit, [this] { return tarnis().Text2.text(); }, "40000", Qt::Key_Return,
       20000},
      {panel().text1(2), stopRate, [this] { return slot().Text1(2).text(); }, "", Qt::Key_Return,
       100},
      {panel().text1(2), stopRate, [this] { return slot().Text1(2).text(); }, "0.4",
       Qt::Key_unknown, 100},
      {panel().text1(2), stopRate, [this] { return slot().Text1(2).text(); }, "x", Qt::Key_Tab,
       100},
      {panel().text1(6), hazushi, [this] { return slot().Text1(6).text(); }, "0", Qt::Key_Tab, 20},
      {panel().text1(6), hazushi, [this] { return slot().Text1(6).text(); }, "-32768",
       Qt::Key_Enter, 20},
      {panel().text1(6), hazushi, [this] { return slot().Text1(6).text(); }, "", Qt::Key_unknown,
       20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.typed + "' into " + c.box->objectName().toStdString());
    // The offscreen platform gives the window back no keyboard when a warning closes; a desktop
    // does.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    typeKeys(c.box, QString::fromUtf8(c.typed));
    if (c.typed[0] == '\0') {
      QTest::keyClick(c.box, Qt::Key_Delete);
    }
    if (c.finish == Qt::Key_unknown) {
      ASSERT_TRUE(pressLiveButton());
    } else {
      QTest::keyClick(c.box, c.finish);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(c.field(), c.value);
    EXPECT_EQ(c.box->text(), QString::number(c.value));
    EXPECT_EQ(c.gameText(), std::to_string(c.value));
  }
  EXPECT_EQ(closer.seen().shown, 2);

  // Auto play stops at the limit the box shows.
  typeKeys(window->text2(), QStringLiteral("12"));
  QTest::keyClick(window->text2(), Qt::Key_Return);
  typeKeys(window->text2(), QString());
  QTest::keyClick(window->text2(), Qt::Key_Delete);
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_EQ(window->text2()->text(), QStringLiteral("12"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !slot().isAuto(); }, 10000));
  EXPECT_EQ(tarnis().games(), window->text2()->text().toInt());
}

TEST_F(TypingTest, APasteIsCheckedAtOnce) {
  QGuiApplication::clipboard()->setText(QStringLiteral("12.6"));
  if (QGuiApplication::clipboard()->text() != QStringLiteral("12.6")) {
    GTEST_SKIP() << "no clipboard on this platform";
  }
  QLineEdit* box = panel().text1(2);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QStringLiteral("13"));
  EXPECT_EQ(slot().stopRate(), 13);
  // Keys typed after the paste wait for the end of the edit again.
  QTest::keyClicks(box, QStringLiteral(".5"));
  EXPECT_EQ(box->text(), QStringLiteral("13.5"));
  EXPECT_EQ(slot().stopRate(), 13);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(box->text(), QStringLiteral("14"));
  EXPECT_EQ(slot().stopRate(), 14);
}

TEST_F(TypingTest, AnEditIsFinishedWhenTheFocusLeavesTheBoxAndBeforeAPress) {
  // A click into another box finishes the edit.
  typeKeys(panel().text1(2), QStringLiteral("12.6"));
  QTest::mouseClick(panel().text1(6), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(panel().text1(2)->text(), QStringLiteral("13"));
  EXPECT_EQ(slot().stopRate(), 13);

  // A press of a game button reads the typed number, whole.
  typeKeys(panel().text1(6), QStringLiteral("35"));
  ASSERT_EQ(slot().hazushiGames(), 20);
  ASSERT_TRUE(pressLiveButton());
  EXPECT_EQ(slot().hazushiGames(), 35);
  EXPECT_EQ(panel().text1(6)->text(), QStringLiteral("35"));

  // So does the auto-play button: the limit typed before it counts at once.
  typeKeys(window->text2(), QStringLiteral("12"));
  QTest::mouseClick(window->command2(), Qt::LeftButton);
  EXPECT_EQ(tarnis().autoGames(), 12);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !slot().isAuto(); }, 10000));
  EXPECT_EQ(tarnis().games(), 12);

  // The window losing the keyboard leaves the edit open: the player goes on typing afterwards.
  typeKeys(panel().text1(2), QStringLiteral("4"));
  window->recordWindow()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->recordWindow()));
  QCoreApplication::processEvents();
  EXPECT_EQ(slot().stopRate(), 13);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(panel().text1(2)->hasFocus());
  QTest::keyClick(panel().text1(2), Qt::Key_5);
  QTest::keyClick(panel().text1(2), Qt::Key_Return);
  EXPECT_EQ(slot().stopRate(), 45);
}

TEST_F(TypingTest, TypingDuringAutoPlayKeepsTheOldValueUntilTheEditIsFinished) {
  startAutoPlay(10);
  // The limit, key by key while auto play runs on: 3, 32, 320 and 3200 are never the limit.
  typeKeys(window->text2(), QStringLiteral("32000"), 5);
  QTest::qWait(20);
  EXPECT_TRUE(slot().isAuto());
  EXPECT_EQ(tarnis().autoGames(), 6000);
  EXPECT_EQ(window->text2()->text(), QStringLiteral("32000"));
  QTest::keyClick(window->text2(), Qt::Key_Return);
  EXPECT_EQ(tarnis().autoGames(), 32000);
  EXPECT_TRUE(slot().isAuto());

  // The skill-stop rate: the "." is not lost after "12".
  typeKeys(panel().text1(2), QStringLiteral("12.6"), 5);
  EXPECT_EQ(slot().stopRate(), 100);
  QTest::keyClick(panel().text1(2), Qt::Key_Return);
  EXPECT_EQ(panel().text1(2)->text(), QStringLiteral("13"));
  EXPECT_EQ(slot().stopRate(), 13);
  EXPECT_TRUE(slot().isAuto());
  stopAutoPlay();
}

// ---- The warning box --------------------------------------------------------------------------

TEST_F(TypingTest, NoGamePhaseRunsWhileTheEntryWarningIsOpen) {
  startAutoPlay(5);
  // When the warning opens: what the machine stands at, and a press of the live button behind
  // the box; 300 ms later the same again, then OK.
  struct Machine {
    int games = -1;
    int daiMode = -1;
    int credits = -1;
    int pals = -1;
    bool operator==(const Machine&) const = default;
  };
  const auto now = [this] {
    return Machine{tarnis().games(), slot().daiMode(), slot().Credits(), tarnis().pals()};
  };
  int shown = 0;
  Machine atOpen;
  Machine atClose;
  bool autoWhileOpen = false;
  QElapsedTimer open;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    if (!open.isValid()) {
      ++shown;
      open.start();
      atOpen = now();
      for (int i = 0; i < 3; ++i) {
        if (panel().command1(i)->isEnabled()) {
          panel().command1(i)->click();  // a press from code gets past the box's modality
        }
      }
      return;
    }
    if (open.elapsed() >= 300) {
      atClose = now();
      autoWhileOpen = slot().isAuto();
      box->button(QMessageBox::Ok)->click();
    }
  });
  watch.start();
  typeKeys(panel().text1(6), QStringLiteral("40000"));
  QTest::keyClick(panel().text1(6), Qt::Key_Return);
  watch.stop();

  ASSERT_EQ(shown, 1);
  EXPECT_EQ(atClose, atOpen) << "games " << atOpen.games << " -> " << atClose.games;
  EXPECT_TRUE(autoWhileOpen);
  // The ticks due while the box was open are not made up: the first tick after it runs one phase.
  const Machine afterBox = now();
  Machine next = afterBox;
  for (int pass = 0; pass < 10000 && next == afterBox; ++pass) {
    QCoreApplication::processEvents();
    next = now();
  }
  switch (afterBox.daiMode) {
    case 0:
    case 1:
      EXPECT_EQ(next.daiMode, afterBox.daiMode + 1);
      EXPECT_EQ(next.games, afterBox.games);
      break;
    default:  // the stop: the next game begins at the coin, or at the draw after a replay
      EXPECT_LE(next.daiMode, 1);
      EXPECT_LE(next.games, afterBox.games + 1);
      break;
  }
  const int gamesAfterBox = tarnis().games();
  EXPECT_EQ(panel().text1(6)->text(), QStringLiteral("20"));
  EXPECT_EQ(slot().hazushiGames(), 20);
  // Auto play goes on after the box.
  EXPECT_TRUE(slot().isAuto());
  EXPECT_TRUE(QTest::qWaitFor([&] { return tarnis().games() >= gamesAfterBox + 5; }, 10000));
  stopAutoPlay();
}

}  // namespace
}  // namespace pachislot::uitest
