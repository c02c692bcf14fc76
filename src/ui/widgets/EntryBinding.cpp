#include "ui/widgets/EntryBinding.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ui/widgets/EntryLineEdit.h"
#include "ui/widgets/ErrorBoundary.h"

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

EntryBinding::EntryBinding(QLineEdit* edit, EntryBox& box, Shown shown, Commit commit,
                           KeptText kept)
    : QObject(edit),
      m_pEdit(edit),
      m_pEntry(dynamic_cast<EntryLineEdit*>(edit)),
      m_box(box),
      m_shown(shown),
      m_commit(commit),
      m_kept(std::move(kept)) {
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
    giveToBox(text.toStdString());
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
  if (m_bGiving) {
    return;  // the edit is being finished: its warning is open
  }
  const QPointer<EntryBinding> self(this);  // a warning's message box runs events while open
  if (editing()) {
    giveToBox(m_pEdit->text().toStdString());
  }
  if (self && m_kept) {
    // The box's own rule decides what the field takes; only what the box shows afterwards is
    // mended. The kept value goes through the box's change handler like any text, and the check
    // leaves it as it is.
    const std::string kept = m_kept();
    if (m_box.textRef() != kept) {
      giveToBox(kept);
    }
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

void EntryBinding::giveToBox(const std::string& text) {
  const QPointer<EntryBinding> self(this);
  m_bGiving = true;
  ErrorBoundary::guardHandler([&] { m_box.setText(text); });
  if (self) {
    m_bGiving = false;
  }
}

}  // namespace pachislot
