/*
 * Keeps a table of analysis rows matched to the chosen play style and turns it, with the day's
 * counts and the hall weights, into an estimate on a panel. A new style or analysis goes through
 * ask(), which empties the rows and has start() hand the work to the runner; tableMade() then
 * takes the result or starts over. Empty rows stand for "no table", and nothing is estimated until
 * both rows and an estimator are present.
 */
#include "analysis/DayAnalysis.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace pachislot::analysis {

DayAnalysis::DayAnalysis(AnalysisDisplay& table, EstimateDisplay& estimate, AnalysisRunner& runner,
                         const PlayStyle& style)
    : m_table(table), m_estimate(estimate), m_runner(runner), m_style(style) {
  m_table.showTableStyle(m_style, TableState::None, {});
  m_estimate.showPosterior({});
  m_estimate.showEstimateState(EstimateState::Off, {});
  m_estimate.showPrior(m_hallWeights);
}

void DayAnalysis::setPrior(const std::optional<Prior>& hallWeights) {
  // Checked before anything is stored, so a throw leaves the earlier weights in force.
  if (hallWeights) {
    if (const auto fault = checkPrior(*hallWeights)) {
      throw std::invalid_argument("the hall weights " + *fault);
    }
  }
  m_hallWeights = hallWeights;
  m_estimate.showPrior(m_hallWeights);
  estimate();
}

void DayAnalysis::setAnalysis(AnalysisFunction analysis) {
  m_analysis = std::move(analysis);
  // A making begun with the earlier analysis carries the old number, so tableMade() drops its rows
  // even if the style is the same. Clearing m_asked gets ask() past its early return for an
  // unchanged style.
  ++m_generation;
  m_asked.reset();
  ask();
}

void DayAnalysis::setPlayStyle(const PlayStyle& style) {
  m_style = style;
  ask();
}

void DayAnalysis::ask() {
  if (m_asked && *m_asked == m_style) return;
  m_asked = m_style;
  m_rows.clear();  // the table shown is another style's (or another analysis's) from here on
  if (!m_analysis) {
    m_table.showTableStyle(m_style, TableState::None, {});
    if (m_estimator) m_estimate.showEstimateState(EstimateState::NoTable, {});
    return;
  }
  // A making under way is for an older style: its end starts the one asked for now.
  if (!m_bComputing) start();
  m_table.showTableStyle(m_style, TableState::Computing, {});
  if (m_estimator) m_estimate.showEstimateState(EstimateState::Computing, {});
}

void DayAnalysis::start() {
  m_bComputing = true;
  // The job works on its own copies of the analysis and style, so the setters may change the
  // members meanwhile. The second function uses this object's unguarded members, so it must run on
  // the thread that calls the setters, while the object still exists.
  m_runner.start(
      [analysis = m_analysis, style = *m_asked] {
        TableOutcome outcome;
        outcome.style = style;
        try {
          outcome.rows = analysis(style.stopRate, style.hazushi);
        } catch (const std::exception& e) {
          outcome.error = e.what();
        } catch (...) {
          outcome.error = "?";
        }
        return outcome;
      },
      [this, generation = m_generation](TableOutcome outcome) {
        tableMade(generation, std::move(outcome));
      });
}

void DayAnalysis::tableMade(int generation, TableOutcome outcome) {
  m_bComputing = false;
  // If A is being made when B and then C are asked for, A's end starts C and B is skipped. Going
  // back to A before the end lets A's rows be used.
  if (!m_asked || !(outcome.style == *m_asked) || generation != m_generation) {
    // The style or the analysis changed meanwhile: make the table asked for now.
    if (m_analysis && m_asked) start();
    return;
  }
  // No rows without an error also counts as a failure.
  if (!outcome.error.empty() || outcome.rows.empty()) {
    m_rows.clear();
    m_table.showTable({});
    m_table.showTableStyle(outcome.style, TableState::Failed, outcome.error);
    if (m_estimator) m_estimate.showEstimateState(EstimateState::NoTable, {});
    return;
  }
  m_table.showTableStyle(outcome.style, TableState::Shown, {});
  m_table.showTable(outcome.rows);
  // Moved only after showTable() has read the rows, and before estimate(), which needs them.
  m_rows = std::move(outcome.rows);
  estimate();
}

void DayAnalysis::setEstimator(EstimateFunction estimator) {
  m_estimator = std::move(estimator);
  if (!m_estimator) {
    m_estimate.showPosterior({});
    m_estimate.showEstimateState(EstimateState::Off, {});
  } else if (m_rows.empty()) {
    m_estimate.showEstimateState(m_bComputing ? EstimateState::Computing : EstimateState::NoTable,
                                 {});
  } else {
    estimate();
  }
}

void DayAnalysis::showDay(const DayCounts& counts) {
  m_counts = counts;
  estimate();
}

void DayAnalysis::estimate() {
  if (!m_estimator || m_rows.empty()) return;  // the panel says why already
  try {
    m_estimate.showPosterior(m_estimator(m_counts, m_rows, m_hallWeights.value_or(kUniformPrior)));
  } catch (const std::exception& e) {
    m_estimate.showPosterior({});
    m_estimate.showEstimateState(EstimateState::Failed, e.what());
  }
}

std::optional<std::array<double, kSettingCount>> DayAnalysis::posteriorOf(
    const DayCounts& counts) const {
  // Works on the caller's counts and leaves m_counts and the panel untouched.
  if (!m_estimator || m_rows.empty()) return std::nullopt;
  try {
    return m_estimator(counts, m_rows, m_hallWeights.value_or(kUniformPrior));
  } catch (const std::exception&) {
    return std::nullopt;  // the panel says why at its next drawing
  }
}

}  // namespace pachislot::analysis
