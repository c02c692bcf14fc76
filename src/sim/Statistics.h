// The statistics of a batch run: the chi-square tail, the Student t quantile, the confidence
// interval of a ratio from independent blocks. Plain functions on numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pachislot::sim {

// P(X >= x) for X chi-square distributed with `df` degrees of freedom (df > 0).
double chiSquareUpperTail(double x, double df);

// The value that a chi-square variable with `df` degrees of freedom exceeds with probability
// `alpha` (0 < alpha < 1).
double chiSquareCritical(double df, double alpha);

// The two-sided 95 % quantile of Student's t with `df` degrees of freedom (df >= 1).
double studentT975(int df);

// P(|T| >= |t|) for T Student's t with `df` degrees of freedom (df >= 1): the two-sided p-value.
double studentTTwoSidedTail(double t, int df);

// The two-sided p-value of `k` successes in `n` trials of chance `p` (0 <= k <= n, 0 <= p <= 1):
// twice the smaller tail, at most 1. For trials of unequal chances whose mean is `p` it is
// conservative (their count spreads less than the binomial's).
double binomialTwoSidedTail(std::int64_t k, std::int64_t n, double p);

// Holm's step-down judgement of a family of p-values at `alpha` in all (0 < alpha < 1): which of
// them are rejected. The chance that any of a family of true hypotheses is rejected is at most
// alpha whatever the p-values' dependence on one another (figures of one run are correlated).
std::vector<bool> holmRejected(std::span<const double> pValues, double alpha);

// The ratio sum(numerators) / sum(denominators) and its 95 % confidence interval from the spread
// between independent blocks (the linearised ratio estimator with Student's t). No interval
// with fewer than two blocks; no ratio when the denominators sum to 0.
struct RatioEstimate {
  std::optional<double> ratio;
  std::optional<std::pair<double, double>> ci95;
  std::optional<double> standardError;  // of the ratio, with the interval
};
RatioEstimate ratioWithInterval(std::span<const std::int64_t> numerators,
                                std::span<const std::int64_t> denominators);

}  // namespace pachislot::sim
