// The built-in stopping policies, a look at a time: when each stops, when it looks again, and
// what each needs to be made.
#include "advice/StoppingPolicy.h"

#include <gtest/gtest.h>

#include "advice/AdviceTestSupport.h"
#include "advice/ReadingPaths.h"

namespace pachislot::advice {
namespace {

using analysis::Choice;
using testing::figuresAt;

// Built once, on first use, and then shared by the tests. It is static because the contexts hold
// only a pointer to it, so it has to outlive the policies made from them.
const analysis::StopRule& smallRule() {
  static const analysis::StopRule rule = [] {
    PathsSetup paths;
    paths.games = 2000;
    paths.paths = 64;
    paths.readPaths = 16;
    paths.threads = 4;
    return *makeStopRule(standardMachine(), paths, {}).rule;
  }();
  return rule;
}

// The posterior is given as weights and divided by their sum: {0, 1, 1, 0, 0, 0} becomes one half
// each for settings 2 and 3, and the default is one sixth for each setting. At least one weight
// must be above 0, or the division gives no numbers.
Look lookAt(int gamesLeft, std::int64_t net = 0, std::int32_t hamari = 0, int setting = 1,
            std::array<double, kSettingCount> posterior = {1, 1, 1, 1, 1, 1}) {
  Look look;
  look.gamesLeft = gamesLeft;
  look.net = net;
  look.hamari = hamari;
  look.setting = setting;
  double sum = 0;
  for (const double p : posterior) sum += p;
  for (std::size_t s = 0; s < posterior.size(); ++s) look.posterior[s] = posterior[s] / sum;
  return look;
}

TEST(StoppingPolicyTest, EachBuiltInPolicyStopsWhereItsRuleSays) {
  // The figures, the rule and the games between looks. The 100 is the next look that ev and the
  // advisor give back below.
  const PolicyContext context{&figuresAt({}), &smallRule(), 100};
  struct LookCase {
    const char* policy;
    Look look;
    Choice choice;
    int nextLook;  // with Continue
  };
  // The behind-1000 looks follow from at most 3 medals lost a game, rounded up: at net 0 the limit
  // is 1000 / 3, so 334 games away, and at +500 it is 1500 / 3 = 500. The hamari-800 looks are
  // what is missing to 800. For ev, equal halves of 99.2 % and 102.7 % average 100.95 %, just
  // enough to go on.
  const LookCase cases[] = {
      {"play-on", lookAt(6000), Choice::Continue, 6000},
      {"play-on", lookAt(1, -5000, 5000), Choice::Continue, 1},
      {"behind-1000", lookAt(6000, 0), Choice::Continue, 334},
      {"behind-1000", lookAt(6000, -998), Choice::Continue, 1},
      {"behind-1000", lookAt(6000, -999), Choice::Continue, 1},
      {"behind-1000", lookAt(6000, -1000), Choice::Quit, 0},
      {"behind-1000", lookAt(6000, 500), Choice::Continue, 500},
      {"hamari-800", lookAt(6000, 0, 0), Choice::Continue, 800},
      {"hamari-800", lookAt(6000, 0, 799), Choice::Continue, 1},
      {"hamari-800", lookAt(6000, 0, 800), Choice::Quit, 0},
      // Setting 3 pays 102.7 % at full skill stop, setting 2 99.2 %.
      {"ev", lookAt(6000, 0, 0, 1, {0, 0, 1, 0, 0, 0}), Choice::Continue, 100},
      {"ev", lookAt(6000, 0, 0, 1, {0, 1, 0, 0, 0, 0}), Choice::Quit, 0},
      {"ev", lookAt(6000, 0, 0, 1, {0, 1, 1, 0, 0, 0}), Choice::Continue, 100},
      // The model expects a day at setting 6 to pay, at setting 1 not.
      {"oracle", lookAt(2000, 0, 0, 6), Choice::Continue, 2000},
      {"oracle", lookAt(2000, 0, 0, 1), Choice::Quit, 0},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " at net " + std::to_string(c.look.net) + ", hamari " +
                 std::to_string(c.look.hamari));
    const auto policy = makePolicy(c.policy, context);
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->name(), c.policy);
    const Decision decision = policy->decide(c.look);
    EXPECT_EQ(decision.choice, c.choice);
    // The next look has a meaning only when play goes on, so the 0 in the rows that quit is not
    // compared.
    if (c.choice == Choice::Continue) {
      EXPECT_EQ(decision.nextLook, c.nextLook);
    }
  }
}

TEST(StoppingPolicyTest, TheAdvisorChoosesWhatTheRuleChooses) {
  const PolicyContext context{&figuresAt({}), &smallRule(), 100};
  const auto advisor = makePolicy("advisor", context);
  for (const auto& posterior : {std::array<double, kSettingCount>{0, 0, 0, 0, 0, 1},
                                std::array<double, kSettingCount>{1, 0, 0, 0, 0, 0},
                                std::array<double, kSettingCount>{0.2, 0.2, 0.2, 0.2, 0.1, 0.1}}) {
    for (const int left : {100, 1000, 2000}) {
      Look look = lookAt(left, 0, 0, 1, posterior);
      // The rule also takes the medals held, so the look and the direct call to the rule must both
      // say 300 for their choices to be comparable.
      look.held = 300;
      const Decision decision = advisor->decide(look);
      EXPECT_EQ(decision.choice, smallRule().choose(look.posterior, left, 300).choice);
      // The advisor gives the context's 100 games whatever it chooses and however many games are
      // left.
      EXPECT_EQ(decision.nextLook, 100);
    }
  }
  EXPECT_EQ(advisor->decide(lookAt(2000, 0, 0, 1, {0, 0, 0, 0, 0, 1})).choice, Choice::Continue);
  // Only going on is ruled out, because the choice may be to quit or to move to another machine.
  EXPECT_NE(advisor->decide(lookAt(2000, 0, 0, 1, {1, 0, 0, 0, 0, 0})).choice, Choice::Continue);
}

TEST(StoppingPolicyTest, OnlyTheAdvisorAndEvReadThePosteriorAndOnlyTheOracleTheSetting) {
  const PolicyContext context{&figuresAt({}), &smallRule(), 100};
  for (const std::string_view name : kPolicyNames) {
    const auto policy = makePolicy(name, context);
    ASSERT_TRUE(policy) << name;
    EXPECT_EQ(policy->readsPosterior(), name == "ev" || name == "advisor") << name;
    // The oracle decides by the true setting, going on at 6 and quitting at 1 in the cases above,
    // so the comparison below would fail for it.
    if (name == "oracle") continue;
    // The true setting changes nothing of what the others choose.
    Look one = lookAt(1500, -200, 300, 1, {0.3, 0.3, 0.1, 0.1, 0.1, 0.1});
    // A copy that differs in the setting alone, so a different decision could come from nothing
    // else.
    Look six = one;
    six.setting = 6;
    EXPECT_EQ(policy->decide(one).choice, policy->decide(six).choice) << name;
    EXPECT_EQ(policy->decide(one).nextLook, policy->decide(six).nextLook) << name;
  }
}

// Two kinds of failure are kept apart: an unknown name gives back an empty result, while a known
// name without what it needs throws. play-on needs nothing, so an empty context is enough for it.
TEST(StoppingPolicyTest, APolicyIsMadeOnlyByItsNameAndWithWhatItNeeds) {
  EXPECT_FALSE(makePolicy("play_on", {}));
  EXPECT_FALSE(makePolicy("", {}));
  EXPECT_TRUE(makePolicy("play-on", {}));
  EXPECT_THROW(makePolicy("ev", {}), std::invalid_argument);
  // Here the figures are present and only the rule is absent, which shows that the advisor and the
  // oracle each need the rule itself.
  EXPECT_THROW(makePolicy("advisor", {&figuresAt({}), nullptr, 100}), std::invalid_argument);
  EXPECT_THROW(makePolicy("oracle", {&figuresAt({}), nullptr, 100}), std::invalid_argument);
}

}  // namespace
}  // namespace pachislot::advice
