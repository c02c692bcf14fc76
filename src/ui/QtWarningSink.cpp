#include "ui/QtWarningSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace pachislot {

void QtWarningSink::warn(std::string_view message, std::string_view title) {
  QMessageBox box(QMessageBox::Warning,
                  QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                  QMessageBox::Ok, QApplication::activeWindow());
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
