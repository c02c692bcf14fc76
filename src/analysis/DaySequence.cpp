#include "analysis/DaySequence.h"

#include <utility>

#include "analysis/SettingEstimate.h"

namespace pachislot::analysis {

DaySequence::DaySequence(SequenceEstimator fresh)
    : m_fresh(std::move(fresh)), m_estimator(m_fresh) {
  m_points.reserve(kPointCap);
  m_points.push_back({0, m_estimator.logLikelihood()});
}

std::array<double, kSettingCount> DaySequence::posteriorOf(const Point& point, const Prior& prior) {
  // The draws weighed so far are those of a day one setting gave, so some setting is left; a
  // prior of weights that give that setting none leaves every share at 0.
  return analysis::posteriorOf(point.logLikelihood, prior, {}).estimate.posterior;
}

std::array<double, kSettingCount> DaySequence::posterior(const Prior& prior) const {
  return posteriorOf({m_estimator.countedGames(), m_estimator.logLikelihood()}, prior);
}

void DaySequence::restart() {
  m_estimator = m_fresh;
  m_points.clear();
  m_points.push_back({0, m_estimator.logLikelihood()});
  m_stride = 1;
  m_taken = 0;
  m_nextMark = 0;
  m_style = {};
  m_stopped.reset();
}

void DaySequence::follow(std::span<const DrawRecord> log, std::span<const StyleMark> styles) {
  if (log.size() < m_taken) restart();
  while (!m_stopped && m_taken < log.size()) {
    while (m_nextMark < styles.size() && styles[m_nextMark].from <= m_taken) {
      m_style = styles[m_nextMark++].style;
    }
    const std::int64_t counted = m_estimator.countedGames();
    if (auto fault = m_estimator.add(log[m_taken], m_style)) {
      m_stopped = Stop{static_cast<std::int64_t>(m_taken) + 1, std::move(*fault)};
    } else if (m_estimator.countedGames() != counted &&
               m_estimator.countedGames() % m_stride == 0) {
      addPoint();
    }
    ++m_taken;
  }
}

void DaySequence::addPoint() {
  if (m_points.size() == kPointCap) {
    // Point i stands for game i * stride: the even places are the games of twice the stride.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_points.size(); i += 2) m_points[kept++] = m_points[i];
    m_points.resize(kept);
    m_stride *= 2;
    if (m_estimator.countedGames() % m_stride != 0) return;
  }
  m_points.push_back({m_estimator.countedGames(), m_estimator.logLikelihood()});
}

}  // namespace pachislot::analysis
