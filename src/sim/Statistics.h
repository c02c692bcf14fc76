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
