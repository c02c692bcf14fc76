// Binds a line edit (a text box, or the text part of an editable combo box) to the game's
// EntryBox behind it. What the player types goes to EntryBox::setText, which raises the box's
// change handler; what the game writes into the box (the entry check's rewrite, an empty box
// after its warning) comes back through the shown-callback (or through the owner's display, when
// the owner already shows the box itself) and is put into the line edit only when it differs. A
// text put in from code raises no edit signal, so nothing runs twice and the entry check's nested
// change ends after one level.
//
// Ownership: a child of the line edit; it clears a shown-callback it installed when it goes. The
// EntryBox must outlive it.
#pragma once

#include <QObject>

#include "entry/EntryBox.h"

class QLineEdit;

namespace pachislot {

class EntryBinding final : public QObject {
 public:
  // Who puts the box's text into the line edit: this binding, or the box's owner through its
  // display (the machine shows its rate and hazushi boxes through SlotPanelDisplay::showText1).
  enum class Shown { ByBinding, ByOwner };

  EntryBinding(QLineEdit* edit, EntryBox& box, Shown shown = Shown::ByBinding);
  ~EntryBinding() override;
  EntryBinding(const EntryBinding&) = delete;
  EntryBinding& operator=(const EntryBinding&) = delete;

 private:
  QLineEdit* m_pEdit;
  EntryBox& m_box;
  Shown m_shown;
};

}  // namespace pachislot
