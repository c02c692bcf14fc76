/*
 * Pins down what each way of writing to an EntryBox sets off. setText stores a differing text,
 * calls the shown callback and then the change handler before it returns, while assignText calls
 * only the shown callback and setTag leaves the change handler alone. Handlers may write to the
 * box again, and the recursion ends once the text no longer changes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/EntryBox.h"

namespace pachislot {
namespace {

TEST(EntryBoxTest, ANewTextIsShownAndThenRaisesTheChangeHandlerInsideTheAssignment) {
  EntryBox box(ControlKind::TextBox, "6000");
  std::vector<std::string> events;
  box.setShownCallback([&](const std::string& shown) { events.push_back("shown " + shown); });
  // The handler reads the box itself, so the recorded event also proves that the new text is
  // stored before the handler runs.
  box.setChangeHandler([&] { events.push_back("change " + box.text()); });

  box.setText("6000");  // the text it already holds
  EXPECT_TRUE(events.empty());

  box.setText("100");
  EXPECT_EQ(events, (std::vector<std::string>{"shown 100", "change 100"}));
  EXPECT_EQ(box.textRef(), "100");

  events.clear();
  box.setText("");
  EXPECT_EQ(events, (std::vector<std::string>{"shown ", "change "}));
}

TEST(EntryBoxTest, AssigningATextShowsItWithoutRaisingTheChangeHandler) {
  EntryBox box(ControlKind::ComboBox);
  int changes = 0;
  std::string shown = "none";
  box.setShownCallback([&](const std::string& text) { shown = text; });
  box.setChangeHandler([&] { ++changes; });
  box.assignText("3");
  EXPECT_EQ(box.text(), "3");
  EXPECT_EQ(shown, "3");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(box.kind(), ControlKind::ComboBox);
}

TEST(EntryBoxTest, TheTagIsPlainStorage) {
  EntryBox box;
  int changes = 0;
  box.setChangeHandler([&] { ++changes; });
  EXPECT_EQ(box.kind(), ControlKind::TextBox);
  EXPECT_EQ(box.tag(), "");
  box.setTag("1.5");
  EXPECT_EQ(box.tag(), "1.5");
  EXPECT_EQ(changes, 0);
}

TEST(EntryBoxTest, AChangeHandlerMaySetTheTextAgain) {
  EntryBox box(ControlKind::TextBox, "a");
  int changes = 0;
  box.setChangeHandler([&] {
    ++changes;
    box.setText("b");  // the second round finds "b" unchanged and stops
  });
  box.setText("c");
  EXPECT_EQ(box.text(), "b");
  // Setting "c" raises the first change, and the handler's "b" raises the second from inside it.
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace pachislot
