// The day's data fed by a headless main window through whole days of auto play: after every
// counted game the series' last value is the ledger's paid - bet, a marker sits at every bonus
// begun (one begun inside another included), the Big small-role games with their bells and
// bonus-ins are those the machine played, the game log holds every draw as the panel showed it,
// the bonus list is the record grid's, and the counts are the window's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/StandardMachine.h"
#include "player/Tarnis.h"
#include "record/DayData.h"
#include "support/FakeDataDisplay.h"

namespace pachislot {
namespace {

struct DayCase {
  const char* name;
  int setting;
  int stopRate;
  bool hazushi;
  std::uint64_t seed;
  bool nested;  // the seed is known to begin a bonus inside another
};

class TarnisDayDataTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(TarnisDayDataTest, TheSeriesMarkersAndCountsFollowTheWholeDay) {
  const DayCase& c = GetParam();
  Tarnis t{standardMachine()};
  DayData day;
  t.setDayData(&day);
  t.Form_Load();
  t.SlotInf1.random().seed(c.seed);
  t.SlotInf1.selectCombo1(c.setting - 1);
  t.SlotInf1.Text1(2).setText(std::to_string(c.stopRate));
  t.SlotInf1.setCheck2(c.hazushi);

  std::vector<DayMarker> markers;  // as seen from the window's own counts
  std::int64_t bigGames = 0;
  std::int64_t bells = 0;
  std::int64_t jacIns = 0;
  std::int64_t bonusInDraws = 0;
  std::vector<DrawRecord> log;  // every draw as the panel showed it
  std::int16_t bet = 0;         // of the game in progress: 0 until its coin press
  std::int64_t highest = 0;     // net medals after settled games, and 0 at start-up
  std::int64_t lowest = 0;
  int nested = 0;
  t.Command2_Click();
  for (int tick = 0; t.SlotInf1.isAuto() && tick < 200000; ++tick) {
    const std::int32_t gamesBefore = t.games();
    const int bonusesBefore = t.bigCount() + t.regCount();
    const int bigsBefore = t.bigCount();
    const bool coinNext = t.SlotInf1.daiMode() == 0;
    const bool stopNext = t.SlotInf1.daiMode() == 2;
    const int state = t.SlotInf1.nowMode;  // the state this stop is played in
    const bool bigState = state == 2;
    const bool bonusBefore = t.SlotInf1.isBonus;
    const std::int64_t betBefore = t.medalsBetTotal();
    const std::int64_t paidBefore = t.medalsPaidTotal();
    const Gain* drawn = t.SlotInf1.nowGain();
    t.SlotInf1.Timer1_Timer();

    if (coinNext) bet = static_cast<std::int16_t>(t.medalsBetTotal() - betBefore);
    if (stopNext) {
      highest = std::max(highest, t.medalsPaidTotal() - t.medalsBetTotal());
      lowest = std::min(lowest, t.medalsPaidTotal() - t.medalsBetTotal());
      const auto paid = static_cast<std::int16_t>(t.medalsPaidTotal() - paidBefore);
      log.push_back({state == 2   ? DrawKind::Big
                     : state == 3 ? DrawKind::Jac
                                  : DrawKind::Ordinary,
                     static_cast<std::uint8_t>(drawn == nullptr ? 0 : drawn->m_pOption), bet,
                     paid});
      bet = 0;
    }
    if (stopNext && bigState) {
      ++bigGames;
      // A Big small-role game pays 8 for a bell, 4 for a bonus-in and 10 or 2 for the others.
      if (t.medalsPaidTotal() - paidBefore == 8) ++bells;
      if (t.medalsPaidTotal() - paidBefore == 4) ++jacIns;
      if (drawn != nullptr && drawn->Attrib == kAttribBonusIn) ++bonusInDraws;
    }
    if (t.bigCount() + t.regCount() > bonusesBefore) {
      // One stop begins at most one bonus, and no game of it is counted.
      ASSERT_EQ(t.bigCount() + t.regCount(), bonusesBefore + 1);
      markers.push_back({gamesBefore, 0, t.bigCount() > bigsBefore});
      if (bonusBefore) ++nested;
    }
    if (t.games() != gamesBefore) {
      ASSERT_EQ(day.series().size(), static_cast<std::size_t>(t.games()));
      ASSERT_EQ(day.series().back(), t.medalsPaidTotal() - t.medalsBetTotal())
          << c.name << " game " << t.games();
    }
  }
  ASSERT_FALSE(t.SlotInf1.isAuto()) << "auto play never stopped";
  ASSERT_EQ(t.games(), 6000);

  const DayCounts& counts = day.counts();
  EXPECT_EQ(counts.games, t.games());
  EXPECT_EQ(counts.bigs, t.bigCount());
  EXPECT_EQ(counts.regs, t.regCount());
  EXPECT_EQ(counts.medalsBet, t.medalsBetTotal());
  EXPECT_EQ(counts.medalsPaid, t.medalsPaidTotal());
  EXPECT_EQ(counts.bigGames, bigGames);
  EXPECT_EQ(counts.bigBells, bells);
  EXPECT_EQ(counts.jacIns, jacIns);
  EXPECT_EQ(counts.bonusInDraws, bonusInDraws);
  EXPECT_GE(counts.bonusInDraws, counts.jacIns);
  EXPECT_GT(counts.jacIns, 0);
  EXPECT_EQ(counts.draws, static_cast<std::int64_t>(log.size()));
  ASSERT_EQ(day.log().size(), log.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    ASSERT_EQ(day.log()[i], log[i]) << "draw " << i + 1;
  }
  EXPECT_GT(counts.bigGames, 0);
  EXPECT_GT(counts.bigBells, 0);
  EXPECT_LT(counts.bigBells, counts.bigGames);
  EXPECT_EQ(counts.currentRun, t.hamari());
  EXPECT_EQ(counts.highestNet, highest);
  EXPECT_EQ(counts.lowestNet, lowest);
  EXPECT_GT(highest, lowest);

  // The bonus list is the record grid's, row for row. The JAC-ins are the Big records' when no
  // bonus began inside a Big, whose record is closed then with the JAC-ins it has had so far.
  const ScoreGrid& grid = t.scoreGraph().ScoreGrid1;
  ASSERT_EQ(day.bonuses().size(), static_cast<std::size_t>(grid.recordCount()));
  std::int64_t bigJacIns = 0;
  HamariBins bins{};
  std::size_t row = 0;
  for (const Score* s = grid.first(); s != nullptr; s = s->getNext(), ++row) {
    SCOPED_TRACE("bonus " + std::to_string(row));
    const DayBonus& bonus = day.bonuses()[row];
    EXPECT_TRUE(bonus.ended);
    EXPECT_EQ(bonus.isBig, s->isBig);
    EXPECT_EQ(bonus.hamari, s->Hamari);
    EXPECT_EQ(bonus.medals, s->Medals);
    EXPECT_EQ(bonus.game, day.markers()[row].game);
    if (s->isBig) bigJacIns += s->inJacs;
    ++bins[hamariBin(s->Hamari)];
  }
  EXPECT_EQ(counts.jacIns, jacIns);
  if (c.nested) {
    EXPECT_GE(counts.jacIns, bigJacIns);
  } else {
    EXPECT_EQ(counts.jacIns, bigJacIns);
  }
  EXPECT_EQ(counts.hamariBins, bins);

  ASSERT_EQ(day.markers().size(), markers.size());
  for (std::size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE("marker " + std::to_string(i));
    EXPECT_EQ(day.markers()[i].game, markers[i].game);
    EXPECT_EQ(day.markers()[i].isBig, markers[i].isBig);
    const std::int32_t onLine =
        markers[i].game > 0 ? day.series()[static_cast<std::size_t>(markers[i].game - 1)] : 0;
    EXPECT_EQ(day.markers()[i].netMedals, onLine);
  }
  if (c.nested) {
    EXPECT_GT(nested, 0) << "no bonus was begun inside another";
  }
}

INSTANTIATE_TEST_SUITE_P(Days, TarnisDayDataTest,
                         ::testing::Values(DayCase{"Setting1Rate100", 1, 100, false, 11, false},
                                           DayCase{"Setting6Rate100", 6, 100, false, 12, false},
                                           DayCase{"Setting6Rate80HazushiA", 6, 80, true, 36, true},
                                           DayCase{"Setting3Rate50", 3, 50, false, 29, true}),
                         [](const ::testing::TestParamInfo<DayCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(TarnisDayDataTest, WithNoDayDataAttachedTheWindowKeepsNoDay) {
  Tarnis t{standardMachine()};
  DayData day;
  t.Form_Load();
  t.SlotInf1.random().seed(3);
  t.Text2.setText("100");
  t.Command2_Click();
  while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
  EXPECT_EQ(t.games(), 100);
  EXPECT_EQ(day.counts().games, 0);
  EXPECT_TRUE(day.series().empty());
}

TEST(TarnisDayDataTest, AutoPlayStoppedByTheLimitShowsTheLastGame) {
  Tarnis t{standardMachine()};
  DayData day;
  testing_support::FakeDataDisplay display;
  day.setDisplay(&display);
  t.setDayData(&day);
  t.Form_Load();
  t.SlotInf1.random().seed(5);
  t.Text2.setText("37");  // not a multiple of the auto-play pace
  t.Command2_Click();
  while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
  ASSERT_EQ(t.games(), 37);
  EXPECT_EQ(display.series.size(), 37u);
  EXPECT_EQ(display.counts.games, 37);
  EXPECT_EQ(display.counts.netMedals(), t.medalsPaidTotal() - t.medalsBetTotal());
}

// A day whose bonus draws are concealed is the same day as one in the open: its log differs only
// where a BIG or REG was drawn, which it shows as nothing drawn, and beside the log the style of
// every stop is marked where it changed (the rate typed mid-day, the concealment lifted).
TEST(TarnisDayDataTest, AConcealedDaysLogShowsNoBonusDrawnAndMarksTheStyleOfItsStops) {
  const MachineDescription& machine = standardMachine();
  struct Played {
    std::vector<DrawRecord> log;
    std::vector<StyleMark> styles;
  };
  const auto play = [&machine](bool concealed) {
    Tarnis t{machine};
    DayData day;
    t.setDayData(&day);
    t.Form_Load();
    t.SlotInf1.random().seed(4321);
    t.SlotInf1.selectCombo1(5);
    t.SlotInf1.Text1(2).setText("40");
    t.SlotInf1.setBonusDrawsConcealed(concealed);
    t.Command2_Click();
    for (int tick = 0; t.SlotInf1.isAuto() && t.games() < 1500; ++tick) t.SlotInf1.Timer1_Timer();
    t.SlotInf1.setCheck2(true);  // hazushi ticked between games
    for (int tick = 0; t.SlotInf1.isAuto() && t.games() < 3000; ++tick) t.SlotInf1.Timer1_Timer();
    while (t.SlotInf1.daiMode() != 0) t.SlotInf1.Timer1_Timer();
    t.SlotInf1.setBonusDrawsConcealed(false);  // the answer
    for (int tick = 0; t.SlotInf1.isAuto() && t.games() < 4000; ++tick) t.SlotInf1.Timer1_Timer();
    return Played{{day.log().begin(), day.log().end()}, {day.styles().begin(), day.styles().end()}};
  };
  const Played open = play(false);
  const Played concealed = play(true);
  ASSERT_EQ(open.log.size(), concealed.log.size());
  int kept = 0;
  for (std::size_t i = 0; i < open.log.size(); ++i) {
    const DrawRecord& a = open.log[i];
    const DrawRecord& b = concealed.log[i];
    const bool bonus = a.role >= 1 && a.role <= 2;  // ７７７ and ＢＡＲ head the chain
    const bool before = i < concealed.styles.back().from;
    if (bonus && before) {
      ++kept;
      EXPECT_EQ(b.role, 0) << "draw " << i + 1;
      DrawRecord shown = a;
      shown.role = 0;
      EXPECT_EQ(b, shown) << "draw " << i + 1;
    } else {
      EXPECT_EQ(b, a) << "draw " << i + 1;
    }
  }
  EXPECT_GT(kept, 5);
  ASSERT_EQ(open.styles.size(), 2u);
  ASSERT_EQ(concealed.styles.size(), 3u);
  EXPECT_EQ(concealed.styles[0], (StyleMark{0, {40, 0, true}}));
  EXPECT_EQ(concealed.styles[1].style, (DrawStyle{40, 20, true}));
  EXPECT_EQ(concealed.styles[1].from, open.styles[1].from);
  EXPECT_EQ(concealed.styles[2].style, (DrawStyle{40, 20, false}));
  EXPECT_EQ(open.styles[1].style, (DrawStyle{40, 20, false}));
  EXPECT_GT(concealed.styles[2].from, concealed.styles[1].from);
}

}  // namespace
}  // namespace pachislot
