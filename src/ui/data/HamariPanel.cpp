/*
 * Paints the day's hamari bins as rows of name, bar and count, without child widgets. showCounts
 * copies the bins and asks for a repaint; paintEvent then places each row with the same row height
 * and text widths that minimumSizeHint adds up, so the least size and the drawing agree.
 */
#include "ui/data/HamariPanel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace pachislot {

namespace {

constexpr int kGap = 6;        // pixels between a row's name, bar and count
constexpr int kLeastBar = 80;  // the longest bar at the least width
const QColor kBarColour(200, 120, 30);

}  // namespace

QString HamariPanel::binName(std::size_t bin) {
  // With bins of 100 games, bin 3 runs from 300 to 300 + 100 - 1 = 399; the last bin has no upper
  // end.
  const std::int64_t from = static_cast<std::int64_t>(bin) * kHamariBinGames;
  if (bin + 1 == kHamariBins) return QStringLiteral("%1 G〜").arg(from);
  return QStringLiteral("%1〜%2 G").arg(from).arg(from + kHamariBinGames - 1);
}

HamariPanel::HamariPanel(QWidget* parent) : QGroupBox(QStringLiteral("ハマリ分布"), parent) {
  setObjectName(QStringLiteral("HamariPanel"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void HamariPanel::showCounts(const DayCounts& counts) {
  if (counts.hamariBins == m_shown) return;
  m_shown = counts.hamariBins;
  update();
}

int HamariPanel::rowHeight() const {
  return fontMetrics().height() + 6;
}

int HamariPanel::nameWidth() const {
  int widest = 0;
  // One width for all rows, so that every bar starts at the same x.
  for (std::size_t i = 0; i < kHamariBins; ++i) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(binName(i)));
  }
  return widest;
}

int HamariPanel::countWidth() const {
  // Room for five digits whatever the counts are, so the bars' scale does not shift when a count
  // gains a digit.
  return fontMetrics().horizontalAdvance(QStringLiteral("99999 回"));
}

QRect HamariPanel::rowsRect() const {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect inside =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  return inside.adjusted(kGap, kGap, -kGap, -kGap);
}

QSize HamariPanel::minimumSizeHint() const {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect outside = rect();
  const QRect inside =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
  // The room the frame and title take, whatever the panel's size now.
  const int frameWidth = outside.width() - inside.width();
  const int frameHeight = outside.height() - inside.height();
  // Four gaps: rowsRect's two side margins, and one on each side of the bar. At this width barRect
  // is left with exactly kLeastBar pixels of room.
  const int width = nameWidth() + kLeastBar + countWidth() + 4 * kGap + frameWidth;
  const int height = static_cast<int>(kHamariBins) * rowHeight() + 2 * kGap + frameHeight;
  return {std::max(width, QGroupBox::minimumSizeHint().width()), height};
}

QSize HamariPanel::sizeHint() const {
  return minimumSizeHint();
}

QRect HamariPanel::barRect(std::size_t bin) const {
  const QRect rows = rowsRect();
  const int left = rows.left() + nameWidth() + kGap;
  const int room = std::max(0, rows.width() - nameWidth() - countWidth() - 2 * kGap);
  // At least 1, so that a day with no bonus does not divide by zero.
  const std::int64_t most =
      std::max<std::int64_t>(1, *std::max_element(m_shown.begin(), m_shown.end()));
  // With room 80 and a largest count of 12, a count of 3 gives 20 pixels. The fraction is dropped,
  // so a relatively small count may have no bar, but its number is still drawn.
  const int length = static_cast<int>(
      static_cast<double>(room) * static_cast<double>(m_shown[bin]) / static_cast<double>(most));
  const int top = rows.top() + static_cast<int>(bin) * rowHeight();
  return {left, top + 2, length, rowHeight() - 4};
}

void HamariPanel::paintEvent(QPaintEvent* event) {
  QGroupBox::paintEvent(event);
  QPainter painter(this);
  const QRect rows = rowsRect();
  for (std::size_t i = 0; i < kHamariBins; ++i) {
    const int top = rows.top() + static_cast<int>(i) * rowHeight();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(rows.left(), top, nameWidth(), rowHeight()),
                     Qt::AlignRight | Qt::AlignVCenter, binName(i));
    const QRect bar = barRect(i);
    if (bar.width() > 0) painter.fillRect(bar, kBarColour);
    // right() is the bar's last pixel, hence the + 1; for an empty bar it is left - 1, so the
    // count starts one gap after the bars' left edge.
    painter.drawText(QRect(bar.right() + 1 + kGap, top, countWidth(), rowHeight()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 回").arg(m_shown[i]));
  }
}

}  // namespace pachislot
