#include "analysis/PercentCarry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pachislot::analysis {
namespace {

constexpr std::int64_t kHalfStep = PercentCarry::kGrid / 2;

// Generator values k in 0 .. 2^24 - 1 with range * k < x.
std::int64_t valuesBelow(std::int64_t x, std::int64_t range) {
  if (x <= 0) return 0;
  return std::min((x + range - 1) / range, PercentCarry::kGrid);
}

// Generator values k with range * k <= x.
std::int64_t valuesUpTo(std::int64_t x, std::int64_t range) {
  if (x < 0) return 0;
  return std::min(x / range + 1, PercentCarry::kGrid);
}

// The machine's counts: the offset u = range * k / 2^24 rounds to the m nearest to it whatever the
// last percent is, but for the values of k where u is a half, which go to the even one of
// last + m and last + m + 1, so that a row depends on the last percent's parity only.
std::vector<std::vector<std::int64_t>> machineCounts(std::int32_t range) {
  const std::int64_t r = range;
  std::vector<std::vector<std::int64_t>> counts(static_cast<std::size_t>(range),
                                                std::vector<std::int64_t>(range, 0));
  for (std::int64_t last = 0; last < r; ++last) {
    auto& row = counts[static_cast<std::size_t>(last)];
    for (std::int64_t m = 0; m <= r; ++m) {
      const std::int64_t upper = (2 * m + 1) * kHalfStep;
      const std::int64_t lower = (2 * m - 1) * kHalfStep;
      row[static_cast<std::size_t>((last + m) % r)] += valuesBelow(upper, r) - valuesUpTo(lower, r);
      if (upper % r == 0 && upper / r < PercentCarry::kGrid) {
        const std::int64_t even = (last + m) % 2 == 0 ? last + m : last + m + 1;
        row[static_cast<std::size_t>(even % r)] += 1;
      }
    }
  }
  return counts;
}

}  // namespace

PercentCarry::PercentCarry(std::int32_t range)
    : PercentCarry(range, kGrid,
                   range >= 1 && range <= kMostRange
                       ? machineCounts(range)
                       : throw std::invalid_argument("a percent range of 1 .. 1000 is followed")) {}

PercentCarryOutcome PercentCarry::fromCounts(const std::vector<std::vector<std::int64_t>>& counts,
                                             std::int64_t grid) {
  PercentCarryOutcome outcome;
  if (counts.empty() || counts.size() > static_cast<std::size_t>(kMostRange)) {
    outcome.error = "a chain of 1 .. 1000 percents";
    return outcome;
  }
  if (grid <= 0) {
    outcome.error = "a grid of no values";
    return outcome;
  }
  for (const auto& row : counts) {
    if (row.size() != counts.size()) {
      outcome.error = "a row of " + std::to_string(row.size()) + " counts among " +
                      std::to_string(counts.size()) + " percents";
      return outcome;
    }
    std::int64_t sum = 0;
    for (const std::int64_t count : row) {
      if (count < 0) {
        outcome.error = "a negative count";
        return outcome;
      }
      sum += count;
    }
    if (sum != grid) {
      outcome.error =
          "a row summing to " + std::to_string(sum) + ", not the grid's " + std::to_string(grid);
      return outcome;
    }
  }
  outcome.carry = PercentCarry(static_cast<std::int32_t>(counts.size()), grid, counts);
  return outcome;
}

PercentCarry::PercentCarry(std::int32_t range, std::int64_t grid,
                           const std::vector<std::vector<std::int64_t>>& counts)
    : m_range(range), m_grid(grid) {
  m_base = counts[0][0];
  for (const auto& row : counts) {
    for (const std::int64_t count : row) m_base = std::min(m_base, count);
  }
  const auto g = static_cast<double>(grid);
  m_baseChance = static_cast<double>(m_base) / g;
  m_rowStart.reserve(static_cast<std::size_t>(range) + 1);
  for (std::int32_t last = 0; last < range; ++last) {
    m_rowStart.push_back(m_corrections.size());
    for (std::int32_t next = 0; next < range; ++next) {
      const std::int64_t above =
          counts[static_cast<std::size_t>(last)][static_cast<std::size_t>(next)] - m_base;
      if (above != 0) m_corrections.push_back({last, next, static_cast<double>(above) / g});
    }
  }
  m_rowStart.push_back(m_corrections.size());

  // The long-run law: every row of the machine's carry is within a few 2^-24 of even, so the
  // iteration settles to the last bit in a handful of rounds; any chain gets a few hundred.
  m_law.assign(static_cast<std::size_t>(range), 1.0 / range);
  std::vector<double> next(m_law.size());
  for (int round = 0; round < 1000; ++round) {
    carry(m_law, next, 1);
    double sum = 0.0;
    for (const double x : next) sum += x;
    double change = 0.0;
    for (std::size_t p = 0; p < next.size(); ++p) {
      next[p] /= sum;
      change = std::max(change, std::abs(next[p] - m_law[p]));
    }
    m_law.swap(next);
    if (change == 0.0) break;
  }
}

std::int64_t PercentCarry::transitions(int last, int next) const {
  if (last < 0 || last >= m_range || next < 0 || next >= m_range) {
    throw std::out_of_range("a percent outside the range");
  }
  const auto begin = m_corrections.begin() + static_cast<std::ptrdiff_t>(m_rowStart[last]);
  const auto end = m_corrections.begin() + static_cast<std::ptrdiff_t>(m_rowStart[last + 1]);
  const auto at = std::find_if(begin, end, [next](const Correction& c) { return c.next == next; });
  if (at == end) return m_base;
  return m_base + std::llround(at->chance * static_cast<double>(m_grid));
}

void PercentCarry::carry(std::span<const double> from, std::span<double> to,
                         std::size_t width) const {
  const std::size_t range = static_cast<std::size_t>(m_range);
  // Every step leads anywhere by the constant: each vector's whole chance, spread evenly...
  for (std::size_t v = 0; v < width; ++v) {
    double sum = 0.0;
    for (std::size_t last = 0; last < range; ++last) sum += from[last * width + v];
    to[v] = sum * m_baseChance;
  }
  for (std::size_t next = 1; next < range; ++next) {
    std::copy_n(to.begin(), width, to.begin() + static_cast<std::ptrdiff_t>(next * width));
  }
  // ...and by the corrections above it.
  for (const Correction& c : m_corrections) {
    const double* in = from.data() + static_cast<std::size_t>(c.last) * width;
    double* out = to.data() + static_cast<std::size_t>(c.next) * width;
    for (std::size_t v = 0; v < width; ++v) out[v] += c.chance * in[v];
  }
}

}  // namespace pachislot::analysis
