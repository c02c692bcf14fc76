/*
 * Settles a close event: ignoring it keeps the window open, accepting lets the close proceed.
 */
#include "ui/widgets/MinimiseOnClose.h"

#include <QCloseEvent>
#include <QWidget>

namespace pachislot {

void minimiseOnClose(QWidget& window, QCloseEvent& event, bool refuse) {
  if (!refuse) {
    event.accept();
    return;
  }
  event.ignore();
  if (!window.isMinimized()) window.showMinimized();
}

}  // namespace pachislot
