/*
 * Checks how a machine description turns into a linked chain of roles and into the names for the
 * log. A small two-role description, built afresh by one function, serves nearly all the tests:
 * they compare the chain's fields and counts with it, change single parts to probe equality, and
 * spoil one denominator to provoke an error. Denominators become counts out of 16384, so 256 gives
 * 64.
 */
#include "machine/MachineDescription.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "machine/StandardMachine.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumber.h"

namespace pachislot {
namespace {

using Row = std::array<double, kSettingCount>;
// A denominator of 0 stands for a role that is not drawn: its count comes out as 0, not as a
// division error.
constexpr Row kNever{0, 0, 0, 0, 0, 0};

// A second machine: a Big in the ordinary states, slightly likelier at the higher settings, and
// a bell that every state but the JAC game draws.
MachineDescription twoRoleMachine() {
  MachineDescription machine;
  machine.roles.push_back(
      {{{{256, 256, 256, 128, 128, 64}, {256, 256, 256, 128, 128, 64}, kNever, kNever}},
       kAttribBig,
       15,
       "７７７",
       "big"});
  machine.roles.push_back({{{{8, 8, 8, 8, 8, 8}, {4, 4, 4, 4, 4, 4}, {2, 2, 2, 2, 2, 2}, kNever}},
                           kAttribSmall,
                           8,
                           "ベル",
                           ""});
  machine.incValues = {256, 256, 256, 256, 256, 256};
  machine.decValues = {100, 100, 100, 100, 100, 100};
  machine.rules = kMachineRules;
  machine.bellPattern = "ベル";
  return machine;
}

TEST(MachineDescriptionTest, BuildsItsRolesInChainOrderWithTheirFieldsAndCounts) {
  // The description is a temporary that is gone after this statement, so the chain must not refer
  // back to it.
  const std::unique_ptr<Gain> head = twoRoleMachine().buildRoleChain();
  ASSERT_NE(head, nullptr);
  const Gain* big = head.get();
  const Gain* bell = big->m_pNext.get();
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(bell->m_pNext, nullptr);

  EXPECT_EQ(big->Pattern, "７７７");
  EXPECT_EQ(big->Attrib, kAttribBig);
  EXPECT_EQ(big->Medals, 15);
  EXPECT_EQ(bell->Pattern, "ベル");
  EXPECT_EQ(bell->Attrib, kAttribSmall);
  EXPECT_EQ(bell->Medals, 8);
  EXPECT_EQ(big->m_pOption, kNoOption);
  EXPECT_EQ(bell->m_pOption, kNoOption);

  struct Case {
    const Gain* role;
    int state;
    int level;
    int count;  // 16384 / denominator
  } cases[] = {
      {big, 0, 0, 64}, {big, 1, 2, 64},    {big, 0, 3, 128},   {big, 1, 5, 256},   {big, 2, 5, 0},
      {big, 3, 0, 0},  {bell, 0, 0, 2048}, {bell, 1, 4, 4096}, {bell, 2, 1, 8192}, {bell, 3, 5, 0},
  };
  // For example, the big role in state 1 at level 5 has denominator 64, and 16384 / 64 = 256.
  for (const Case& c : cases) {
    EXPECT_EQ(c.role->count(c.state, c.level), c.count)
        << c.role->Pattern << " state " << c.state << " level " << c.level;
  }
}

TEST(MachineDescriptionTest, EachChainIsTheCallersOwn) {
  const MachineDescription machine = twoRoleMachine();
  const std::unique_ptr<Gain> first = machine.buildRoleChain();
  const std::unique_ptr<Gain> second = machine.buildRoleChain();
  first->m_pOption = 1;  // as the machine's role list numbers the chain it registers
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->m_pOption, kNoOption);
  EXPECT_EQ(machine, twoRoleMachine());  // the description itself is unchanged
}

TEST(MachineDescriptionTest, NoRolesBuildNoChain) {
  EXPECT_EQ(MachineDescription{}.buildRoleChain(), nullptr);
}

TEST(MachineDescriptionTest, ADenominatorTooSmallForACountRaisesTheOverflowError) {
  MachineDescription machine = twoRoleMachine();
  // roles[1] is the bell; 65536 is beyond a 16-bit count's 32767, and the error comes from
  // building the chain, not from this assignment.
  machine.roles[1].odds[0][0] = 0.25;  // 65536 counts
  EXPECT_EQ(errorNumberOf([&] { machine.buildRoleChain(); }), kErrOverflow);
}

TEST(MachineDescriptionTest, TwoMachinesAreEqualOnlyWhenEveryPartIs) {
  const MachineDescription machine = twoRoleMachine();
  EXPECT_EQ(machine, twoRoleMachine());
  EXPECT_FALSE(machine == standardMachine());

  MachineDescription other = machine;
  other.decValues[5] = 104;
  EXPECT_FALSE(machine == other);
  // Starts again from the untouched machine, so that each comparison differs in one part only.
  other = machine;
  other.roles[0].odds[1][2] = 255;
  EXPECT_FALSE(machine == other);
  other = machine;
  other.rules.bigGames = 24;
  EXPECT_FALSE(machine == other);
  other = machine;
  other.bellPattern = "プラム";
  EXPECT_FALSE(machine == other);
}

TEST(MachineDescriptionTest, ARoleWithNoNameIsNamedByItsPlaceInTheLog) {
  // Index 0 means no role, so a role's name sits one past its chain index: the bell, at index 1
  // with an empty name, becomes role2.
  const std::vector<std::string> expected = {"none", "big", "role2"};
  EXPECT_EQ(twoRoleMachine().logNames(), expected);
}

}  // namespace
}  // namespace pachislot
