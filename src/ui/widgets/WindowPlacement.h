// Where start-up puts the program's three windows so that none covers another. Sizes are client
// areas; positions are those of the frames around them (what QWidget::move places), whose size
// the window manager decides: `frame` is the room allowed for it. Two arrangements, the first
// that fits the screen's available area:
//
//   under:  the main window at the top left, the record window to its right, and the data
//           window across the room left under both, when that room holds the data window with
//           its panels side by side (1280 x 1024 and larger);
//   beside: the main window at the top left, and in the column to its right the record window
//           above the data window, both as wide as the column; the record window takes a third
//           of the height (at most its designed height, at least its least), the data window
//           the rest, which must hold it with its panels on tabs (1024 x 768).
//
// A pure function; it keeps nothing. Threads: any.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace pachislot {

// What the windows need, as client areas.
struct WindowSizes {
  QSize main;         // the main window, as designed (it is not resized)
  QSize record;       // the record window as designed
  QSize recordLeast;  // the least the record window is worth showing at
  QSize dataWide;     // the data window's least with its panels side by side
  QSize dataLeast;    // the data window's least at all (its panels on tabs)
};

struct WindowPlaces {
  QPoint main;
  QPoint record;
  QSize recordSize;  // the record window's client area
  QPoint data;
  QSize dataSize;  // the data window's client area
};

class WindowPlacement {
 public:
  // A little more than common window managers' frames (title bar above, borders round).
  static constexpr QMargins kFrame{2, 24, 2, 8};

  // Nothing when neither arrangement fits; the system then places the windows itself.
  static std::optional<WindowPlaces> arrange(const QRect& available, const WindowSizes& sizes,
                                             const QMargins& frame = kFrame);
};

}  // namespace pachislot
