// Conformance over many games with the machine's own generator at fixed seeds: every role is
// drawn at its count out of 16384 in every state, the stop percent is uniform, and long play
// keeps every bonus within its limits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "slot/SlotInf.h"

namespace pachislot::testing_support {
namespace {

// Upper 1 % points of the chi-square distribution by degrees of freedom.
double chiSquare99(int degreesOfFreedom) {
  static constexpr std::array<double, 11> kTable{0,      6.635,  9.210,  11.345, 13.277, 15.086,
                                                 16.812, 18.475, 20.090, 21.666, 23.209};
  if (degreesOfFreedom == 99) return 134.642;
  return kTable.at(static_cast<std::size_t>(degreesOfFreedom));
}

struct FrequencyCase {
  std::int16_t state;
  int setting;  // 1..6
};

std::string caseName(const ::testing::TestParamInfo<FrequencyCase>& info) {
  return "State" + std::to_string(info.param.state) + "Setting" +
         std::to_string(info.param.setting);
}

class DrawFrequencyTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(DrawFrequencyTest, EveryRoleIsDrawnAtItsCountOutOf16384) {
  const FrequencyCase c = GetParam();
  SlotInf slot;
  slot.setGain(standardMachine().buildRoleChain());
  slot.selectCombo1(c.setting - 1);
  slot.random().seed(0x5107u + static_cast<std::uint64_t>(c.state * 10 + c.setting));

  // Category 0 is "no role", category i the role with button Option1(i).
  std::vector<double> probability{1.0};
  for (const Gain* role = slot.gainTop(); role != nullptr; role = role->m_pNext.get()) {
    const double p = role->count(c.state, slot.level()) / 16384.0;
    probability.push_back(p);
    probability[0] -= p;
  }
  std::vector<long> observed(probability.size(), 0);
  constexpr long kDraws = 200000;
  for (long n = 0; n < kDraws; ++n) {
    slot.nowMode = c.state;  // the draw press reads the state only
    slot.Command1_Click(1);
    const Gain* drawn = slot.nowGain();
    ++observed[drawn == nullptr ? 0u : static_cast<std::size_t>(drawn->m_pOption)];
  }

  double chi2 = 0;
  int categories = 0;
  for (std::size_t i = 0; i < probability.size(); ++i) {
    if (probability[i] <= 0) {
      EXPECT_EQ(observed[i], 0) << "category " << i << " is never drawn in this state";
      continue;
    }
    const double expected = probability[i] * kDraws;
    chi2 += (observed[i] - expected) * (observed[i] - expected) / expected;
    ++categories;
  }
  ASSERT_GE(categories, 2);
  EXPECT_LT(chi2, chiSquare99(categories - 1));
}

INSTANTIATE_TEST_SUITE_P(AllStates, DrawFrequencyTest,
                         ::testing::Values(FrequencyCase{0, 1}, FrequencyCase{1, 1},
                                           FrequencyCase{2, 1}, FrequencyCase{3, 1},
                                           FrequencyCase{0, 6}, FrequencyCase{1, 6},
                                           FrequencyCase{2, 6}, FrequencyCase{3, 6}),
                         caseName);

TEST(StopPercentTest, PercentIsUniformOverZeroTo99) {
  SlotInf slot;
  slot.random().seed(0x9e3779b9u);
  std::array<long, 100> observed{};
  constexpr long kStops = 1000000;
  for (long n = 0; n < kStops; ++n) {
    Gain* nothing = nullptr;
    slot.BonusSub(nothing);
    ASSERT_GE(slot.lastPercent(), 0);
    ASSERT_LT(slot.lastPercent(), 100);
    ++observed[static_cast<std::size_t>(slot.lastPercent())];
  }
  const double expected = kStops / 100.0;
  double chi2 = 0;
  for (const long o : observed) chi2 += (o - expected) * (o - expected) / expected;
  EXPECT_LT(chi2, chiSquare99(99));
}

// An owner with an endless purse that checks the machine's limits at every settled game.
class CheckingOwner final : public SlotInfEvents {
 public:
  explicit CheckingOwner(SlotInf& slot) : m_slot(slot) {}

  void LackCoin() override { m_slot.InsertCoins(10); }
  void AbsorbGame(bool) override {
    ++games;
    if (m_slot.Credits() < 0 || m_slot.Credits() > 50) ++faults;
    if (m_slot.retBonusCount() < 0 || m_slot.retBonusCount() > 30) ++faults;
    if (m_slot.retJacGameCount() < 0 || m_slot.retJacGameCount() > 3) ++faults;
    if (m_slot.nowMode < 0 || m_slot.nowMode > 3) ++faults;
    // A JAC set entered with no Big small-role game left (the 30th game's bonus-in or Reg).
    if (m_slot.nowMode == 3 && m_slot.jacGames() == 13 && m_slot.retBonusCount() == 0 &&
        m_slot.retJacGameCount() > 0) {
      ++lateJacSets;
    }
  }
  void BonusStart(bool isBig) override { ++(isBig ? bigs : regs); }
  void BonusEnd(std::int16_t inGames, std::int16_t inJacs) override {
    ++ends;
    if (inGames < 0 || inGames > 30 || inJacs < 0 || inJacs > 3) ++faults;
  }

  long games = 0;
  long bigs = 0;
  long regs = 0;
  long ends = 0;
  long lateJacSets = 0;
  long faults = 0;

 private:
  SlotInf& m_slot;
};

struct PlayCase {
  const char* name;
  const char* rate;
  bool hazushi;
  double bonusInOdds;  // 0: the table's; otherwise 1 in this many Big games
};

// The role table with the bonus-in drawn at 1 in `odds` Big games instead.
std::unique_ptr<Gain> chainWithBonusInOdds(double odds) {
  std::unique_ptr<Gain> chain = standardMachine().buildRoleChain();
  if (odds <= 0) return chain;
  for (Gain* role = chain.get(); role != nullptr; role = role->m_pNext.get()) {
    if (role->Attrib != kAttribBonusIn) continue;
    const std::vector<Value> never(kSettingCount, Value{0.0});
    role->setProbs({never, never, std::vector<Value>(kSettingCount, Value{odds}), never});
  }
  return chain;
}

TEST(LongPlayTest, EveryBonusStaysWithinThirtyGamesAndThreeJacIns) {
  const std::vector<PlayCase> cases{
      {"rate 100 with hazushi", "100", true, 0},
      {"rate 70", "70", false, 0},
      // Few bonus-ins: many Bigs reach their 30th game with JAC-ins left.
      {"rare bonus-ins", "100", false, 80},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlotInf slot;
    CheckingOwner owner(slot);
    slot.setOwner(&owner);
    slot.setGain(chainWithBonusInOdds(c.bonusInOdds));
    slot.SetIncValue(standardMachine().incValues);
    slot.SetDecValue(standardMachine().decValues);
    slot.Reset();
    slot.random().seed(77);
    slot.Text1(2).setText(c.rate);
    slot.setCheck2(c.hazushi);
    slot.selectCombo1(5);

    while (owner.games < 1000000) slot.Timer1_Timer();

    EXPECT_EQ(owner.faults, 0);
    EXPECT_GT(owner.bigs, 1000);
    EXPECT_GT(owner.regs, 500);
    EXPECT_GT(owner.ends, 1000);
    // The run meets JAC sets begun with no Big game left, whose end must end the Big.
    if (c.bonusInOdds > 0) {
      EXPECT_GT(owner.lateJacSets, 10);
    }
  }
}

}  // namespace
}  // namespace pachislot::testing_support
