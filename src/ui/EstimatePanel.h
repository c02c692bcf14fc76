// The data window's setting estimate "設定推測": the day read draw by draw (the sequence
// estimate) as six bars in the settings' colours with its words above them, and below them a
// thin row with the estimate from the day's counts alone. It is DayAnalysis's EstimateDisplay for
// that row; the window gives it the sequence estimate.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>
#include <string_view>

#include "analysis/EstimateDisplay.h"

class QBarSet;
class QLabel;

namespace pachislot {

class EstimatePanel final : public QGroupBox, public analysis::EstimateDisplay {
 public:
  explicit EstimatePanel(QWidget* parent = nullptr);

  // The sequence estimate: the bars and their words.
  void showSequence(const std::array<double, kSettingCount>& posterior, std::string_view words);

  // EstimateDisplay: the estimate from the day's counts, in the thin row.
  void showPosterior(const std::array<double, kSettingCount>& posterior) override;
  void showEstimateState(analysis::EstimateState state, std::string_view error) override;

  // The bar of setting `setting` (1..6), its words, and the counts' row, for tests.
  QBarSet* bar(int setting) const;
  QLabel* label() const { return m_pText; }
  QLabel* countsLabel() const { return m_pCounts; }
  const std::array<double, kSettingCount>& countsPosterior() const { return m_counts; }

 private:
  // One set a setting, each with its own bar: one colour a setting.
  std::array<QBarSet*, kSettingCount> m_bars{};
  QLabel* m_pText = nullptr;
  QLabel* m_pCounts = nullptr;
  std::array<double, kSettingCount> m_counts{};
};

}  // namespace pachislot
