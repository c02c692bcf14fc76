// A box that fits its text: as designed while the text fits, then narrower and smaller, the most
// of the window's font that shows the whole text; cut short with "…" only when no such font does.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "ui/widgets/FittingLineEdit.h"

namespace pachislot {
namespace {

int stretchOf(const QFont& font) {
  return font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
}

bool fitsIn(const QFont& font, const QString& text, int room) {
  return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) <= room;
}

// Every font a box may take: the designed one at its size and up to a point smaller, each as
// wide as designed and down to three quarters of that width.
std::vector<QFont> allowedFonts(const QFont& designed) {
  std::vector<QFont> fonts;
  for (double size = designed.pointSizeF();
       size >= designed.pointSizeF() - FittingLineEdit::kMostShrinkPoints - 1e-9;
       size -= FittingLineEdit::kShrinkStepPoints) {
    for (int stretch = 100; stretch >= FittingLineEdit::kLeastStretch;
         stretch -= FittingLineEdit::kStretchStep) {
      QFont font = designed;
      font.setPointSizeF(size);
      font.setStretch(stretch);
      fonts.push_back(font);
    }
  }
  return fonts;
}

qreal widthOf(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

TEST(FittingLineEditTest, ATextTakesTheMostOfTheWindowsFontThatShowsItWhole) {
  QWidget parent;
  FittingLineEdit box(QString(), &parent);
  box.setGeometry(0, 0, 60, 25);
  const QFont designed = parent.font();
  const double points = designed.pointSizeF();
  ASSERT_GT(box.textRoom(), 20);
  int asDesigned = 0;
  int fitted = 0;
  int cut = 0;
  QString text;
  for (int digits = 1; digits <= 20; ++digits) {
    text += QString::number(digits % 10);
    box.setText(text);
    SCOPED_TRACE(text.toStdString());
    const QFont font = box.font();
    const int room = box.textRoom();
    EXPECT_EQ(box.text(), text);
    EXPECT_GE(font.pointSizeF(), points - FittingLineEdit::kMostShrinkPoints - 1e-9);
    EXPECT_GE(stretchOf(font), FittingLineEdit::kLeastStretch);
    if (fitsIn(designed, text, room)) {
      ++asDesigned;
      EXPECT_EQ(font, designed);
      EXPECT_FALSE(box.cutShort());
      EXPECT_TRUE(box.toolTip().isEmpty());
    } else if (box.cutShort()) {
      ++cut;
      // No font allowed shows it whole; the box takes the narrowest.
      for (const QFont& allowed : allowedFonts(designed)) {
        EXPECT_FALSE(fitsIn(allowed, text, room)) << allowed.toString().toStdString();
        EXPECT_LE(widthOf(font, text), widthOf(allowed, text) + 0.5);
      }
      EXPECT_TRUE(box.shownText().endsWith(QStringLiteral("…")));
      EXPECT_TRUE(text.startsWith(box.shownText().chopped(1)));
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(box.shownText()), room);
      EXPECT_EQ(box.toolTip(), text);
    } else {
      ++fitted;
      EXPECT_NE(font, designed);
      EXPECT_TRUE(fitsIn(font, text, room));
      EXPECT_EQ(box.shownText(), text);
      EXPECT_EQ(box.toolTip(), text);
      // No allowed font that draws it wider shows it whole.
      for (const QFont& allowed : allowedFonts(designed)) {
        if (widthOf(allowed, text) > widthOf(font, text) + 0.5) {
          EXPECT_FALSE(fitsIn(allowed, text, room)) << allowed.toString().toStdString();
        }
      }
    }
  }
  EXPECT_GT(asDesigned, 0);
  EXPECT_GT(fitted, 0);
  EXPECT_GT(cut, 0);

  // More room, or a shorter text, gives the window's font back. (A hidden widget hears of its
  // new size when it is shown.)
  parent.show();
  box.setGeometry(0, 0, 400, 25);
  EXPECT_EQ(box.font(), designed);
  EXPECT_FALSE(box.cutShort());
  EXPECT_EQ(box.shownText(), text);
  box.setGeometry(0, 0, 60, 25);
  EXPECT_TRUE(box.cutShort());
  box.setText(QStringLiteral("1"));
  EXPECT_EQ(box.font(), designed);
  EXPECT_TRUE(box.toolTip().isEmpty());
}

// Whatever the box's width, a text it takes as fitting is one it shows without scrolling, while
// it is being edited as well as when it is only read.
TEST(FittingLineEditTest, ATextTakenAsFittingIsNeverScrolledAtAnyWidth) {
  QWidget parent;
  parent.resize(200, 40);
  parent.show();
  for (const bool readOnly : {true, false}) {
    FittingLineEdit box(QStringLiteral("10049000"), &parent);
    box.setReadOnly(readOnly);
    box.show();
    if (!readOnly) {
      box.setFocus();
    }
    int fitting = 0;
    for (int width = 20; width <= 90; ++width) {
      box.setGeometry(0, 0, width, 25);
      SCOPED_TRACE(std::to_string(width) + (readOnly ? " px, read-only" : " px, edited"));
      if (!box.cutShort()) {
        ++fitting;
        EXPECT_TRUE(uitest::showsWholeText(&box));
      }
    }
    EXPECT_GT(fitting, 20);
  }
}

TEST(FittingLineEditTest, AReadOnlyBoxAlwaysCarriesItsTextAsATooltip) {
  QWidget parent;
  FittingLineEdit box(QStringLiteral("12"), &parent);
  box.setGeometry(0, 0, 60, 25);
  EXPECT_TRUE(box.toolTip().isEmpty());
  box.setReadOnly(true);
  EXPECT_EQ(box.toolTip(), QStringLiteral("12"));
  box.setText(QStringLiteral("345"));
  EXPECT_EQ(box.toolTip(), QStringLiteral("345"));
}

TEST(FittingLineEditTest, TheBoxFollowsTheWindowsFont) {
  QWidget parent;
  FittingLineEdit box(QStringLiteral("12"), &parent);
  box.setGeometry(0, 0, 60, 25);
  QFont larger = parent.font();
  larger.setPointSizeF(larger.pointSizeF() + 3);
  parent.setFont(larger);
  EXPECT_EQ(box.designedFont(), larger);
  EXPECT_EQ(box.font(), larger);
}

TEST(FittingLineEditTest, ABoxCutShortDrawsItsStartAndAnEllipsisWhereItsTextWouldBe) {
  QWidget parent;
  const QRect place(0, 0, 41, 25);
  FittingLineEdit box(QStringLiteral("315.789473684211"), &parent);
  box.setReadOnly(true);
  box.setGeometry(place);
  parent.show();
  ASSERT_TRUE(box.cutShort());
  // Drawn as a plain box with the same font would draw the start and "…", and not as it would
  // draw the whole text, clipped at the edge.
  const auto plainBox = [&](const QString& text) {
    auto* plain = new QLineEdit(text, &parent);
    plain->setReadOnly(true);
    plain->setFont(box.font());
    plain->setGeometry(place);
    plain->setCursorPosition(0);
    plain->show();
    return plain;
  };
  const QImage drawn = box.grab().toImage();
  EXPECT_EQ(drawn, plainBox(box.shownText())->grab().toImage());
  EXPECT_NE(drawn, plainBox(box.text())->grab().toImage());
}

}  // namespace
}  // namespace pachislot
