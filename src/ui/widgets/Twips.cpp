/*
 * Scales each length by the primary screen's resolution, asked for anew at each call, so nothing
 * is cached.
 */
#include "ui/widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace pachislot {

namespace {

constexpr double kFallbackDpi = 96.0;

// Halves round away from zero: 100 twips at 96 DPI are 6.67, so 7 pixels.
int scale(double twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / Twips::kPerInch));
}

}  // namespace

double Twips::dpiX() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : kFallbackDpi;
}

double Twips::dpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

int Twips::toPixelsX(double twips) {
  return scale(twips, dpiX());
}

int Twips::toPixelsY(double twips) {
  return scale(twips, dpiY());
}

QPoint Twips::point(double left, double top) {
  return {toPixelsX(left), toPixelsY(top)};
}

QSize Twips::size(double width, double height) {
  return {toPixelsX(width), toPixelsY(height)};
}

// Position and size round separately: at 96 DPI, left 7 and width 7 both give 0, though 14 gives
// 1.
QRect Twips::rect(double left, double top, double width, double height) {
  return {point(left, top), size(width, height)};
}

}  // namespace pachislot
