/*
 * Turns a posterior over the six settings into the Japanese words the data window shows. leadOf
 * finds the highest share, its ties and its odds, leadWords picks a sentence from that, and
 * sequenceWords puts the prior before the lead and adds notes on which draws were read. No state
 * is kept between calls.
 */
#include "analysis/LeadWords.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/PriorText.h"

namespace pachislot::analysis {
namespace {

std::string percent(double share) {
  char text[32];
  // From 0.9995 up, one decimal could round to 100.0, so 100.0 % is left for a share of 1 itself.
  if (share < 1.0 && share >= 0.9995) return "99.9 %超";
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * share);
  return text;
}

std::string times(double odds) {
  char text[32];
  // Written as a negation so that NaN lands here as well as infinity, which leadOf gives for a
  // share of 1.
  if (!(odds < 1000.0)) return "1000倍以上";
  std::snprintf(text, sizeof text, odds < 10.0 ? "%.1f倍" : "%.0f倍", odds);
  return text;
}

// Shares this close to the highest are the same share: what sets them apart is rounding.
bool sameShare(double p, double top) {
  // Relative to `top`, so the tolerance shrinks with the shares compared.
  return std::abs(p - top) <= 1e-9 * top;
}

}  // namespace

Lead leadOf(const std::array<double, kSettingCount>& posterior) {
  Lead lead;
  for (int s = 0; s < kSettingCount; ++s) {
    const double p = posterior[static_cast<std::size_t>(s)];
    if (p > lead.share) {
      lead.top = s + 1;
      lead.share = p;
    }
  }
  // No share above 0 (all zeros) leaves `top` at 0, which leadWords tests before anything else.
  if (lead.top == 0) return lead;
  lead.top = 0;  // the lowest of the settings that share the highest share
  // Counts down so that the last match written is the lowest setting: shares 0.1, 0.4, 0.05, 0.4,
  // 0.03, 0.02 give top 2, tied 2.
  for (int s = kSettingCount; s >= 1; --s) {
    if (sameShare(posterior[static_cast<std::size_t>(s - 1)], lead.share)) {
      lead.top = s;
      ++lead.tied;
    }
  }
  lead.odds =
      lead.share < 1.0 ? lead.share / (1.0 - lead.share) : std::numeric_limits<double>::infinity();
  lead.named = lead.share >= kNamingShare;
  return lead;
}

std::string leadWords(const std::array<double, kSettingCount>& posterior) {
  const Lead lead = leadOf(posterior);
  if (lead.top == 0) return "推定なし";
  const std::string setting = "設定" + std::to_string(lead.top);
  if (lead.tied == kSettingCount) {
    return "まだどの設定とも言えない (どの設定も同じ" + percent(lead.share) + ")";
  }
  if (lead.tied > 1) {
    std::string settings = setting;
    for (int s = lead.top + 1; s <= kSettingCount; ++s) {
      if (sameShare(posterior[static_cast<std::size_t>(s - 1)], lead.share)) {
        settings += "・" + std::to_string(s);
      }
    }
    return "まだどの設定とも言えない (最も高い" + settings + "が同じ" + percent(lead.share) + ")";
  }
  if (!lead.named) {
    return "まだどの設定とも言えない (最も高い" + setting + "で" + percent(lead.share) + ")";
  }
  // A share of 0.95 has odds of 0.95 / 0.05 = 19, hence the middle wording.
  const char* strength = lead.odds < 10.0 ? "有力" : lead.odds < 100.0 ? "かなり有力" : "ほぼ確実";
  return setting + "が" + strength + " (" + percent(lead.share) + "、ほかの設定を合わせた" +
         times(lead.odds) + ")";
}

std::string priorWords(const std::optional<Prior>& hallWeights) {
  return hallWeights ? "ホール配分 " + priorText(*hallWeights) : std::string(kUniformPriorWords);
}

std::string sequenceWords(const DaySequence& sequence, bool logFull,
                          const std::optional<Prior>& hallWeights, std::int64_t logFirstDraw) {
  std::string words = priorWords(hallWeights) +
                      "から: " + leadWords(sequence.posterior(hallWeights.value_or(kUniformPrior)));
  const std::optional<std::int64_t> from = sequence.estimator().fromDraw();
  // The draws counted as the day counts them, from its first.
  const std::int64_t before = logFirstDraw - 1;
  // Returns before the notes below, which need a first draw read.
  if (!from) {
    words += "　続きから再開した日は、子役カウンタが最初にクリアされた次の抽選から読みます";
    return words;
  }
  if (sequence.stopped()) {
    // Both numbers start at 1: with `logFirstDraw` 501, the log's draw 20 is the day's 520.
    words += "　その日の" + std::to_string(before + sequence.stopped()->draw) +
             "回目の抽選が機械の動きと合わないため、その前までの推定";
  } else if (logFull) {
    words += "　記録がいっぱいになった、その日の" +
             std::to_string(before + sequence.estimator().draws()) + "回目の抽選までの推定";
  }
  if (before + *from > 1) {
    words += "　(続きから再開した日: その日の" + std::to_string(before + *from) +
             "回目の抽選から読んだ推定)";
  }
  return words;
}

}  // namespace pachislot::analysis
