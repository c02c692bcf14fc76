// The data window's setting estimate "設定推測": the day read draw by draw (the sequence
// estimate) as six bars in the settings' colours with its words above them, and below them a
// thin row with the estimate from the day's counts alone. It is DayAnalysis's EstimateDisplay for
// that row; the window gives it the sequence estimate.
//
// Under them the prior: 一様 (every setting alike), ホール配分 with the hall weights of settings
// 1..6 typed in the box beside the list, 通常営業 (settings 1..6 on 55, 25, 12, 5.5, 1.5 and 1 % of
// a hall's machines: 5 and 6 on 2.5 %) or イベント日 (30, 20, 15, 15, 10, 10: 5 and 6 on 20 %),
// whose numbers show greyed in the box and in the entries' tooltips (analysis/PriorPresets.h).
// Hall weights kept that are a preset's show as that preset. The prior is the player's choice:
// picking an entry of the list, or finishing an edit of the weights (Enter, Tab, a click elsewhere)
// while ホール配分 is picked, hands the prior to the chooser. Weights that are no prior (not six
// numbers of 0 or more with a positive sum) are refused with a warning box and the box shows the
// weights in use again. What the list and the box show is the prior both estimates are made with
// (showPrior).
//
// On a hidden day whose player chose to keep the estimate back (setConcealment), the bars stay
// at 0 and the words and the counts' row say only that they are kept until the answer, their
// tooltips too; what comes meanwhile is kept and shows when they are shown again. The prior can
// still be chosen.
//
// Threads: the window thread only.
#pragma once

#include <QGroupBox>
#include <functional>
#include <optional>
#include <string_view>

#include "analysis/EstimateDisplay.h"
#include "ui/widgets/HiddenDayList.h"

class QBarSet;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pachislot {

class EstimatePanel final : public QGroupBox, public analysis::EstimateDisplay {
 public:
  // The prior the player chose: hall weights, or none for uniform.
  using PriorChooser = std::function<void(const std::optional<analysis::Prior>&)>;

  explicit EstimatePanel(QWidget* parent = nullptr);

  void setPriorChooser(PriorChooser chooser) { m_chooser = std::move(chooser); }

  // The sequence estimate: the bars and their words.
  void showSequence(const std::array<double, kSettingCount>& posterior, std::string_view words);

  // Keeps the bars, the words and the counts' row back as `concealment` says, or shows them.
  void setConcealment(const Concealment& concealment);
  // The words of a part kept back.
  static QString keptWords();

  // EstimateDisplay: the estimate from the day's counts, in the thin row.
  void showPosterior(const std::array<double, kSettingCount>& posterior) override;
  void showEstimateState(analysis::EstimateState state, std::string_view error) override;
  void showPrior(const std::optional<analysis::Prior>& hallWeights) override;

  // The bar of setting `setting` (1..6), its words, and the counts' row, for tests.
  QBarSet* bar(int setting) const;
  QLabel* label() const { return m_pText; }
  QLabel* countsLabel() const { return m_pCounts; }
  const std::array<double, kSettingCount>& countsPosterior() const { return m_counts; }
  QComboBox* priorList() const { return m_pPriorList; }
  QLineEdit* weightsBox() const { return m_pWeights; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void choose();
  void weightsFinished();
  // Gives a label of wrapped words the height of the lines its text takes at its width, two to
  // four: a third line (a day put back, a reading stopped) is shown whole, not cut at top and
  // bottom. The panel is laid out again only when a label's count of lines changes.
  static void fitLines(QLabel* label);
  // Shows what was last given, or the words of a part kept back.
  void refresh();
  void setCounts(const QString& text, bool withTip);

  // One set a setting, each with its own bar: one colour a setting.
  std::array<QBarSet*, kSettingCount> m_bars{};
  QLabel* m_pText = nullptr;
  QLabel* m_pCounts = nullptr;
  std::array<double, kSettingCount> m_counts{};
  // What was last given, shown unless kept back.
  std::array<double, kSettingCount> m_sequence{};
  QString m_words;
  QString m_countsText;
  QString m_countsTip;
  bool m_bBarsKept = false;
  bool m_bWordsKept = false;
  bool m_bCountsKept = false;
  QComboBox* m_pPriorList = nullptr;
  QLineEdit* m_pWeights = nullptr;
  PriorChooser m_chooser;
  analysis::Prior m_weights{1, 1, 1, 1, 1, 1};  // the hall weights the box shows when accepted
  bool m_bWarning = false;                      // the refusal's box is open
};

}  // namespace pachislot
