/*
 * Turns run totals and test statistics into p-values, critical values and confidence intervals.
 * Two numerical cores carry the tails: the incomplete gamma function serves the chi-square
 * routines, and the incomplete beta function serves the Student t and binomial tails. Each core
 * chooses the expansion that converges quickly for its argument. The ratio interval instead takes
 * its t quantile from a table or an asymptotic expansion. Nothing is kept between calls.
 */
#include "sim/Statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace pachislot::sim {
namespace {

// Regularised lower incomplete gamma P(a, x) by its series (x < a + 1).
double gammaPSeries(double a, double x) {
  // The n-th term is x^n / (a(a+1)...(a+n)), built from the one before. With x < a + 1 each factor
  // x / (a + n) is below 1, so the terms shrink from the start.
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < 100000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * 1e-16) {
      break;
    }
  }
  // The prefactor is formed in logarithms because x^a and gamma(a) can overflow separately. It
  // needs x > 0, which gammaQ ensures.
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Regularised upper incomplete gamma Q(a, x) by its continued fraction (x >= a + 1), Lentz.
double gammaQFraction(double a, double x) {
  constexpr double kTiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 100000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // A zero denominator would stop the recurrence, so it is replaced by a tiny value, and the
    // next steps absorb it.
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-16) {
      break;
    }
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

double gammaQ(double a, double x) {
  if (x <= 0.0) {
    return 1.0;
  }
  // Beyond a + 1 the tail is computed directly, since 1 - P would lose a tiny tail to
  // cancellation.
  if (x < a + 1.0) {
    return 1.0 - gammaPSeries(a, x);
  }
  return gammaQFraction(a, x);
}

// The continued fraction of the regularised incomplete beta function (modified Lentz).
double betaFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  double c = 1.0;
  double d = 1.0 - (a + b) * x / (a + 1.0);
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m < 100000; ++m) {
    // Each pass applies two coefficients, the even and then the odd one, and convergence is tested
    // only after both.
    const double even = m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m));
    d = 1.0 + even * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + even / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    const double odd = -(a + m) * (a + b + m) * x / ((a + 2.0 * m) * (a + 2.0 * m + 1.0));
    d = 1.0 + odd * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + odd / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-16) break;
  }
  return h;
}

// The regularised incomplete beta function I_x(a, b), 0 <= x <= 1.
double betaRegularised(double a, double b, double x) {
  // The end points return early because the logarithms below are infinite there.
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  // The fraction converges fast below this bound. Above it the symmetry I_x(a, b) = 1 - I_(1-x)(b,
  // a) is used, and front serves both cases because it is unchanged by that swap.
  if (x < (a + 1.0) / (a + b + 2.0)) return front * betaFraction(a, b, x) / a;
  return 1.0 - front * betaFraction(b, a, 1.0 - x) / b;
}

}  // namespace

double studentTTwoSidedTail(double t, int df) {
  if (df < 1) return std::numeric_limits<double>::quiet_NaN();
  const double n = df;
  // Here t = 0 gives x = 1 and so a tail of 1; t = 1 with df = 1 gives x = 0.5 and a tail of 0.5.
  return betaRegularised(n / 2.0, 0.5, n / (n + t * t));
}

double binomialTwoSidedTail(std::int64_t k, std::int64_t n, double p) {
  // The negated range test also turns away a NaN p.
  if (k < 0 || k > n || !(p >= 0.0 && p <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  const double kk = static_cast<double>(k);
  const double nn = static_cast<double>(n);
  // P(X >= k) = I_p(k, n - k + 1) and P(X <= k) = I_(1 - p)(n - k, k + 1).
  const double upper = k == 0 ? 1.0 : betaRegularised(kk, nn - kk + 1.0, p);
  // The k == 0 and k == n cases keep a zero shape parameter out of the beta function. For k = 0, n
  // = 5, p = 0.5, upper is 1, lower is 0.03125 and the result is 0.0625.
  const double lower = k == n ? 1.0 : betaRegularised(nn - kk, kk + 1.0, 1.0 - p);
  return std::min(1.0, 2.0 * std::min(upper, lower));
}

std::vector<bool> holmRejected(std::span<const double> pValues, double alpha) {
  std::vector<std::size_t> order(pValues.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
  std::vector<bool> rejected(pValues.size(), false);
  for (std::size_t k = 0; k < order.size(); ++k) {
    // The k-th smallest against alpha over the hypotheses not yet rejected; a NaN never passes.
    const double p = pValues[order[k]];
    // The first failure ends the procedure, even if a later value would pass its own limit. With
    // 0.01, 0.03, 0.04 and alpha 0.05, 0.01 passes 0.0167, 0.03 fails 0.025, and 0.04 is never
    // compared with 0.05.
    if (!(p <= alpha / static_cast<double>(order.size() - k))) break;
    rejected[order[k]] = true;
  }
  return rejected;
}

double chiSquareUpperTail(double x, double df) {
  return gammaQ(df / 2.0, x / 2.0);
}

double chiSquareCritical(double df, double alpha) {
  double low = 0.0;
  double high = df + 10.0 * std::sqrt(2.0 * df) + 100.0;
  // Bisection needs the root bracketed: the tail is above alpha at low and at most alpha at high.
  while (chiSquareUpperTail(high, df) > alpha) {
    high *= 2.0;
  }
  for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
    const double mid = 0.5 * (low + high);
    (chiSquareUpperTail(mid, df) > alpha ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

double studentT975(int df) {
  static constexpr std::array<double, 30> kTable{
      12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
      2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
      2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (df < 1) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (df <= 30) {
    return kTable[static_cast<std::size_t>(df - 1)];
  }
  // Cornish-Fisher expansion around the normal quantile; well within 1e-4 above 30.
  constexpr double z = 1.959963984540054;
  const double n = df;
  const double z3 = z * z * z;
  const double z5 = z3 * z * z;
  const double z7 = z5 * z * z;
  return z + (z3 + z) / (4.0 * n) + (5.0 * z5 + 16.0 * z3 + 3.0 * z) / (96.0 * n * n) +
         (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / (384.0 * n * n * n);
}

RatioEstimate ratioWithInterval(std::span<const std::int64_t> numerators,
                                std::span<const std::int64_t> denominators) {
  RatioEstimate estimate;
  const std::size_t blocks = std::min(numerators.size(), denominators.size());
  // The 0.0 start value makes the sums run in double, so large counts cannot overflow an integer.
  const double num = std::accumulate(numerators.begin(), numerators.begin() + blocks, 0.0);
  const double den = std::accumulate(denominators.begin(), denominators.begin() + blocks, 0.0);
  if (den <= 0.0) {
    return estimate;
  }
  const double ratio = num / den;
  estimate.ratio = ratio;
  if (blocks < 2) {
    return estimate;
  }
  double squares = 0.0;
  for (std::size_t b = 0; b < blocks; ++b) {
    // Residuals against the pooled ratio sum to zero, so no mean is subtracted.
    const double residual =
        static_cast<double>(numerators[b]) - ratio * static_cast<double>(denominators[b]);
    squares += residual * residual;
  }
  const double n = static_cast<double>(blocks);
  // Numerators 1, 3 over denominators 2, 2 give ratio 1, residuals -1 and 1, and se = sqrt(2 * 2)
  // / 4 = 0.5. With one degree of freedom, half is 12.706 * 0.5 = 6.353.
  const double se = std::sqrt(n / (n - 1.0) * squares) / den;
  const double half = studentT975(static_cast<int>(blocks) - 1) * se;
  estimate.ci95 = std::make_pair(ratio - half, ratio + half);
  estimate.standardError = se;
  return estimate;
}

}  // namespace pachislot::sim
