// Where start-up puts the program's three windows so that none covers another: the main window
// at the top left of the screen's available area, the record window to its right, and the data
// window across the room left under both. Sizes are client areas; positions are those of the
// frames around them (what QWidget::move places), whose size the window manager decides:
// `frame` is the room allowed for it.
//
// A pure function; it keeps nothing. Threads: any.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace pachislot {

struct WindowPlaces {
  QPoint main;
  QPoint record;
  QPoint data;
  QSize dataSize;  // the data window's client area: the width of the room, the height left
};

class WindowPlacement {
 public:
  // A little more than common window managers' frames (title bar above, borders round).
  static constexpr QMargins kFrame{2, 24, 2, 8};
  // Below this the data window is not worth placing under the others.
  static constexpr QSize kLeastData{640, 300};

  // Nothing when the area cannot hold the main and record windows side by side with a data
  // window of at least kLeastData under them; the system then places the windows itself.
  static std::optional<WindowPlaces> arrange(const QRect& available, const QSize& main,
                                             const QSize& record, const QMargins& frame = kFrame);
};

}  // namespace pachislot
