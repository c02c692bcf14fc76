#include "ui/EntryBinding.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ui/EntryLineEdit.h"
#include "ui/ErrorBoundary.h"

namespace pachislot {

namespace {

std::vector<EntryBinding*>& liveBindings() {
  static std::vector<EntryBinding*> live;
  return live;
}

bool isLive(const EntryBinding* binding) {
  const auto& live = liveBindings();
  return std::find(live.begin(), live.end(), binding) != live.end();
}

}  // namespace

EntryBinding::EntryBinding(QLineEdit* edit, EntryBox& box, Shown shown, Commit commit)
    : QObject(edit),
      m_pEdit(edit),
      m_pEntry(dynamic_cast<EntryLineEdit*>(edit)),
      m_box(box),
      m_shown(shown),
      m_commit(commit) {
  if (m_commit == Commit::OnFinish && m_pEntry == nullptr) {
    throw std::logic_error("EntryBinding: an edit finished later needs an EntryLineEdit");
  }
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
    if (m_commit == Commit::OnFinish && m_pEntry->typing()) {
      return;  // held in the line edit until the edit is finished
    }
    giveToBox(text);
  });
  if (m_commit == Commit::OnFinish) {
    connect(m_pEdit, &QLineEdit::returnPressed, this, [this] { finishEdit(); });
    // The widget outlives its child binding only while it is being taken down; the handler then
    // finds the binding gone.
    m_pEntry->setFocusLeftHandler([self = QPointer<EntryBinding>(this)] {
      if (self) {
        QMetaObject::invokeMethod(
            self.data(), [self] { self->finishEdit(); }, Qt::QueuedConnection);
      }
    });
  }
  liveBindings().push_back(this);
}

EntryBinding::~EntryBinding() {
  auto& live = liveBindings();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (m_shown == Shown::ByBinding) {
    m_box.setShownCallback({});
  }
}

bool EntryBinding::editing() const {
  return m_pEdit->text() != QString::fromStdString(m_box.textRef());
}

void EntryBinding::finishEdit() {
  if (editing()) {
    giveToBox(m_pEdit->text());
  }
}

void EntryBinding::finishEdits() {
  // A warning's message box runs events while it is open: walk a copy, and skip a binding that
  // has gone meanwhile.
  const std::vector<EntryBinding*> bindings = liveBindings();
  for (EntryBinding* binding : bindings) {
    if (isLive(binding)) {
      binding->finishEdit();
    }
  }
}

void EntryBinding::giveToBox(const QString& text) {
  ErrorBoundary::guardHandler([&] { m_box.setText(text.toStdString()); });
}

}  // namespace pachislot
