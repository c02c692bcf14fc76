#include "analysis/Analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/AnalysisTestSupport.h"
#include "machine/StandardMachine.h"

namespace pachislot::analysis {
namespace {

using testing::chainOf;
using testing::MadeUpRole;
using testing::modelOf;

constexpr int kAll = 16384;
constexpr int kHalf = 8192;

const StopOdds& odds() {
  static const StopOdds shared;
  return shared;
}

SettingFigures solved(const Gain* chain, const PlayStyle& style, int level = 0) {
  const SolveOutcome outcome = solve(modelOf(chain, level), style, odds());
  if (outcome.error) throw std::logic_error(*outcome.error);
  return outcome.figures;
}

PlayStyle rate(int stopRate, std::optional<int> hazushi = std::nullopt) {
  PlayStyle style;
  style.stopRate = stopRate;
  style.hazushi = hazushi;
  return style;
}

// Small machines worked out by hand. A Big of the "JAC-in every game" machine plays one Big
// game per JAC-in and three full JAC sets: it pays 15 + 3 x 4 + 24 x 15 = 387 medals for
// 3 x 3 + 24 bet; the hazushi box holds the third JAC-in back to the Big game it names.
struct KnownMachine {
  const char* what;
  std::function<std::unique_ptr<Gain>()> chain;
  PlayStyle style;
  std::function<void(const SettingFigures&)> check;
};

std::unique_ptr<Gain> jacInEveryGame() {
  return chainOf({{kAttribBig, 15, {kHalf, kHalf, 0, 0}},
                  {kAttribBonusIn, 4, {0, 0, kAll, 0}},
                  {kAttribJac, 15, {0, 0, 0, kAll}}});
}

TEST(AnalysisTest, SmallMachinesGiveTheFiguresWorkedOutByHand) {
  const double h50 = odds().hitChance(50);
  const double h90 = odds().hitChance(90);
  const std::vector<KnownMachine> machines = {
      {"a small role every game that pays its bet back",
       [] {
         return chainOf({{kAttribSmall, 3, {kAll, kAll, 0, 0}}});
       },
       rate(100),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.payoutRate, 1.0);
         EXPECT_DOUBLE_EQ(f.medalsPerGame, 0.0);
         EXPECT_EQ(f.bigsPerGame, 0.0);
         EXPECT_TRUE(std::isnan(f.lowShare));  // both states draw alike
       }},
      {"the same at a skill-stop rate of 50",
       [] {
         return chainOf({{kAttribSmall, 3, {kAll, kAll, 0, 0}}});
       },
       rate(50), [h50](const SettingFigures& f) { EXPECT_DOUBLE_EQ(f.payoutRate, h50); }},
      {"nothing ever drawn",
       [] {
         return chainOf({{kAttribSmall, 3, {0, 0, 0, 0}}});
       },
       rate(100),
       [](const SettingFigures& f) {
         EXPECT_EQ(f.payoutRate, 0.0);
         EXPECT_DOUBLE_EQ(f.medalsPerGame, -3.0);
       }},
      {"a replay in every other game and 6 medals in the rest",
       [] {
         return chainOf(
             {{kAttribReplay, 0, {kHalf, kHalf, 0, 0}}, {kAttribSmall, 6, {kHalf, kHalf, 0, 0}}});
       },
       rate(100),
       [](const SettingFigures& f) {
         // A step is two games on average, the free one without a bet, and pays 6 once.
         EXPECT_DOUBLE_EQ(f.payoutRate, 2.0);
         EXPECT_DOUBLE_EQ(f.medalsPerGame, 1.5);
       }},
      {"the same at 50, where the replay still hits below 90",
       [] {
         return chainOf(
             {{kAttribReplay, 0, {kHalf, kHalf, 0, 0}}, {kAttribSmall, 6, {kHalf, kHalf, 0, 0}}});
       },
       rate(50),
       [h50, h90](const SettingFigures& f) {
         const double games = 1.0 / (1.0 - 0.5 * h90);
         EXPECT_NEAR(f.payoutRate, 6.0 * 0.5 * h50 * games / 3.0, 1e-15);
       }},
      {"a Big in every other game with 30 Big games paying 2",
       [] {
         return chainOf(
             {{kAttribBig, 15, {kHalf, kHalf, 0, 0}}, {kAttribSmall, 2, {0, 0, kAll, 0}, "ベル"}});
       },
       rate(100),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.payoutRate, 0.5 * (15 + 30 * 2) / (3 + 0.5 * 90));
         EXPECT_DOUBLE_EQ(f.bigsPerGame, 1.0);  // half the games win it, the other half count
         EXPECT_DOUBLE_EQ(f.bigMedalsAvg, 15 + 60 - 90);
         EXPECT_DOUBLE_EQ(f.bigGamesPerBig, 30);
         EXPECT_EQ(f.jacInsPerBig, 0.0);
         EXPECT_DOUBLE_EQ(f.bigGameBellRate, 1.0);
       }},
      {"a Big with a JAC-in in every Big game", jacInEveryGame, rate(100),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.payoutRate, 0.5 * 387 / (3 + 0.5 * 33));
         EXPECT_DOUBLE_EQ(f.bigMedalsAvg, 387 - 33);
         EXPECT_DOUBLE_EQ(f.bigGamesPerBig, 3);
         EXPECT_DOUBLE_EQ(f.jacInsPerBig, 3);
       }},
      {"the same with hazushi at 20 games", jacInEveryGame, rate(100, 20),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.bigGamesPerBig, 20);
         EXPECT_DOUBLE_EQ(f.bigMedalsAvg, 387 - (20 * 3 + 24));
         EXPECT_DOUBLE_EQ(f.payoutRate, 0.5 * 387 / (3 + 0.5 * 84));
       }},
      {"hazushi past the Big's 30 games: the third JAC-in never comes", jacInEveryGame,
       rate(100, 31),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.bigGamesPerBig, 30);
         EXPECT_DOUBLE_EQ(f.jacInsPerBig, 2);
         EXPECT_DOUBLE_EQ(f.bigMedalsAvg, 15 + 2 * 4 + 16 * 15 - (30 * 3 + 16));
       }},
      {"a Reg in every other game",
       [] {
         return chainOf(
             {{kAttribReg, 10, {kHalf, kHalf, 0, 0}}, {kAttribJac, 15, {0, 0, 0, kAll}}});
       },
       rate(100),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.regsPerGame, 1.0);
         EXPECT_DOUBLE_EQ(f.regMedalsAvg, 10 + 8 * 15 - 8);  // ends at its 8th JAC
         EXPECT_DOUBLE_EQ(f.payoutRate, 0.5 * 130 / (3 + 0.5 * 8));
       }},
      {"a Reg without JACs ends after its 12th JAC game",
       [] {
         return chainOf({{kAttribReg, 10, {kHalf, kHalf, 0, 0}}});
       },
       rate(100),
       [](const SettingFigures& f) {
         EXPECT_DOUBLE_EQ(f.regMedalsAvg, 10 - 12);
         EXPECT_DOUBLE_EQ(f.payoutRate, 0.5 * 10 / (3 + 0.5 * 12));
       }},
      {"a missed BIG stays held and is judged at every later game",
       [] {
         return chainOf(
             {{kAttribBig, 15, {kHalf, kHalf, 0, 0}}, {kAttribSmall, 2, {0, 0, kAll, 0}}});
       },
       rate(50),
       [h50](const SettingFigures& f) {
         // From no flag or a held one, every counted game ends in a Big with the chance of a
         // hit: 1 / h counted games per Big.
         EXPECT_NEAR(f.bigsPerGame, h50, 1e-15);
         const double ordinary = 1.0 / h50 + 1.0;
         EXPECT_NEAR(f.payoutRate, (15 + 60 * h50) / (3 * ordinary + 90), 1e-15);
       }},
      {"a missed REG stays held the same way",
       [] {
         return chainOf(
             {{kAttribReg, 10, {kHalf, kHalf, 0, 0}}, {kAttribJac, 15, {0, 0, 0, kAll}}});
       },
       rate(50),
       [h50](const SettingFigures& f) {
         EXPECT_NEAR(f.regsPerGame, h50, 1e-15);
         const double ordinary = 1.0 / h50 + 1.0;
         EXPECT_NEAR(f.payoutRate, (10 + 8 * 15) / (3 * ordinary + 8), 1e-15);
       }},
      {"a Reg begun while a Big flag is held takes the flag in its JAC games",
       [] {
         // Every ordinary game draws the BIG or the REG, each half the time; the Big's 30 games
         // always draw a small role and its JAC sets never come; a JAC game draws nothing.
         return chainOf({{kAttribBig, 15, {kHalf, kHalf, 0, 0}},
                         {kAttribReg, 10, {kHalf, kHalf, 0, 0}},
                         {kAttribSmall, 2, {0, 0, kAll, 0}}});
       },
       rate(50),
       [h50](const SettingFigures& f) {
         // A game wins the BIG or the REG with h / 2 each and is counted otherwise (1 - h). A
         // missed BIG leaves its flag held; a held Reg flag changes nothing (the REG is drawn
         // anew or never taken, no game drawing nothing outside the Reg). A Reg begun with the
         // Big flag held judges it in each of its 12 JAC games, so a Big begins inside it with
         // q = 1 - (1 - h)^12. The flag is held at a game's start with the chance p1 of the
         // two-state chain: it comes with (1 - h) / 2 and goes with h / 2 (1 + q).
         const double h = h50;
         const double q = 1.0 - std::pow(1.0 - h, 12);
         const double ratio = (1.0 - h) / (h * (1.0 + q));
         const double held = ratio / (1.0 + ratio);
         EXPECT_NEAR(f.regsPerGame, h / 2.0 / (1.0 - h), 1e-13);
         EXPECT_NEAR(f.bigsPerGame, (h / 2.0 + held * h / 2.0 * q) / (1.0 - h), 1e-13);
         // Every Big, the ones begun inside a Reg too, plays its 30 small-role games.
         EXPECT_NEAR(f.bigGamesPerBig, 30.0, 1e-12);
       }},
  };
  for (const KnownMachine& machine : machines) {
    SCOPED_TRACE(machine.what);
    const std::unique_ptr<Gain> chain = machine.chain();
    machine.check(solved(chain.get(), machine.style));
  }
}

// A machine whose counter decides every game: the high state wins a Big (which clears the
// counter) or 15 medals, each half the time, and the low state draws nothing. After 15 medals
// the counter stands above 0 and falls by the bet times the bet multiplier each game until it
// is 0 or below again. The expected games of a clearing cycle follow by stepping the counter.
struct Cycle {
  double low = 0, high = 0, smallWins = 0;
};

Cycle cycleByHand(int dec) {
  Cycle cycle;
  long counter = 0;
  double reach = 1.0;  // the chance that the cycle reaches this high game
  for (int k = 0; k < 200; ++k) {
    cycle.high += reach;
    reach *= 0.5;  // the other half is the Big that clears
    cycle.smallWins += reach;
    counter += 15 * 256 - 3 * dec;
    while (counter > 0) {
      cycle.low += reach;
      counter -= 3 * dec;
    }
  }
  return cycle;
}

TEST(AnalysisTest, TheCounterWalkFollowsTheCountersExactValue) {
  const std::unique_ptr<Gain> chain = chainOf({{kAttribBig, 15, {0, kHalf, 0, 0}},
                                               {kAttribSmall, 15, {0, kHalf, 0, 0}},
                                               {kAttribBonusIn, 4, {0, 0, kAll, 0}},
                                               {kAttribJac, 15, {0, 0, 0, kAll}}});
  for (const int level : {0, 4, 5}) {  // bet multipliers 98, 101 and 104
    SCOPED_TRACE(level);
    const int dec = static_cast<int>(standardMachine().decValues[static_cast<std::size_t>(level)]);
    const Cycle cycle = cycleByHand(dec);
    const SettingFigures f = solved(chain.get(), rate(100), level);
    EXPECT_NEAR(f.lowShare, cycle.low / (cycle.low + cycle.high), 1e-12);
    const double paid = 387 + 15 * cycle.smallWins;
    const double bet = 3 * (cycle.low + cycle.high) + 33;
    EXPECT_NEAR(f.payoutRate, paid / bet, 1e-12);
  }
}

TEST(AnalysisTest, ACounterThatIsNeverClearedIsReportedNotWalkedForever) {
  // The high state pays, the low one does not, and no Big clears the counter.
  const std::unique_ptr<Gain> chain = chainOf({{kAttribSmall, 15, {0, kAll, 0, 0}}});
  const SolveOutcome outcome = solve(modelOf(chain.get()), rate(100), odds());
  EXPECT_TRUE(outcome.error.has_value());
}

// The machine itself at full skill stop: every ordinary game wins a Big, wins a Reg or is
// counted, whatever the counter does, and nothing is held.
TEST(AnalysisTest, TheMachinesBonusOddsPerCountedGameFollowFromItsCounts) {
  const std::unique_ptr<Gain> chain = standardMachine().buildRoleChain();
  const AnalysisOutcome all = analyse(standardMachine(), rate(100));
  ASSERT_FALSE(all.error) << *all.error;
  for (int level = 0; level < kSettingCount; ++level) {
    SCOPED_TRACE(level);
    const MachineModel model = modelOf(chain.get(), level);
    const double big = model.roles[0][0].chance;
    const double reg = model.roles[0][1].chance;
    const SettingFigures& f = all.figures[static_cast<std::size_t>(level)];
    EXPECT_EQ(f.setting, level + 1);
    EXPECT_NEAR(f.bigsPerGame, big / (1.0 - big - reg), 1e-13);
    EXPECT_NEAR(f.regsPerGame, reg / (1.0 - big - reg), 1e-13);
    EXPECT_NEAR(f.bigGameBellRate, model.roles[2][1].chance, 1e-14);
    EXPECT_GT(f.lowShare, 0.0);
    EXPECT_LT(f.lowShare, 1.0);
    EXPECT_EQ(f.percentDependence, 0.0);
    if (level > 0) {
      EXPECT_GT(f.payoutRate, all.figures[static_cast<std::size_t>(level - 1)].payoutRate);
    }
  }
}

TEST(AnalysisTest, AnalyseSolvesTheMachineItIsGiven) {
  // A small role every game that pays its bet back, at every setting.
  const AnalysisOutcome even =
      analyse(testing::machineOf({{kAttribSmall, 3, {kAll, kAll, 0, 0}}}), rate(100));
  ASSERT_FALSE(even.error) << *even.error;
  for (const SettingFigures& f : even.figures) EXPECT_DOUBLE_EQ(f.payoutRate, 1.0) << f.setting;

  // The machine with the bell of setting 6 in the Big small-role games of setting 1: setting 1
  // then wins bells there as setting 6 does, and pays more than it did.
  MachineDescription bellier = standardMachine();
  ASSERT_EQ(bellier.roles[3].pattern, bellier.bellPattern);
  bellier.roles[3].odds[2][0] = bellier.roles[3].odds[2][5];
  const AnalysisOutcome mine = analyse(standardMachine(), rate(100), {}, std::array{1, 6});
  const AnalysisOutcome theirs = analyse(bellier, rate(100), {}, std::array{1});
  ASSERT_FALSE(mine.error);
  ASSERT_FALSE(theirs.error);
  EXPECT_NEAR(theirs.figures[0].bigGameBellRate, mine.figures[5].bigGameBellRate, 1e-13);
  EXPECT_GT(theirs.figures[0].payoutRate, mine.figures[0].payoutRate);

  // A bell known by another symbol is no bell to the analysis.
  MachineDescription unnamed = standardMachine();
  unnamed.bellPattern = "ベル2";
  const AnalysisOutcome noBell = analyse(unnamed, rate(100), {}, std::array{1});
  ASSERT_FALSE(noBell.error);
  EXPECT_EQ(noBell.figures[0].bigGameBellRate, 0.0);
  EXPECT_EQ(noBell.figures[0].payoutRate, mine.figures[0].payoutRate);
}

TEST(AnalysisTest, AMachineTheAnalysisCannotModelComesBackAsAnError) {
  MachineDescription tooLikely = standardMachine();
  tooLikely.roles[0].odds[0][0] = 0.25;  // 65536 counts
  const MachineDescription bonusInLow = testing::machineOf({{kAttribBonusIn, 4, {100, 0, 0, 0}}});
  for (const MachineDescription& machine : {tooLikely, bonusInLow}) {
    const AnalysisOutcome outcome = analyse(machine, rate(100));
    EXPECT_TRUE(outcome.error.has_value());
  }
}

TEST(AnalysisTest, ATighterWalkMovesThePayoutByLessThanItsBound) {
  SolveLimits tight;
  tight.walkTolerance = 1e-16;
  tight.cellFloor = 1e-28;
  tight.replayTolerance = 1e-22;
  for (const PlayStyle& style : {rate(100), rate(80, 20)}) {
    SCOPED_TRACE(style.stopRate);
    const AnalysisOutcome usual = analyse(standardMachine(), style, {}, std::array{1});
    const AnalysisOutcome tighter = analyse(standardMachine(), style, tight, std::array{1});
    ASSERT_FALSE(usual.error);
    ASSERT_FALSE(tighter.error);
    const SettingFigures& a = usual.figures[0];
    const SettingFigures& b = tighter.figures[0];
    EXPECT_LT(a.payoutErrorBound, 1e-8);  // 10^-6 percentage points
    EXPECT_LE(std::abs(a.payoutRate - b.payoutRate), a.payoutErrorBound);
    EXPECT_LE(std::abs(a.lowShare - b.lowShare), 1e-9);
  }
}

TEST(AnalysisTest, TheSameStyleGivesTheSameFiguresBitForBit) {
  const AnalysisOutcome first = analyse(standardMachine(), rate(90, 25), {}, std::array{6});
  const AnalysisOutcome second = analyse(standardMachine(), rate(90, 25), {}, std::array{6});
  ASSERT_FALSE(first.error);
  EXPECT_EQ(std::memcmp(&first.figures[5], &second.figures[5], sizeof(SettingFigures)), 0);
  EXPECT_EQ(first.figures[0].setting, 0);  // not asked for
}

TEST(AnalysisTest, ABadStyleOrSettingIsNamedInsteadOfSolved) {
  struct Case {
    const char* what;
    PlayStyle style;
    std::vector<int> settings;
    const char* named;
  } cases[] = {
      {"a stop rate of 0", rate(0), {1}, "skill-stop rate"},
      {"a stop rate of 101", rate(101), {1}, "skill-stop rate"},
      {"no hazushi games", rate(100, 0), {1}, "hazushi"},
      {"setting 7", rate(100), {7}, "setting"},
  };
  for (const Case& c : cases) {
    const AnalysisOutcome outcome = analyse(standardMachine(), c.style, {}, c.settings);
    ASSERT_TRUE(outcome.error.has_value()) << c.what;
    EXPECT_NE(outcome.error->find(c.named), std::string::npos) << *outcome.error;
  }
}

}  // namespace
}  // namespace pachislot::analysis
