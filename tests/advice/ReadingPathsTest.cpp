// The stopping rule's kept paths, played: each path the day its own stream gives, noted at every
// look, the same at any number of threads, and a bad setup refused by name.
#include "advice/ReadingPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "advice/AdviceTestSupport.h"

namespace pachislot::advice {
namespace {

using testing::freshReading;

// 600 games with a look every 200 make 3 looks. Of the 5 paths for each setting, the first 2 also
// keep the log likelihoods of their reading.
PathsSetup smallPaths() {
  PathsSetup setup;
  setup.style = {80, 20};
  setup.games = 600;
  setup.lookGames = 200;
  setup.paths = 5;
  setup.readPaths = 2;
  setup.seed = 6;
  return setup;
}

TEST(ReadingPathsTest, EachPathIsTheDayItsStreamGivesNotedAtEveryLook) {
  const PathsSetup setup = smallPaths();
  const PathsOutcome played = playPaths(standardMachine(), setup);
  ASSERT_FALSE(played.error) << *played.error;
  const analysis::ReadingPaths& paths = *played.paths;
  EXPECT_EQ(paths.looks, 3);
  EXPECT_FALSE(analysis::checkPaths(paths));
  for (const int setting : {1, 6}) {
    // Paths 0 and 1 are the two with a reading, and path 4 is the last one, which keeps only its
    // net and its lowest net.
    for (const int k : {0, 1, 4}) {
      SCOPED_TRACE(std::to_string(setting) + "/" + std::to_string(k));
      UniformRandom stream;
      // Each setting has its own block of 2^20 streams, and a path's number is its place in the
      // block. Setting 6, path 4 is 5 * 2^20 + 4 = 5242884 past the base.
      stream.seed(setup.seed,
                  setup.streamBase +
                      static_cast<std::uint64_t>(setting - 1) * (std::uint64_t{1} << 20) +
                      static_cast<std::uint64_t>(k));
      MachinePlay play(standardMachine(), PlaySetup{setup.style, "7"}, setting, stream);
      analysis::SequenceEstimator reading = freshReading();
      std::size_t taken = 0;
      std::int64_t net = 0;
      std::int64_t lowest = 0;
      for (int t = 0; t < paths.looks; ++t) {
        play.play(setup.lookGames);
        // The log grows over the whole day, so the place reached is kept from look to look.
        // Starting again at 0 would count the earlier draws twice.
        for (; taken < play.log().size(); ++taken) {
          const DrawRecord& draw = play.log()[taken];
          net += draw.paid - draw.bet;
          // Starts from 0 and so is never positive: nets of 5, -3 and 2 leave -3. It is taken at
          // every draw, because a low point between two looks would otherwise be missed.
          lowest = std::min(lowest, net);
          ASSERT_FALSE(reading.add(draw));
        }
        // The arrays are flat, by setting, then path, then look. Setting 6, path 4, look 2 is (5 *
        // 5 + 4) * 3 + 2 = 89, the last of 90 entries.
        const auto at =
            static_cast<std::size_t>(((setting - 1) * paths.paths + k) * paths.looks + t);
        EXPECT_EQ(paths.net[at], net);
        EXPECT_EQ(paths.net[at], play.net());
        EXPECT_EQ(paths.lowest[at], lowest);
        if (k < paths.readPaths) {
          // The likelihoods are laid out with readPaths to a setting instead of paths, so the same
          // setting and path fall at another index: setting 6, path 1, look 2 is (5 * 2 + 1) * 3 +
          // 2 = 35.
          const auto read =
              static_cast<std::size_t>(((setting - 1) * paths.readPaths + k) * paths.looks + t);
          EXPECT_EQ(paths.logLikelihood[read], reading.logLikelihood());
        }
      }
    }
  }
}

TEST(ReadingPathsTest, ThePathsAreTheSameAtAnyNumberOfThreads) {
  PathsSetup setup = smallPaths();
  setup.threads = 1;
  const auto one = playPaths(standardMachine(), setup);
  setup.threads = 7;
  const auto seven = playPaths(standardMachine(), setup);
  EXPECT_EQ(one.paths->net, seven.paths->net);
  EXPECT_EQ(one.paths->lowest, seven.paths->lowest);
  EXPECT_EQ(one.paths->logLikelihood, seven.paths->logLikelihood);
}

TEST(ReadingPathsTest, ABadSetupIsRefusedByName) {
  struct BadCase {
    std::function<void(PathsSetup&)> spoil;
    const char* named;
  };
  // 650 games are not a whole number of looks of 200. 32800 are, exactly 164, so that case is
  // about the length alone. 6 paths with a reading are more than the 5 there are.
  const BadCase cases[] = {
      {[](PathsSetup& s) { s.lookGames = 0; }, "lookGames"},
      {[](PathsSetup& s) { s.games = 650; }, "games"},
      {[](PathsSetup& s) { s.games = 32800; }, "games"},
      {[](PathsSetup& s) { s.paths = 0; }, "paths"},
      {[](PathsSetup& s) { s.readPaths = 6; }, "readPaths"},
      {[](PathsSetup& s) { s.threads = 0; }, "threads"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.named);
    PathsSetup setup = smallPaths();
    c.spoil(setup);
    const PathsOutcome played = playPaths(standardMachine(), setup);
    ASSERT_TRUE(played.error);
    EXPECT_NE(played.error->find(c.named), std::string::npos);
    // A refused setup gives the error alone, with no paths beside it.
    EXPECT_FALSE(played.paths);
  }
}

}  // namespace
}  // namespace pachislot::advice
