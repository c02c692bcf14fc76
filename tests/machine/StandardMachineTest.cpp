/*
 * Pins the standard machine to written-out figures: its roles in chain order, their counts out of
 * 16384 for each state and setting, the sums, the counter multipliers and the log names. Most
 * tests build a fresh chain, and several flatten it into a vector whose indexes match the expected
 * table. The same counts are checked in two ways, as numbers read per role and as the ranges that
 * a lookup answers for, so a mistake in either the odds or the order of roles shows up.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/Gain.h"
#include "machine/StandardMachine.h"

namespace pachislot {
namespace {

using Counts = std::array<std::array<int, kSettingCount>, kStateCount>;

// One role as the chain should hold it. Counts, not odds, are listed, so the conversion from
// denominator to count is covered too.
struct ExpectedRole {
  const char* pattern;
  std::int16_t attrib;
  std::int16_t medals;
  Counts counts;  // [state][setting index]
};

// A role with zero counts in a state takes no range there, and the next role starts where the
// previous one ended.
constexpr std::array<int, kSettingCount> kZero{0, 0, 0, 0, 0, 0};

// The machine's counts out of 16384 as the odds give them, role by role in chain order.
const ExpectedRole kExpected[] = {
    {"７７７",
     kAttribBig,
     15,
     {{{55, 57, 60, 64, 67, 68}, {55, 57, 60, 64, 67, 68}, kZero, kZero}}},
    {"ＢＡＲ",
     kAttribReg,
     10,
     {{{33, 38, 41, 42, 42, 49}, {33, 38, 41, 42, 42, 49}, kZero, kZero}}},
    {"プラム",
     kAttribSmall,
     10,
     {{{68, 68, 68, 68, 68, 68},
       {69, 69, 69, 69, 69, 69},
       {1600, 1600, 1600, 1600, 1600, 1600},
       kZero}}},
    {"ベル",
     kAttribSmall,
     8,
     {{{1778, 1778, 1778, 1778, 1778, 1778},
       {1926, 1926, 1926, 1926, 1926, 1926},
       {6100, 6100, 6499, 6499, 6999, 7471},
       kZero}}},
    {"チェリー",
     kAttribSmall,
     2,
     {{{136, 136, 136, 136, 136, 136},
       {1131, 1131, 1131, 1131, 1131, 1131},
       {32, 32, 32, 32, 32, 32},
       kZero}}},
    {"リプレイ",
     kAttribReplay,
     0,
     {{{2245, 2245, 2245, 2245, 2245, 2245}, {2245, 2245, 2245, 2245, 2245, 2245}, kZero, kZero}}},
    {"リプレイ", kAttribBonusIn, 4, {{kZero, kZero, {5000, 5000, 5000, 5000, 5000, 5000}, kZero}}},
    {"リプレイ",
     kAttribJac,
     15,
     {{kZero, kZero, kZero, {14747, 14747, 14747, 14747, 14747, 14747}}}},
};

// Per state: the sum of all counts and the counts that draw no role.
const Counts kExpectedSums{{{4315, 4322, 4328, 4333, 4336, 4344},
                            {5459, 5466, 5472, 5477, 5480, 5488},
                            {12732, 12732, 13131, 13131, 13631, 14103},
                            {14747, 14747, 14747, 14747, 14747, 14747}}};
// The remainder of 16384 after the sums above: state 0 at setting 1 has 16384 - 4315 = 12069.
const Counts kExpectedNoRole{{{12069, 12062, 12056, 12051, 12048, 12040},
                              {10925, 10918, 10912, 10907, 10904, 10896},
                              {3652, 3652, 3253, 3253, 2753, 2281},
                              {1637, 1637, 1637, 1637, 1637, 1637}}};

// Follows m_pNext from the head and collects the roles in lottery order. The pointers are
// borrowed, so the vector is valid only while the caller keeps the owning head alive.
std::vector<const Gain*> chainOf(const Gain& head) {
  std::vector<const Gain*> roles;
  for (const Gain* g = &head; g != nullptr; g = g->m_pNext.get()) roles.push_back(g);
  return roles;
}

TEST(StandardMachineTest, TheChainHoldsTheEightRolesInLotteryOrderWithTheirFields) {
  const std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  ASSERT_NE(head, nullptr);
  const std::vector<const Gain*> roles = chainOf(*head);
  // Stops here on a wrong length, as the loop below indexes kExpected by the chain's position.
  ASSERT_EQ(roles.size(), std::size(kExpected));
  for (std::size_t i = 0; i < roles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(roles[i]->Pattern, kExpected[i].pattern);
    EXPECT_EQ(roles[i]->Attrib, kExpected[i].attrib);
    EXPECT_EQ(roles[i]->Medals, kExpected[i].medals);
    EXPECT_EQ(roles[i]->m_pOption, kNoOption);
  }
}

TEST(StandardMachineTest, TheOddsGiveTheMachinesWholeTableOfCounts) {
  const std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  const std::vector<const Gain*> roles = chainOf(*head);
  ASSERT_EQ(roles.size(), std::size(kExpected));
  for (std::size_t i = 0; i < roles.size(); ++i) {
    for (int state = 0; state < kStateCount; ++state) {
      for (int setting = 0; setting < kSettingCount; ++setting) {
        EXPECT_EQ(roles[i]->count(state, setting), kExpected[i].counts[state][setting])
            << kExpected[i].pattern << " attrib " << kExpected[i].attrib << " state " << state
            << " setting " << setting + 1;
      }
    }
  }
}

TEST(StandardMachineTest, EveryStateAndSettingSumsToTheListedTotalAndLeavesTheRestToNoRole) {
  const std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  for (int state = 0; state < kStateCount; ++state) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
      int sum = 0;
      // For state 2 at setting 1 the sum is 1600 + 6100 + 32 + 5000 = 12732, the other roles
      // adding 0.
      for (const Gain* g : chainOf(*head)) sum += g->count(state, setting);
      EXPECT_EQ(sum, kExpectedSums[state][setting]) << state << "/" << setting + 1;
      EXPECT_EQ(16384 - sum, kExpectedNoRole[state][setting]) << state << "/" << setting + 1;
      // The lookup agrees: the last count of the sum draws a role, the sum itself draws none.
      EXPECT_NE(head->getGainByCount(static_cast<std::int16_t>(sum - 1),
                                     static_cast<std::int16_t>(state), setting),
                nullptr);
      EXPECT_EQ(head->getGainByCount(static_cast<std::int16_t>(sum),
                                     static_cast<std::int16_t>(state), setting),
                nullptr);
    }
  }
}

// Which role a count falls on, named by its position in the chain (-1 for no role).
constexpr int kNone = -1;
// These must follow the order of kExpected, because they index the vector made from the chain.
constexpr int kSeven = 0, kBar = 1, kPlum = 2, kBell = 3, kCherry = 4, kReplay = 5, kBonusIn = 6,
              kJac = 7;

TEST(StandardMachineTest, CountsFallOnTheRolesOfTheirRanges) {
  // Both ends are inclusive. The setting is 1-based here and is lowered by one for the lookup.
  struct Range {
    int state;
    int setting;  // 1..6
    int first;
    int last;
    int role;
  };
  // Within a state and setting, a role's range starts right after the previous role's and is as
  // long as its count. In state 0 at setting 1 the counts 55, 33 and 68 give 0-54, 55-87 and
  // 88-155. In state 2 the seven and the bar have no counts, so the plum starts at 0.
  const Range ranges[] = {
      // State 0, setting 1.
      {0, 1, 0, 54, kSeven},
      {0, 1, 55, 87, kBar},
      {0, 1, 88, 155, kPlum},
      {0, 1, 156, 1933, kBell},
      {0, 1, 1934, 2069, kCherry},
      {0, 1, 2070, 4314, kReplay},
      {0, 1, 4315, 16383, kNone},
      // State 0, setting 6.
      {0, 6, 0, 67, kSeven},
      {0, 6, 68, 116, kBar},
      {0, 6, 117, 184, kPlum},
      {0, 6, 185, 1962, kBell},
      {0, 6, 1963, 2098, kCherry},
      {0, 6, 2099, 4343, kReplay},
      {0, 6, 4344, 16383, kNone},
      // State 1, setting 1.
      {1, 1, 0, 54, kSeven},
      {1, 1, 55, 87, kBar},
      {1, 1, 88, 156, kPlum},
      {1, 1, 157, 2082, kBell},
      {1, 1, 2083, 3213, kCherry},
      {1, 1, 3214, 5458, kReplay},
      {1, 1, 5459, 16383, kNone},
      // State 2, settings 1 and 6.
      {2, 1, 0, 1599, kPlum},
      {2, 1, 1600, 7699, kBell},
      {2, 1, 7700, 7731, kCherry},
      {2, 1, 7732, 12731, kBonusIn},
      {2, 1, 12732, 16383, kNone},
      {2, 6, 0, 1599, kPlum},
      {2, 6, 1600, 9070, kBell},
      {2, 6, 9071, 9102, kCherry},
      {2, 6, 9103, 14102, kBonusIn},
      {2, 6, 14103, 16383, kNone},
      // State 3, every setting.
      {3, 1, 0, 14746, kJac},
      {3, 1, 14747, 16383, kNone},
      {3, 2, 0, 14746, kJac},
      {3, 3, 14747, 16383, kNone},
      {3, 4, 0, 14746, kJac},
      {3, 5, 14747, 16383, kNone},
      {3, 6, 0, 14746, kJac},
      {3, 6, 14747, 16383, kNone},
  };
  const std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  const std::vector<const Gain*> roles = chainOf(*head);
  for (const Range& r : ranges) {
    // kNone is -1 and has to be turned into a null pointer before the index is used, since the
    // cast to size_t would make it huge.
    const Gain* expected = r.role == kNone ? nullptr : roles[static_cast<std::size_t>(r.role)];
    // Every count of the range, so both ends and everything between are checked.
    for (int count = r.first; count <= r.last; ++count) {
      // Stops at the first wrong count, which avoids thousands of repeated failures for one
      // shifted range.
      ASSERT_EQ(head->getGainByCount(static_cast<std::int16_t>(count),
                                     static_cast<std::int16_t>(r.state), r.setting - 1),
                expected)
          << "state " << r.state << " setting " << r.setting << " count " << count;
    }
  }
}

// Goes by Attrib since the bonus-in role, which can be drawn here, shares the pattern リプレイ with
// the plain replay and the JAC role.
TEST(StandardMachineTest, NoBonusOrPlainReplayIsEverDrawnInTheBigSmallRoleGame) {
  const std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  for (int setting = 0; setting < kSettingCount; ++setting) {
    for (int count = 0; count < 16384; ++count) {
      const Gain* g = head->getGainByCount(static_cast<std::int16_t>(count), 2, setting);
      if (g == nullptr) continue;
      ASSERT_NE(g->Attrib, kAttribBig);
      ASSERT_NE(g->Attrib, kAttribReg);
      ASSERT_NE(g->Attrib, kAttribReplay);
      ASSERT_NE(g->Attrib, kAttribJac);
    }
  }
}

TEST(StandardMachineTest, TheCounterMultipliersFollowTheSettings) {
  // The parentheses around the array keep the commas in its braces from being read as further
  // macro arguments.
  EXPECT_EQ(standardMachine().incValues,
            (std::array<double, kSettingCount>{256, 256, 256, 256, 256, 256}));
  EXPECT_EQ(standardMachine().decValues,
            (std::array<double, kSettingCount>{98, 98, 98, 98, 101, 104}));
}

TEST(StandardMachineTest, IsOneValueWithTheCompiledRulesAndTheBell) {
  const MachineDescription& machine = standardMachine();
  EXPECT_EQ(&standardMachine(), &machine);  // built once
  EXPECT_EQ(machine.rules, kMachineRules);
  EXPECT_EQ(machine.bellPattern, "ベル");
  ASSERT_EQ(machine.roles.size(), std::size(kExpected));
  // The bell is the fourth role of the chain, the small role paying 8.
  EXPECT_EQ(machine.roles[3].pattern, machine.bellPattern);
  EXPECT_EQ(machine.roles[3].medals, 8);
}

TEST(StandardMachineTest, TheGameLogNamesTheRolesByTheirButtons) {
  // Index 0 is for no role, so a name sits one past its chain index: the bell, at 3 in the chain,
  // is at 4 here. The three roles that share the pattern リプレイ get separate names: replay, bonus_in
  // and jac.
  const std::vector<std::string> expected = {"none",   "big",    "reg",      "plum", "bell",
                                             "cherry", "replay", "bonus_in", "jac"};
  EXPECT_EQ(standardMachine().logNames(), expected);
}

}  // namespace
}  // namespace pachislot
