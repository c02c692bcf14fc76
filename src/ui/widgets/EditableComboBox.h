// An editable combo box: a text part that the player types into (a FittingLineEdit) and a list of
// entries to pick from. Typing completes no text and adds no entry. The list's current entry
// follows the text: the entry of that text, or none for a text that is no entry (the list then
// opens with nothing highlighted, and Down picks the first entry). Following the text never
// rewrites the text part, so what the player typed keeps its undo history: a QComboBox puts the
// text of its current row into its text part whenever the two differ, which clears the history.
// A pick from the list or by the arrow keys replaces the text, as in any combo box.
//
// Underneath, the combo box has one row more than entries: row 0, hidden from the list and never
// picked, stands for a text that is no entry and reads as the text part's own text. Callers use
// listIndex(), entryCount() and entryText(), not the combo box's own rows.
//
// Ownership: a widget like any other, owned by its parent; it owns its text part and its rows.
// The pick handler is the owner's. Threads: the GUI thread only.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

namespace pachislot {

class FittingLineEdit;

class EditableComboBox final : public QComboBox {
 public:
  explicit EditableComboBox(const QStringList& entries, QWidget* parent = nullptr);

  FittingLineEdit* textPart() const { return m_pText; }
  // The entry whose text is the text part's, or -1.
  int listIndex() const { return currentIndex() - 1; }
  int entryCount() const { return static_cast<int>(m_entries.size()); }
  QString entryText(int listIndex) const { return m_entries.value(listIndex); }

  // Called with the entry's index when the player picks an entry, from the list or by the keys.
  void setPickHandler(std::function<void(int)> handler) { m_onPick = std::move(handler); }

 private:
  void followText();

  QStringList m_entries;
  FittingLineEdit* m_pText;
  std::function<void(int)> m_onPick;
};

}  // namespace pachislot
