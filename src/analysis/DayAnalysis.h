// The data window's analysis table and setting estimate, without the window: the table of the
// play style the machine plays (made by the runner, off the window thread, whenever the style or
// the analysis changes) and the posterior of the day from its counts and that table (made at the
// window's drawing pace). Both computations are given from outside; with either unset, its panel
// says so instead of showing figures.
//
// Only the latest style is kept: a style asked for while an older one is being made waits for
// that one to end and is made then; a table that comes back for a style or an analysis no longer
// asked for is dropped. The estimate reads only the table of the style asked for, so a change of
// style leaves it waiting (and saying so) until that table is made.
//
// Ownership: the two displays and the runner belong to the caller and must outlive this object;
// the runner must drop a table it is still making when this object goes (AnalysisRunner).
// Threads: every call on the window thread; only the analysis function runs elsewhere.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/AnalysisDisplay.h"
#include "analysis/AnalysisRunner.h"
#include "analysis/EstimateDisplay.h"
#include "analysis/SettingRow.h"
#include "machine/PlayStyle.h"
#include "record/DataDisplay.h"

namespace pachislot::analysis {

class DayAnalysis {
 public:
  // The table for a skill-stop rate (1..100) and hazushi games (none: the box unticked). May
  // block for seconds; runs off the window thread; may throw (the message is shown).
  using AnalysisFunction =
      std::function<std::vector<SettingRow>(int stopRate, std::optional<int> hazushi)>;
  // The posterior of settings 1..6 from the day's counts, the table's rows and the prior (six
  // weights that pass checkPrior). Runs on the window thread at every drawing; may throw (the
  // message is shown).
  using EstimateFunction = std::function<std::array<double, kSettingCount>(
      const DayCounts& counts, const std::vector<SettingRow>& rows, const Prior& prior)>;

  // Shows `style` with neither computation given, and the uniform prior.
  DayAnalysis(AnalysisDisplay& table, EstimateDisplay& estimate, AnalysisRunner& runner,
              const PlayStyle& style);
  DayAnalysis(const DayAnalysis&) = delete;
  DayAnalysis& operator=(const DayAnalysis&) = delete;

  // Setting the analysis asks for the table of the current style with it.
  void setAnalysis(AnalysisFunction analysis);
  void setEstimator(EstimateFunction estimator);
  // The style the machine plays by now; a style other than the one asked for last asks for its
  // table.
  void setPlayStyle(const PlayStyle& style);
  // The day as the window draws it: the estimate is made again from its counts.
  void showDay(const DayCounts& counts);
  // The prior from here on: hall weights of settings 1..6, or none for uniform. Weights that do
  // not pass checkPrior raise std::invalid_argument and leave the prior as it was.
  void setPrior(const std::optional<Prior>& hallWeights);
  const std::optional<Prior>& hallWeights() const noexcept { return m_hallWeights; }

  // The style the machine plays by, as the table and the estimate follow it.
  const PlayStyle& playStyle() const noexcept { return m_style; }

  // The estimate of a day with these counts from the table of the style asked for and the prior
  // in use, as the estimate panel would show it; none while there is no table or no estimator, or
  // it fails.
  std::optional<std::array<double, kSettingCount>> posteriorOf(const DayCounts& counts) const;

  // True from the start of a table's making until its outcome is back.
  bool computing() const noexcept { return m_bComputing; }

 private:
  void ask();
  void start();
  void tableMade(int generation, TableOutcome outcome);
  void estimate();

  AnalysisDisplay& m_table;
  EstimateDisplay& m_estimate;
  AnalysisRunner& m_runner;
  AnalysisFunction m_analysis;
  EstimateFunction m_estimator;
  PlayStyle m_style;                 // as the machine plays
  std::optional<PlayStyle> m_asked;  // the style the table shows or is being made for
  std::vector<SettingRow> m_rows;    // the table of m_asked; empty until it is made
  DayCounts m_counts;
  std::optional<Prior> m_hallWeights;  // none: uniform
  bool m_bComputing = false;
  int m_generation = 0;  // counts the analysis functions given
};

}  // namespace pachislot::analysis
