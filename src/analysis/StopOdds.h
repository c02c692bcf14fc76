// The chance that a stop hits, from the percent the machine draws at every stop. The percent is
// the carried one of the game: p = round(r * 100 + last) mod 100, halves to the even number, r a
// generator value k / 2^24 with k uniform over its 24-bit grid. Which of the 2^24 values of k
// lead from a carried percent `last` to a percent p is counted exactly here, so the percent's
// transition from one stop to the next is known to the last value of k; its long-run law
// follows from it.
//
// A stop with threshold t hits when p < t. The exact chance depends, by a few values of k out of
// 2^24, on the percent carried from the previous stop; hitChance(t) is the chance under the
// percent's long-run law, and dependenceBound() says how far any carried percent moves it.
//
// Ownership: a value type; computing it takes about a millisecond. Immutable once built, so it
// may be shared between threads.
#pragma once

#include <array>
#include <cstdint>

namespace pachislot::analysis {

class StopOdds {
 public:
  static constexpr int kPercents = 100;
  static constexpr std::int64_t kGrid = std::int64_t{1} << 24;  // generator values per draw

  StopOdds();

  // How many of the 2^24 generator values lead from the carried percent `last` to `next`.
  std::int64_t transitions(int last, int next) const noexcept {
    return m_transitions[static_cast<std::size_t>(last)][static_cast<std::size_t>(next)];
  }
  // The percent's long-run law (the stationary law of its carry).
  double percentChance(int percent) const noexcept {
    return m_law[static_cast<std::size_t>(percent)];
  }
  // The chance that a stop with threshold t hits (p < t); 0 for t <= 0, 1 for t >= 100.
  double hitChance(int threshold) const noexcept;
  // The largest difference, over every carried percent and threshold, between the chance of a
  // hit given that carried percent and hitChance.
  double dependenceBound() const noexcept { return m_dependence; }
  // The same for one threshold; 0 for t <= 0 and t >= 100, whose stops never or always hit.
  double dependenceAt(int threshold) const noexcept;

 private:
  std::array<std::array<std::int64_t, kPercents>, kPercents> m_transitions{};
  std::array<double, kPercents> m_law{};
  std::array<double, kPercents + 1> m_below{};  // m_below[t]: chance of a percent below t
  std::array<double, kPercents + 1> m_dependenceAt{};
  double m_dependence = 0.0;
};

}  // namespace pachislot::analysis
