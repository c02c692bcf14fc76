// The advice in words: yen as the panel writes them, the choice with its values, and a setting
// named only where the estimate names it.
#include "analysis/AdviceWords.h"

#include <gtest/gtest.h>

namespace pachislot::analysis {
namespace {

TEST(AdviceWordsTest, YenAreRoundedToHundredsWithTheirSignAndThousandsMarks) {
  struct YenCase {
    double yen;
    const char* text;
  };
  const YenCase cases[] = {
      {12345, "+12,300円"},
      {-850, "−900円"},
      {49, "0円"},
      {-49, "0円"},
      {0, "0円"},
      {100, "+100円"},
      {999, "+1,000円"},
      {1234567, "+1,234,600円"},
      {-100000, "−100,000円"},
  };
  for (const YenCase& c : cases) EXPECT_EQ(yenText(c.yen), c.text) << c.yen;
}

TEST(AdviceWordsTest, TheAdviceNamesASettingOnlyWhereTheEstimateNamesIt) {
  ChoiceValues go;
  go.choice = Choice::Continue;
  go.play = 12300;
  const std::string named = adviceWords(go, {0, 0, 0, 0, 0.04, 0.96}, 3000, 2000);
  EXPECT_EQ(named.rfind("続行: 残り3000ゲームで+12,300円の見込み。設定6が", 0), 0u) << named;
  const std::string short_ = adviceWords(go, {0.2, 0.2, 0.2, 0.2, 0.1, 0.1}, 3000, 100);
  EXPECT_NE(short_.find("まだどの設定とも言えない"), std::string::npos) << short_;
  EXPECT_EQ(short_.find("設定1が"), std::string::npos) << short_;
}

TEST(AdviceWordsTest, EachChoiceSaysWhatItIsWorth) {
  ChoiceValues move;
  move.choice = Choice::Move;
  move.play = -2000;
  move.move = 1500;
  EXPECT_EQ(adviceWords(move, {0.9, 0.1, 0, 0, 0, 0}, 2000, 1000)
                .rfind("移動: 別の台のほうが見込みがある (移動+1,500円、続行−2,000円)。設定1が", 0),
            0u);
  ChoiceValues stop;
  stop.choice = Choice::Quit;
  stop.play = -800;
  EXPECT_EQ(adviceWords(stop, {0.9, 0.1, 0, 0, 0, 0}, 500, 5000)
                .rfind("ヤメ: 続けても移っても見込みはマイナス (続行−800円)。", 0),
            0u);
  // Nothing played yet: not playing is what pays, said plainly.
  EXPECT_EQ(
      adviceWords(stop, {55, 25, 12, 5.5, 1.5, 1}, 6000, 0),
      "ヤメ: この台は打たないのが得。打っても移っても見込みはマイナス (残り6000ゲームで−800円)");
}

}  // namespace
}  // namespace pachislot::analysis
