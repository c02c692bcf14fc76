// The stop's percent as a chain from stop to stop: p = round(r * range + last) mod range, halves
// to the even number, r = k / 2^24 with k uniform over its 24-bit grid, so that the chance of the
// next percent given the last one is a whole number of 2^-24, counted here exactly for any range
// (StopOdds does the same for the machine's 100 and keeps the long-run law only). A reading that
// sums over what the player did not see needs the carry itself: whether a hidden flag was judged
// and missed moves what the next stop's percent can be.
//
// The counts are a constant a step and a few corrections: carry() moves a vector of chances
// over the last percent one stop on at the cost of those corrections.
//
// Ownership: a value type; building one takes a few microseconds. Immutable once built, so it
// may be shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pachislot::analysis {

struct PercentCarryOutcome;

class PercentCarry {
 public:
  static constexpr std::int64_t kGrid = std::int64_t{1} << 24;  // generator values per draw

  static constexpr std::int32_t kMostRange = 1000;  // a reading follows at most this many

  // The machine's carry over percents 0 .. range - 1; a range outside 1 .. kMostRange raises
  // std::invalid_argument.
  explicit PercentCarry(std::int32_t range = 100);
  // Any chain, for tests: counts[last][next] of `grid` in all per row. An error names what is
  // wrong (no rows or more than kMostRange, rows of another length, a negative count, a row not
  // summing to the grid).
  static PercentCarryOutcome fromCounts(const std::vector<std::vector<std::int64_t>>& counts,
                                        std::int64_t grid);

  std::int32_t range() const noexcept { return m_range; }
  std::int64_t grid() const noexcept { return m_grid; }
  // How many of the grid's values lead from `last` to `next`.
  std::int64_t transitions(int last, int next) const;
  // The chain's long-run law (its stationary chances).
  const std::vector<double>& law() const noexcept { return m_law; }

  // One stop on for `width` vectors side by side: from[last * width + v] is the chance of the
  // vector v with the last percent `last`; to[next * width + v] becomes the chance with the new
  // percent `next`. Both hold range() * width values and must not overlap.
  void carry(std::span<const double> from, std::span<double> to, std::size_t width) const;

 private:
  struct Correction {
    std::int32_t last;
    std::int32_t next;
    double chance;  // the count above the constant, over the grid
  };

  PercentCarry(std::int32_t range, std::int64_t grid,
               const std::vector<std::vector<std::int64_t>>& counts);

  std::int32_t m_range = 0;
  std::int64_t m_grid = kGrid;
  std::int64_t m_base = 0;  // the least count: every step leads anywhere by at least this
  double m_baseChance = 0.0;
  std::vector<Correction> m_corrections;  // by last percent, then next
  std::vector<std::size_t> m_rowStart;    // the first correction of each last percent, and the end
  std::vector<double> m_law;
};

struct PercentCarryOutcome {
  std::optional<std::string> error;  // what is wrong with the counts; no chain then
  std::optional<PercentCarry> carry;
};

}  // namespace pachislot::analysis
