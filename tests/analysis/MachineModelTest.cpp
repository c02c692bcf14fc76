/*
 * Checks that buildModel turns a role chain and its multipliers into the exact chances of the real
 * draw. countChance is tested by itself first; then every generator value is put through
 * LotteryTable and the tally compared with the model, state by state. The remaining tests fix the
 * standard machine's figures and the inputs that buildModel must refuse with an error.
 */
#include "analysis/MachineModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/AnalysisTestSupport.h"
#include "machine/LotteryTable.h"
#include "machine/StandardMachine.h"
#include "runtime/Random.h"

namespace pachislot::analysis {
namespace {

using testing::chainOf;
using testing::MadeUpRole;

constexpr double kGrid = 16777216.0;  // 2^24 generator values

// The generator's grid has 1024 values a count, and a value halfway between two counts rounds to
// the even one. An even count so gains both its edges and has 1025 values, an odd one loses both
// and has 1023. Over a range these cancel in pairs: 0 to 54 holds 28 even and 27 odd counts, one
// value more, while 55 to 87 holds 17 odd and 16 even, one less.
TEST(MachineModelTest, EvenCountsWeighOneValueMoreAndOddCountsOneLess) {
  struct Case {
    std::int32_t first, last;
    double values;  // generator values that land in first .. last - 1
  } cases[] = {
      {0, 0, 0},
      {0, 1, 1025},
      {1, 2, 1023},
      {0, 2, 2048},
      {0, 55, 55 * 1024 + 1},
      {55, 88, 33 * 1024 - 1},
      {16383, 16384, 1023},
      {0, 16384, kGrid},
  };
  for (const Case& c : cases) {
    // Exact comparison is sound: a whole number up to 2^24 divided by a power of two has no
    // rounding error in a double.
    EXPECT_EQ(countChance(c.first, c.last, kMachineRules), c.values / kGrid)
        << c.first << ".." << c.last;
  }
}

// How many of the 2^24 generator values make the game's draw, carried from `last`, fall on each
// role of the chain (and, last, on none) in a state and setting.
std::vector<std::int64_t> drawsOfTheGame(const Gain& head, int state, int level, int last) {
  const LotteryTable table(&head);
  std::vector<const Gain*> roles;
  for (const Gain* role = &head; role != nullptr; role = role->m_pNext.get()) roles.push_back(role);
  std::vector<std::int64_t> seen(roles.size() + 1, 0);
  // All 2^24 values are run, not a sample, so the tally is the exact share and can be compared
  // without a tolerance.
  for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) {
    // The carry is a whole number, so it only moves the grid round the 16384 counts, and each role
    // should keep its number of hits.
    const double x = static_cast<double>(UniformRandom::fromBits(bits)) * 16384.0 + last;
    // nearbyint rounds halves to even in the default rounding mode, which is where the odd and
    // even counts come to differ. The mask wraps the top: 16383.5 rounds to 16384 and becomes
    // count 0.
    const auto count =
        static_cast<std::int16_t>(static_cast<std::int32_t>(std::nearbyint(x)) & 16383);
    const Gain* drawn = table.lookup(count, state, level);
    // Starts at the extra last slot, so a draw that matches no role of the chain is tallied as
    // none.
    std::size_t i = roles.size();
    for (std::size_t r = 0; r < roles.size(); ++r) {
      if (roles[r] == drawn) i = r;
    }
    ++seen[i];
  }
  return seen;
}

TEST(MachineModelTest, ARolesChanceIsTheShareOfGeneratorValuesWhoseDrawFallsOnItWhateverTheCarry) {
  const std::unique_ptr<Gain> chain = standardMachine().buildRoleChain();
  struct Case {
    int state, level, last;
  } cases[] = {{0, 0, 0}, {1, 5, 1}, {2, 2, 16383}, {3, 0, 7}};
  // The model is built without the carry, so agreement at carries 0, 1, 7 and 16383 shows that it
  // does not matter.
  for (const Case& c : cases) {
    const MachineModel model = testing::modelOf(chain.get(), c.level);
    const std::vector<std::int64_t> seen = drawsOfTheGame(*chain, c.state, c.level, c.last);
    // The model lists only the roles that can be drawn in the state, in chain order.
    std::size_t listed = 0;
    std::size_t index = 0;
    for (const Gain* role = chain.get(); role != nullptr; role = role->m_pNext.get(), ++index) {
      // A role with no hits must be missing from the model, so listed moves on only for roles that
      // were drawn. The ASSERT below catches a model that lists too few, the check after the loop
      // one that lists too many.
      if (seen[index] == 0) continue;
      ASSERT_LT(listed, model.roles[static_cast<std::size_t>(c.state)].size());
      const RoleChance& chance = model.roles[static_cast<std::size_t>(c.state)][listed++];
      EXPECT_EQ(chance.attrib, role->Attrib);
      EXPECT_EQ(chance.medals, role->Medals);
      EXPECT_EQ(chance.chance, static_cast<double>(seen[index]) / kGrid)
          << "state " << c.state << " level " << c.level << " role " << role->Pattern;
    }
    EXPECT_EQ(listed, model.roles[static_cast<std::size_t>(c.state)].size());
  }
}

TEST(MachineModelTest, TheMachineKeepsItsBellItsBonusRolesAndItsMultipliers) {
  const std::unique_ptr<Gain> chain = standardMachine().buildRoleChain();
  const MachineModel low = testing::modelOf(chain.get(), 0);
  const MachineModel top = testing::modelOf(chain.get(), 5);
  EXPECT_EQ(low.incValue, 256);
  // A bet of 3 medals takes 3 * 98 = 294 off the counter at setting 1 and 3 * 104 = 312 at setting
  // 6, while a payout of 15 adds 15 * 256 = 3840.
  EXPECT_EQ(low.decValue, 98);
  EXPECT_EQ(top.decValue, 104);
  EXPECT_EQ(low.bigMedals, 15);
  EXPECT_EQ(low.regMedals, 10);
  int bells = 0;
  for (const auto& state : low.roles) {
    for (const RoleChance& role : state) bells += role.bell ? 1 : 0;
  }
  EXPECT_EQ(bells, 3);  // the bell can be drawn in the low, high and Big small-role states
  // A Big small-role game draws the bell at setting 6 with 7471 of 16384 counts, from count
  // 1600 on: an even start and an odd length, so one even count more than odd ones.
  const RoleChance& bell = top.roles[2][1];
  // The index 1 counts only the roles that can be drawn in this state, so it is not the bell's
  // place in the whole chain.
  EXPECT_TRUE(bell.bell);
  EXPECT_EQ(bell.chance, (7471 * 1024.0 + 1.0) / kGrid);
}

TEST(MachineModelTest, WhatTheAnalysisCannotModelComesBackAsAnError) {
  const std::vector<double> six(6, 256.0);
  // One entry short of the six settings; level 0 could still be read from it, so the length itself
  // has to be checked.
  const std::vector<double> five(5, 256.0);
  // Chosen to pass 32767 once multiplied: a bet of 3 gives 60000 and a payout of 15 gives 300000.
  // One medal would give 20000 and still fit, which is why the payout case uses a role of 15.
  const std::vector<double> huge(6, 20000.0);
  struct Case {
    const char* what;
    std::unique_ptr<Gain> chain;
    std::vector<double> inc, dec;
    int level;
  };
  std::vector<Case> cases;
  // The four numbers are a role's counts in the low, high, Big small-role and JAC states, in that
  // order, so 100 in the first place puts the bonus-in in the low state.
  cases.push_back({"a bonus-in drawn in the low state",
                   chainOf({{kAttribBonusIn, 4, {100, 0, 0, 0}}}), six, six, 0});
  cases.push_back({"a BIG drawn in a Big small-role game",
                   chainOf({{kAttribBig, 15, {0, 0, 100, 0}}}), six, six, 0});
  cases.push_back(
      {"a replay drawn in a JAC game", chainOf({{kAttribReplay, 0, {0, 0, 0, 100}}}), six, six, 0});
  cases.push_back(
      {"a negative payout", chainOf({{kAttribSmall, -1, {100, 100, 0, 0}}}), six, six, 0});
  cases.push_back(
      {"a negative count", chainOf({{kAttribSmall, 1, {-100, 100, 0, 0}}}), six, six, 0});
  // Levels run from 0 to 5, which makes 6 the first one past the end.
  cases.push_back(
      {"a setting index of 6", chainOf({{kAttribSmall, 1, {100, 100, 0, 0}}}), six, six, 6});
  cases.push_back(
      {"a short multiplier table", chainOf({{kAttribSmall, 1, {100, 100, 0, 0}}}), five, six, 0});
  cases.push_back({"a bet too large for 16 bits", chainOf({{kAttribSmall, 1, {100, 100, 0, 0}}}),
                   six, huge, 0});
  cases.push_back({"a payout too large for 16 bits",
                   chainOf({{kAttribSmall, 15, {100, 100, 0, 0}}}), huge, six, 0});
  for (const Case& c : cases) {
    const ModelOutcome outcome =
        buildModel(c.chain.get(), c.inc, c.dec, c.level, kMachineRules, "ベル");
    EXPECT_TRUE(outcome.error.has_value()) << c.what;
  }
}

}  // namespace
}  // namespace pachislot::analysis
