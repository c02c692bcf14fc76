#include "analysis/DaySequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/PlayedDay.h"
#include "machine/StandardMachine.h"
#include "player/Day.h"

namespace pachislot::analysis {
namespace {

SequenceEstimator machineEstimator() {
  return std::move(*SequenceEstimator::create(standardMachine()).estimator);
}

std::vector<DrawRecord> logOf(const std::vector<testing::PlayedDraw>& day) {
  std::vector<DrawRecord> log;
  for (const testing::PlayedDraw& draw : day) log.push_back(draw.row);
  return log;
}

TEST(DaySequenceTest, TheLogTakenInPiecesReadsAsTheLogTakenWhole) {
  const std::vector<DrawRecord> log = logOf(testing::playDay({4, "100", false}, 900, 7));
  DaySequence whole(machineEstimator());
  whole.follow(log);
  DaySequence pieces(machineEstimator());
  for (std::size_t end = 0; end <= log.size(); end += 37) {
    pieces.follow(std::span(log).first(std::min(end, log.size())));
  }
  pieces.follow(log);
  EXPECT_EQ(pieces.taken(), log.size());
  EXPECT_EQ(pieces.estimator().logLikelihood(), whole.estimator().logLikelihood());
  ASSERT_EQ(pieces.points().size(), whole.points().size());
  for (std::size_t i = 0; i < whole.points().size(); ++i) {
    EXPECT_EQ(pieces.points()[i].game, whole.points()[i].game);
    EXPECT_EQ(pieces.points()[i].logLikelihood, whole.points()[i].logLikelihood);
  }
}

TEST(DaySequenceTest, ALongDayKeepsAtMostItsCapOfPointsEachAtTheGameItNames) {
  const std::vector<testing::PlayedDraw> day = testing::playDay({6, "100", false}, 4000, 11);
  const std::vector<DrawRecord> log = logOf(day);
  DaySequence sequence(machineEstimator());
  sequence.follow(log);
  const std::int64_t counted = day.back().counted;
  ASSERT_GT(counted, static_cast<std::int64_t>(2 * DaySequence::kPointCap));
  EXPECT_EQ(sequence.stride(), 4);
  EXPECT_LE(sequence.points().size(), DaySequence::kPointCap);
  EXPECT_EQ(sequence.points().size(), static_cast<std::size_t>(counted / 4 + 1));
  // Each point holds the sums of an estimator fed up to the draw that completed its game.
  SequenceEstimator replay = machineEstimator();
  EXPECT_EQ(sequence.points()[0].logLikelihood, replay.logLikelihood());
  std::size_t next = 1;
  for (const DrawRecord& draw : log) {
    const std::int64_t before = replay.countedGames();
    ASSERT_FALSE(replay.add(draw));
    if (next < sequence.points().size() && replay.countedGames() != before &&
        replay.countedGames() == sequence.points()[next].game) {
      EXPECT_EQ(sequence.points()[next].logLikelihood, replay.logLikelihood()) << next;
      ++next;
    }
  }
  EXPECT_EQ(next, sequence.points().size());
  EXPECT_EQ(sequence.points()[0].game, 0);
  for (std::size_t i = 0; i < sequence.points().size(); ++i) {
    EXPECT_EQ(sequence.points()[i].game, static_cast<std::int64_t>(i) * sequence.stride());
  }
}

TEST(DaySequenceTest, ADrawItCannotReadStopsTheSequenceThereAndAShorterLogStartsAgain) {
  std::vector<DrawRecord> log = logOf(testing::playDay({2, "100", false}, 300, 3));
  std::vector<DrawRecord> broken = log;
  broken[120].paid = 5;  // no role pays 5
  DaySequence sequence(machineEstimator());
  sequence.follow(broken);
  ASSERT_TRUE(sequence.stopped());
  EXPECT_EQ(sequence.stopped()->draw, 121);
  EXPECT_EQ(sequence.stopped()->fault.field, DrawField::Paid);
  EXPECT_EQ(sequence.estimator().draws(), 120);
  broken.insert(broken.end(), log.begin(), log.end());
  sequence.follow(broken);
  EXPECT_EQ(sequence.estimator().draws(), 120);
  // Another day, shorter than what was taken: read from its start.
  log.resize(100);
  sequence.follow(log);
  EXPECT_FALSE(sequence.stopped());
  EXPECT_EQ(sequence.estimator().draws(), 100);
  DaySequence fresh(machineEstimator());
  fresh.follow(log);
  EXPECT_EQ(sequence.estimator().logLikelihood(), fresh.estimator().logLikelihood());
  EXPECT_EQ(sequence.points().size(), fresh.points().size());
}

// The log the main window keeps of a whole day of auto play reads without a fault, and counts the
// games the window counted.
TEST(DaySequenceTest, TheMainWindowsOwnLogOfADayReadsWhole) {
  struct Style {
    int setting;
    const char* stopRate;
    bool hazushi;
  } styles[] = {{6, "100", false}, {2, "80", true}, {4, "40", false}};
  for (const Style& style : styles) {
    SCOPED_TRACE(style.setting);
    Day day(standardMachine());
    day.start();
    Tarnis& t = day.tarnis();
    t.SlotInf1.random().seed(91, static_cast<std::uint64_t>(style.setting));
    t.SlotInf1.selectCombo1(style.setting - 1);
    t.SlotInf1.Text1(2).setText(style.stopRate);
    t.SlotInf1.setCheck2(style.hazushi);
    t.Text2.setText("3000");
    t.Command2_Click();
    while (t.SlotInf1.isAuto()) t.SlotInf1.Timer1_Timer();
    DaySequence sequence(machineEstimator());
    sequence.follow(day.data()->log());
    ASSERT_FALSE(sequence.stopped()) << sequence.stopped()->fault.reason;
    EXPECT_EQ(sequence.estimator().draws(), day.data()->counts().draws);
    EXPECT_EQ(sequence.estimator().countedGames(), t.games());
    EXPECT_EQ(t.games(), 3000);
  }
}

}  // namespace
}  // namespace pachislot::analysis
