/*
 * Each warning gets its own box, run to its close through PlayHold.
 */
#include "ui/widgets/QtWarningSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/widgets/PlayHold.h"
#include "ui/widgets/Utf8Text.h"

namespace pachislot {

void QtWarningSink::warn(std::string_view message, std::string_view title) {
  // With no active window this is null, and the box has no parent.
  QMessageBox box(QMessageBox::Warning, fromUtf8(title), fromUtf8(message), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  PlayHold::exec(box);
}

}  // namespace pachislot
