// How unlikely a counter walk that stands at or below 0 is to climb above 0 again before its
// next clearing. At or below 0 every step is drawn in the high state, so there the counter moves
// by inc * m - dec * bet with the chance of the high state's step holding the flags it holds,
// whatever its value: a walk from (counter c, flags f) goes on as the same walk shifted by c until
// it first rises above 0.
//
// The bound: for theta > 0 let K(theta)[f][g] be the sum over m of the high step's keeps[g][m]
// from flags f times exp(theta * (inc * m - dec * bet)). Take any w with K w <= w that is at least
// 1 on every set of flags a rising step (one that moves the counter up) can end with. Then
// exp(theta * c) * w[f] along the walk (0 once it has cleared) is a supermartingale while the
// counter stays at or below 0, and the walk first stands above 0 after a rising step, where it
// is at least 1: the chance of ever rising above 0 from (c, f) is at most exp(theta * c) * w[f].
// Such a w exists when K(theta) has spectral radius below 1; the least one is taken (on some of
// those flags w = 1, elsewhere w = K w, found by trying each such set). The largest theta with
// spectral radius below 1 is found by bisection; several theta below it are kept, each with its
// w, and the least of their bounds is given (a larger theta falls faster with depth, a smaller
// one has a smaller w).
//
// Ownership: a value type built from the high state's step kernels, which it does not keep.
// Immutable once built; blocking and pure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/FlagMatrix.h"
#include "analysis/OrdinaryStep.h"

namespace pachislot::analysis {

class ReturnBound {
 public:
  // high[f]: the step from the high state holding f; inc the counter's payout multiplier and
  // betMove = dec * bet what a bet takes from it.
  ReturnBound(const std::array<StepKernel, kFlagSets>& high, std::int32_t inc,
              std::int64_t betMove);

  // False when the high state alone may never clear (K(0) has spectral radius 1): no bound then.
  bool usable() const { return !m_exponents.empty(); }
  // A bound on the chance that a walk holding `flags` with the counter at `counter` <= 0 rises
  // above 0 before it clears; 1 when nothing better is known (unusable, or counter > 0).
  double at(std::int64_t counter, int flags) const;
  // The largest admissible theta, per unit of the counter (0 when unusable).
  double largestExponent() const { return m_largest; }
  // The steepest exponent kept and its weight for `flags`: exp(theta * counter) * weight is a
  // bound as at() is (at() takes the least over every exponent kept), which a sweep over the
  // counter's values can take by one multiplication a value. Only when usable.
  double steepestExponent() const { return m_exponents.back().theta; }
  double steepestWeight(int flags) const {
    return m_steepestWeight[static_cast<std::size_t>(flags)];
  }

 private:
  struct Exponent {
    double theta = 0.0;
    std::array<double, kFlagSets> logWeight{};  // log v[f]
  };
  std::vector<Exponent> m_exponents;  // by theta, the steepest last
  std::array<double, kFlagSets> m_steepestWeight{};
  double m_largest = 0.0;
};

}  // namespace pachislot::analysis
