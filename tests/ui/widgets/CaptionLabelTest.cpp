// A caption in the room it has: as designed when it fits, a slightly smaller font when it does
// not, cut short with its whole text as tooltip when even that is too wide.
#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QWidget>

#include "ui/widgets/CaptionLabel.h"

namespace pachislot {
namespace {

TEST(CaptionLabelTest, ACaptionKeepsClearOfItsNeighbourWithinAPointOfItsFont) {
  QWidget parent;
  const QString caption = QStringLiteral("ハマリ数");
  const int natural = QFontMetrics(parent.font()).horizontalAdvance(caption);
  const double points = parent.font().pointSizeF();
  const struct {
    const char* what;
    int room;
    bool shrunk;
    bool cut;
  } cases[] = {
      {"room to spare", natural + 20, false, false},
      {"just room", natural + CaptionLabel::kClearPixels, false, false},
      {"a pixel short", natural + CaptionLabel::kClearPixels - 1, true, false},
      {"half the room", natural / 2, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaptionLabel label(caption, c.room, &parent);
    EXPECT_EQ(label.caption(), caption);
    EXPECT_LE(label.width() + CaptionLabel::kClearPixels, c.room);
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.font().pointSizeF() < points, c.shrunk);
    EXPECT_GE(label.font().pointSizeF(), points - CaptionLabel::kMostShrinkPoints);
    if (c.cut) {
      EXPECT_NE(label.text(), caption);
      EXPECT_TRUE(label.text().endsWith(QStringLiteral("…")));
      EXPECT_EQ(label.toolTip(), caption);
    } else {
      EXPECT_EQ(label.text(), caption);
      EXPECT_TRUE(label.toolTip().isEmpty());
    }
  }
}

}  // namespace
}  // namespace pachislot
