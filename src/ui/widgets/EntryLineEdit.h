// A text box that the player types numbers into. It tells typing (keys, an input method) from the
// other edits of its text (a paste, a drop), and tells its owner when the keyboard focus leaves it
// for another control of the window (Tab, a click elsewhere). The window losing the keyboard (the
// player turns to another window, a message box opens) and a popup of the box's own (its context
// menu) do not count as leaving: the edit is still under way. It fits its text as any box does
// (FittingLineEdit).
//
// Ownership: a widget like any other, owned by its parent; the focus-left handler is the owner's.
// Threads: the GUI thread only.
#pragma once

#include <functional>

#include "ui/widgets/FittingLineEdit.h"

namespace pachislot {

class EntryLineEdit final : public FittingLineEdit {
 public:
  explicit EntryLineEdit(const QString& text, QWidget* parent = nullptr);

  // True while a key or an input-method event is being handled, except a paste by the keyboard:
  // an edit of the text made then was typed.
  bool typing() const noexcept { return m_iTyping > 0; }

  // Called after the focus has left the box for another control.
  void setFocusLeftHandler(std::function<void()> handler) { m_onFocusLeft = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int m_iTyping = 0;
  std::function<void()> m_onFocusLeft;
};

}  // namespace pachislot
