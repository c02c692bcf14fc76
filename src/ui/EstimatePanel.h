// The data window's setting estimate "設定推測": six bars with the chance of each setting, above
// them the likeliest setting in words (named only when it is at least kNamedShare likely), or why
// there is no estimate, and under them the prior: 一様 (every setting alike) or ホール配分 with
// the hall weights of settings 1..6 in the box beside it. It is DayAnalysis's EstimateDisplay.
//
// The prior is the player's choice: picking an entry of the list, or finishing an edit of the
// weights (Enter, Tab, a click elsewhere) while ホール配分 is picked, hands the prior to the
// chooser. Weights that are no prior (not six numbers of 0 or more with a positive sum) are
// refused with a warning box and the box shows the weights in use again. What the list and the
// box show is the prior the estimate is made with (showPrior).
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>
#include <functional>

#include "analysis/EstimateDisplay.h"

class QBarSet;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pachislot {

class EstimatePanel final : public QGroupBox, public analysis::EstimateDisplay {
 public:
  // A setting is named once its chance is at least this. From a half on it is likelier than all
  // the others together, and the estimate is calibrated (a setting given a chance p is the one
  // played on about a share p of the days so named), so a setting named is the right one at
  // least every other time. Below it the words would name a guess.
  static constexpr double kNamedShare = 0.5;

  // The prior the player chose: hall weights, or none for uniform.
  using PriorChooser = std::function<void(const std::optional<analysis::Prior>&)>;

  explicit EstimatePanel(QWidget* parent = nullptr);

  void setPriorChooser(PriorChooser chooser) { m_chooser = std::move(chooser); }

  // EstimateDisplay.
  void showPosterior(const std::array<double, kSettingCount>& posterior) override;
  void showEstimateState(analysis::EstimateState state, std::string_view error) override;
  void showPrior(const std::optional<analysis::Prior>& hallWeights) override;

  QBarSet* bars() const { return m_pBars; }
  QLabel* label() const { return m_pText; }
  QComboBox* priorList() const { return m_pPriorList; }
  QLineEdit* weightsBox() const { return m_pWeights; }

 private:
  void choose();
  void weightsFinished();

  QBarSet* m_pBars = nullptr;
  QLabel* m_pText = nullptr;
  QComboBox* m_pPriorList = nullptr;
  QLineEdit* m_pWeights = nullptr;
  PriorChooser m_chooser;
  analysis::Prior m_weights{1, 1, 1, 1, 1, 1};  // the hall weights the box shows when accepted
  bool m_bWarning = false;                      // the refusal's box is open
};

}  // namespace pachislot
