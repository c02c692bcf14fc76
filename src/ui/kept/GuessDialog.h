// The guess that ends a hidden day, "答え合わせ": one setting 1..6, or 低設定 (1–3) or 高設定
// (4–6), picked from eight buttons. 答え合わせ accepts once one is picked; やめる or Escape goes
// back to the day as it was.
//
// Threads: the window thread.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "record/Practice.h"

class QPushButton;
class QRadioButton;

namespace pachislot {

class GuessDialog final : public QDialog {
 public:
  explicit GuessDialog(QWidget* parent = nullptr);

  // The guess picked; none before a pick.
  std::optional<SettingGuess> guess() const;

  // The controls, for tests.
  QRadioButton* settingButton(int setting) const;
  QRadioButton* lowButton() const { return m_pLow; }
  QRadioButton* highButton() const { return m_pHigh; }
  QPushButton* answerButton() const { return m_pAnswer; }
  QPushButton* cancelButton() const { return m_pCancel; }

 private:
  std::array<QRadioButton*, kKeptSettings> m_apSettings{};
  QRadioButton* m_pLow = nullptr;
  QRadioButton* m_pHigh = nullptr;
  QPushButton* m_pAnswer = nullptr;
  QPushButton* m_pCancel = nullptr;
};

}  // namespace pachislot
