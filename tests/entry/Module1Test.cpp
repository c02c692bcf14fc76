/*
 * Exercises CheckNumber, which reads a box's text as a number of a given kind and either writes
 * back the cleaned text or warns and empties the box. A write raises the box's change handler,
 * which usually runs the same check again, so the tests also follow the nesting and require it to
 * settle. Warnings go to a sink installed globally in Module1, which the fixture sets and clears
 * around each test. The last test covers vMax, which shares the module but none of that state.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entry/EntryBox.h"
#include "entry/EntryControl.h"
#include "entry/Module1.h"
#include "support/RecordingWarningSink.h"

namespace pachislot {
namespace {

using Module1::CheckNumber;

// A control that raises its change handler as the form run time does and counts how deeply the
// handler nests.
class FakeControl final : public EntryControl {
 public:
  FakeControl(ControlKind kind, std::string text, std::string tag)
      : m_kind(kind), m_text(std::move(text)), m_tag(std::move(tag)) {}

  ControlKind kind() const override { return m_kind; }
  std::string text() const override { return m_text; }
  void setText(std::string_view text) override {
    // An equal text raises nothing, and this is what ends the recursion when a handler checks the
    // box again and writes back the same text.
    if (text == m_text) return;
    m_text = text;
    ++changes;
    // The depth is raised before the handler runs, so a plain change counts as depth 1 and a
    // change made inside its handler as depth 2.
    ++m_depth;
    maxDepth = std::max(maxDepth, m_depth);
    if (onChange) onChange();
    --m_depth;
  }
  std::string tag() const override { return m_tag; }
  void setTag(std::string_view tag) override { m_tag = tag; }

  std::function<void()> onChange;
  int changes = 0;
  int maxDepth = 0;

 private:
  ControlKind m_kind;
  std::string m_text;
  std::string m_tag;
  int m_depth = 0;
};

using testing_support::RecordingWarningSink;

// Installs a recording sink for one test and takes it away again.
class CheckNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { Module1::setWarningSink(&m_sink); }
  // Module1 keeps a bare pointer to m_sink, so it must be cleared before the fixture and its sink
  // are destroyed.
  void TearDown() override { Module1::setWarningSink(nullptr); }
  RecordingWarningSink m_sink;
};

// The expected warnings are written out in full instead of being taken from Module1, so a changed
// character in the module's texts fails the comparison.
const std::string kWarn2 = "-32,768 \uFF5E 32,767 の範囲内でなければなりません";
const std::string kWarn3 = "-2,147,483,648 \uFF5E 2,147,483,647 の範囲内でなければなりません";
const std::string kWarn4 =
    "負の値は -3.402823E38 \uFF5E -1.401298E-45\u3001正の値は 1.401298E-45 \uFF5E 3.402823E38 "
    "の範囲内でなければなりません";
const std::string kWarn5 =
    "負の値は -1.79769313486232E308 \uFF5E -4.94065645841247E-324\u3001正の値は "
    "4.94065645841247E-324 \uFF5E 1.79769313486232E308\u3000の範囲内でなければなりません";

// For the integer kinds the leading number is read, its sign dropped and halves rounded to even:
// "12abc" gives 12, "2.5" gives 2, "3.5" gives 4 and "-7.5" gives 8. The range is applied to that
// result, so "32767.5" rounds to 32768 and is refused, and so is "-32768", although the warning
// text names it as the lower limit. An empty box is left alone without a warning.
TEST_F(CheckNumberTest, TheBoxIsHeldToTheRangeOfItsKindOrWarnedAndEmptied) {
  struct Case {
    std::int16_t kind;
    ControlKind control;
    const char* text;
    const char* tag;
    const char* expectedText;
    const char* expectedTag;
    std::optional<std::string> warning;
  };
  const ControlKind box = ControlKind::TextBox;
  // For the real kinds the Tag decides whether the text is rewritten. A value that differs from
  // the Tag's is written to both, as "-2" becomes 2 in each. With "1.5x" and a Tag of 1.5 the
  // values agree, so the text stays as typed, then fails as a number and is emptied, while the Tag
  // keeps 1.5. Single values are written with up to seven significant digits and doubles with up
  // to fifteen, hence 370.3333 and 333.333333333333.
  const Case cases[] = {
      // Kind 2, a 16-bit integer.
      {2, box, "", "", "", "", std::nullopt},
      {2, box, "0", "", "0", "", std::nullopt},
      {2, box, "abc", "", "0", "", std::nullopt},
      {2, box, "12abc", "", "12", "", std::nullopt},
      {2, box, " 7", "", "7", "", std::nullopt},
      {2, box, "-5", "", "5", "", std::nullopt},
      {2, box, "2.5", "", "2", "", std::nullopt},
      {2, box, "3.5", "", "4", "", std::nullopt},
      {2, box, "1e3", "", "1000", "", std::nullopt},
      {2, box, "32767", "", "32767", "", std::nullopt},
      {2, box, "32767.5", "", "", "", kWarn2},
      {2, box, "-32768", "", "", "", kWarn2},
      {2, box, "1e999", "", "", "", kWarn2},
      {2, ControlKind::ComboBox, "12abc", "", "12", "", std::nullopt},
      // Kind 3, a 32-bit integer.
      {3, box, "3000000000", "", "", "", kWarn3},
      {3, box, "-2147483648", "", "", "", kWarn3},
      {3, box, "2147483647", "", "2147483647", "", std::nullopt},
      {3, box, "-7.5", "", "8", "", std::nullopt},
      // Kind 4, a single real: the Tag holds the last value written.
      {4, box, "1.5", "", "1.5", "1.5", std::nullopt},
      {4, box, "1.5x", "1.5", "", "1.5", kWarn4},
      {4, box, "-2", "", "2", "2", std::nullopt},
      {4, box, "370.333333333", "", "370.3333", "370.3333", std::nullopt},
      {4, box, "abc", "", "", "", kWarn4},  // 0 as the Tag's 0: not rewritten, not a number
      {4, box, "1e39", "", "", "", kWarn4},
      {4, box, "2", "2", "2", "2", std::nullopt},
      // Kind 5, a double real.
      {5, box, "333.33333333333333", "", "333.333333333333", "333.333333333333", std::nullopt},
      {5, box, "-1e308", "", "1E+308", "1E+308", std::nullopt},
      {5, box, "1e309", "", "", "", kWarn5},
      {5, box, "2.5x", "2.5", "", "2.5", kWarn5},
      // Other kinds and other controls: nothing at all.
      {7, box, "abc", "", "abc", "", std::nullopt},
      {1, box, "-5", "", "-5", "", std::nullopt},
      {-2, box, "40000", "", "40000", "", std::nullopt},
      {2, ControlKind::Other, "abc", "", "abc", "", std::nullopt},
      {2, ControlKind::Other, "40000", "", "40000", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " text \"" + c.text + "\"");
    // The sink is shared by all rows of the table, so the warnings of the row before must go
    // first.
    m_sink.warnings.clear();
    FakeControl control(c.control, c.text, c.tag);
    // The callers' change handlers check the box again, as the game's boxes do.
    control.onChange = [&] { CheckNumber(control, c.kind); };
    CheckNumber(control, c.kind);
    EXPECT_EQ(control.text(), c.expectedText);
    EXPECT_EQ(control.tag(), c.expectedTag);
    EXPECT_LE(control.maxDepth, 1);  // the nested check ends after one level
    if (c.warning) {
      // Exactly one warning is expected even though emptying the box runs the check a second time.
      ASSERT_EQ(m_sink.warnings.size(), 1u);
      EXPECT_EQ(m_sink.warnings[0].message, *c.warning);
      EXPECT_EQ(m_sink.warnings[0].title, "オーバーフロー");
    } else {
      EXPECT_TRUE(m_sink.warnings.empty());
    }
  }
}

TEST_F(CheckNumberTest, TheWarningTextsUseTheFullWidthSigns) {
  // The tilde is U+FF5E with a blank each side; kind 5 alone has U+3000 before the range word.
  const std::string tilde = "\xEF\xBD\x9E";
  const std::string ideographicComma = "\xE3\x80\x81";
  const std::string fullWidthBlank = "\xE3\x80\x80";
  for (const std::string* w : {&kWarn2, &kWarn3, &kWarn4, &kWarn5}) {
    EXPECT_NE(w->find(" " + tilde + " "), std::string::npos);
  }
  EXPECT_NE(kWarn4.find(ideographicComma), std::string::npos);
  EXPECT_NE(kWarn4.find("3.402823E38 の範囲内"), std::string::npos);
  // Only kind 5 has the full-width blank, so kind 4 is checked for its absence to keep the two
  // texts from being made alike.
  EXPECT_EQ(kWarn4.find(fullWidthBlank), std::string::npos);
  EXPECT_NE(kWarn5.find("1.79769313486232E308" + fullWidthBlank + "の範囲内"), std::string::npos);

  // The checks above concern only the constants, so this one looks for the blank in a message that
  // CheckNumber really sends.
  FakeControl control(ControlKind::TextBox, "1e400", "");
  CheckNumber(control, Module1::kKindDouble);
  ASSERT_EQ(m_sink.warnings.size(), 1u);
  EXPECT_NE(m_sink.warnings[0].message.find(fullWidthBlank + "の範囲内"), std::string::npos);
}

TEST_F(CheckNumberTest, ANestedCheckFromTheChangeHandlerFindsTheTextUnchanged) {
  FakeControl control(ControlKind::TextBox, "12abc", "");
  int checks = 0;
  control.onChange = [&] {
    ++checks;
    CheckNumber(control, Module1::kKindInteger);
  };
  // The check is called directly here, so its rewrite to "12" is the first and only change and the
  // depth stays at 1.
  CheckNumber(control, Module1::kKindInteger);
  EXPECT_EQ(control.text(), "12");
  EXPECT_EQ(checks, 1);  // one change: the nested check rewrote nothing
  EXPECT_EQ(control.maxDepth, 1);

  // The warning empties the box once; the nested check of the empty box does nothing.
  control.setText("40000");
  checks = 0;
  control.maxDepth = 0;
  m_sink.warnings.clear();
  // The earlier 40000 has already been refused and emptied, so this text differs from the stored
  // one and raises the handler. Here the check runs inside the typing's own change, which adds one
  // level compared with the direct call above.
  control.setText("40001");
  EXPECT_EQ(control.text(), "");
  EXPECT_EQ(checks, 2);            // the typing and the emptying
  EXPECT_EQ(control.maxDepth, 2);  // the typing's handler, then the emptying inside it
  EXPECT_EQ(m_sink.warnings.size(), 1u);
}

TEST_F(CheckNumberTest, AnEntryBoxWithTheCheckInItsChangeHandlerSettlesOnTheCheckedText) {
  EntryBox box;
  std::vector<std::string> shown;
  box.setShownCallback([&](const std::string& text) { shown.push_back(text); });
  box.setChangeHandler([&] { CheckNumber(box, Module1::kKindInteger); });
  box.setText("-95.5");
  EXPECT_EQ(box.text(), "96");
  // The raw text is shown before the handler corrects it: the sign is dropped and 95.5 rounds to
  // the even 96. The check nested in that second write changes nothing, so no third text appears.
  EXPECT_EQ(shown, (std::vector<std::string>{"-95.5", "96"}));
  EXPECT_TRUE(m_sink.warnings.empty());
}

TEST(CheckNumberWithoutSinkTest, AWarningWithNoSinkStillEmptiesTheBox) {
  // This test does not use the fixture, so it clears the global sink itself and does not depend on
  // which test ran before.
  Module1::setWarningSink(nullptr);
  EXPECT_EQ(Module1::warningSink(), nullptr);
  FakeControl control(ControlKind::TextBox, "70000", "");
  CheckNumber(control, Module1::kKindInteger);
  EXPECT_EQ(control.text(), "");
}

TEST(VMaxTest, TheLargerOfTwoValuesAndTheSecondWhenEqual) {
  EXPECT_EQ(Module1::vMax<std::int16_t>(90, 75), 90);
  EXPECT_EQ(Module1::vMax<std::int16_t>(90, 95), 95);
  // Equal numbers cannot show which argument was returned, so the mark tells them apart. The type
  // offers only operator>, which means vMax may need no other comparison.
  struct Marked {
    int value;
    char mark;
    bool operator>(const Marked& other) const { return value > other.value; }
  };
  EXPECT_EQ(Module1::vMax(Marked{90, 'a'}, Marked{90, 'b'}).mark, 'b');
  EXPECT_EQ(Module1::vMax(Marked{91, 'a'}, Marked{90, 'b'}).mark, 'a');
}

}  // namespace
}  // namespace pachislot
