// The little a numeric entry check needs of a control, without any window toolkit: what kind
// of control it is, its text and its tag. The desktop program adapts its widgets to this; the
// headless game and the tests use EntryBox.
#pragma once

#include <string>
#include <string_view>

namespace pachislot {

enum class ControlKind { TextBox, ComboBox, Other };

class EntryControl {
 public:
  virtual ~EntryControl() = default;

  virtual ControlKind kind() const = 0;
  virtual std::string text() const = 0;
  // Setting a different text raises the control's change handler inside the call; setting the
  // text it already holds raises nothing.
  virtual void setText(std::string_view text) = 0;
  virtual std::string tag() const = 0;
  virtual void setTag(std::string_view tag) = 0;
};

// Where the entry check shows its warning: a message with a title, a warning icon and an OK
// button. The call returns when the player has closed it.
class WarningSink {
 public:
  virtual ~WarningSink() = default;
  virtual void warn(std::string_view message, std::string_view title) = 0;
};

}  // namespace pachislot
