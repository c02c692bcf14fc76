/*
 * Works in the coordinates of the available area, starting at its top left corner. Frame sizes
 * decide where the next window goes, and client sizes are what is left after the frames. Each
 * arrangement is computed first and tested afterwards, so a size may come out negative on the way.
 */
#include "ui/widgets/WindowPlacement.h"

#include <algorithm>

namespace pachislot {

namespace {

bool holds(const QSize& room, const QSize& least) {
  return room.width() >= least.width() && room.height() >= least.height();
}

}  // namespace

std::optional<WindowPlaces> WindowPlacement::arrange(const QRect& available,
                                                     const WindowSizes& sizes,
                                                     const QMargins& frame) {
  const int across = frame.left() + frame.right();
  const int down = frame.top() + frame.bottom();
  const QSize mainFrame = sizes.main.grownBy(frame);
  const QSize recordFrame = sizes.record.grownBy(frame);
  if (mainFrame.width() > available.width() || mainFrame.height() > available.height()) {
    return std::nullopt;
  }

  // Under: the data window across the room left under the other two.
  WindowPlaces under;
  under.main = available.topLeft();
  under.record = available.topLeft() + QPoint(mainFrame.width(), 0);
  under.recordSize = sizes.record;
  under.data = available.topLeft() + QPoint(0, std::max(mainFrame.height(), recordFrame.height()));
  // QRect::bottom() is top + height - 1, hence the + 1; down then leaves room for the data
  // window's own frame.
  under.dataSize =
      QSize(available.width() - across, available.bottom() + 1 - under.data.y() - down);
  const bool sideBySide = mainFrame.width() + recordFrame.width() <= available.width();
  if (sideBySide && holds(under.dataSize, sizes.dataWide)) return under;

  // Beside: the record window over the data window in the column right of the main window.
  WindowPlaces beside;
  beside.main = available.topLeft();
  const int columnWidth = available.width() - mainFrame.width() - across;
  const int bothHeights = available.height() - 2 * down;  // the two client areas together
  // At a height of 768 with the default frame, bothHeights is 768 - 64 = 704 and a third of it
  // 234.
  int recordHeight =
      std::min(sizes.record.height(), std::max(sizes.recordLeast.height(), bothHeights / 3));
  // The record window gives up height to the data window, but not below its own least. If both
  // leasts don't fit, the data window stays short and the check below fails.
  if (bothHeights - recordHeight < sizes.dataLeast.height()) {
    recordHeight = std::max(sizes.recordLeast.height(), bothHeights - sizes.dataLeast.height());
  }
  beside.record = available.topLeft() + QPoint(mainFrame.width(), 0);
  beside.recordSize = QSize(columnWidth, recordHeight);
  beside.data = beside.record + QPoint(0, recordHeight + down);
  beside.dataSize = QSize(columnWidth, bothHeights - recordHeight);
  if (holds(beside.recordSize, sizes.recordLeast) && holds(beside.dataSize, sizes.dataLeast)) {
    return beside;
  }
  return std::nullopt;
}

}  // namespace pachislot
