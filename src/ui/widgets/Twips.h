// Twips (1/1440 inch), the unit in which every window and control of the game is laid out, turned
// into pixels at the screen's logical resolution: px = twips * logical DPI / 1440.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace pachislot {

class Twips {
 public:
  static constexpr double kPerInch = 1440.0;

  // Horizontal and vertical lengths, rounded to the nearest pixel.
  static int toPixelsX(double twips);
  static int toPixelsY(double twips);
  static QPoint point(double left, double top);
  static QSize size(double width, double height);
  static QRect rect(double left, double top, double width, double height);

  // The logical resolution of the primary screen (96 when there is none).
  static double dpiX();
  static double dpiY();
};

}  // namespace pachislot
