#include "analysis/StopOdds.h"

#include <algorithm>
#include <cmath>

namespace pachislot::analysis {
namespace {

constexpr std::int64_t kHalfStep = StopOdds::kGrid / 2;  // u = 100 k / 2^24 meets m + 1/2 at
                                                         // 100 k = (2m + 1) * kHalfStep

// Generator values k in 0 .. 2^24 - 1 with 100 k < x.
std::int64_t valuesBelow(std::int64_t x) {
  if (x <= 0) return 0;
  const std::int64_t count = (x + StopOdds::kPercents - 1) / StopOdds::kPercents;
  return std::min(count, StopOdds::kGrid);
}

// Generator values k with 100 k <= x.
std::int64_t valuesUpTo(std::int64_t x) {
  if (x < 0) return 0;
  return std::min(x / StopOdds::kPercents + 1, StopOdds::kGrid);
}

}  // namespace

StopOdds::StopOdds() {
  // The offset u = 100 k / 2^24 lies in [0, 100). Away from a half, round(last + u) = last + m
  // for the m nearest to u, whatever `last` is. At a half (100 k = (2m + 1) 2^23, which happens
  // for 4 values of k) the game rounds to the even one of last + m and last + m + 1.
  for (int last = 0; last < kPercents; ++last) {
    auto& row = m_transitions[static_cast<std::size_t>(last)];
    for (int m = 0; m <= kPercents; ++m) {
      const std::int64_t upper = (2 * std::int64_t{m} + 1) * kHalfStep;
      const std::int64_t lower = (2 * std::int64_t{m} - 1) * kHalfStep;
      const std::int64_t inside = valuesBelow(upper) - valuesUpTo(lower);
      row[static_cast<std::size_t>((last + m) % kPercents)] += inside;
      const bool tie = upper % kPercents == 0 && upper / kPercents < kGrid;
      if (tie) {
        const int even = (last + m) % 2 == 0 ? last + m : last + m + 1;
        row[static_cast<std::size_t>(even % kPercents)] += 1;
      }
    }
  }

  // The long-run law: every row is within a few 2^-24 of uniform, so the iteration settles to
  // the last bit in a handful of rounds.
  m_law.fill(1.0 / kPercents);
  for (int round = 0; round < 64; ++round) {
    std::array<double, kPercents> next{};
    for (int last = 0; last < kPercents; ++last) {
      const double from = m_law[static_cast<std::size_t>(last)];
      for (int p = 0; p < kPercents; ++p) {
        next[static_cast<std::size_t>(p)] +=
            from * static_cast<double>(transitions(last, p)) / static_cast<double>(kGrid);
      }
    }
    double sum = 0.0;
    for (const double x : next) sum += x;
    for (double& x : next) x /= sum;  // the rows sum to 2^24 exactly; this keeps rounding out
    double change = 0.0;
    for (int p = 0; p < kPercents; ++p) {
      change = std::max(
          change, std::abs(next[static_cast<std::size_t>(p)] - m_law[static_cast<std::size_t>(p)]));
    }
    m_law = next;
    if (change == 0.0) break;
  }

  m_below[0] = 0.0;
  for (int t = 1; t <= kPercents; ++t) {
    m_below[static_cast<std::size_t>(t)] =
        m_below[static_cast<std::size_t>(t - 1)] + m_law[static_cast<std::size_t>(t - 1)];
  }
  m_below[kPercents] = 1.0;

  for (int last = 0; last < kPercents; ++last) {
    std::int64_t below = 0;
    for (int t = 1; t < kPercents; ++t) {
      below += transitions(last, t - 1);
      const double given = static_cast<double>(below) / static_cast<double>(kGrid);
      double& at = m_dependenceAt[static_cast<std::size_t>(t)];
      at = std::max(at, std::abs(given - m_below[static_cast<std::size_t>(t)]));
      m_dependence = std::max(m_dependence, at);
    }
  }
}

double StopOdds::dependenceAt(int threshold) const noexcept {
  if (threshold <= 0 || threshold >= kPercents) return 0.0;
  return m_dependenceAt[static_cast<std::size_t>(threshold)];
}

double StopOdds::hitChance(int threshold) const noexcept {
  if (threshold <= 0) return 0.0;
  if (threshold >= kPercents) return 1.0;
  return m_below[static_cast<std::size_t>(threshold)];
}

}  // namespace pachislot::analysis
