// The advice's figures: continuations of the day played by the machine from where it stands,
// their spread, the games still needed, the same figures for the same seed, and a refusal naming
// what is wrong.
#include "advice/Advice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "advice/AdviceTestSupport.h"
#include "advice/ContinuationStart.h"
#include "advice/ReadingPaths.h"
#include "analysis/DaySequence.h"
#include "analysis/PosteriorFigures.h"
#include "analysis/SettingDraw.h"

namespace pachislot::advice {
namespace {

using testing::figuresAt;
using testing::freshReading;

// The stopping rule on few kept paths: enough for its choice to be made, not to be good.
const analysis::StopRule& smallRule() {
  static const analysis::StopRule rule = [] {
    PathsSetup paths;
    paths.games = 1000;
    paths.paths = 8;
    paths.readPaths = 4;
    return *makeStopRule(standardMachine(), paths, {}).rule;
  }();
  return rule;
}

SeenDay seenAfter(int setting, int games, std::uint64_t stream) {
  UniformRandom random;
  random.seed(8, stream);
  MachinePlay play(standardMachine(), PlaySetup{}, setting, random);
  play.play(games);
  analysis::SequenceEstimator reading = freshReading();
  for (const DrawRecord& draw : play.log()) EXPECT_FALSE(reading.add(draw));
  return seeDay(play.day(), reading);
}

TEST(AdviceTest, TheFiguresSpreadOverTheContinuationsInOrder) {
  const SeenDay seen = seenAfter(6, 2000, 1);
  AdviceRequest request;
  request.gamesLeft = 1000;
  request.continuations = 200;
  const AdviceOutcome advised =
      advise(standardMachine(), seen, request, figuresAt({}), &smallRule());
  ASSERT_FALSE(advised.error) << *advised.error;
  const AdviceFigures& f = advised.figures;
  EXPECT_EQ(f.gamesLeft, 1000);
  EXPECT_EQ(f.continuations, 200);
  EXPECT_EQ(f.gamesSeen, 2000);
  EXPECT_EQ(f.yenOutcomes.size(), 200u);
  EXPECT_EQ(f.nameGames.size(), 200u);
  EXPECT_EQ(f.halfGames.size(), 200u);
  double sum = 0.0;
  for (const double p : f.posterior) sum += p;
  EXPECT_NEAR(sum, 1.0, 1e-12);
  for (const Spread* s : {&f.netMedals, &f.yen}) {
    EXPECT_LE(s->p10, s->p50);
    EXPECT_LE(s->p50, s->p90);
    EXPECT_NEAR(s->standardError, s->sd / std::sqrt(200.0), 1e-9);
  }
  double mean = 0.0;
  for (const double y : f.yenOutcomes) mean += y / 200.0;
  EXPECT_NEAR(f.yen.mean, mean, 1e-6);
  for (const int g : f.nameGames) EXPECT_LE(g, 1000);
  EXPECT_FALSE(f.words.empty());
  EXPECT_GE(f.now.expectedPayout, 0.96);
}

TEST(AdviceTest, TheGamesNeededAreTheFirstCountedGameWhereTheReadingHolds) {
  // Each continuation again, from its own stream: the first counted game after which the day's
  // reading, read on, names a setting and tells the halves.
  const SeenDay seen = seenAfter(5, 300, 4);
  AdviceRequest request;
  request.prior = {30, 20, 15, 15, 10, 10};
  request.gamesLeft = 1500;
  request.continuations = 30;
  request.seed = 17;
  const auto advised = advise(standardMachine(), seen, request, figuresAt({}), nullptr);
  ASSERT_FALSE(advised.error);
  const ContinuationStart start(standardMachine(), request.setup);
  int reached = 0;
  for (int c = 0; c < request.continuations; ++c) {
    SCOPED_TRACE(c);
    UniformRandom stream;
    stream.seed(request.seed, request.streamBase + static_cast<std::uint64_t>(c));
    const int setting = analysis::drawSetting(advised.figures.posterior, stream);
    MachinePlay play(standardMachine(), start.stateFor(seen, setting, stream), stream);
    play.play(request.gamesLeft);
    EXPECT_EQ(play.balance() - play.startBalance(),
              advised.figures.yenOutcomes[static_cast<std::size_t>(c)]);
    analysis::SequenceEstimator reading = seen.reading;
    int name = -1;
    int half = -1;
    for (const DrawRecord& draw : play.log()) {
      const std::int64_t before = reading.countedGames();
      ASSERT_FALSE(reading.add(draw));
      if (reading.countedGames() == before) continue;
      const auto posterior = posteriorFrom(request.prior, {}, reading.logLikelihood());
      const int games = static_cast<int>(reading.countedGames() - seen.reading.countedGames());
      if (name < 0 && analysis::namesSetting(posterior)) name = games;
      if (half < 0 && analysis::tellsHalf(posterior)) half = games;
    }
    EXPECT_EQ(advised.figures.nameGames[static_cast<std::size_t>(c)], name);
    EXPECT_EQ(advised.figures.halfGames[static_cast<std::size_t>(c)], half);
    reached += name >= 0 ? 1 : 0;
  }
  EXPECT_GT(reached, 0);
}

TEST(AdviceTest, TheSameSeedGivesTheSameFiguresAndAnotherStreamOthers) {
  const SeenDay seen = seenAfter(3, 500, 2);
  AdviceRequest request;
  request.gamesLeft = 600;
  request.continuations = 50;
  const auto once = advise(standardMachine(), seen, request, figuresAt({}), &smallRule());
  const auto again = advise(standardMachine(), seen, request, figuresAt({}), &smallRule());
  EXPECT_EQ(once.figures.yenOutcomes, again.figures.yenOutcomes);
  EXPECT_EQ(once.figures.nameGames, again.figures.nameGames);
  request.streamBase = 1000;
  const auto other = advise(standardMachine(), seen, request, figuresAt({}), &smallRule());
  EXPECT_NE(once.figures.yenOutcomes, other.figures.yenOutcomes);
}

TEST(AdviceTest, AReadingThatNamesItsSettingNowNeedsNoFurtherGames) {
  const SeenDay seen = seenAfter(6, 100, 3);
  AdviceRequest request;
  request.prior = {0, 0, 0, 0, 0, 1};
  request.gamesLeft = 300;
  request.continuations = 20;
  const auto advised = advise(standardMachine(), seen, request, figuresAt({}), nullptr);
  ASSERT_FALSE(advised.error);
  EXPECT_EQ(advised.figures.posterior[5], 1.0);
  EXPECT_EQ(advised.figures.toName.median, 0);
  EXPECT_EQ(advised.figures.toHalf.median, 0);
  EXPECT_EQ(advised.figures.toName.reachedShare, 1.0);
  EXPECT_TRUE(advised.figures.words.empty());  // no rule, no choice
}

TEST(AdviceTest, AContinuationAtAKnownSettingPaysWhatThatSettingsDaysPay) {
  // A fresh day known to be at setting 1: the continuations' yen are days of setting 1 from the
  // machine's reset, the same the kept paths are; their means agree within their errors.
  const SeenDay seen{freshReading(), Purse{}, std::nullopt};
  AdviceRequest request;
  request.prior = {1, 0, 0, 0, 0, 0};
  request.gamesLeft = 1000;
  request.continuations = 1500;
  const auto advised = advise(standardMachine(), seen, request, figuresAt({}), nullptr);
  ASSERT_FALSE(advised.error);
  PathsSetup setup;
  setup.games = 1000;
  setup.paths = 1500;
  setup.readPaths = 1;
  setup.threads = 4;
  const auto paths = playPaths(standardMachine(), setup);
  const analysis::StopRule rule = *analysis::StopRule::make(paths.paths, {}).rule;
  const double kept = rule.settingValue(1, 1000, 0);
  const double se = advised.figures.yen.standardError * std::sqrt(2.0);
  // 3.3 standard errors of the difference: one comparison, 0.1 % of seeds.
  EXPECT_NEAR(advised.figures.yen.mean, kept, 3.3 * se);
  EXPECT_LT(advised.figures.yen.mean, 0.0);
}

TEST(AdviceTest, EvidenceBesideTheDrawsRulesOutWhatItRulesOut) {
  const SeenDay seen{freshReading(), Purse{}, std::nullopt};
  AdviceRequest request;
  request.evidence = {-std::numeric_limits<double>::infinity(), 0, 0, 0, 0, std::log(3.0)};
  request.gamesLeft = 100;
  request.continuations = 10;
  const auto advised = advise(standardMachine(), seen, request, figuresAt({}), nullptr);
  ASSERT_FALSE(advised.error);
  EXPECT_EQ(advised.figures.posterior[0], 0.0);
  EXPECT_NEAR(advised.figures.posterior[5], 3.0 / 7.0, 1e-12);
}

TEST(AdviceTest, ABadRequestIsRefusedByName) {
  const SeenDay seen{freshReading(), Purse{}, std::nullopt};
  struct BadCase {
    AdviceRequest request;
    const char* named;
  };
  std::vector<BadCase> cases(6);
  cases[0].request.gamesLeft = 0;
  cases[0].named = "gamesLeft";
  cases[1].request.gamesLeft = 32768;
  cases[1].named = "gamesLeft";
  cases[2].request.continuations = 0;
  cases[2].named = "continuations";
  cases[3].request.prior = {0, 0, 0, 0, 0, 0};
  cases[3].named = "prior";
  cases[4].request.evidence[2] = std::nan("");
  cases[4].named = "evidence";
  cases[5].request.prior = {1, 0, 0, 0, 0, 0};
  cases[5].request.evidence[0] = -std::numeric_limits<double>::infinity();
  cases[5].named = "impossible";
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.named);
    const auto advised = advise(standardMachine(), seen, c.request, figuresAt({}), nullptr);
    ASSERT_TRUE(advised.error);
    EXPECT_NE(advised.error->find(c.named), std::string::npos) << *advised.error;
  }
}

// A hidden day's reading weighs every stop's hit or miss at the style played, so the
// continuations are read on at the style they are played with: at a low skill-stop rate (stops
// that miss) and with hazushi ticked, every cut of the day gives figures.
TEST(AdviceTest, OnADayThatHidesItsBonusDrawsTheContinuationsAreReadAtTheStylePlayed) {
  for (const PlayStyle style : {PlayStyle{10, std::nullopt}, PlayStyle{80, 20}}) {
    SCOPED_TRACE(style.stopRate);
    testing::PressedDay pressed(5, style, 21);
    pressed.day().slot().setBonusDrawsConcealed(true);
    analysis::DaySequence sequence(
        *analysis::SequenceEstimator::create(standardMachine(), analysis::DayStart::Reset,
                                             analysis::BonusDraws::Concealed)
             .estimator);
    AdviceRequest request;
    request.setup = PlaySetup{style, "7"};
    request.gamesLeft = 400;
    request.continuations = 20;
    for (const int cut : {150, 900, 2000}) {
      SCOPED_TRACE(cut);
      pressed.playDraws(cut - static_cast<int>(pressed.day().data()->log().size()));
      const DayData& data = *pressed.day().data();
      sequence.follow(data.log(), data.styles());
      ASSERT_EQ(sequence.estimator().bonusDraws(), analysis::BonusDraws::Concealed);
      const AdviceOutcome made =
          advise(standardMachine(), seeDay(pressed.day(), sequence.estimator()), request,
                 figuresAt(style), nullptr);
      ASSERT_FALSE(made.error) << *made.error;
      EXPECT_EQ(made.figures.gamesSeen, sequence.estimator().countedGames());
      EXPECT_EQ(made.figures.nameGames.size(), 20u);
    }
  }
}

// A move priced from outside (a hall's free machine, as the hall reads it): moving is worth what
// the rule expects of that machine with the games left less the move's, never below 0, and the
// choice is the largest of the three.
TEST(AdviceTest, AMoveToAMachineGivenFromOutsideIsWorthWhatTheRuleExpectsOfIt) {
  const SeenDay day = seenAfter(1, 300, 4);
  AdviceRequest request;
  request.gamesLeft = 900;
  request.continuations = 10;
  const int held = day.purse.medals();
  struct Case {
    std::array<double, kSettingCount> posterior;
    int games;
  } cases[] = {
      {{0, 0, 0, 0, 0, 1}, 0},
      {{0, 0, 0, 0, 0, 1}, 300},
      {{1, 0, 0, 0, 0, 0}, 0},
      {{0, 0, 0, 0, 0, 1}, 900},  // the move takes every game left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.posterior[5] + 10 * c.games);
    request.move = MoveOffer{c.posterior, c.games};
    const AdviceOutcome made = advise(standardMachine(), day, request, figuresAt({}), &smallRule());
    ASSERT_FALSE(made.error) << *made.error;
    const analysis::ChoiceValues& v = made.figures.choice;
    const double expected =
        c.games < 900
            ? std::max(0.0, smallRule().choose(c.posterior, 900 - c.games, held, true).play)
            : 0.0;
    EXPECT_DOUBLE_EQ(v.move, expected);
    const analysis::Choice best = v.move > std::max(v.play, 0.0) ? analysis::Choice::Move
                                  : v.play > 0.0                 ? analysis::Choice::Continue
                                                                 : analysis::Choice::Quit;
    EXPECT_EQ(v.choice, best);
  }
  // A machine known to stand at 6, at no cost, is worth moving to from one read as 1.
  request.move = MoveOffer{{0, 0, 0, 0, 0, 1}, 0};
  EXPECT_GT(
      advise(standardMachine(), day, request, figuresAt({}), &smallRule()).figures.choice.move,
      0.0);
  // Refused by name.
  request.move = MoveOffer{{0, 0, 0, 0, 0, 1}, -1};
  EXPECT_EQ(advise(standardMachine(), day, request, figuresAt({}), &smallRule()).error,
            std::optional<std::string>("move.games must be 0 to 32767"));
  request.move = MoveOffer{{0, 0, -1, 0, 0, 1}, 0};
  EXPECT_EQ(advise(standardMachine(), day, request, figuresAt({}), &smallRule()).error,
            std::optional<std::string>("move.posterior must be six chances of 0 or more"));
}

}  // namespace
}  // namespace pachislot::advice
