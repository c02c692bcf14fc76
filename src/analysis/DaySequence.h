// The day read draw by draw, as the data window shows it: the sequence estimate kept up with the
// day's game log, and its six log-likelihoods after counted games for the picture of each
// setting's posterior against games (the prior is applied when it is shown, so a new prior
// redraws the whole picture).
//
// Memory: one point (56 bytes) per counted game up to kPointCap; when a point would pass the cap
// every other point is dropped and the stride doubles, as the slump graph's series does, so a day
// of any length holds at most kPointCap points.
//
// Cost: follow() takes only the draws it has not taken yet, at the estimator's cost per draw.
// Ownership: a value. Threads: one object on one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/SequenceEstimate.h"
#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

class DaySequence {
 public:
  static constexpr std::size_t kPointCap = 1024;

  struct Point {
    std::int64_t game = 0;  // counted games played
    std::array<double, kSettingCount> logLikelihood{};
  };
  // The draw the sequence could not read, and why; the sequence stops before it.
  struct Stop {
    std::int64_t draw = 0;  // 1 for the log's first
    DrawFault fault;
  };

  // `fresh` is the estimator the day starts with.
  explicit DaySequence(SequenceEstimator fresh);

  // Takes the draws of `log` after the ones taken so far, each with the style `styles` marks for
  // it (none: the default style). A log shorter than that is another day, which is followed from
  // its start.
  void follow(std::span<const DrawRecord> log, std::span<const StyleMark> styles = {});

  const SequenceEstimator& estimator() const noexcept { return m_estimator; }
  // The posterior of settings 1..6 from `prior` (the uniform one unless given), as it stands.
  std::array<double, kSettingCount> posterior(const Prior& prior = kUniformPrior) const;
  static std::array<double, kSettingCount> posteriorOf(const Point& point,
                                                       const Prior& prior = kUniformPrior);
  // Point i after counted game i * stride(); point 0 before any draw.
  std::span<const Point> points() const noexcept { return m_points; }
  std::int64_t stride() const noexcept { return m_stride; }
  const std::optional<Stop>& stopped() const noexcept { return m_stopped; }
  // Draws of the log taken, the unread one included once the sequence has stopped.
  std::size_t taken() const noexcept { return m_taken; }

 private:
  void restart();
  void addPoint();

  SequenceEstimator m_fresh;
  SequenceEstimator m_estimator;
  std::vector<Point> m_points;
  std::int64_t m_stride = 1;
  std::size_t m_taken = 0;
  std::size_t m_nextMark = 0;  // the first style mark not yet in force
  DrawStyle m_style;           // the style in force
  std::optional<Stop> m_stopped;
};

}  // namespace pachislot::analysis
