#include "analysis/LeadWords.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/StandardMachine.h"
#include "support/PlayedDay.h"

namespace pachislot::analysis {
namespace {

TEST(LeadWordsTest, ASettingIsNamedFromThreeToOneAgainstTheRestWithTheStrengthOfItsLead) {
  struct Case {
    std::array<double, kSettingCount> posterior;
    const char* words;
  } cases[] = {
      // A tie at the top: no setting leads, and the words say which share it.
      {{1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6},
       "まだどの設定とも言えない (どの設定も同じ16.7 %)"},
      {{0.0, 0.5, 0.0, 0.5, 0.0, 0.0}, "まだどの設定とも言えない (最も高い設定2・4が同じ50.0 %)"},
      {{0.3, 0.1, 0.3, 0.0, 0.0, 0.3},
       "まだどの設定とも言えない (最も高い設定1・3・6が同じ30.0 %)"},
      // Shares apart by rounding's bits tie; a share ahead by a whisker leads.
      {{0.3, 0.1, 0.3 * (1 + 1e-12), 0.0, 0.0, 0.3},
       "まだどの設定とも言えない (最も高い設定1・3・6が同じ30.0 %)"},
      {{0.3, 0.1, 0.3001, 0.0, 0.0, 0.2999}, "まだどの設定とも言えない (最も高い設定3で30.0 %)"},
      {{0.05, 0.05, 0.05, 0.05, 0.06, 0.74}, "まだどの設定とも言えない (最も高い設定6で74.0 %)"},
      {{0.05, 0.05, 0.05, 0.05, 0.05, 0.75}, "設定6が有力 (75.0 %、ほかの設定を合わせた3.0倍)"},
      {{0.02, 0.9, 0.02, 0.02, 0.02, 0.02}, "設定2が有力 (90.0 %、ほかの設定を合わせた9.0倍)"},
      {{0.0, 0.0, 0.0, 0.04, 0.0, 0.96}, "設定6がかなり有力 (96.0 %、ほかの設定を合わせた24倍)"},
      {{0.0, 0.0, 0.0, 0.0, 0.002, 0.998}, "設定6がほぼ確実 (99.8 %、ほかの設定を合わせた499倍)"},
      {{0.0, 0.0, 1e-9, 0.0, 0.0, 1.0 - 1e-9},
       "設定6がほぼ確実 (99.9 %超、ほかの設定を合わせた1000倍以上)"},
      {{0.0, 0.0, 1.0, 0.0, 0.0, 0.0}, "設定3がほぼ確実 (100.0 %、ほかの設定を合わせた1000倍以上)"},
      {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, "推定なし"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(leadWords(c.posterior), c.words);
  }
}

TEST(LeadWordsTest, TheLeadIsTheLowestOfEquallyLikelySettingsAndItsOdds) {
  const Lead tie = leadOf({0.0, 0.5, 0.0, 0.5, 0.0, 0.0});
  EXPECT_EQ(tie.top, 2);
  EXPECT_EQ(tie.tied, 2);
  EXPECT_DOUBLE_EQ(tie.odds, 1.0);
  EXPECT_FALSE(tie.named);
  EXPECT_EQ(leadOf({1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6}).tied, 6);
  EXPECT_EQ(leadOf({0.0, 0.0, 0.0, 0.0, 0.0, 0.0}).tied, 0);
  const Lead strong = leadOf({0.8, 0.2, 0.0, 0.0, 0.0, 0.0});
  EXPECT_TRUE(strong.named);
  EXPECT_EQ(strong.tied, 1);
  EXPECT_DOUBLE_EQ(strong.odds, 4.0);
}

TEST(LeadWordsTest, TheDayReadDrawByDrawNamesItsPriorAndWhereItStopped) {
  DaySequence sequence(*SequenceEstimator::create(standardMachine()).estimator);
  EXPECT_EQ(sequenceWords(sequence, false),
            "一様な事前分布から: まだどの設定とも言えない (どの設定も同じ16.7 %)");
  const std::vector<DrawRecord> log = {{DrawKind::Ordinary, 0, 3, 0},
                                       {DrawKind::Ordinary, 0, 3, 15}};  // 15 out of nothing
  sequence.follow(log);
  EXPECT_EQ(sequenceWords(sequence, false),
            "一様な事前分布から: まだどの設定とも言えない (最も高い設定1で16.7 %)"
            "　その日の2回目の抽選が機械の動きと合わないため、その前までの推定");
  DaySequence resumed(*SequenceEstimator::create(standardMachine(), DayStart::MidDay).estimator);
  resumed.follow(std::span(log).first(1));
  EXPECT_EQ(sequenceWords(resumed, false),
            "一様な事前分布から: まだどの設定とも言えない (どの設定も同じ16.7 %)"
            "　続きから再開した日は、子役カウンタが最初にクリアされた次の抽選から読みます");
  DaySequence full(*SequenceEstimator::create(standardMachine()).estimator);
  full.follow(std::span(log).first(1));
  EXPECT_EQ(sequenceWords(full, true),
            "一様な事前分布から: まだどの設定とも言えない (最も高い設定1で16.7 %)"
            "　記録がいっぱいになった、その日の1回目の抽選までの推定");
  // A log kept from the day's draw 3001 on (a day resumed from a state kept without its log):
  // the draws are named as the day counts them, and the words say where the reading began.
  DaySequence late(*SequenceEstimator::create(standardMachine(), DayStart::MidDay).estimator);
  std::vector<DrawRecord> played;
  for (const auto& draw : testing_support::playDay({6, "100", false}, 3000, 11)) {
    played.push_back(draw.row);
  }
  late.follow(played);
  ASSERT_TRUE(late.estimator().fromDraw().has_value()) << "a bonus cleared the counter";
  const std::int64_t from = 3000 + *late.estimator().fromDraw();
  EXPECT_NE(sequenceWords(late, false, std::nullopt, 3001)
                .find("　(続きから再開した日: その日の" + std::to_string(from) +
                      "回目の抽選から読んだ推定)"),
            std::string::npos)
      << sequenceWords(late, false, std::nullopt, 3001);
  EXPECT_EQ(sequenceWords(full, false, std::nullopt, 1).find("続きから"), std::string::npos)
      << "a log from the reset says nothing of a resume";
}

// Hall weights: the words name them and the lead is the posterior from them, as the bars show it.
TEST(LeadWordsTest, TheDayReadFromHallWeightsNamesThemAndLeansAsTheyDo) {
  DaySequence sequence(*SequenceEstimator::create(standardMachine()).estimator);
  const Prior hall{1, 1, 1, 1, 2, 10};
  const std::array<double, kSettingCount> posterior = sequence.posterior(hall);
  EXPECT_DOUBLE_EQ(posterior[5], 10.0 / 16.0);  // no draw yet: the prior itself
  EXPECT_DOUBLE_EQ(posterior[0], 1.0 / 16.0);
  // Setting 6 has 10 of 16, which is 62.5 %, but its odds are 10 / 6, about 1.7, so it is the
  // highest without being named.
  EXPECT_EQ(sequenceWords(sequence, false, hall),
            "ホール配分 1,1,1,1,2,10から: まだどの設定とも言えない (最も高い設定6で62.5 %)");
  EXPECT_EQ(priorWords(std::nullopt), "一様な事前分布");
  // Weights that make one setting three times the rest together name it.
  EXPECT_EQ(sequenceWords(sequence, false, Prior{1, 1, 1, 1, 1, 20})
                .rfind("ホール配分 1,1,1,1,1,20から: 設定6が有力", 0),
            0u)
      << sequenceWords(sequence, false, Prior{1, 1, 1, 1, 1, 20});
}

}  // namespace
}  // namespace pachislot::analysis
