/*
 * Tests DaySequence, which follows a growing log of draws through a SequenceEstimator and keeps
 * points of the log-likelihood along the counted games. Each call of follow gets the log from its
 * first draw, and the sequence goes on from where it had come to. The expected values come from a
 * second sequence, or from a bare estimator fed the same draws. The logs are simulated days, one
 * of them damaged on purpose.
 */
#include "analysis/DaySequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/StandardMachine.h"
#include "support/PlayedDay.h"

namespace pachislot::analysis {
namespace {

// Each call gives a new estimator that has seen no draw, so one test can run several from the same
// start.
SequenceEstimator machineEstimator() {
  return std::move(*SequenceEstimator::create(standardMachine()).estimator);
}

// Keeps only the row of each draw, which is what an estimator may see; the simulation's own count
// of games stays behind in the day for comparison.
std::vector<DrawRecord> logOf(const std::vector<testing_support::PlayedDraw>& day) {
  std::vector<DrawRecord> log;
  for (const testing_support::PlayedDraw& draw : day) log.push_back(draw.row);
  return log;
}

TEST(DaySequenceTest, TheLogTakenInPiecesReadsAsTheLogTakenWhole) {
  const std::vector<DrawRecord> log = logOf(testing_support::playDay({4, "100", false}, 900, 7));
  DaySequence whole(machineEstimator());
  whole.follow(log);
  DaySequence pieces(machineEstimator());
  // Every call passes a longer prefix, not the next piece: 0 draws, then 37, then 74. The first
  // call checks that an empty log is accepted.
  for (std::size_t end = 0; end <= log.size(); end += 37) {
    pieces.follow(std::span(log).first(std::min(end, log.size())));
  }
  // The loop stops at the last multiple of 37, so the tail is still to come: with 900 draws it
  // ends at 888 and this call takes the last 12.
  pieces.follow(log);
  EXPECT_EQ(pieces.taken(), log.size());
  // Exact equality holds because both sequences add the same terms in the same order; a draw
  // skipped or taken twice at a seam would show here.
  EXPECT_EQ(pieces.estimator().logLikelihood(), whole.estimator().logLikelihood());
  ASSERT_EQ(pieces.points().size(), whole.points().size());
  for (std::size_t i = 0; i < whole.points().size(); ++i) {
    EXPECT_EQ(pieces.points()[i].game, whole.points()[i].game);
    EXPECT_EQ(pieces.points()[i].logLikelihood, whole.points()[i].logLikelihood);
  }
}

TEST(DaySequenceTest, ALongDayKeepsAtMostItsCapOfPointsEachAtTheGameItNames) {
  const std::vector<testing_support::PlayedDraw> day =
      testing_support::playDay({6, "100", false}, 4000, 11);
  const std::vector<DrawRecord> log = logOf(day);
  DaySequence sequence(machineEstimator());
  sequence.follow(log);
  const std::int64_t counted = day.back().counted;
  // Makes sure the day is long enough to test the thinning: past twice the cap, even a point at
  // every second game would be too many.
  ASSERT_GT(counted, static_cast<std::int64_t>(2 * DaySequence::kPointCap));
  EXPECT_EQ(sequence.stride(), 4);
  EXPECT_LE(sequence.points().size(), DaySequence::kPointCap);
  // The added 1 is the point at game 0, before any draw. A day of 3001 counted games, for example,
  // gives 3001 / 4 + 1 = 751 points, at games 0, 4, ... 3000.
  EXPECT_EQ(sequence.points().size(), static_cast<std::size_t>(counted / 4 + 1));
  // Each point holds the sums of an estimator fed up to the draw that completed its game.
  SequenceEstimator replay = machineEstimator();
  EXPECT_EQ(sequence.points()[0].logLikelihood, replay.logLikelihood());
  std::size_t next = 1;
  for (const DrawRecord& draw : log) {
    // Not every draw raises the count of games, so the count before the draw is needed to tell the
    // one that completes a point's game.
    const std::int64_t before = replay.countedGames();
    ASSERT_FALSE(replay.add(draw));
    if (next < sequence.points().size() && replay.countedGames() != before &&
        replay.countedGames() == sequence.points()[next].game) {
      EXPECT_EQ(sequence.points()[next].logLikelihood, replay.logLikelihood()) << next;
      ++next;
    }
  }
  // Without this, a point whose game the replay never reached would go unnoticed, as the loop
  // would just stop comparing.
  EXPECT_EQ(next, sequence.points().size());
  EXPECT_EQ(sequence.points()[0].game, 0);
  for (std::size_t i = 0; i < sequence.points().size(); ++i) {
    EXPECT_EQ(sequence.points()[i].game, static_cast<std::int64_t>(i) * sequence.stride());
  }
}

TEST(DaySequenceTest, ADrawItCannotReadStopsTheSequenceThereAndAShorterLogStartsAgain) {
  std::vector<DrawRecord> log = logOf(testing_support::playDay({2, "100", false}, 300, 3));
  std::vector<DrawRecord> broken = log;
  broken[120].paid = 5;  // no role pays 5
  DaySequence sequence(machineEstimator());
  sequence.follow(broken);
  ASSERT_TRUE(sequence.stopped());
  // Draws are numbered from 1, so index 120 is draw 121, and the 120 draws before it stay in the
  // sums.
  EXPECT_EQ(sequence.stopped()->draw, 121);
  EXPECT_EQ(sequence.stopped()->fault.field, DrawField::Paid);
  EXPECT_EQ(sequence.estimator().draws(), 120);
  // The stop has to last: the log grows by readable draws, yet nothing behind the faulty one may
  // be taken.
  broken.insert(broken.end(), log.begin(), log.end());
  sequence.follow(broken);
  EXPECT_EQ(sequence.estimator().draws(), 120);
  // Another day, shorter than what was taken: read from its start.
  log.resize(100);
  // 100 draws are fewer than the 120 already taken, so this cannot be the same log grown longer.
  // The restart has to clear the stop, the sums and the points alike.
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
  for (const testing_support::DayStyle style :
       {testing_support::DayStyle{6, "100", false}, testing_support::DayStyle{2, "80", true},
        testing_support::DayStyle{4, "40", false}}) {
    SCOPED_TRACE(style.setting);
    const std::vector<DrawRecord> log = testing_support::autoPlayedLog(style, 3000, 91);
    DaySequence sequence(machineEstimator());
    sequence.follow(log);
    // The reason is read only when the assertion fails, that is, when stopped() does hold a value.
    ASSERT_FALSE(sequence.stopped()) << sequence.stopped()->fault.reason;
    // The log also has rows for draws that do not count as games, so its length and the 3000 games
    // are checked separately.
    EXPECT_EQ(sequence.estimator().draws(), static_cast<std::int64_t>(log.size()));
    EXPECT_EQ(sequence.estimator().countedGames(), 3000);
  }
}

}  // namespace
}  // namespace pachislot::analysis
