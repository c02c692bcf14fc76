// A toolkit-free text box or combo box: it holds a text and a tag and raises its change handler
// when its text changes, inside the assignment, as the form run time does. The game's editable
// boxes are EntryBoxes; a widget shows one through the shown-callback and feeds typing back
// through setText (an echo of the same text raises nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "entry/EntryControl.h"

namespace pachislot {

class EntryBox final : public EntryControl {
 public:
  explicit EntryBox(ControlKind kind = ControlKind::TextBox, std::string text = {});

  ControlKind kind() const override { return m_kind; }
  std::string text() const override { return m_sText; }
  const std::string& textRef() const noexcept { return m_sText; }
  // Stores the text; when it differs from the old one, first calls the shown-callback, then the
  // change handler.
  void setText(std::string_view text) override;
  // Stores the text and shows it without raising the change handler (a list pick of a combo box
  // raises its click handler instead).
  void assignText(std::string_view text);
  // Counts the texts stored (the first at creation): a reader that keeps what it made of the text
  // compares this instead of the text.
  std::uint64_t revision() const noexcept { return m_uRevision; }
  std::string tag() const override { return m_sTag; }
  void setTag(std::string_view tag) override { m_sTag = tag; }

  void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
  void setShownCallback(std::function<void(const std::string&)> shown) {
    m_onShown = std::move(shown);
  }

 private:
  ControlKind m_kind;
  std::string m_sText;
  std::uint64_t m_uRevision = 1;
  std::string m_sTag;
  std::function<void()> m_onChange;
  std::function<void(const std::string&)> m_onShown;
};

}  // namespace pachislot
