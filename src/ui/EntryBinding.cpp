#include "ui/EntryBinding.h"

#include <QLineEdit>
#include <QString>

#include "ui/ErrorBoundary.h"

namespace pachislot {

EntryBinding::EntryBinding(QLineEdit* edit, EntryBox& box, Shown shown)
    : QObject(edit), m_pEdit(edit), m_box(box), m_shown(shown) {
  m_pEdit->setText(QString::fromStdString(m_box.textRef()));
  if (m_shown == Shown::ByBinding) {
    m_box.setShownCallback([edit](const std::string& text) {
      const QString next = QString::fromStdString(text);
      if (edit->text() != next) {
        edit->setText(next);
      }
    });
  }
  connect(m_pEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    ErrorBoundary::guardHandler([&] { m_box.setText(text.toStdString()); });
  });
}

EntryBinding::~EntryBinding() {
  if (m_shown == Shown::ByBinding) {
    m_box.setShownCallback({});
  }
}

}  // namespace pachislot
