/*
 * Covers Gain, one role in a linked chain that is searched to turn a drawn count into a role.
 * setProbs converts a table of denominators, indexed by state and setting, into counts out of
 * 16384, Add appends roles at the end of the chain, and getGainByCount walks from the role it is
 * called on, using up the drawn count role by role. The order of the Add calls therefore decides
 * which counts belong to which role. Failures are checked by error number, including what a failed
 * load leaves behind.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/Gain.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumber.h"

namespace pachislot {
namespace {

// Four rows of six equal denominators.
ProbTable uniformTable(double x) {
  return ProbTable(kStateCount, std::vector<Value>(kSettingCount, Value{x}));
}

// A role whose counts in state 0, setting 1 come from the denominator x, and 0 elsewhere.
std::unique_ptr<Gain> roleWithDenominator(double x, std::string pattern) {
  // A denominator of 0 gives a count of 0, so the role can be drawn only in state 0 at the first
  // setting. Index 0 stands for setting 1.
  ProbTable table = uniformTable(0);
  table[0][0] = x;
  auto role = std::make_unique<Gain>();
  role->setProbs(table);
  role->Pattern = std::move(pattern);
  return role;
}

// Three roles with counts 55, 33 and 68 in state 0 at setting 1.
struct ThreeRoles {
  // The head owns the whole chain and the other members are plain pointers into it. It must stay
  // declared before first, which is initialised from it.
  std::unique_ptr<Gain> head = roleWithDenominator(297.891, "first");
  Gain* first = head.get();
  Gain* second;
  Gain* third;
  ThreeRoles() {
    head->Add(roleWithDenominator(496.485, "second"));
    head->Add(roleWithDenominator(240.941, "third"));
    second = head->m_pNext.get();
    third = second->m_pNext.get();
  }
};

// Each count is 16384 divided by the denominator after its conversion to single precision, rounded
// with halves to even. 256 gives exactly 64, while 0.50001 gives about 32767.3 and so 32767, the
// largest count that fits in 16 bits. A denominator of 0 is not divided by but gives 0.
TEST(GainTest, DenominatorsBecomeCountsOutOf16384RoundedHalfToEven) {
  struct Case {
    Value x;
    int count;
  };
  const Case cases[] = {
      {297.891, 55},  // 16384 / 297.8909912109375 = 54.99998...
      {256.0, 64},
      {512.0, 32},
      {1.111, 14747},
      {0.0, 0},
      {7.298, 2245},
      {32768.0, 0},        // 0.5 halves to the even 0
      {98304.0 / 5.0, 1},  // 0.8333...
      {0.50001, 32767},
      {std::string("297.891"), 55},  // a text that is a number is read
      {std::string(" 256 "), 64},
  };
  for (const Case& c : cases) {
    Gain role;
    ProbTable table = uniformTable(0);
    table[2][4] = c.x;
    role.setProbs(table);
    EXPECT_EQ(role.count(2, 4), c.count) << c.count;
    // An entry other than the converted one must stay 0, which shows that state and setting are
    // not mixed up.
    EXPECT_EQ(role.count(0, 0), 0);
  }
}

TEST(GainTest, ASecondLoadReplacesTheWholeTable) {
  Gain role;
  role.setProbs(uniformTable(256));
  ProbTable second = uniformTable(0);
  // The one entry that is not 0 is the last in loading order, so the load has to run to its end to
  // pass.
  second[3][5] = 512.0;
  role.setProbs(second);
  for (int state = 0; state < kStateCount; ++state) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
      EXPECT_EQ(role.count(state, setting), state == 3 && setting == 5 ? 32 : 0);
    }
  }
}

// Where a load fails, the entries before the failing one have their new counts (32, from 512)
// and the rest keep the old ones (64, from 256).
TEST(GainTest, AFailedLoadKeepsTheEntriesConvertedBeforeTheError) {
  struct Case {
    const char* what;
    ProbTable table;
    int error;
    // This equals state times 6 plus setting of the failing entry: the text at state 2, setting
    // index 3 fails after 15 conversions.
    int convertedEntries;  // in loading order: state by state, setting by setting
  };
  ProbTable threeRows = uniformTable(512);
  // Sizes are not checked up front. The 18 entries of the three rows present are converted before
  // the missing fourth row raises the error.
  threeRows.pop_back();
  ProbTable shortRow = uniformTable(512);
  shortRow[1].resize(4);
  ProbTable text = uniformTable(512);
  text[2][3] = std::string("abc");
  ProbTable partlyNumber = uniformTable(512);
  // A leading number is not enough here: the whole text has to be a number.
  partlyNumber[0][1] = std::string("12abc");
  ProbTable tiny = uniformTable(512);
  // 16384 / 0.5 is 32768, one more than a signed 16-bit count can hold.
  tiny[1][5] = 0.5;
  ProbTable negativeTiny = uniformTable(512);
  // 16384 / -0.4 is -40960, below the lowest 16-bit value of -32768.
  negativeTiny[3][0] = -0.4;
  ProbTable beyondSingle = uniformTable(512);
  // The value fits a double but not a single, so the conversion fails before any division that
  // would have given a count of 0.
  beyondSingle[0][0] = 1e300;
  ProbTable empty;

  const Case cases[] = {
      {"three rows", threeRows, kErrSubscript, 18},
      {"a row of four", shortRow, kErrSubscript, 10},
      {"no rows", empty, kErrSubscript, 0},
      {"a text", text, kErrTypeMismatch, 15},
      {"a text with a leading number", partlyNumber, kErrTypeMismatch, 1},
      {"0.5, a quotient of 32768", tiny, kErrOverflow, 11},
      {"-0.4", negativeTiny, kErrOverflow, 18},
      {"beyond the single range", beyondSingle, kErrOverflow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Gain role;
    // Old and new counts must differ, 64 against 32, so that each entry shows which load wrote it.
    role.setProbs(uniformTable(256));
    EXPECT_EQ(errorNumberOf([&] { role.setProbs(c.table); }), c.error);
    int entry = 0;
    for (int state = 0; state < kStateCount; ++state) {
      for (int setting = 0; setting < kSettingCount; ++setting, ++entry) {
        EXPECT_EQ(role.count(state, setting), entry < c.convertedEntries ? 32 : 64)
            << state << "/" << setting;
      }
    }
  }
}

// A role is drawn when the remaining count is below its own; otherwise its count is subtracted and
// the walk goes on. 87 less 55 leaves 32, below the second role's 33, while 88 leaves 33 and then
// 0 for the third. The three counts add up to 156, so 156 and above draw nothing. A negative count
// falls to the first role that has a positive count.
TEST(GainTest, CountsFallOnTheRolesInChainOrder) {
  ThreeRoles chain;
  struct Case {
    int count;
    const Gain* role;
  };
  const Case cases[] = {
      {0, chain.first},  {54, chain.first},  {55, chain.second},    {87, chain.second},
      {88, chain.third}, {155, chain.third}, {156, nullptr},        {16383, nullptr},
      {32767, nullptr},  {-1, chain.first},  {-32768, chain.first},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chain.head->getGainByCount(static_cast<std::int16_t>(c.count), 0, 0), c.role)
        << c.count;
  }
  // In every other state and setting all three counts are 0: nothing is ever drawn there.
  for (int count : {-5, 0, 1, 155, 16383}) {
    EXPECT_EQ(chain.head->getGainByCount(static_cast<std::int16_t>(count), 1, 0), nullptr);
    EXPECT_EQ(chain.head->getGainByCount(static_cast<std::int16_t>(count), 0, 5), nullptr);
  }
}

// A count of 0 has to be skipped explicitly, because a negative drawn count would otherwise be
// below it and draw a role that can never come. The role between the second and the fourth takes
// nothing either, so 64 goes straight to the fourth.
TEST(GainTest, ARoleWithNoCountIsPassedOver) {
  auto head = roleWithDenominator(0, "never");
  head->Add(roleWithDenominator(256, "second"));  // 64 counts
  head->Add(roleWithDenominator(0, "never again"));
  head->Add(roleWithDenominator(512, "fourth"));  // 32 counts
  const Gain* second = head->m_pNext.get();
  const Gain* fourth = second->m_pNext->m_pNext.get();
  EXPECT_EQ(head->getGainByCount(0, 0, 0), second);
  EXPECT_EQ(head->getGainByCount(-7, 0, 0), second);
  EXPECT_EQ(head->getGainByCount(63, 0, 0), second);
  EXPECT_EQ(head->getGainByCount(64, 0, 0), fourth);
  EXPECT_EQ(head->getGainByCount(95, 0, 0), fourth);
  EXPECT_EQ(head->getGainByCount(96, 0, 0), nullptr);

  Gain alone;
  alone.setProbs(uniformTable(0));
  EXPECT_EQ(alone.getGainByCount(0, 0, 0), nullptr);
  EXPECT_EQ(alone.getGainByCount(-1, 3, 5), nullptr);
}

// The indexes are checked even though the drawn count of 0 would stop at the first role, and
// count() applies the same limits of 0 to 3 for the state and 0 to 5 for the setting.
TEST(GainTest, AStateOrSettingOutsideItsRangeIsASubscriptError) {
  ThreeRoles chain;
  struct Case {
    std::int16_t mode;
    int level;
  };
  const Case cases[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 6}, {32767, 0}, {2, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumberOf([&] { chain.head->getGainByCount(0, c.mode, c.level); }), kErrSubscript)
        << c.mode << "/" << c.level;
    // The last role of the chain checks as well.
    EXPECT_EQ(errorNumberOf([&] { chain.third->getGainByCount(0, c.mode, c.level); }),
              kErrSubscript);
    EXPECT_EQ(errorNumberOf([&] { chain.head->count(c.mode, c.level); }), kErrSubscript);
  }
}

TEST(GainTest, ANegativeCountThatWouldCarryTheWalkOutOf16BitsIsAnOverflow) {
  // Only a negative denominator gives a negative count; the walk then adds it back.
  auto head = roleWithDenominator(-256, "negative");  // -64 counts
  head->Add(roleWithDenominator(256, "second"));
  EXPECT_EQ(head->count(0, 0), -64);
  // -64 is not below -64, so subtracting the negative count brings the rest to 0, which the second
  // role takes.
  EXPECT_EQ(head->getGainByCount(-64, 0, 0), head->m_pNext.get());
  // Here the rest grows to 64, just past the second role's counts of 0 to 63.
  EXPECT_EQ(head->getGainByCount(0, 0, 0), nullptr);
  // 32767 + 64 is 32831, which no longer fits in 16 bits, so the walk raises an error instead of
  // wrapping to a negative count.
  EXPECT_EQ(errorNumberOf([&] { head->getGainByCount(32767, 0, 0); }), kErrOverflow);
}

TEST(GainTest, AddLinksRolesBehindTheLastOneInCallOrder) {
  Gain head;
  auto second = std::make_unique<Gain>();
  // The raw pointer is taken before the move, since afterwards the chain owns the role and the
  // local pointer is empty.
  Gain* secondRaw = second.get();
  head.Add(std::move(second));
  EXPECT_EQ(head.m_pNext.get(), secondRaw);

  auto third = std::make_unique<Gain>();
  Gain* thirdRaw = third.get();
  head.Add(std::move(third));
  // The head's own link must not move: the new role goes behind the last one, not directly behind
  // the head.
  EXPECT_EQ(head.m_pNext.get(), secondRaw);
  EXPECT_EQ(secondRaw->m_pNext.get(), thirdRaw);

  // A role that leads a chain brings the whole chain along.
  auto led = std::make_unique<Gain>();
  led->Pattern = "led";
  auto follower = std::make_unique<Gain>();
  follower->Pattern = "follower";
  led->Add(std::move(follower));
  head.Add(std::move(led));
  ASSERT_NE(thirdRaw->m_pNext, nullptr);
  EXPECT_EQ(thirdRaw->m_pNext->Pattern, "led");
  ASSERT_NE(thirdRaw->m_pNext->m_pNext, nullptr);
  EXPECT_EQ(thirdRaw->m_pNext->m_pNext->Pattern, "follower");
  EXPECT_EQ(thirdRaw->m_pNext->m_pNext->m_pNext, nullptr);
}

TEST(GainTest, SevenAddsOnTheHeadGiveAChainOfEightInCallOrder) {
  Gain head;
  head.Pattern = "0";
  for (int i = 1; i <= 7; ++i) {
    auto role = std::make_unique<Gain>();
    role->Pattern = std::to_string(i);
    head.Add(std::move(role));
  }
  std::string order;
  // Following the links from the head reads the roles in the order in which getGainByCount tries
  // them.
  for (const Gain* g = &head; g != nullptr; g = g->m_pNext.get()) order += g->Pattern;
  EXPECT_EQ(order, "01234567");
}

TEST(GainTest, AttributesHaveTheirDisplayNames) {
  const char* names[] = {"子役", "リプレイ", "REG", "BIG", "ボーナスイン", "Jac"};
  Gain role;
  // The code serves directly as an index into the names, so the order of this list is part of what
  // is checked, and codes outside 0 to 5 raise a subscript error.
  for (std::int16_t code = 0; code <= 5; ++code) {
    role.Attrib = code;
    EXPECT_EQ(role.getAttribString(), names[code]);
  }
  for (std::int16_t code : {std::int16_t{-1}, std::int16_t{6}, std::int16_t{32767}}) {
    role.Attrib = code;
    EXPECT_EQ(errorNumberOf([&] { role.getAttribString(); }), kErrSubscript) << code;
  }
}

// With every count at 0, a role that was never loaded cannot be drawn, so forgetting setProbs
// shows up as no result and not as a random role.
TEST(GainTest, ANewRoleHasNoCountsAndNoLinks) {
  Gain role;
  EXPECT_EQ(role.m_pNext, nullptr);
  EXPECT_EQ(role.m_pOption, kNoOption);
  EXPECT_EQ(role.Medals, 0);
  EXPECT_EQ(role.Attrib, kAttribSmall);
  EXPECT_TRUE(role.Pattern.empty());
  for (int state = 0; state < kStateCount; ++state) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
      EXPECT_EQ(role.count(state, setting), 0);
    }
  }
}

}  // namespace
}  // namespace pachislot
