/*
 * Stores and counts a text before calling back, so a handler that reads the box or its revision
 * already finds the new state.
 */
#include "entry/EntryBox.h"

#include <utility>

namespace pachislot {

EntryBox::EntryBox(ControlKind kind, std::string text) : m_kind(kind), m_sText(std::move(text)) {}

void EntryBox::setText(std::string_view text) {
  if (text == m_sText) return;  // an unchanged text raises nothing
  m_sText = text;
  ++m_uRevision;
  if (m_onShown) m_onShown(m_sText);
  if (m_onChange) m_onChange();
}

void EntryBox::assignText(std::string_view text) {
  // No comparison here: storing an equal text still raises the revision and shows it.
  m_sText = text;
  ++m_uRevision;
  if (m_onShown) m_onShown(m_sText);
}

}  // namespace pachislot
