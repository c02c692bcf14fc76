#include "analysis/ReturnBound.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pachislot::analysis {
namespace {

// One way a high step keeps the counter: from flags to flags, moving the counter by `move`.
struct Move {
  int from;
  int to;
  double chance;
  double move;
};

FlagMatrix tilted(const std::vector<Move>& moves, double theta) {
  FlagMatrix k{};
  for (const Move& m : moves) {
    k[static_cast<std::size_t>(m.from)][static_cast<std::size_t>(m.to)] +=
        m.chance * std::exp(theta * m.move);
  }
  return k;
}

// Whether K has spectral radius below 1 (I - K a nonsingular M-matrix).
bool admissible(const FlagMatrix& k) {
  FlagVector ones;
  ones.fill(1.0);
  return solveLeaving(k, ones).has_value();
}

// w is raised by this above K w where it is not held at 1, so that w >= K w survives rounding.
constexpr double kSlack = 1e-9;

// The least w with w >= K w and w >= 1 on the flags in `rises`: on some set S of those flags
// w = 1, elsewhere w = K w. Each S is tried (at most 16), and the least w that meets both
// conditions in floating point is taken.
std::optional<FlagVector> weights(const FlagMatrix& k, const std::array<bool, kFlagSets>& rises) {
  std::optional<FlagVector> best;
  for (unsigned held = 0; held < (1u << kFlagSets); ++held) {
    bool within = true;
    for (std::size_t g = 0; g < kFlagSets; ++g) within = within && (!(held >> g & 1u) || rises[g]);
    if (!within) continue;
    // Rows of S give w[g] = 1; the others w[g] = sum over h outside S of K[g][h] w[h] plus what
    // S's entries bring, plus the slack.
    FlagMatrix free{};
    FlagVector b{};
    for (std::size_t g = 0; g < kFlagSets; ++g) {
      if (held >> g & 1u) {
        b[g] = 1.0;
        continue;
      }
      b[g] = kSlack;
      for (std::size_t h = 0; h < kFlagSets; ++h) {
        if (held >> h & 1u) {
          b[g] += k[g][h];
        } else {
          free[g][h] = k[g][h];
        }
      }
    }
    const std::optional<FlagVector> w = solveLeaving(free, b);
    if (!w) continue;
    bool fits = true;
    double total = 0.0;
    for (std::size_t g = 0; g < kFlagSets; ++g) {
      double kw = 0.0;
      for (std::size_t h = 0; h < kFlagSets; ++h) kw += k[g][h] * (*w)[h];
      fits = fits && std::isfinite((*w)[g]) && kw <= (*w)[g] && (!rises[g] || (*w)[g] >= 1.0);
      total += (*w)[g];
    }
    if (!fits) continue;
    if (!best) {
      best = w;
      continue;
    }
    double bestTotal = 0.0;
    for (const double x : *best) bestTotal += x;
    if (total < bestTotal) best = w;
  }
  return best;
}

// Exponents kept below the largest admissible one: theta * (1 - 2^-k) for k = 1..kKept.
constexpr int kKept = 12;
constexpr int kBisections = 60;
// exp(theta * move) stays finite: theta * the largest move is held below this.
constexpr double kLargestPower = 500.0;

}  // namespace

ReturnBound::ReturnBound(const std::array<StepKernel, kFlagSets>& high, std::int32_t inc,
                         std::int64_t betMove) {
  std::vector<Move> moves;
  double largestMove = 1.0;
  std::array<bool, kFlagSets> risesTo{};  // the flags a rising step can end with
  for (int f = 0; f < kFlagSets; ++f) {
    for (int g = 0; g < kFlagSets; ++g) {
      const std::vector<double>& row =
          high[static_cast<std::size_t>(f)].keeps[static_cast<std::size_t>(g)];
      for (std::size_t m = 0; m < row.size(); ++m) {
        if (row[m] == 0.0) continue;
        const double move = double(inc) * double(m) - double(betMove);
        moves.push_back({f, g, row[m], move});
        if (move > 0.0) risesTo[static_cast<std::size_t>(g)] = true;
        largestMove = std::max(largestMove, std::abs(move));
      }
    }
  }
  if (!admissible(tilted(moves, 0.0))) return;  // the high state alone may never clear

  const double cap = kLargestPower / largestMove;
  double lo = 0.0;
  double hi = std::min(cap, 1.0 / largestMove);
  while (hi < cap && admissible(tilted(moves, hi))) {
    lo = hi;
    hi = std::min(cap, 2.0 * hi);
  }
  if (hi >= cap && admissible(tilted(moves, hi))) {
    lo = hi;  // the counter hardly ever rises in the high state: the largest exponent we take
  } else {
    for (int i = 0; i < kBisections; ++i) {
      const double mid = 0.5 * (lo + hi);
      (admissible(tilted(moves, mid)) ? lo : hi) = mid;
    }
  }
  m_largest = lo;
  for (int k = 1; k <= kKept; ++k) {
    const double theta = lo * (1.0 - std::ldexp(1.0, -k));
    if (!(theta > 0.0)) continue;
    const std::optional<FlagVector> w = weights(tilted(moves, theta), risesTo);
    if (!w) continue;
    Exponent e;
    e.theta = theta;
    for (std::size_t f = 0; f < kFlagSets; ++f) e.logWeight[f] = std::log((*w)[f]);  // w > 0
    m_exponents.push_back(e);
  }
  if (m_exponents.empty()) {
    m_largest = 0.0;
    return;
  }
  for (std::size_t f = 0; f < kFlagSets; ++f) {
    m_steepestWeight[f] = std::exp(m_exponents.back().logWeight[f]);
  }
}

double ReturnBound::at(std::int64_t counter, int flags) const {
  if (counter > 0 || m_exponents.empty()) return 1.0;
  double least = 0.0;  // a chance is at most 1
  for (const Exponent& e : m_exponents) {
    least =
        std::min(least, e.theta * double(counter) + e.logWeight[static_cast<std::size_t>(flags)]);
  }
  return std::exp(least);
}

}  // namespace pachislot::analysis
