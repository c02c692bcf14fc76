/*
 * Keeps a fill and a border colour; setBackColor schedules the repaint that paintEvent carries
 * out.
 */
#include "ui/play/LampShape.h"

#include <QPainter>

namespace pachislot {

LampShape::LampShape(std::uint32_t backColour, std::uint32_t borderColour, QWidget* parent)
    : QWidget(parent), m_backColour(fromBgr(backColour)), m_borderColour(fromBgr(borderColour)) {
  // Qt no longer erases the background, so paintEvent must cover every pixel.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor LampShape::fromBgr(std::uint32_t colour) {
  // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

void LampShape::setBackColor(std::uint32_t colour) {
  const QColor next = fromBgr(colour);
  if (next != m_backColour) {
    m_backColour = next;
    update();
  }
}

void LampShape::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), m_backColour);
  painter.setPen(m_borderColour);
  // drawRect's outline extends one pixel beyond the given size; unshrunk, the right and bottom
  // edges would be clipped.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace pachislot
