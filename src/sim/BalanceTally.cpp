/*
 * Counts days by balance and derives the statistics from the counts. m_counts is ordered by
 * balance, which winningDays and sortedAt rely on, and each add keeps m_days equal to the sum of
 * the counts. Mean and percentile need at least one day.
 */
#include "sim/BalanceTally.h"

#include <algorithm>
#include <cmath>

namespace pachislot::sim {

void BalanceTally::add(double balance) {
  ++m_counts[balance];
  ++m_days;
}

void BalanceTally::add(double balance, std::int64_t days) {
  m_counts[balance] += days;
  m_days += days;
}

void BalanceTally::add(const BalanceTally& other) {
  for (const auto& [balance, days] : other.m_counts) m_counts[balance] += days;
  m_days += other.m_days;
}

double BalanceTally::mean() const {
  double sum = 0.0;
  for (const auto& [balance, days] : m_counts) {
    // Adding day by day in ascending order makes the rounding independent of how the tally was
    // filled or merged.
    for (std::int64_t i = 0; i < days; ++i) sum += balance;
  }
  return sum / static_cast<double>(m_days);
}

std::optional<double> BalanceTally::standardDeviation() const {
  if (m_days < 2) return std::nullopt;
  const double centre = mean();
  double squares = 0.0;
  for (const auto& [balance, days] : m_counts) {
    for (std::int64_t i = 0; i < days; ++i) squares += (balance - centre) * (balance - centre);
  }
  // Divides by days less one: balances 1 and 3 give the root of 2 / 1.
  return std::sqrt(squares / (static_cast<double>(m_days) - 1.0));
}

std::int64_t BalanceTally::winningDays() const {
  std::int64_t winning = 0;
  // Starts past 0, so break-even days don't count.
  for (auto it = m_counts.upper_bound(0.0); it != m_counts.end(); ++it) winning += it->second;
  return winning;
}

// Place counts from 0; past the end gives the largest balance.
double BalanceTally::sortedAt(std::int64_t place) const {
  for (const auto& [balance, days] : m_counts) {
    if (place < days) return balance;
    place -= days;
  }
  return m_counts.rbegin()->first;
}

// Takes p from 0 to 1 and interpolates: for 10, 20, 30, 40 and p 0.5 the position is 1.5, giving
// 25.
double BalanceTally::percentile(double p) const {
  const double position = p * static_cast<double>(m_days - 1);
  const auto below = static_cast<std::int64_t>(std::floor(position));
  const std::int64_t above = std::min(below + 1, m_days - 1);
  const double fraction = position - static_cast<double>(below);
  const double low = sortedAt(below);
  return low + fraction * (sortedAt(above) - low);
}

}  // namespace pachislot::sim
