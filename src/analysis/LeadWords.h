// How the data window words a posterior over the six settings: a setting is named only when the
// day has made it at least three times as likely as all the other settings together (a posterior
// of 3/4 or more, odds of 3 to 1, where Jeffreys' scale of evidence begins to call it
// substantial), and the words say how strong the lead is by those odds: 3 to 10 "有力", 10 to
// 100 "かなり有力", 100 or more "ほぼ確実". Below that no setting is named, only the likeliest
// one's share: from a uniform prior each setting starts at 1/6, and a handful of games moves no
// share near 3/4 (simulated days at every setting: none of 60000 five- or ten-game days did).
// Settings that share the highest share (the six of a uniform posterior) are a tie: no one of
// them leads, and the words name them all.
//
// Pure functions; the texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/DaySequence.h"
#include "machine/Gain.h"
#include "record/Practice.h"

namespace pachislot::analysis {

inline constexpr double kNamingShare = kEstimateNamingShare;  // a setting is named from here on

struct Lead {
  int top = 0;   // the likeliest setting, 1..6 (the lowest of equally likely ones); 0 for none
  int tied = 0;  // how many settings share its posterior (1 when it leads alone); 0 for none
  double share = 0.0;  // its posterior
  double odds = 0.0;   // share / (1 - share): how much likelier than all the others together
  bool named = false;  // share >= kNamingShare
};

Lead leadOf(const std::array<double, kSettingCount>& posterior);

// "設定6がかなり有力 (96.2 %、ほかの設定を合わせた25倍)", or with no setting named
// "まだどの設定とも言えない (最も高い設定2で21.4 %)", with a tie "まだどの設定とも言えない
// (最も高い設定2・4が同じ40.0 %)" or "まだどの設定とも言えない (どの設定も同じ16.7 %)". A
// posterior of all zeros gives "推定なし".
std::string leadWords(const std::array<double, kSettingCount>& posterior);

// The prior the window's posteriors start from, as its words name it: the uniform one, or hall
// weights "ホール配分 1,1,1,1,2,2".
inline constexpr const char* kUniformPriorWords = "一様な事前分布";
std::string priorWords(const std::optional<Prior>& hallWeights);

// The words of the day read draw by draw: from the prior (the uniform one unless hall weights are
// given), the lead, and where the reading
// stopped when a draw could not be read (a flag ticked by hand pays out of nothing drawn) or the
// log was full (`logFull`: the day drew more than the log keeps), or that a day put back from its
// kept state (a log from mid-day) is read only from the draw after its first clearing. Draws are
// named as the day counts them: the log starts at the day's draw `logFirstDraw`.
std::string sequenceWords(const DaySequence& sequence, bool logFull,
                          const std::optional<Prior>& hallWeights = std::nullopt,
                          std::int64_t logFirstDraw = 1);

}  // namespace pachislot::analysis
