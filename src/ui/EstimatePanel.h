// The data window's setting estimate "設定推測": six bars with the chance of each setting, and
// above them the likeliest setting in words, or why there is no estimate. It is DayAnalysis's
// EstimateDisplay.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>

#include "analysis/EstimateDisplay.h"

class QBarSet;
class QLabel;

namespace pachislot {

class EstimatePanel final : public QGroupBox, public analysis::EstimateDisplay {
 public:
  explicit EstimatePanel(QWidget* parent = nullptr);

  // EstimateDisplay.
  void showPosterior(const std::array<double, kSettingCount>& posterior) override;
  void showEstimateState(analysis::EstimateState state, std::string_view error) override;

  QBarSet* bars() const { return m_pBars; }
  QLabel* label() const { return m_pText; }

 private:
  QBarSet* m_pBars = nullptr;
  QLabel* m_pText = nullptr;
};

}  // namespace pachislot
