// Every box of the main window and the machine's panel shows the whole of the value it holds, in
// its designed place and size: a number too wide for the window's font is drawn narrower or
// smaller, never cut at either end, and what the box shows is what the game goes by.
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <string>

#include "UiTestSupport.h"
#include "ui/widgets/EditableComboBox.h"
#include "ui/widgets/FittingLineEdit.h"

namespace pachislot::uitest {
namespace {

// The window's font, or one at most a point smaller and a quarter narrower: still a font that
// reads at 96 dpi.
testing::AssertionResult readsWell(const QLineEdit* box, const QFont& windowFont) {
  const QFont font = box->font();
  const int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
  if (font.pointSizeF() < windowFont.pointSizeF() - FittingLineEdit::kMostShrinkPoints - 1e-9 ||
      stretch < FittingLineEdit::kLeastStretch) {
    return testing::AssertionFailure() << font.pointSizeF() << " pt at " << stretch << " %";
  }
  return testing::AssertionSuccess();
}

class WholeValueTest : public MainWindowTest {
 protected:
  void playByHand(int games) {
    while (tarnis().games() < games) {
      ASSERT_TRUE(pressLiveButton());
    }
  }

  // The balance the game works out at a rate, from the accounts.
  QString balanceAt(double rate) {
    const double medals = static_cast<double>(tarnis().pals() + slot().Credits());
    const double balance = std::floor(medals / rate) * 100.0 + tarnis().money() -
                           static_cast<double>(tarnis().startMoney());
    return QString::number(static_cast<std::int64_t>(balance));
  }
};

TEST_F(WholeValueTest, ARateTypedKeyByKeyShowsWholeAndTheBalanceUsesIt) {
  playByHand(3);
  QLineEdit* rate = window->combo1()->lineEdit();
  for (const char* typed : {"7.125", "0.01", "12.5", "9"}) {
    SCOPED_TRACE(typed);
    typeKeys(window->combo1(), QString::fromUtf8(typed), 2);
    EXPECT_EQ(rate->text(), QString::fromUtf8(typed));
    EXPECT_TRUE(showsWholeText(rate)) << "while typed";
    EXPECT_TRUE(readsWell(rate, window->font()));
    EXPECT_EQ(tarnis().Combo1.text(), typed);
    EXPECT_EQ(window->text1(10)->text(), balanceAt(std::stod(typed)));
    EXPECT_TRUE(showsWholeText(window->text1(10)));
    // The edit over, the box shows the same whole text.
    QTest::keyClick(rate, Qt::Key_Tab);
    EXPECT_FALSE(rate->hasFocus());
    EXPECT_TRUE(showsWholeText(rate)) << "after Tab";
  }
}

TEST_F(WholeValueTest, AnEightDigitBalanceShowsEveryDigit) {
  // About 1300 games of the tests' fixed stream leave more than a thousand medals in hand; at
  // 0.01 medals per 100 yen they are worth more than ten million yen.
  playByHand(1300);
  ASSERT_GT(tarnis().pals(), 1000);
  typeKeys(window->combo1(), QStringLiteral("0.01"), 2);
  QLineEdit* balance = window->text1(10);
  EXPECT_EQ(balance->text(), balanceAt(0.01));
  EXPECT_EQ(balance->text().size(), 8);
  EXPECT_TRUE(showsWholeText(balance));
  EXPECT_TRUE(readsWell(balance, window->font()));
  // And every whole number the game shows after the session, in both windows.
  for (int i : {0, 1, 2, 3, 4, 6}) {
    SCOPED_TRACE("Text1(" + std::to_string(i) + ") " + window->text1(i)->text().toStdString());
    EXPECT_TRUE(showsWholeText(window->text1(i)));
  }
  for (int i : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE("panel Text1(" + std::to_string(i) + ") " +
                 panel().text1(i)->text().toStdString());
    EXPECT_TRUE(showsWholeText(panel().text1(i)));
  }
}

// The widest whole numbers each box meets in play: money from the purse, a long day's games and
// medals, 16-bit counts, the small-role counter at its 32-bit ends, the entry boxes at their
// largest number.
TEST_F(WholeValueTest, TheWidestNumbersOfEachBoxShowWhole) {
  enum Where { Main, Panel, PanelText2 };
  const struct {
    Where where;
    int index;
    const char* text;
  } cases[] = {
      {Main, 0, "100000"},     {Main, 1, "123456"},       {Main, 2, "999999"},
      {Main, 3, "99999"},      {Main, 4, "32767"},        {Main, 6, "32767"},
      {Main, 8, "351.25"},     {Main, 9, "98.5"},         {Main, 10, "-99999000"},
      {Main, 10, "123456789"}, {Panel, 0, "50"},          {Panel, 1, "ハズシ"},
      {Panel, 3, "15"},        {Panel, 4, "-2147483648"}, {Panel, 5, "32767"},
      {PanelText2, 0, "30"},   {PanelText2, 1, "3"},
  };
  for (const auto& c : cases) {
    // Shown as the game shows it, through the windows' displays.
    QLineEdit* box = nullptr;
    if (c.where == Main) {
      window->showText1(c.index, c.text);
      box = window->text1(c.index);
    } else if (c.where == Panel) {
      panel().showText1(c.index, c.text);
      box = panel().text1(c.index);
    } else {
      panel().showText2(c.index, c.text);
      box = panel().text2(c.index);
    }
    SCOPED_TRACE(box->objectName().toStdString() + " " + c.text);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(showsWholeText(box));
    EXPECT_TRUE(readsWell(box, window->font()));
  }
  // The widest number typed shows whole while it is typed and once the edit is finished; the
  // skill-stop rate then shows the 100 it plays as.
  const struct {
    QLineEdit* box;
    const char* kept;
  } typed[] = {{window->text2(), "32767"}, {panel().text1(2), "100"}, {panel().text1(6), "32767"}};
  for (const auto& t : typed) {
    QLineEdit* box = t.box;
    SCOPED_TRACE(box->objectName().toStdString());
    typeKeys(box, QStringLiteral("32767"));
    EXPECT_EQ(box->text(), QStringLiteral("32767"));
    EXPECT_TRUE(showsWholeText(box));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QString::fromUtf8(t.kept));
    EXPECT_TRUE(showsWholeText(box));
    EXPECT_TRUE(readsWell(box, window->font()));
  }
}

}  // namespace
}  // namespace pachislot::uitest
