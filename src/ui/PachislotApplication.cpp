/*
 * Names the application and sets its font at construction, then routes each event through the
 * error boundary.
 */
#include "ui/PachislotApplication.h"

#include <QFont>

#include "ui/ErrorBoundary.h"

namespace pachislot {

PachislotApplication::PachislotApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("pachislot"));
  QFont font(QString::fromUtf8(kFontFamily), kFontPoints);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
}

bool PachislotApplication::notify(QObject* receiver, QEvent* event) {
  // Stays false unless delivery returns normally, so an interrupted event counts as unhandled.
  bool handled = false;
  ErrorBoundary::guardEvent([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace pachislot
