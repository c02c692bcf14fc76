// Policies measured on the same days: the same sums at any number of threads, a day's first
// machine the one its stream gives whoever plays it, the rest of a stream left unplayed by a
// policy that stops, and a run refused by name.
#include "advice/PolicyRun.h"

#include <gtest/gtest.h>

#include "advice/AdviceTestSupport.h"
#include "analysis/SettingDraw.h"

namespace pachislot::advice {
namespace {

using testing::figuresAt;

// The baseline run, 24 days of 800 games. Each test changes only the fields it is about, and the
// fixed seed lets a test replay the same days by hand.
PolicyRunSetup smallRun() {
  PolicyRunSetup setup;
  setup.days = 24;
  setup.dayGames = 800;
  setup.prior = {30, 20, 15, 15, 10, 10};
  setup.paths = 32;
  setup.readPaths = 8;
  setup.seed = 4;
  return setup;
}

bool sameTally(const PolicyTally& a, const PolicyTally& b) {
  // Compares exactly, with no tolerance, so a sum that depended on the order in which threads
  // finish their days would show up here.
  return a.name == b.name && a.days == b.days && a.yen == b.yen && a.yenSquares == b.yenSquares &&
         a.games == b.games && a.quits == b.quits && a.moves == b.moves &&
         a.vsAdvisor == b.vsAdvisor && a.vsAdvisorSquares == b.vsAdvisorSquares;
}

TEST(PolicyRunTest, TheSumsAreTheSameAtAnyNumberOfThreads) {
  PolicyRunSetup setup = smallRun();
  setup.threads = 1;
  const auto one = runPolicies(standardMachine(), setup, figuresAt({}));
  setup.threads = 5;
  const auto five = runPolicies(standardMachine(), setup, figuresAt({}));
  ASSERT_FALSE(one.error) << *one.error;
  ASSERT_FALSE(five.error) << *five.error;
  // Stops the test unless the default setup ran six policies, because the loop below indexes both
  // results up to 5.
  ASSERT_EQ(one.result->policies.size(), 6u);
  for (std::size_t p = 0; p < 6; ++p) {
    EXPECT_TRUE(sameTally(one.result->policies[p], five.result->policies[p]))
        << one.result->policies[p].name;
  }
  EXPECT_EQ(one.result->firstSettings, five.result->firstSettings);
}

TEST(PolicyRunTest, EveryPolicyPlaysTheDaysFirstMachineFromItsOwnStream) {
  PolicyRunSetup setup = smallRun();
  // The tallies come back in this order, so below index 0 is play-on, 1 is hamari-800 and 2 is the
  // advisor.
  setup.policies = {"play-on", "hamari-800", "advisor"};
  setup.threads = 3;
  const auto run = runPolicies(standardMachine(), setup, figuresAt({}));
  ASSERT_FALSE(run.error);
  const PolicyTally& playOn = run.result->policies[0];
  EXPECT_EQ(playOn.days, setup.days);
  // Playing on never stops early, so the count is exact: 24 days of 800 games are 19200.
  EXPECT_EQ(playOn.games, setup.days * setup.dayGames);
  EXPECT_EQ(playOn.quits, 0);
  EXPECT_EQ(playOn.moves, 0);
  // Day d's first machine: its setting the first value of stream 2^48 + 256 d, its games the rest.
  std::int64_t yen = 0;
  std::array<std::int64_t, kSettingCount> settings{};
  for (std::int64_t day = 0; day < setup.days; ++day) {
    UniformRandom stream;
    stream.seed(setup.seed, (std::uint64_t{1} << 48) + 256 * static_cast<std::uint64_t>(day));
    // The setting has to be drawn before the stream is handed to the machine. The games continue
    // from the values after it, so the other order would give a different day.
    const int setting = analysis::drawSetting(setup.prior, stream);
    ++settings[static_cast<std::size_t>(setting - 1)];
    MachinePlay play(standardMachine(), setup.play, setting, stream);
    play.play(setup.dayGames);
    yen += static_cast<std::int64_t>(play.balance());
  }
  EXPECT_EQ(playOn.yen, yen);
  EXPECT_EQ(run.result->firstSettings, settings);
  // A policy that stops plays no more than the day; the advisor's own difference is none.
  EXPECT_LE(run.result->policies[1].games, playOn.games);
  EXPECT_EQ(run.result->policies[2].vsAdvisor, 0);
  EXPECT_EQ(run.result->policies[2].vsAdvisorSquares, 0);
  // The difference is the policy's yen minus the advisor's, summed over the same days: -3000
  // against 1000 would be -4000.
  EXPECT_EQ(run.result->policies[0].vsAdvisor, playOn.yen - run.result->policies[2].yen);
  EXPECT_TRUE(run.result->advisorRun);
}

// Moves to the next machine after every 100 games on one.
class Mover final : public StoppingPolicy {
 public:
  const std::string& name() const noexcept override { return m_name; }
  bool readsPosterior() const noexcept override { return false; }
  // Asks to be looked at again exactly when the 100 games are full: at 0 games played the next
  // look is 100 away, at 40 it is 60. The count has to start again on each machine, or every look
  // after the first move would ask for another.
  Decision decide(const Look& look) const override {
    if (look.gamesPlayed >= 100) return {analysis::Choice::Move, 1};
    return {analysis::Choice::Continue, 100 - look.gamesPlayed};
  }

 private:
  std::string m_name = "mover";
};

TEST(PolicyRunTest, AMoveCostsItsGamesAndSeatsTheDaysNextMachineWithThePurse) {
  PolicyRunSetup setup = smallRun();
  setup.days = 5;
  setup.dayGames = 600;
  setup.moveGames = 50;
  setup.policies = {};
  setup.ownPolicies = {std::make_shared<Mover>()};
  setup.threads = 2;
  const auto run = runPolicies(standardMachine(), setup, figuresAt({}));
  ASSERT_FALSE(run.error) << *run.error;
  const PolicyTally& t = run.result->policies[0];
  EXPECT_EQ(t.name, "mover");
  // 100 games, a move (50), 100, a move, 100, a move, 100; 50 left do not cover another move.
  EXPECT_EQ(t.games, 400 * setup.days);
  EXPECT_EQ(t.moves, 3 * setup.days);
  // The fourth request to move comes at game 550 of 600. The 50 games left would all go on the
  // move itself, so the day ends there and counts as a quit, not as a move.
  EXPECT_EQ(t.quits, setup.days);
  EXPECT_FALSE(run.result->advisorRun);
  std::int64_t yen = 0;
  for (std::int64_t day = 0; day < setup.days; ++day) {
    // One purse goes through all four machines of the day, starting from the default one. It must
    // be declared outside the inner loop, or each machine would start with fresh money.
    Purse purse;
    double balance = 0.0;
    for (int j = 0; j < 4; ++j) {
      UniformRandom stream;
      // Machine j of a day takes the stream j places after the day's first, inside that day's
      // block of 256. The third machine of day 2 is on stream 2^48 + 512 + 2.
      stream.seed(setup.seed, (std::uint64_t{1} << 48) + 256 * static_cast<std::uint64_t>(day) +
                                  static_cast<std::uint64_t>(j));
      const int setting = analysis::drawSetting(setup.prior, stream);
      MachinePlay play(standardMachine(), setup.play, setting, stream, purse);
      play.play(100);
      purse = play.purse();
      // Overwritten, not added up: the purse carries the earlier results along, so the last
      // machine's balance is already that of the whole day.
      balance = play.balance();
    }
    yen += static_cast<std::int64_t>(balance);
  }
  EXPECT_EQ(t.yen, yen);
  // Both objects give the name "mover", and a name may stand only once in a run, even when the
  // policies are the caller's own.
  setup.ownPolicies.push_back(std::make_shared<Mover>());
  const auto twice = runPolicies(standardMachine(), setup, figuresAt({}));
  ASSERT_TRUE(twice.error);
  EXPECT_NE(twice.error->find("twice"), std::string::npos);
}

TEST(PolicyRunTest, APolicyThatStopsAtOnceMakesNothing) {
  // At stop 1 every setting loses: the advisor does not play, and neither does the oracle.
  PolicyRunSetup setup = smallRun();
  setup.days = 6;
  setup.play.style.stopRate = 1;
  setup.policies = {"advisor", "oracle"};
  // The figures are asked for at the same stop rate of 1 that the run plays with, so that the
  // policies judge the machine by the skill actually used.
  const auto run = runPolicies(standardMachine(), setup, figuresAt({1, std::nullopt}));
  ASSERT_FALSE(run.error);
  for (const PolicyTally& t : run.result->policies) {
    EXPECT_EQ(t.yen, 0) << t.name;
    // Stopping at the very first look still counts as a quit, so each policy has 6 quits with no
    // game played and no yen won or lost.
    EXPECT_EQ(t.games, 0) << t.name;
    EXPECT_EQ(t.quits, setup.days) << t.name;
  }
  EXPECT_LE(run.result->advisorFreshValue, 0.0);
}

TEST(PolicyRunTest, ABadRunIsRefusedByName) {
  struct BadCase {
    // Makes one change to a fresh copy of the baseline, so a refusal can only come from that
    // change.
    std::function<void(PolicyRunSetup&)> spoil;
    const char* named;
  };
  const BadCase cases[] = {
      {[](PolicyRunSetup& s) { s.days = 0; }, "days"},
      {[](PolicyRunSetup& s) { s.dayGames = 40000; }, "dayGames"},
      {[](PolicyRunSetup& s) { s.lookGames = 0; }, "lookGames"},
      {[](PolicyRunSetup& s) { s.prior = {0, 0, 0, 0, 0, 0}; }, "prior"},
      {[](PolicyRunSetup& s) { s.policies = {}; }, "policies"},
      {[](PolicyRunSetup& s) {
         // The first name is a good one, so the error has to pick out the unknown name and quote
         // it.
         s.policies = {"play-on", "stop-early"};
       },
       "'stop-early'"},
      {[](PolicyRunSetup& s) {
         // The name itself is known here, and only its repetition is refused.
         s.policies = {"ev", "ev"};
       },
       "twice"},
      {[](PolicyRunSetup& s) { s.threads = 0; }, "threads"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.named);
    PolicyRunSetup setup = smallRun();
    c.spoil(setup);
    const auto run = runPolicies(standardMachine(), setup, figuresAt({}));
    ASSERT_TRUE(run.error);
    EXPECT_NE(run.error->find(c.named), std::string::npos) << *run.error;
  }
}

}  // namespace
}  // namespace pachislot::advice
