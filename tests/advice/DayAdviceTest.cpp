// The panel 判断's logic without the window: one making at a time, at once by hand and at most
// once a second in auto play, the latest day made, and what comes back for an ask no longer asked
// dropped.
#include "advice/DayAdvice.h"

#include <gtest/gtest.h>

#include "advice/AdviceTestSupport.h"
#include "support/FakeAdviceDisplay.h"
#include "support/HeldAdviceRunner.h"

namespace pachislot::advice {
namespace {

using testing::freshReading;
using testing_support::FakeAdviceDisplay;
using testing_support::HeldAdviceRunner;

AdviceAsk smallAsk() {
  AdviceAsk ask;
  ask.gamesLeft = 200;
  ask.continuations = 10;
  ask.prior = {30, 20, 15, 15, 10, 10};
  return ask;
}

// A day of `games` counted games at setting 6, seen.
SeenDay dayOf(int games) {
  UniformRandom stream;
  stream.seed(12, 6);
  MachinePlay play(standardMachine(), PlaySetup{}, 6, stream);
  play.play(games);
  analysis::SequenceEstimator reading = freshReading();
  for (const DrawRecord& draw : play.log()) EXPECT_FALSE(reading.add(draw));
  return seeDay(play.day(), reading);
}

struct Panel {
  FakeAdviceDisplay display;
  HeldAdviceRunner runner;
  DayAdvice advice{standardMachine(), display, runner};
};

TEST(DayAdviceTest, ADayByHandIsMadeAtOnceAndShown) {
  Panel p;
  EXPECT_EQ(p.display.state, AdviceState::Off);
  p.advice.setAsk(smallAsk());
  p.advice.showDay(dayOf(300), DayAdvice::Pace::ByHand, 0.0);
  EXPECT_TRUE(p.runner.held());
  EXPECT_TRUE(p.advice.computing());
  EXPECT_EQ(p.display.state, AdviceState::Computing);
  ASSERT_TRUE(p.runner.finish());
  EXPECT_FALSE(p.advice.computing());
  EXPECT_EQ(p.display.state, AdviceState::Shown);
  ASSERT_TRUE(p.display.shown);
  EXPECT_EQ(p.display.shown->gamesSeen, 300);
  EXPECT_EQ(p.display.shown->gamesLeft, 200);
  EXPECT_EQ(p.display.shown->continuations, 10);
  EXPECT_FALSE(p.display.shown->words.empty());
}

TEST(DayAdviceTest, InAutoPlayADayWaitsForItsSecondAndTheLatestIsMade) {
  Panel p;
  p.advice.setAsk(smallAsk());
  p.advice.showDay(dayOf(100), DayAdvice::Pace::Auto, 10.0);
  ASSERT_TRUE(p.runner.finish());
  p.advice.showDay(dayOf(200), DayAdvice::Pace::Auto, 10.4);
  p.advice.showDay(dayOf(300), DayAdvice::Pace::Auto, 10.6);
  EXPECT_FALSE(p.runner.held());
  p.advice.tick(10.99);
  EXPECT_FALSE(p.runner.held());
  // The figures shown meanwhile stay those of the day made, not a word of computing.
  EXPECT_EQ(p.display.state, AdviceState::Shown);
  p.advice.tick(11.0);
  ASSERT_TRUE(p.runner.held());
  ASSERT_TRUE(p.runner.finish());
  EXPECT_EQ(p.display.shown->gamesSeen, 300);
  EXPECT_EQ(p.runner.started, 2);
  // By hand it does not wait.
  p.advice.showDay(dayOf(400), DayAdvice::Pace::ByHand, 11.1);
  EXPECT_TRUE(p.runner.held());
}

TEST(DayAdviceTest, ADayGivenDuringAMakingWaitsForItsEnd) {
  Panel p;
  p.advice.setAsk(smallAsk());
  p.advice.showDay(dayOf(100), DayAdvice::Pace::ByHand, 0.0);
  p.advice.showDay(dayOf(200), DayAdvice::Pace::ByHand, 0.1);
  p.advice.showDay(dayOf(300), DayAdvice::Pace::ByHand, 0.2);
  EXPECT_EQ(p.runner.started, 1);
  ASSERT_TRUE(p.runner.finish());
  EXPECT_EQ(p.display.shown->gamesSeen, 100);
  ASSERT_TRUE(p.runner.held());  // the latest, begun at the first one's end
  ASSERT_TRUE(p.runner.finish());
  EXPECT_EQ(p.display.shown->gamesSeen, 300);
  EXPECT_EQ(p.runner.started, 2);
}

TEST(DayAdviceTest, WhatComesBackForAnOldAskIsDroppedAndTheDayMadeAgain) {
  Panel p;
  p.advice.setAsk(smallAsk());
  p.advice.showDay(dayOf(300), DayAdvice::Pace::Auto, 0.0);
  AdviceAsk longer = smallAsk();
  longer.gamesLeft = 400;
  p.advice.setAsk(longer);
  ASSERT_TRUE(p.runner.finish());  // made for the old ask
  EXPECT_EQ(p.display.advices, 0);
  EXPECT_EQ(p.display.state, AdviceState::Computing);
  ASSERT_TRUE(p.runner.held());
  ASSERT_TRUE(p.runner.finish());
  EXPECT_EQ(p.display.shown->gamesLeft, 400);
  EXPECT_EQ(p.display.state, AdviceState::Shown);
  // The same ask again asks nothing.
  p.advice.setAsk(longer);
  EXPECT_FALSE(p.runner.held());
}

TEST(DayAdviceTest, AMakingThatFailsSaysWhy) {
  Panel p;
  AdviceAsk bad = smallAsk();
  bad.prior = {0, 0, 0, 0, 0, 0};
  p.advice.setAsk(bad);
  p.advice.showDay(dayOf(100), DayAdvice::Pace::ByHand, 0.0);
  ASSERT_TRUE(p.runner.finish());
  EXPECT_EQ(p.display.state, AdviceState::Failed);
  EXPECT_NE(p.display.error.find("prior"), std::string::npos) << p.display.error;
  EXPECT_FALSE(p.display.shown);
}

TEST(DayAdviceTest, TheKeptRuleServesTheAsksItWasMadeFor) {
  const auto kept = makeKeptRule(standardMachine(), smallAsk());
  EXPECT_TRUE(kept->serves(smallAsk()));
  AdviceAsk other = smallAsk();
  other.gamesLeft = 150;  // within the paths
  EXPECT_TRUE(kept->serves(other));
  other.gamesLeft = 201;  // beyond them
  EXPECT_FALSE(kept->serves(other));
  other = smallAsk();
  other.moveGames = 50;
  EXPECT_FALSE(kept->serves(other));
  other = smallAsk();
  other.play.style.stopRate = 90;
  EXPECT_FALSE(kept->serves(other));
  other = smallAsk();
  other.exchangeRate = 5.0;
  EXPECT_FALSE(kept->serves(other));
  other = smallAsk();
  other.continuations = 99;  // the rule does not depend on them
  EXPECT_TRUE(kept->serves(other));
}

}  // namespace
}  // namespace pachislot::advice
