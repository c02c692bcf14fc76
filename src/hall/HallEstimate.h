// The hall's estimate of a machine's setting today, from what a player sees: the last week's
// counters at closing and today's counter so far, read through the hall's policy. The setting is
// a chain over the days (hall/SettingPlan.h: kept with the 据え置き chance, raised after a loss by
// the 上げ rule, else drawn afresh by the day's weights, with 末尾 and 並び over it on event days),
// and each day's counter is weighed under each setting by the counts estimate (games, Bigs and
// Regs, analysis/SettingEstimate.h): a forward pass over the days, so that yesterday's counter
// speaks for today exactly as far as the policy's chain lets it.
//
// What it leaves out (README, "What the hall estimate reads"): the order and spacing of the
// bonuses and the slump graph (only the counts and the closing net, which decides 上げ), the
// neighbours' counters (the 並び block is weighed by each machine's chance of lying in it), the
// days before the week shown (the first is taken as drawn afresh), and who played.
//
// Ownership: a plain value holding the policy and the figures. Threads: const, any.
#pragma once

#include <array>
#include <span>

#include "analysis/Analysis.h"
#include "hall/HallPolicy.h"
#include "hall/HallView.h"
#include "hall/SettingPlan.h"

namespace pachislot::hall {

class HallEstimator {
 public:
  // `figures` are the exact analysis's six settings at the hall's play style; `machines` the
  // island's size (the 並び block's places).
  HallEstimator(HallPolicy policy, const std::array<analysis::SettingFigures, 6>& figures,
                int machines);

  // Today's setting of `machine` of the hall as it stands.
  SettingChances estimate(const HallView& hall, int machine) const;
  // The same from its parts: the machine's index and number, its past days (the oldest first,
  // consecutive, ending yesterday), today's date and today's counter.
  SettingChances estimate(int index, int number, std::span<const PastDay> past, HallDate today,
                          const CounterView& counter) const;
  // What the policy's weights alone say of today (the day's weights with 末尾 and 並び).
  SettingChances prior(int index, int number, HallDate today) const;
  // Today's counter alone, every setting alike beforehand.
  SettingChances countsAlone(const CounterView& counter) const;
  // The counter weighed under each setting, normalised (the counts estimate with equal weights).
  SettingChances weigh(std::int64_t games, std::int64_t bigs, std::int64_t regs) const;

  // The payout rate a posterior expects.
  double expectedPayout(const SettingChances& chances) const;
  const std::array<analysis::SettingFigures, 6>& figures() const noexcept { return m_figures; }
  const HallPolicy& policy() const noexcept { return m_policy; }

 private:
  HallPolicy m_policy;
  std::array<analysis::SettingFigures, 6> m_figures;
  int m_machines;
};

}  // namespace pachislot::hall
