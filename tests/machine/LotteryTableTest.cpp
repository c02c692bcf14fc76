/*
 * Checks the flat lottery table against the role chain it is built from. One helper asks both the
 * same question for every count, state and setting and wants the same role back; a second helper
 * makes single roles with one denominator everywhere, which the later tests link with Add. The
 * last two tests cover when a table reports itself unusable.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "machine/Gain.h"
#include "machine/LotteryTable.h"
#include "machine/StandardMachine.h"

namespace pachislot {
namespace {

// Every 16-bit count, every state and every setting: the flat table answers as the chain does.
void expectSameAnswersAsTheChain(Gain& head) {
  const LotteryTable table(&head);
  ASSERT_TRUE(table.usable());
  for (int mode = 0; mode < kStateCount; ++mode) {
    for (int level = 0; level < kSettingCount; ++level) {
      // The loop variable is an int because an int16_t could never pass 32767, so the loop would
      // not end.
      for (int count = -32768; count <= 32767; ++count) {
        const auto c = static_cast<std::int16_t>(count);
        const Gain* expected = head.getGainByCount(c, static_cast<std::int16_t>(mode), level);
        // Compares pointers, so an equal-looking role elsewhere in the chain does not pass.
        ASSERT_EQ(table.lookup(c, mode, level), expected)
            << "state " << mode << " setting index " << level << " count " << count;
      }
    }
  }
}

std::unique_ptr<Gain> roleWithCounts(double denominator) {
  auto role = std::make_unique<Gain>();
  role->setProbs(ProbTable(kStateCount, std::vector<Value>(kSettingCount, Value{denominator})));
  return role;
}

TEST(LotteryTableTest, AnswersEveryCountAsTheMachinesChainDoes) {
  std::unique_ptr<Gain> head = standardMachine().buildRoleChain();
  expectSameAnswersAsTheChain(*head);
}

TEST(LotteryTableTest, AnswersAsAChainWhoseRolesFillAllCountsAndSkipsZeroRoles) {
  std::unique_ptr<Gain> head = roleWithCounts(2);  // 8192 counts
  head->Add(roleWithCounts(0));                    // never drawn
  head->Add(roleWithCounts(2));                    // the other 8192
  expectSameAnswersAsTheChain(*head);
}

TEST(LotteryTableTest, IsUnusableWithoutAChainOrWithANegativeCount) {
  EXPECT_FALSE(LotteryTable(nullptr).usable());
  std::unique_ptr<Gain> head = roleWithCounts(256);
  // 16384 / -512 gives -32 counts.
  head->Add(roleWithCounts(-512));
  EXPECT_FALSE(LotteryTable(head.get()).usable());
}

TEST(LotteryTableTest, IsUnusableWhenMoreRolesCanBeDrawnThanItHolds) {
  std::unique_ptr<Gain> head = roleWithCounts(16384);
  // Starts at 1 because the head already is one role; each role takes a single count, 16384 /
  // 16384.
  for (int i = 1; i < LotteryTable::kMaxRoles; ++i) head->Add(roleWithCounts(16384));
  EXPECT_TRUE(LotteryTable(head.get()).usable());
  head->Add(roleWithCounts(16384));
  EXPECT_FALSE(LotteryTable(head.get()).usable());
}

}  // namespace
}  // namespace pachislot
