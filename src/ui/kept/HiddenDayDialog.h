// The choice before a day whose setting is hidden, "設定を伏せて打つ": what the setting is drawn
// from (every setting as likely, or the hall's six weights, edited here in whole numbers, each
// with its setting's chance beside it), whether the estimate and its picture are kept back until
// the answer as well, and a word that the day being played ends here (with a warning when that
// day is hidden and not guessed yet: it leaves no practice result). 打ち始める accepts; やめる or
// Escape leaves everything as it was. Weights that are all 0 cannot start a day.
//
// Threads: the window thread.
#pragma once

#include <QDialog>
#include <array>

#include "analysis/SettingEstimate.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pachislot {

class HiddenDayDialog final : public QDialog {
 public:
  static constexpr int kMostWeight = 1000;

  // Opens with the hall's weights given (rounded to whole numbers within 0..kMostWeight), the
  // hall or the even draw chosen, and the estimate kept back or not.
  HiddenDayDialog(const analysis::Prior& hallWeights, bool fromHall, bool hidesEstimate = false,
                  QWidget* parent = nullptr);

  // Whether the day being played is hidden and not guessed: the word says what it loses.
  void setUnansweredDay(bool unanswered);

  bool fromHall() const;
  // The hall's weights as they stand in the boxes.
  analysis::Prior hallWeights() const;
  // What the day is drawn from: the hall's weights, or six equal ones.
  analysis::Prior weights() const;
  // Whether the day keeps its estimate, the posterior picture and the advisor back as well.
  bool hidesEstimate() const;

  // The controls, for tests.
  QRadioButton* evenButton() const { return m_pEven; }
  QRadioButton* hallButton() const { return m_pHall; }
  QSpinBox* weightBox(int setting) const;
  QLabel* chanceLabel(int setting) const;
  QCheckBox* hideEstimateBox() const { return m_pHideEstimate; }
  QLabel* warning() const { return m_pWarning; }
  QPushButton* startButton() const { return m_pStart; }
  QPushButton* cancelButton() const { return m_pCancel; }

 private:
  void update();

  QRadioButton* m_pEven = nullptr;
  QRadioButton* m_pHall = nullptr;
  std::array<QSpinBox*, kSettingCount> m_apWeights{};
  std::array<QLabel*, kSettingCount> m_apChances{};
  QCheckBox* m_pHideEstimate = nullptr;
  QLabel* m_pWarning = nullptr;
  QLabel* m_pSumWarning = nullptr;
  QPushButton* m_pStart = nullptr;
  QPushButton* m_pCancel = nullptr;
};

}  // namespace pachislot
