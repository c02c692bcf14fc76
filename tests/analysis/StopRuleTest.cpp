// The stopping rule on small kept models worked by hand: the yen of a path with the lots it buys,
// a fresh machine's value solved from short days to long, and the choice between going on, moving
// and stopping, with stopping winning a tie.
#include "analysis/StopRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace pachislot::analysis {
namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr double kMedalYen = 100.0 / 7.0;  // at 7 medals per 100 yen
constexpr int kHeld = 6400;                // enough that no path buys

using Log = std::array<double, kSettingCount>;

// One path a setting, lookGames 100: setting index s at look t (1-based) has net(s, t), lowest
// lowest(s, t) and log-likelihood log(s, t).
std::shared_ptr<const ReadingPaths> pathsOf(int looks,
                                            const std::function<std::int32_t(int, int)>& net,
                                            const std::function<std::int32_t(int, int)>& lowest,
                                            const std::function<Log(int, int)>& log) {
  auto paths = std::make_shared<ReadingPaths>();
  paths->lookGames = 100;
  paths->looks = looks;
  paths->paths = 1;
  paths->readPaths = 1;
  for (int s = 0; s < kSettingCount; ++s) {
    for (int t = 1; t <= looks; ++t) {
      paths->net.push_back(net(s, t));
      paths->lowest.push_back(lowest(s, t));
      paths->logLikelihood.push_back(log(s, t));
    }
  }
  return paths;
}

// Setting 1 loses 100 medals a look, setting 6 wins 100; the first look tells which it is.
std::shared_ptr<const ReadingPaths> tellingPaths() {
  return pathsOf(
      4, [](int s, int t) { return s == 0   ? -100 * t
                                   : s == 5 ? 100 * t
                                            : 0; },
      [](int s, int t) { return s == 0 ? -100 * t : 0; },
      [](int s, int) {
        Log log{};
        if (s == 0) log[5] = kNever;
        if (s == 5) log[0] = kNever;
        return log;
      });
}

StopRule ruleOf(std::shared_ptr<const ReadingPaths> paths, const Prior& fresh, int moveGames = 100,
                double rate = 7.0) {
  StopSetup setup;
  setup.fresh = fresh;
  setup.moveGames = moveGames;
  setup.exchangeRate = rate;
  StopRuleOutcome made = StopRule::make(std::move(paths), setup);
  EXPECT_FALSE(made.error) << *made.error;
  return *made.rule;
}

constexpr Prior kOneOrSix{1, 0, 0, 0, 0, 1};
constexpr std::array<double, kSettingCount> kSurelyOne{1, 0, 0, 0, 0, 0};
constexpr std::array<double, kSettingCount> kSurelySix{0, 0, 0, 0, 0, 1};

TEST(StopRuleTest, AMachineGoneThroughItsPathsIsWorthItsMedalsLessTheLotsItBought) {
  // Down 120 medals with none held: three lots (3000 yen) bought, 30 medals left to change.
  const StopRule rule = ruleOf(pathsOf(
                                   1, [](int, int) { return -120; }, [](int, int) { return -120; },
                                   [](int, int) { return Log{}; }),
                               kUniformPrior);
  const double premium = 1000.0 - 50.0 * kMedalYen;
  struct HeldCase {
    int held;
    double yen;
  };
  const HeldCase cases[] = {
      {0, -120 * kMedalYen - 3 * premium},     // 30 p - 3000
      {50, -120 * kMedalYen - 2 * premium},    // two lots
      {100, -120 * kMedalYen - 1 * premium},   // one lot
      {75, -120 * kMedalYen - 1.5 * premium},  // between two solved held values, on the line
      {60, -120 * kMedalYen - 1.8 * premium}, {200, -120 * kMedalYen},  // none bought
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_NEAR(rule.settingValue(3, 100, c.held), c.yen, 1e-9);
  }
  EXPECT_NEAR(rule.settingValue(3, 100, 0), 30 * kMedalYen - 3000.0, 1e-9);
  // Half a look: half the look's yen; none for no games and for a setting outside 1..6.
  EXPECT_NEAR(rule.settingValue(3, 50, 200), -60 * kMedalYen, 1e-9);
  EXPECT_EQ(rule.settingValue(3, 0, 0), 0.0);
  EXPECT_EQ(rule.settingValue(7, 100, 0), 0.0);
  // At 5 medals per 100 yen a lot is worth what it cost: the medals alone count.
  const StopRule even = ruleOf(pathsOf(
                                   1, [](int, int) { return -120; }, [](int, int) { return -120; },
                                   [](int, int) { return Log{}; }),
                               kUniformPrior, 100, 5.0);
  EXPECT_NEAR(even.settingValue(3, 100, 0), -2400.0, 1e-9);
}

TEST(StopRuleTest, AFreshMachinesValueIsSolvedFromShortDaysToLong) {
  const StopRule rule = ruleOf(tellingPaths(), kOneOrSix);
  const double p = kMedalYen;
  // One look left: playing it is even, and nothing is learned in time.
  EXPECT_NEAR(rule.freshValue(100, kHeld), 0.0, 1e-9);
  // Two: a look to learn, then the second played only on a 6: (200 p - 100 p) / 2.
  EXPECT_NEAR(rule.freshValue(200, kHeld), 50 * p, 1e-9);
  // Three: one look, then on a 6 two more (300 p); on a 1 stop (-100 p).
  EXPECT_NEAR(rule.freshValue(300, kHeld), 100 * p, 1e-9);
  // Four: on a 1 move after one look to a fresh machine of two looks (-100 p + 50 p).
  EXPECT_NEAR(rule.freshValue(400, kHeld), (400 * p - 50 * p) / 2, 1e-9);
  EXPECT_NEAR(rule.playToEnd({0.5, 0, 0, 0, 0, 0.5}, 400, kHeld), 0.0, 1e-9);
}

TEST(StopRuleTest, TheChoiceIsTheLargestOfGoingOnMovingAndStopping) {
  const StopRule rule = ruleOf(tellingPaths(), kOneOrSix);
  const double p = kMedalYen;
  struct ChoiceCase {
    const char* what;
    std::array<double, kSettingCount> posterior;
    int gamesLeft;
    Choice choice;
    double play;
    double move;
    int planGames;
  };
  const ChoiceCase cases[] = {
      {"a fresh machine: one look to learn",
       {0.5, 0, 0, 0, 0, 0.5},
       400,
       Choice::Continue,
       175 * p,
       100 * p,
       100},
      {"a known 6: to the end", kSurelySix, 400, Choice::Continue, 400 * p, 100 * p, 400},
      {"a known 1: a fresh machine is worth more", kSurelyOne, 400, Choice::Move, -50 * p, 100 * p,
       100},
      {"a known 1 with one look left: nothing pays", kSurelyOne, 100, Choice::Quit, -100 * p, 0.0,
       100},
      {"likely a 1, two looks left", {0.8, 0, 0, 0, 0, 0.2}, 200, Choice::Quit, -40 * p, 0.0, 100},
      {"likely a 1, three looks left",
       {0.8, 0, 0, 0, 0, 0.2},
       300,
       Choice::Move,
       -20 * p,
       50 * p,
       100},
      {"weights that do not sum to 1 are normalised",
       {4, 0, 0, 0, 0, 1},
       300,
       Choice::Move,
       -20 * p,
       50 * p,
       100},
      {"all zeros is the prior", {0, 0, 0, 0, 0, 0}, 400, Choice::Continue, 175 * p, 100 * p, 100},
      {"more games than the paths hold are what they hold", kSurelySix, 5000, Choice::Continue,
       400 * p, 100 * p, 400},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ChoiceValues v = rule.choose(c.posterior, c.gamesLeft, kHeld, true);
    EXPECT_EQ(v.choice, c.choice);
    EXPECT_NEAR(v.play, c.play, 1e-9);
    EXPECT_NEAR(v.move, c.move, 1e-9);
    EXPECT_EQ(v.quit, 0.0);
    EXPECT_EQ(v.planGames, c.planGames);
  }
}

TEST(StopRuleTest, PlayingOnAtOnceIsTheChoiceOfEveryPlanWhereTheEndAlreadyWins) {
  const StopRule rule = ruleOf(tellingPaths(), kOneOrSix);
  for (const auto& posterior :
       {kSurelySix, std::array<double, kSettingCount>{0.1, 0, 0, 0, 0, 0.9}}) {
    const ChoiceValues quick = rule.choose(posterior, 400, kHeld);
    const ChoiceValues all = rule.choose(posterior, 400, kHeld, true);
    EXPECT_EQ(quick.choice, all.choice);
    EXPECT_LE(quick.play, all.play + 1e-9);
  }
}

TEST(StopRuleTest, ATieBetweenStoppingAndTheOthersStops) {
  // Every setting breaks even: nothing is worth more than stopping.
  const StopRule rule = ruleOf(pathsOf(
                                   3, [](int, int) { return 0; }, [](int, int) { return 0; },
                                   [](int, int) { return Log{}; }),
                               kUniformPrior);
  const ChoiceValues v = rule.choose({1, 1, 1, 1, 1, 1}, 300, 0, true);
  EXPECT_EQ(v.choice, Choice::Quit);
  EXPECT_EQ(v.play, 0.0);
  EXPECT_EQ(v.move, 0.0);
  EXPECT_STREQ(choiceName(v.choice), "ヤメ");
  EXPECT_STREQ(choiceName(Choice::Continue), "続行");
  EXPECT_STREQ(choiceName(Choice::Move), "移動");
}

TEST(StopRuleTest, ABadModelOrSetupIsRefusedByName) {
  const auto good = tellingPaths();
  struct BadCase {
    std::function<void(ReadingPaths&)> spoil;
    StopSetup setup;
    const char* named;
  };
  const auto keep = [](ReadingPaths&) {};
  StopSetup setup;
  StopSetup noPrior = setup;
  noPrior.fresh = {0, 0, 0, 0, 0, 0};
  StopSetup longMove = setup;
  longMove.moveGames = 40000;
  StopSetup noRate = setup;
  noRate.exchangeRate = 0.0;
  const BadCase cases[] = {
      {[](ReadingPaths& p) { p.lookGames = 0; }, setup, "lookGames"},
      {[](ReadingPaths& p) { p.looks = 0; }, setup, "looks"},
      {[](ReadingPaths& p) { p.readPaths = 2; }, setup, "readPaths"},
      {[](ReadingPaths& p) { p.net.pop_back(); }, setup, "net"},
      {[](ReadingPaths& p) { p.lowest[0] = 5; }, setup, "lowest"},
      {[](ReadingPaths& p) { p.logLikelihood.pop_back(); }, setup, "logLikelihood"},
      {[](ReadingPaths& p) { p.logLikelihood[0][2] = std::nan(""); }, setup, "logLikelihood"},
      {keep, noPrior, "fresh"},
      {keep, longMove, "moveGames"},
      {keep, noRate, "exchangeRate"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.named);
    auto paths = std::make_shared<ReadingPaths>(*good);
    c.spoil(*paths);
    const StopRuleOutcome made = StopRule::make(paths, c.setup);
    ASSERT_TRUE(made.error);
    EXPECT_NE(made.error->find(c.named), std::string::npos) << *made.error;
    EXPECT_FALSE(made.rule);
  }
  EXPECT_TRUE(StopRule::make(nullptr, setup).error);
}

}  // namespace
}  // namespace pachislot::analysis
