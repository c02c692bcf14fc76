// The one check of a play style's ranges: the skill-stop rate 1..100 and the hazushi games
// 1..32767 (none: the box unticked), the first field out of its range with what it must be, in
// the words every reader gives.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "machine/PlayStyle.h"

namespace pachislot {
namespace {

TEST(PlayStyleCheckTest, AStyleIsCheckedFieldByFieldAtTheEdgesOfItsRanges) {
  struct Case {
    PlayStyle style;
    std::optional<StyleField> fault;
  };
  const Case cases[] = {
      {{1, std::nullopt}, std::nullopt},
      {{100, std::nullopt}, std::nullopt},
      {{100, 1}, std::nullopt},
      {{80, 32767}, std::nullopt},
      {{0, std::nullopt}, StyleField::StopRate},
      {{101, std::nullopt}, StyleField::StopRate},
      {{-5, 20}, StyleField::StopRate},
      {{INT_MAX, std::nullopt}, StyleField::StopRate},
      {{100, 0}, StyleField::Hazushi},
      {{100, 32768}, StyleField::Hazushi},
      {{100, -1}, StyleField::Hazushi},
      {{0, 0}, StyleField::StopRate},  // the rate is told first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.style.stopRate << ", " << (c.style.hazushi ? *c.style.hazushi : -999));
    const std::optional<StyleFault> fault = checkPlayStyle(c.style);
    ASSERT_EQ(fault.has_value(), c.fault.has_value());
    if (fault) {
      EXPECT_EQ(fault->field, *c.fault);
    }
  }
}

TEST(PlayStyleCheckTest, TheFaultSaysWhatTheFieldMustBe) {
  EXPECT_EQ(checkPlayStyle({0, std::nullopt})->expected, "a whole number from 1 to 100");
  EXPECT_EQ(checkPlayStyle({100, 0})->expected, "a whole number from 1 to 32767");
  EXPECT_STREQ(styleFieldName(StyleField::StopRate), "the skill-stop rate");
  EXPECT_STREQ(styleFieldName(StyleField::Hazushi), "the hazushi games");
}

}  // namespace
}  // namespace pachislot
