/*
 * Marks the time during which the base class handles a key or input-method event, so that a
 * handler of the resulting text edit can ask typing() where the edit came from. It also passes on
 * a loss of focus, except for two reasons.
 */
#include "ui/widgets/EntryLineEdit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace pachislot {

namespace {

// Counts the typing events under way, also when the base class handles one inside another.
class TypingScope {
 public:
  explicit TypingScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~TypingScope() { --m_depth; }
  TypingScope(const TypingScope&) = delete;
  TypingScope& operator=(const TypingScope&) = delete;

 private:
  int& m_depth;
};

}  // namespace

EntryLineEdit::EntryLineEdit(const QString& text, QWidget* parent)
    : FittingLineEdit(text, parent) {}

void EntryLineEdit::keyPressEvent(QKeyEvent* event) {
  // The paste is handled before any TypingScope exists, so typing() does not count it.
  if (event->matches(QKeySequence::Paste)) {
    FittingLineEdit::keyPressEvent(event);  // a paste, though by the keyboard
    return;
  }
  const TypingScope scope(m_iTyping);
  FittingLineEdit::keyPressEvent(event);
}

void EntryLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const TypingScope scope(m_iTyping);
  FittingLineEdit::inputMethodEvent(event);
}

void EntryLineEdit::focusOutEvent(QFocusEvent* event) {
  // The base class finishes its own focus handling before the owner's handler runs.
  FittingLineEdit::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_onFocusLeft) {
    m_onFocusLeft();
  }
}

}  // namespace pachislot
