#include "ui/QtWarningSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "ui/Utf8Text.h"

namespace pachislot {

void QtWarningSink::warn(std::string_view message, std::string_view title) {
  QMessageBox box(QMessageBox::Warning, fromUtf8(title), fromUtf8(message), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // Counted open until exec returns, also when it returns by an exception out of the box's loop.
  struct Open {
    Open() { ++s_iOpen; }
    ~Open() { --s_iOpen; }
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;
  } open;
  box.exec();
}

}  // namespace pachislot
