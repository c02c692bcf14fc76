// Whole days of auto play, headless: start-up, the auto button, the machine's timer ticked until
// the limit stops it. At every tick the medals and the money balance; at the end the grid holds
// one row per bonus begun and the shown averages are the means of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "TarnisTestSupport.h"
#include "player/Tarnis.h"
#include "runtime/Text.h"

namespace pachislot {
namespace {

using testing_support::FakeMainDisplay;

struct DayCase {
  const char* name;
  int setting;   // 1..6
  int stopRate;  // skill-stop rate in percent
  bool hazushi;  // the hazushi box ticked
  std::uint64_t seed;
};

void PrintTo(const DayCase& c, std::ostream* os) {
  *os << c.name << " (seed " << c.seed << ")";
}

struct DayTally {
  int bigsBegun = 0;  // seen as a Big flag taken by a stop
  int regsBegun = 0;
  int nested = 0;  // bonuses begun while another was under way
  int ticks = 0;
};

// Paid minus bet since start-up, rebuilt from the appended records, the open record and the open
// tallies: before a bonus its record holds the medals put in (bet - paid) and after it the net
// medals won (paid - bet).
std::int64_t paidMinusBet(const Tarnis& t) {
  std::int64_t sum = 0;
  for (const Score* s = t.scoreGraph().ScoreGrid1.first(); s != nullptr; s = s->getNext()) {
    sum += std::int64_t{s->Medals} - s->Tounyu;
  }
  if (t.openScore() != nullptr) sum -= t.openScore()->Tounyu;
  return sum + t.coinOut() - t.coinIn();
}

std::int64_t goldRecorded(const Tarnis& t) {
  std::int64_t sum = 0;
  for (const Score* s = t.scoreGraph().ScoreGrid1.first(); s != nullptr; s = s->getNext()) {
    sum += s->Gold;
  }
  if (t.openScore() != nullptr) sum += t.openScore()->Gold;
  return sum + t.gold();
}

// Mean of the Medals column of the rows of one kind, read from the grid's text, in single
// precision; nullopt without such rows.
std::optional<float> shownMean(const ScoreGrid& grid, const char* kind, int& rows) {
  std::int64_t sum = 0;
  rows = 0;
  for (int r = 1; r <= grid.recordCount(); ++r) {
    if (grid.TextMatrix(r, 4) == kind) {
      sum += std::stoi(grid.TextMatrix(r, 7));
      ++rows;
    }
  }
  if (rows == 0) return std::nullopt;
  return static_cast<float>(static_cast<double>(sum) / rows);
}

DayTally playDay(const DayCase& c, Tarnis& t, FakeMainDisplay& d) {
  t.setDisplay(&d);
  t.Form_Load();
  t.SlotInf1.random().seed(c.seed);
  t.SlotInf1.selectCombo1(c.setting - 1);
  t.SlotInf1.Text1(2).setText(std::to_string(c.stopRate));
  t.SlotInf1.setCheck2(c.hazushi);

  DayTally tally;
  t.Command2_Click();
  EXPECT_EQ(t.command2Caption(), "停止");
  constexpr int kMaxTicks = 200000;
  while (t.SlotInf1.isAuto() && tally.ticks < kMaxTicks) {
    const bool bigBefore = t.SlotInf1.BigFlg();
    const bool regBefore = t.SlotInf1.RegFlg();
    const bool bonusBefore = t.SlotInf1.isBonus;
    t.SlotInf1.Timer1_Timer();
    t.Timer1_Timer();  // the lamps tick along
    ++tally.ticks;

    // A flag cleared by a stop is a bonus begun.
    const bool bigTaken = bigBefore && !t.SlotInf1.BigFlg();
    const bool regTaken = regBefore && !t.SlotInf1.RegFlg();
    tally.bigsBegun += bigTaken ? 1 : 0;
    tally.regsBegun += regTaken ? 1 : 0;
    if ((bigTaken || regTaken) && bonusBefore) ++tally.nested;

    // Money: whole lots only, and every yen spent is in a record or in the open tally.
    const std::int32_t spent = t.startMoney() - t.money();
    EXPECT_EQ(spent % 1000, 0) << c.name << " tick " << tally.ticks;
    const std::int64_t lots = spent / 1000;
    EXPECT_EQ(t.money(), 100000 - 1000 * lots);
    EXPECT_EQ(goldRecorded(t), spent) << c.name << " tick " << tally.ticks;
    // Medals: bought + paid - bet = held + credited.
    EXPECT_EQ(50 * lots + paidMinusBet(t), std::int64_t{t.pals()} + t.SlotInf1.Credits())
        << c.name << " tick " << tally.ticks;
    EXPECT_EQ(d.text(1), std::to_string(t.pals()));
    if (::testing::Test::HasFailure()) break;  // one report, not thousands
  }
  EXPECT_LT(tally.ticks, kMaxTicks) << c.name << ": auto play never stopped";
  return tally;
}

class TarnisDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(TarnisDayTest, AWholeDayBalancesToTheMedalAndRecordsEveryBonusOnce) {
  const DayCase& c = GetParam();
  Tarnis t{standardMachine()};
  FakeMainDisplay d;
  const DayTally tally = playDay(c, t, d);
  ASSERT_FALSE(HasFailure());

  // Stopped by the limit, after the 6000th counted game, with the caption back.
  EXPECT_FALSE(t.SlotInf1.isAuto());
  EXPECT_EQ(t.games(), 6000);
  EXPECT_EQ(d.text(2), "6000");
  EXPECT_EQ(t.command2Caption(), "自動");
  EXPECT_EQ(d.caption(), "自動");
  EXPECT_EQ(t.SlotInf1.daiMode(), 0);

  // One row per bonus begun, of the right kind.
  const ScoreGrid& grid = t.scoreGraph().ScoreGrid1;
  EXPECT_EQ(t.openScore(), nullptr);
  EXPECT_EQ(t.bigCount(), tally.bigsBegun);
  EXPECT_EQ(t.regCount(), tally.regsBegun);
  EXPECT_EQ(grid.recordCount(), tally.bigsBegun + tally.regsBegun);
  EXPECT_EQ(grid.Rows(), std::max(2, grid.recordCount() + 1));
  int bigRows = 0;
  int regRows = 0;
  const std::optional<float> bigMean = shownMean(grid, "Big", bigRows);
  const std::optional<float> regMean = shownMean(grid, "Reg", regRows);
  EXPECT_EQ(bigRows, t.bigCount());
  EXPECT_EQ(regRows, t.regCount());
  ASSERT_GT(t.bigCount(), 0) << "a day with no Big shows too little";
  ASSERT_GT(t.regCount(), 0) << "a day with no Reg shows too little";

  // The shown figures.
  EXPECT_EQ(d.text(4), std::to_string(t.bigCount()));
  EXPECT_EQ(d.text(6), std::to_string(t.regCount()));
  EXPECT_EQ(d.text(8), singleText(*bigMean));
  EXPECT_EQ(d.text(9), singleText(*regMean));
  EXPECT_EQ(d.text(5), doubleText(6000.0 / t.bigCount()));
  EXPECT_EQ(d.text(7), doubleText(6000.0 / t.regCount()));
  const double balance =
      std::floor((t.pals() + t.SlotInf1.Credits()) / 7.0) * 100.0 + t.money() - 100000.0;
  ASSERT_TRUE(t.balance().has_value());
  EXPECT_DOUBLE_EQ(*t.balance(), balance);
  EXPECT_EQ(d.text(10), doubleText(balance));
  // Between bonuses: the hamari box shows the games since the last one.
  EXPECT_EQ(d.text(3), std::to_string(t.hamari()));

  RecordProperty("bigs", t.bigCount());
  RecordProperty("regs", t.regCount());
  RecordProperty("nested", tally.nested);
  RecordProperty("balance", std::to_string(balance));
}

// Skill-stop rates below 100 leave bonus flags held; with the hazushi box ticked a Big plays more
// small-role games, so a held Reg flag is taken inside it more often.
INSTANTIATE_TEST_SUITE_P(Days, TarnisDayTest,
                         ::testing::Values(DayCase{"Setting1Rate100", 1, 100, false, 11},
                                           DayCase{"Setting6Rate100", 6, 100, false, 12},
                                           DayCase{"Setting4Rate90Hazushi", 4, 90, true, 13},
                                           DayCase{"Setting1Rate80Hazushi", 1, 80, true, 14},
                                           DayCase{"Setting6Rate80HazushiA", 6, 80, true, 36},
                                           DayCase{"Setting6Rate80HazushiB", 6, 80, true, 48},
                                           DayCase{"Setting3Rate50", 3, 50, false, 29}),
                         [](const ::testing::TestParamInfo<DayCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(TarnisDayNestingTest, DaysAtLowSkillStopRatesDoBeginBonusesInsideOthers) {
  int nested = 0;
  // Seeds chosen so that a held Reg flag is taken inside a Big on these days.
  for (const DayCase& c : {DayCase{"Setting6Rate80HazushiA", 6, 80, true, 36},
                           DayCase{"Setting6Rate80HazushiB", 6, 80, true, 48},
                           DayCase{"Setting3Rate50", 3, 50, false, 29}}) {
    Tarnis t{standardMachine()};
    FakeMainDisplay d;
    const DayTally tally = playDay(c, t, d);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(t.scoreGraph().ScoreGrid1.recordCount(), tally.bigsBegun + tally.regsBegun);
    nested += tally.nested;
  }
  EXPECT_GT(nested, 0);
}

}  // namespace
}  // namespace pachislot
