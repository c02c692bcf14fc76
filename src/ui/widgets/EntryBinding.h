// Binds a line edit (a text box, or the text part of an editable combo box) to the game's
// EntryBox behind it.
//
// What the player does in the line edit reaches the box in one of two ways:
// - Commit::OnFinish (the number boxes; the line edit is an EntryLineEdit): typed keys stay in the
//   line edit until the edit is finished, by Enter, by the focus leaving the box for another
//   control, or by finishEdits() before a press of the game. Then the whole text goes to
//   EntryBox::setText at once, so that the entry check sees the whole number the player typed
//   (12.6, not 12 and then 12.). A paste or a drop goes to the box at once.
// - Commit::AtOnce (the exchange rate, which no check rewrites): every edit goes at once.
// What the game writes into the box (the check's rewrite, an empty box after its warning, a text
// from code) comes back through the shown-callback (or through the owner's display, when the owner
// already shows the box itself) and is put into the line edit only when it differs; it replaces
// an edit under way. A text put in from code raises no edit signal, so nothing runs twice and the
// entry check's nested change ends after one level.
//
// A number box may say what value the game keeps from it (its field: the limit, the rate, the
// hazushi games). The entry check leaves the field as it was for an empty box, a 0 or a number
// that its warning emptied; when the edit is finished (as above) the box is then given the field's
// value back, so that it shows the number the game goes by, never "" or "0" over another one.
//
// While an edit is under way the box keeps the text it had and the game the value it took from it:
// the game never takes a number the player is still typing; the auto-play timer finishes no edit.
//
// Ownership: a child of the line edit; it clears a shown-callback it installed when it goes. The
// EntryBox must outlive it. Threads: the GUI thread only; the focus leaving the box finishes the
// edit just after the focus change (queued), so that a warning never opens in the middle of one.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "entry/EntryBox.h"

class QLineEdit;

namespace pachislot {

class EntryLineEdit;

class EntryBinding final : public QObject {
 public:
  // Who puts the box's text into the line edit: this binding, or the box's owner through its
  // display (the machine shows its rate and hazushi boxes through SlotPanelDisplay::showText1).
  enum class Shown { ByBinding, ByOwner };
  // When an edit of the player's reaches the box (above).
  enum class Commit { OnFinish, AtOnce };

  // The text of the value the game keeps from the box; none for a box with no such value.
  using KeptText = std::function<std::string()>;

  // OnFinish needs an EntryLineEdit, to tell typing from a paste; std::logic_error otherwise.
  EntryBinding(QLineEdit* edit, EntryBox& box, Shown shown, Commit commit, KeptText kept = {});
  ~EntryBinding() override;
  EntryBinding(const EntryBinding&) = delete;
  EntryBinding& operator=(const EntryBinding&) = delete;

  // True while the line edit shows typed text that the box has not been given yet.
  bool editing() const;
  // Gives the box the text of an edit under way; its change handler runs (and may warn). Then a
  // box that holds another text than the value the game keeps is given that value.
  void finishEdit();
  // Finishes the edit under way in every box: a press of the game calls it before it runs, so
  // that the press never goes by a value hidden behind typed text.
  static void finishEdits();

 private:
  void giveToBox(const std::string& text);

  QLineEdit* m_pEdit;
  EntryLineEdit* m_pEntry;  // the same widget for OnFinish, else null
  EntryBox& m_box;
  Shown m_shown;
  Commit m_commit;
  KeptText m_kept;
  bool m_bGiving = false;  // the box's change handler runs (its warning may be open)
};

}  // namespace pachislot
