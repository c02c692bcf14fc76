#include "ui/EntryBinding.h"

#include <QLineEdit>
#include <QString>

#include "ui/ErrorBoundary.h"

namespace pachislot {

EntryBinding::EntryBinding(QLineEdit* edit, EntryBox& box)
    : QObject(edit), m_pEdit(edit), m_box(box) {
  m_pEdit->setText(QString::fromStdString(m_box.textRef()));
  m_box.setShownCallback([edit](const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit->text() != shown) {
      edit->setText(shown);
    }
  });
  connect(m_pEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    ErrorBoundary::guardHandler([&] { m_box.setText(text.toStdString()); });
  });
}

EntryBinding::~EntryBinding() {
  m_box.setShownCallback({});
}

}  // namespace pachislot
