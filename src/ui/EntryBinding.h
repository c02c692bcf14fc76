// Binds a line edit (a text box, or the text part of an editable combo box) to the game's
// EntryBox behind it. What the player types goes to EntryBox::setText, which raises the box's
// change handler; what the game writes into the box (the entry check's rewrite, an empty box
// after its warning) comes back through the shown-callback and is put into the line edit only
// when it differs. A text put in from code raises no edit signal, so nothing runs twice and the
// entry check's nested change ends after one level.
//
// Ownership: a child of the line edit; it clears the shown-callback when it goes. The EntryBox
// must outlive it.
#pragma once

#include <QObject>

#include "player/EntryBox.h"

class QLineEdit;

namespace pachislot {

class EntryBinding final : public QObject {
 public:
  EntryBinding(QLineEdit* edit, EntryBox& box);
  ~EntryBinding() override;
  EntryBinding(const EntryBinding&) = delete;
  EntryBinding& operator=(const EntryBinding&) = delete;

 private:
  QLineEdit* m_pEdit;
  EntryBox& m_box;
};

}  // namespace pachislot
