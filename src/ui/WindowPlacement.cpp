/*
 * Computes the three window positions and the data window's size by adding the frame allowance to
 * each client size, then rejects the result if the room is too small.
 */
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace pachislot {

std::optional<WindowPlaces> WindowPlacement::arrange(const QRect& available, const QSize& main,
                                                     const QSize& record, const QMargins& frame) {
  const int across = frame.left() + frame.right();
  const int down = frame.top() + frame.bottom();
  const QSize mainFrame(main.width() + across, main.height() + down);
  const QSize recordFrame(record.width() + across, record.height() + down);

  WindowPlaces places;
  places.main = available.topLeft();
  places.record = available.topLeft() + QPoint(mainFrame.width(), 0);
  places.data = available.topLeft() + QPoint(0, std::max(mainFrame.height(), recordFrame.height()));
  // QRect's bottom() is its last row, hence the 1. With an area 1080 high from 0, data.y() 532 and
  // frame margins 32, 516 rows remain.
  places.dataSize =
      QSize(available.width() - across, available.bottom() + 1 - places.data.y() - down);
  const bool sideBySide = mainFrame.width() + recordFrame.width() <= available.width();
  if (!sideBySide || places.dataSize.width() < kLeastData.width() ||
      places.dataSize.height() < kLeastData.height()) {
    return std::nullopt;
  }
  return places;
}

}  // namespace pachislot
