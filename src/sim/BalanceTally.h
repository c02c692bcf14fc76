// The daily balances of a day run, kept as a count per balance: its memory grows with the number
// of different balances, not with the days. A balance is the main window's, whole lots of 100 yen
// for the medals held plus the money in hand less the money at start, so the balances of days of
// one length take a bounded set of values however many days are played (at 7 medals per 100 yen
// a few thousand at most). The figures are those of the sorted list of every day's balance, bit
// for bit: sums run over the balances in ascending order, as over the sorted list.
//
// Ownership: a plain value. Threads: one at a time; the tallies of workers are added together.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace pachislot::sim {

class BalanceTally {
 public:
  void add(double balance);
  // `days` (at least 1) days of one balance.
  void add(double balance, std::int64_t days);
  void add(const BalanceTally& other);
  // Days per balance, in ascending order of balance.
  const std::map<double, std::int64_t>& counts() const noexcept { return m_counts; }

  std::int64_t days() const noexcept { return m_days; }
  // With at least one day: the mean, the least and the greatest balance, and the p-th quantile
  // (0 <= p <= 1), linear between neighbours in the sorted balances.
  double mean() const;
  double min() const { return m_counts.begin()->first; }
  double max() const { return m_counts.rbegin()->first; }
  double percentile(double p) const;
  // The sample standard deviation, none with fewer than two days.
  std::optional<double> standardDeviation() const;
  // Days whose balance is above 0 (a day that breaks even is no winning day).
  std::int64_t winningDays() const;
  // Different balances kept.
  std::size_t distinctBalances() const noexcept { return m_counts.size(); }

 private:
  // The balance of the day at `place` in ascending order (0 .. days - 1).
  double sortedAt(std::int64_t place) const;

  std::map<double, std::int64_t> m_counts;  // days per balance, in yen
  std::int64_t m_days = 0;
};

}  // namespace pachislot::sim
